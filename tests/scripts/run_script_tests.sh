#!/usr/bin/env bash
# Runs every tests/scripts/*.wx through a real packed executable under Wine and
# compares its standard output and exit code with the expectations beside it:
#   NAME.wx        the script
#   NAME.expected  its exact standard output (absent: no output expected)
#   NAME.args      the command line given to the executable (optional, one line)
#   NAME.exit      the expected exit code (optional, default 0)
#   NAME.runner    present: run the bare runner with the .args line instead of packing
#   NAME.stderr    texts its standard error must contain, one a line (optional)
#   NAME.stdin     its standard input (optional; without it, /dev/null)
#   NAME.home      present: run with HOME and XDG_DATA_HOME in a fresh temporary
#                  folder, named by $test_home in the .args line (Wine keeps its
#                  recycle bin there, so no case touches the user's real trash)
# WEXLAR_TEST_MEDIA, when set, names the folder of the test pictures (a Windows path).
# Programs run through the launcher, which passes the arguments on exactly and
# (with no box wait) reports and closes every box at once, so no case waits on a
# box nobody sees.
# usage: run_script_tests.sh PACKER RUNNER LAUNCHER [NAME-FILTER]
set -u
packer="$(realpath "$1")"; runner="$(realpath "$2")"; launcher="$(realpath "$3")"; filter="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/launcher/command_line.sh"
work="$(mktemp -d)"
win_here="Z:${here//\//\\}"
trap 'rm -rf "$work"' EXIT
passed=0; failed=0
for script in "$here"/*.wx; do
  name="$(basename "$script" .wx)"
  [ -z "$filter" ] || [[ "$name" == *$filter* ]] || continue
  args=""
  [ -f "$here/$name.args" ] && args="$(cat "$here/$name.args")"
  test_home=""
  if [ -f "$here/$name.home" ]; then
    test_home="$work/home"; rm -rf "$test_home"; mkdir -p "$test_home/.local/share"
  fi
  stdin_file=/dev/null
  [ -f "$here/$name.stdin" ] && stdin_file="$here/$name.stdin"
  want_exit=0
  [ -f "$here/$name.exit" ] && want_exit="$(tr -d '[:space:]' < "$here/$name.exit")"
  if [ -f "$here/$name.runner" ]; then
    exe="$runner"
  else
    exe="$work/$name.exe"
    if ! "$packer" --runner "$runner" "$script" -o "$exe" > "$work/pack.log" 2>&1; then
      echo "FAIL $name: packing failed"; cat "$work/pack.log"; failed=$((failed + 1)); continue
    fi
  fi
  # The command line goes through the shell's word splitting like a user's would.
  # A hung program fails its case instead of holding up the whole run.
  (cd "$here" && eval "set -- $args" &&
   if [ -n "$test_home" ]; then export HOME="$test_home" XDG_DATA_HOME="$test_home/.local/share"; fi &&
   timeout 120 wine "$launcher" --box-wait 0 "$(launch_command_line_hex "$exe" "$@")") \
    > "$work/out" 2> "$work/err" < "$stdin_file"
  got_exit=$?
  # Paths of this folder, as the packed program sees them, read as <dir>.
  perl -pi -e 'BEGIN { $d = shift } s/\Q$d\E/<dir>/g' "$win_here" "$work/out"
  want_out="$work/want"
  if [ -f "$here/$name.expected" ]; then cp "$here/$name.expected" "$want_out"; else : > "$want_out"; fi
  missing_err=""
  if [ -f "$here/$name.stderr" ]; then
    while IFS= read -r text; do
      grep -qF -- "$text" "$work/err" || missing_err+="$text"$'\n'
    done < "$here/$name.stderr"
  fi
  if [ "$got_exit" = "$want_exit" ] && cmp -s "$want_out" "$work/out" && [ -z "$missing_err" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: exit $got_exit (want $want_exit)"
    diff -u --label expected --label actual "$want_out" "$work/out" | head -40
    [ -n "$missing_err" ] && printf 'standard error lacks:\n%s' "$missing_err"
    [ -s "$work/err" ] && { echo "standard error:"; head -20 "$work/err"; }
  fi
done
echo "scripts: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
