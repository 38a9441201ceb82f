import re


def main():
    log = ("2024-05-06 10:11:12 [INFO] service started on port 8080|"
           "2024-05-06 10:11:13 [WARN] disk nearly full: 93% used on /var|"
           "2024-05-06 10:12:01 [ERROR] request 4711 failed after 3 retries (timeout)|"
           "2024-05-07 00:00:00 [DEBUG] cache flushed").split("|")
    pattern = r"^(\d{4}-\d\d-\d\d) (\d\d:\d\d:\d\d) \[(\w+)\] (.*)$"
    groups = chars = errors = 0
    last = ""
    for i in range(1, 100001):
        fields = re.search(pattern, log[i % len(log)]).groups()
        groups = groups + len(fields)
        chars = chars + len(fields[3])
        if fields[2] == "ERROR":
            errors = errors + 1
        last = fields[0]
    print(f"result {groups} {chars} {errors} {last}")


main()
