# A one-element list stands for each variable the script passes ByRef.
def accumulate(total, value):
    total[0] = total[0] + value


def swap(x, y):
    t = x[0]
    x[0] = y[0]
    y[0] = t


def count_odd(count, value):
    if value % 2 == 1:
        count[0] = count[0] + 1


def main():
    total = [0]
    a = [1]
    b = [2]
    odd = [0]
    for i in range(1, 500001):
        accumulate(total, i)
        swap(a, b)
        count_odd(odd, i)
        accumulate(total, a[0])
    print(f"result {total[0]} {a[0]} {b[0]} {odd[0]}")


main()
