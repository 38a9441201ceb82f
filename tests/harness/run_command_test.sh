#!/usr/bin/env bash
# Drives the real `./wexlar run` as a user would: the script runs from its own
# folder (a data file beside it is found through @ScriptDir wherever the
# caller stands), -I folders serve #include <file>, and the script gets its
# arguments. The run joins the session of the prefix like any other.
# usage: run_command_test.sh WEXLAR
set -u
wexlar="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/lib" "$work/elsewhere"
printf 'found beside the script' > "$work/app/data.txt"
cat > "$work/app/main.wx" <<'SCRIPT'
#include <greeting.inc>
ConsoleWrite(greeting() & @LF)
ConsoleWrite(FileRead(@ScriptDir & "\data.txt", 100) & @LF)
ConsoleWrite($CmdLine[0] & " [" & $CmdLine[1] & "]" & @LF)
SCRIPT
cat > "$work/lib/greeting.inc" <<'SCRIPT'
Func greeting()
  Return "hello from the include folder"
EndFunc
SCRIPT
# Reads its standard input as it comes, never waiting on it (at most 30 s).
cat > "$work/app/reader.wx" <<'SCRIPT'
$text = ""
$empty = 0
$start = TimerInit()
While TimerDiff($start) < 30000
  $chunk = ConsoleRead()
  If @error Then ExitLoop
  If $chunk = "" Then
    $empty = $empty + 1
    Sleep(10)
  EndIf
  $text = $text & $chunk
Wend
ConsoleWrite($text & "ended " & @error & ", read while nothing had come: " & ($empty > 0) & @LF)
SCRIPT

passed=0; failed=0
# check NAME WANT-EXIT WANT-OUT WANT-ERR-TEXT -- COMMAND...: runs COMMAND from
# $work/elsewhere and compares its exit code, standard output and (when given)
# a text its standard error must hold.
check() {
  local name="$1" want_exit="$2" want_out="$3" want_err="$4"
  shift 5
  local got_exit
  (cd "$work/elsewhere" && timeout 180 "$@") > "$work/out" 2> "$work/err" < /dev/null
  got_exit=$?
  if [ "$got_exit" = "$want_exit" ] && [ "$(cat "$work/out")" = "$want_out" ] &&
     { [ -z "$want_err" ] || grep -qF -- "$want_err" "$work/err"; }; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: exit $got_exit (want $want_exit)"
    diff -u --label expected --label actual <(printf '%s\n' "$want_out") "$work/out" | head -20
    [ -n "$want_err" ] && echo "standard error should hold: $want_err"
    [ -s "$work/err" ] && { echo "standard error:"; head -20 "$work/err"; }
  fi
}

expected=$'hello from the include folder\nfound beside the script\n1 [one two]'
check "relative paths, -I DIR" 0 "$expected" "" -- "$wexlar" run -I ../lib ../app/main.wx 'one two'
check "absolute paths, -IDIR" 0 "${expected/one two/x}" "" -- \
  "$wexlar" run "-I$work/lib" "$work/app/main.wx" x
check "no include folder" 1 "" "cannot find include file greeting.inc in the include directories" -- \
  "$wexlar" run ../app/main.wx
check "-I without a script" 2 "" "usage:" -- "$wexlar" run -I ../lib
# A pipe from Linux, which the script's side cannot look into: read for it
# as it comes, the second line long after the script started reading.
check "standard input from a pipe" 0 $'first\nsecond\nended 1, read while nothing had come: 1' "" -- \
  bash -c '{ echo first; sleep 5; echo second; } | "$0" run ../app/reader.wx' "$wexlar"

echo "harness_run: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
