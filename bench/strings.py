def main():
    s = ""
    for i in range(1, 200001):
        s = s + "ab"
    count = 0
    for i in range(1, 200001):
        if s[i - 1:i] == "a":
            count = count + 1
    print(f"result {len(s)} {count}")


main()
