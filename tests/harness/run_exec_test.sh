#!/usr/bin/env bash
# Drives the real ./wexlar run and exec as people use them: boxes left to the
# script, the run ending with the script, Ctrl+C, crashes, Wine's noise, and
# exec holding a session of its own until its program ends.
# usage: run_exec_test.sh PATH/TO/wexlar
# (run by `./wexlar test`, whose session the nested runs share; the exec case
# starts a session of its own in a temporary prefix and waits for it to end)
set -u
wexlar="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/launcher/command_line.sh"
work="$(mktemp -d)"
own_prefix="$work/prefix"
notepad=""
cleanup() {
  [ -z "$notepad" ] || "$wexlar" run /c "ProcessClose($notepad)" >/dev/null 2>&1 </dev/null
  # The own session, if a failure left it up: its Wine server and its Xvfb.
  if [ -f "$own_prefix/.wexlar-display" ]; then
    WINEPREFIX="$own_prefix" wineserver -k 2>/dev/null
    local pid; pid="$(sed -n 2p "$own_prefix/.wexlar-display")"
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# run NAME COMMAND...: runs it with no input; sets rc, out, err and ms.
run() {
  local name="$1" start; shift
  start="$(now_ms)"
  timeout 120 "$@" > "$work/$name.out" 2> "$work/$name.err" < /dev/null
  rc=$?
  ms=$(($(now_ms) - start))
  out="$(cat "$work/$name.out")"; err="$(cat "$work/$name.err")"
}
said() { echo "exit $rc, $ms ms, output '$out', standard error: $err"; }
# Processes (not zombies) whose command line holds TEXT.
live() { ps -eo stat=,args= | awk -v t="$1" '$1 !~ /^Z/ && index($0, t) && !/awk/'; }
alive() { local state; state="$(ps -o stat= -p "$1")" && [[ "$state" != Z* ]]; }

# Boxes are left to their time-out and to the script; only a box still up after
# the box wait is closed (and reported), and only a script error fails the run.
# name | box wait | line | exit | output | standard error holds (a pattern) | ms from | ms to
while IFS='|' read -r name wait line want_rc want_out want_err min_ms max_ms; do
  if [ -n "$wait" ]; then export WEXLAR_BOX_WAIT="$wait"; else unset WEXLAR_BOX_WAIT; fi
  run "$name" "$wexlar" run /c "$line"
  # shellcheck disable=SC2053  # want_err is a pattern
  [ "$rc" = "$want_rc" ] && [ "$out" = "$want_out" ] && [[ "$err" == *$want_err* ]] &&
    [ "$ms" -ge "$min_ms" ] && [ "$ms" -le "$max_ms" ] || fail "$name: $(said)"
done <<'CASES'
timed_box||ConsoleWrite(MsgBox(64, "t", "x", 1))|0|-1||1000|10000
timed_input||ConsoleWrite(InputBox("t", "p", "", "", -1, -1, -1, -1, 1) & "/" & @error)|0|/2||1000|10000
left_up_box|1|ConsoleWrite(MsgBox(4, "Left up", "nobody answers"))|0|7|box "Left up" was still up after 1 s; pressed "No":*nobody answers|1000|10000
error_box||ConsoleWrite(1 +)|1||script error "Wexlar Error"*Error in expression|0|10000
CASES
unset WEXLAR_BOX_WAIT
[[ "$(cat "$work/timed_box.err" "$work/timed_input.err" "$work/error_box.err")" != *"was still up"* ]] ||
  fail "a box was closed before the box wait"

# Another script answers a run's box (Adlib functions wait while a box is up).
"$wexlar" run /c 'ConsoleWrite(WinWait("Answer me", "", 60) + ControlClick("Answer me", "", "Button1"))' \
  > "$work/answerer.out" 2>&1 < /dev/null &
answerer=$!
run answered_box "$wexlar" run /c 'ConsoleWrite(MsgBox(4, "Answer me", "yes or no?"))'
wait "$answerer"
[ "$rc" = 0 ] && [ "$out" = 6 ] && [ -z "$err" ] && [ "$(cat "$work/answerer.out")" = 2 ] ||
  fail "answered_box: $(said); the answerer said: $(cat "$work/answerer.out")"

# The run ends with the script: a program it started does not hold it (even
# with the output read through a pipe), and stays up after it.
start="$(now_ms)"
notepad="$(timeout 60 "$wexlar" run /c 'ConsoleWrite(Run("notepad.exe"))' < /dev/null | cat)"
ms=$(($(now_ms) - start))
[[ "$notepad" =~ ^[1-9][0-9]*$ ]] && [ "$ms" -le 10000 ] || fail "notepad: pid '$notepad' after $ms ms"
if [[ "$notepad" =~ ^[1-9][0-9]*$ ]]; then
  run notepad_closed "$wexlar" run /c "ConsoleWrite(ProcessExists($notepad) & ProcessClose($notepad))"
  [ "$out" = "${notepad}1" ] || fail "notepad did not stay up after the run, or did not close: $(said)"
  notepad=""
fi

# Ctrl+C (SIGINT to the run's process group, as a terminal sends it) and
# SIGTERM end the script's process and the run.
set -m  # each run in a process group of its own, with SIGINT not ignored
for signal in INT:130 TERM:143; do
  name="spin_${signal%:*}_$$"
  printf 'ConsoleWrite("up" & @LF)\nWhile 1\n  Sleep(50)\nWEnd\n' > "$work/$name.wx"
  "$wexlar" run "$work/$name.wx" > "$work/$name.out" 2> "$work/$name.err" < /dev/null &
  pid=$!
  for _ in $(seq 600); do [ -s "$work/$name.out" ] && break; sleep 0.1; done
  start="$(now_ms)"
  kill -"${signal%:*}" -- -"$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"; rc=$?
  ms=$(($(now_ms) - start))
  for _ in $(seq 50); do [ -z "$(live "$name")" ] && break; sleep 0.1; done
  [ "$(cat "$work/$name.out")" = up ] && [ "$rc" = "${signal#*:}" ] && [ "$ms" -le 5000 ] &&
    [ -z "$(live "$name")" ] ||
    fail "$name: exit $rc after $ms ms; left: $(live "$name"); output: $(cat "$work/$name.out" "$work/$name.err")"
done
set +m

# A crash is reported, never a hang: strlen of address 1 faults.
run crash "$wexlar" run /c 'DllCall("msvcrt.dll", "int", "strlen", "ptr", 1)'
[ "$rc" != 0 ] && [ "$ms" -le 15000 ] && [[ "$err" == *"crashed: exception 0xC0000005"* ]] &&
  [[ "$err" != *"wine:"* ]] || fail "crash: $(said)"

# Wine's noise stays off standard error: a file dialog on Z:\ makes Wine warn
# (the launcher alone shows it), the run does not; a program's own error output
# passes untouched.
dialog='FileOpenDialog("Open it", "Z:\", "All (*.*)")'
timeout 60 wine "$(dirname "$wexlar")/build/win/wexlar-launch.exe" --box-wait 1 \
  "$(launch_command_line_hex "$(dirname "$wexlar")/build/win/wexlar.exe" /c "$dialog")" \
  > /dev/null 2> "$work/raw.err" < /dev/null
grep -q '^wine: ' "$work/raw.err" || fail "no Wine noise to filter: $(cat "$work/raw.err")"
WEXLAR_BOX_WAIT=1 run dialog "$wexlar" run /c "$dialog"
[ "$rc" = 0 ] && [[ "$err" == *'box "Open it" was still up'* ]] && [[ "$err" != *"wine"* ]] ||
  fail "dialog: $(said)"
run own_error "$wexlar" exec cmd.exe /c '>&2' echo own line
[ "$rc" = 0 ] && cmp -s "$work/own_error.err" <(printf 'own line\r\n') || fail "own_error: $(said)"
run exec_exit "$wexlar" exec cmd.exe /c exit 7
[ "$rc" = 7 ] || fail "exec_exit: $(said)"

# exec holds a session of its own while its program runs: an idle session ends
# after its linger time, but not under a running program, and a reaper of an
# earlier run does not end a session a later run left idle.
own=(env -u DISPLAY WINEPREFIX="$own_prefix")
up() { [ -f "$own_prefix/.wexlar-display" ]; }
printf 'Sleep(5000)\nConsoleWrite("done")\n' > "$work/late.wx"
"$wexlar" pack "$work/late.wx" -o "$work/late.exe" > /dev/null || fail "cannot pack late.wx"
run first "${own[@]}" WEXLAR_LINGER=3 "$wexlar" run /c Exit  # starts the session; idle for 3 s
[ "$rc" = 0 ] && up || fail "own session: $(said)"
xvfb="$(sed -n 2p "$own_prefix/.wexlar-display" 2>/dev/null)"
run late "${own[@]}" WEXLAR_LINGER=4 "$wexlar" exec "$work/late.exe"  # outlives those 3 s
[ "$rc" = 0 ] && [ "$out" = done ] || fail "exec: the program did not run to its end: $(said)"
run second "${own[@]}" WEXLAR_LINGER=8 "$wexlar" run /c Exit  # idle anew, for 8 s
sleep 5.5  # past the exec run's 4 s
up || fail "a reaper ended a session that a later run had left idle"
# Ending it (the reaper, then Wine's server and the display) may take a
# while on a loaded machine: up to 30 s.
for _ in $(seq 300); do up || break; sleep 0.1; done
! up && [ -n "$xvfb" ] && ! alive "$xvfb" || fail "the idle session did not end (display ${xvfb:-unknown})"

echo "harness: $failed failed"
[ "$failed" -eq 0 ]
