#!/usr/bin/env bash
# Runs every tests/scripts/*.wx through a real packed executable under Wine and
# compares its standard output and exit code with the expectations beside it:
#   NAME.wx        the script
#   NAME.expected  its exact standard output (absent: no output expected)
#   NAME.args      the command line given to the executable (optional, one line)
#   NAME.exit      the expected exit code (optional, default 0)
#   NAME.runner    present: run the bare runner with the .args line instead of packing
# usage: run_script_tests.sh PACKER RUNNER [NAME-FILTER]
set -u
packer="$1"; runner="$2"; filter="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
win_here="Z:${here//\//\\}"
trap 'rm -rf "$work"' EXIT
passed=0; failed=0
for script in "$here"/*.wx; do
  name="$(basename "$script" .wx)"
  [ -z "$filter" ] || [[ "$name" == *$filter* ]] || continue
  args=""
  [ -f "$here/$name.args" ] && args="$(cat "$here/$name.args")"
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
  (cd "$here" && eval "timeout 120 wine \"\$exe\" $args" > "$work/out" 2> "$work/err" < /dev/null)
  got_exit=$?
  # Paths of this folder, as the packed program sees them, read as <dir>.
  perl -pi -e 'BEGIN { $d = shift } s/\Q$d\E/<dir>/g' "$win_here" "$work/out"
  want_out="$work/want"
  if [ -f "$here/$name.expected" ]; then cp "$here/$name.expected" "$want_out"; else : > "$want_out"; fi
  if [ "$got_exit" = "$want_exit" ] && cmp -s "$want_out" "$work/out"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: exit $got_exit (want $want_exit)"
    diff -u --label expected --label actual "$want_out" "$work/out" | head -40
    [ -s "$work/err" ] && { echo "standard error:"; head -20 "$work/err"; }
  fi
done
echo "scripts: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
