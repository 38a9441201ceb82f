def main():
    n = 3000
    seed = 1
    shifts = 0
    a = [0] * n
    for i in range(n):
        seed = (seed * 75 + 74) % 65537
        a[i] = seed
    for i in range(1, n):
        key = a[i]
        j = i - 1
        while j >= 0:
            if a[j] <= key:
                break
            a[j + 1] = a[j]
            j = j - 1
            shifts = shifts + 1
        a[j + 1] = key
    is_sorted = 1
    check = 0
    for i in range(n):
        if i > 0 and a[i - 1] > a[i]:
            is_sorted = 0
        check = (check * 31 + a[i]) % 1000000007
    print(f"result {is_sorted} {shifts} {check}")


main()
