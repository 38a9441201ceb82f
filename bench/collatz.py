def main():
    best = 0
    best_start = 0
    steps = 0
    for start in range(1, 30001):
        n = start
        length = 1
        while n != 1:
            if n % 2 == 0:
                n = n / 2  # true division, as the script does: n becomes a float
            else:
                n = 3 * n + 1
            length = length + 1
        if length > best:
            best = length
            best_start = start
        steps = steps + length - 1
    print(f"result {best_start} {best} {steps}")


main()
