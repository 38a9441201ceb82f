def main():
    a = [None] * 1000000
    for i in range(1000000):
        a[i] = i * 2
    s = 0
    for i in range(1000000):
        s = s + a[i]
    print(f"result {s}")


main()
