def main():
    text = ""
    for i in range(1, 40001):
        row = f"{i},item{i % 97},{i % 13},{i * 7 % 1000}.{i % 10}5\n"
        text = text + row
    rows = quantity = 0
    value = 0
    for _ in range(4):
        lines = text[:-1].split("\n")
        for line in lines:
            fields = line.split(",")
            quantity = quantity + int(fields[2])
            value = value + int(fields[2]) * float(fields[3])
            rows = rows + 1
    print(f"result {rows} {quantity} {value:.2f}")


main()
