#!/usr/bin/env bash
# The release zip as a user gets it: made by the same script as `./wexlar
# dist`, unpacked into a temporary folder inside the Wine prefix; its own
# wexlar-pack.exe packs an example with a version (the runner found beside
# it), the result runs and sees its version, and the zipped runner reads
# that version back.
# usage: dist_test.sh RUNNER WINDOWS-PACKER LAUNCHER
set -u
runner="$(realpath "$1")"; packer="$(realpath "$2")"; launcher="$(realpath "$3")"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/tools/launcher/command_line.sh"
: "${WINEPREFIX:?names the Wine prefix (./wexlar test sets it)}"
work="$(mktemp -d "$WINEPREFIX/drive_c/windows/temp/wexlar-dist-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {  # OUT PROGRAM ARG...
  local out="$1"; shift
  timeout 60 wine "$launcher" --box-wait 0 "$(launch_command_line_hex "$@")" > "$work/$out.out" 2> "$work/$out.err" < /dev/null
}

version="$(sed -n 's/^#define WEXLAR_VERSION_TEXT "\(.*\)"$/\1/p' "$root/src/core/version.h")"
bash "$root/tools/dist/make_dist.sh" "$version" "$runner" "$packer" "$root/examples" "$work/out" > "$work/make.log" 2>&1 ||
  { fail "make_dist: $(cat "$work/make.log")"; exit 1; }
zip="$work/out/wexlar-$version-win64.zip"
[ -f "$zip" ] || { fail "no $zip"; exit 1; }
echo "zip: $(stat -c %s "$zip") bytes"

python3 -m zipfile -e "$zip" "$work/unpacked" || { fail "the zip does not unpack"; exit 1; }
top="$work/unpacked/wexlar-$version-win64"
for f in wexlar.exe wexlar-pack.exe READ-ME.txt examples/hello.wx examples/installer/readme.txt; do
  [ -f "$top/$f" ] || fail "the zip lacks $f"
done
cmp -s "$root/examples/csv_report.wx" "$top/examples/csv_report.wx" || fail "the zipped examples differ from examples/"
grep -q "^  wexlar.exe script.wx" "$top/READ-ME.txt" || fail "READ-ME.txt does not say how to run a script"
grep -q $'\r$' "$top/READ-ME.txt" || fail "READ-ME.txt lacks Windows line ends"

windows_path_to packer_exe "$top/wexlar-pack.exe"
windows_path_to script "$top/examples/hello.wx"
windows_path_to program "$work/hello.exe"
run pack "$packer_exe" "$script" -o "$program" --version 2.5.0.1 --description "Hello from the zip"
[ $? -eq 0 ] || fail "the zipped packer failed: $(cat "$work/pack.out" "$work/pack.err")"
run hello "$work/hello.exe" zipped
rc=$?
[ "$rc" -eq 0 ] || fail "the packed example exited with $rc: $(cat "$work/hello.err")"
# @WexlarVersion is the running program's own file version: the one packed in.
want="Hello from Wexlar 2.5.0.1
Arguments: 1
  1: zipped
 1 squared is   1
 2 squared is   4
 3 squared is   9
 4 squared is  16
 5 squared is  25"
[ "$(cat "$work/hello.out")" == "$want" ] || fail "the packed example printed: $(cat "$work/hello.out")"
windows_path_to zipped_runner "$top/wexlar.exe"
run version "$zipped_runner" /c "ConsoleWrite(FileGetVersion(\"$program\"))"
[ "$(cat "$work/version.out")" == "2.5.0.1" ] || fail "the packed example's version: $(cat "$work/version.out" "$work/version.err")"

[ "$failures" -eq 0 ] && echo "dist: the zip unpacks, packs and runs"
[ "$failures" -eq 0 ]
