import os
import tempfile


def main():
    path = os.path.join(tempfile.gettempdir(), "wexlar-bench-filelines-py.txt")
    with open(path, "wb") as out:
        for i in range(1, 100001):
            out.write(b"line number " + str(i).encode() + b"\r\n")
    total = 0
    with open(path, "rb") as numbered:
        for line in numbered:
            total += len(line.rstrip(b"\r\n"))
    count = 0
    with open(path, "rb") as handle:
        for line in handle:
            count += 1
            total += len(line.rstrip(b"\r\n"))
    with open(path, "rb") as by_name:
        for number, line in enumerate(by_name, 1):
            if number > 10000:
                break
            total += len(line.rstrip(b"\r\n"))
    os.remove(path)
    print(f"result {count} {total}")


main()
