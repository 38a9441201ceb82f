#!/usr/bin/env bash
# Runs every example in examples/ under Wine, as a user would, and checks its
# effect from outside: the file it saved, the registry after it, the text of
# its window's controls as another script reads them, its output. Each case
# works in its own temporary folder and undoes what it changed.
# usage: run_examples.sh PACKER RUNNER LAUNCHER [NAME-FILTER]
set -u
packer="$(realpath "$1")"; runner="$(realpath "$2")"; launcher="$(realpath "$3")"; filter="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
examples="$(cd "$here/../../examples" && pwd)"
source "$here/../../tools/launcher/command_line.sh"
work="$(mktemp -d)"
background=()
cleanup() {
  local pid
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Programs run through the launcher; boxes (notepad's Save As dialog is one)
# stay up long enough for the examples to answer them.
run_program() {  # OUT PROGRAM ARG...: output to $work/OUT.out and .err, the exit code returned
  local out="$1" hex; shift
  launch_command_line_hex_to hex "$@"
  timeout 60 wine "$launcher" --box-wait 20 "$hex" > "$work/$out.out" 2> "$work/$out.err" < /dev/null
}
run_script() {  # OUT SCRIPT ARG...: the bare runner on the script's file
  local out="$1" script; windows_path_to script "$2"; shift 2
  run_program "$out" "$runner" "$script" "$@"
}
start_script() {  # OUT SCRIPT ARG...: as run_script, in the background; its id in $started
  local out="$1" script hex; windows_path_to script "$2"; shift 2
  launch_command_line_hex_to hex "$runner" "$script" "$@"
  # timeout itself is the background process: stopping it stops the run.
  timeout 60 wine "$launcher" --box-wait 20 "$hex" > "$work/$out.out" 2> "$work/$out.err" < /dev/null &
  started=$!
  background+=("$started")
}
finish() {  # PID: waits for a background run, returns its exit code
  local rc=0
  wait "$1" || rc=$?
  return "$rc"
}
win() { local w; windows_path_to w "$1"; printf '%s' "$w"; }

problems=""
fail() { problems+="  $*"$'\n'; }
same_text() {  # WHAT WANT GOT
  [ "$2" == "$3" ] || fail "$1: want $(printf '%q' "$2"), got $(printf '%q' "$3")"
}
same_file() {  # WHAT WANT-FILE GOT-FILE
  cmp -s "$2" "$3" || fail "$1: $3 differs from $2"
}
exit_code() {  # WHAT WANT GOT
  [ "$2" = "$3" ] || fail "$1 exited with $3 (want $2): $(head -c 600 "$work/$1.err" 2>/dev/null)"
}
wine_reg() { wine reg "$@" > /dev/null 2>&1 < /dev/null; }

case_hello() {
  local version
  version="$(sed -n 's/^#define WEXLAR_VERSION_TEXT "\(.*\)"$/\1/p' "$here/../../src/core/version.h")"
  run_script hello "$examples/hello.wx" one "two words"; exit_code hello 0 $?
  same_text output "Hello from Wexlar $version
Arguments: 2
  1: one
  2: two words
 1 squared is   1
 2 squared is   4
 3 squared is   9
 4 squared is  16
 5 squared is  25" "$(cat "$work/hello.out")"
}

case_notepad_save() {
  run_script notepad "$examples/notepad_save.wx" "$(win "$work/my note.txt")"; exit_code notepad 0 $?
  wine_reg delete 'HKCU\Software\Microsoft\Notepad' /f  # notepad's window position
  same_text "saved file" $'Shopping list\r\n- 2 apples\r\n- 1 loaf of bread\r\n- milk + tea' \
    "$(cat "$work/my note.txt" 2>/dev/null)"
}

case_registry_tree() {
  local key='HKCU\Software\WexlarExamples'
  wine_reg add "$key\\Imported" /v FromTest /d seeded /f || fail "cannot seed the registry"
  run_script registry "$examples/registry_tree.wx"; exit_code registry 0 $?
  same_text output "Title is: Wexlar example
Depth missing: 1
WexlarExamples
  Imported
    FromTest = seeded
  Recent
    File1 = C:\\report.csv
    File2 = C:\\notes.txt
    Folders = C:\\data, C:\\backup
  Window
    Height = 480
    Title = Wexlar example
    Width = 640
deleted: 1" "$(cat "$work/registry.out")"
  if wine_reg query "$key"; then
    fail "the key is still there"
    wine_reg delete "$key" /f
  fi
}

case_form_loop() {
  start_script converter "$examples/form_loop.wx"; local form=$started
  run_script drive "$here/drive_converter.wx"; exit_code drive 0 $?
  finish "$form"; exit_code converter 0 $?
  same_text "control texts" $'Not a number: abc\n100 C = 212 F\n-40 C = -40 F\n1' "$(cat "$work/drive.out")"
  same_text "form output" "-40 C = -40 F" "$(cat "$work/converter.out")"
}

case_form_onevent() {
  start_script todo "$examples/form_onevent.wx"; local form=$started
  run_script drive "$here/drive_todo.wx"; exit_code drive 0 $?
  finish "$form"; exit_code todo 0 $?
  same_text "control texts" $'4 tasks\n3 tasks\n-1|1\n1' "$(cat "$work/drive.out")"
  same_text "form output" $'Still to do:\n- Write report\n- Call\n- Water plants' "$(cat "$work/todo.out")"
}

case_signup() {
  start_script form "$examples/signup_form.wx"; local form=$started
  run_script filler "$examples/signup_filler.wx" "Grace Hopper" "grace@navy.example"; exit_code filler 0 $?
  finish "$form"; exit_code form 0 $?
  same_text "filler output" $'form says: That is no e-mail address: not-an-address\nform says: Thank you, Grace Hopper!' \
    "$(cat "$work/filler.out")"
  same_text "form output" $'name=Grace Hopper\nemail=grace@navy.example\nnewsletter=yes' "$(cat "$work/form.out")"
}

case_csv_report() {
  # Columns in another order, a blank line and a broken row.
  printf '%s\r\n' "price,units,region" "2.50,4,West" "1.25,10,East" "" "oops,x,West" "10.00,1,West" > "$work/in.csv"
  run_script csv "$examples/csv_report.wx" "$(win "$work/in.csv")" "$(win "$work/summary.txt")"; exit_code csv 0 $?
  same_text summary "Sales summary of 3 rows (1 skipped)
Region    Units    Revenue
West          5      20.00
East         10      12.50
Total        15      32.50" "$(tr -d '\r' < "$work/summary.txt" 2>/dev/null)"
}

case_folder_sizes() {
  mkdir -p "$work/tree/a/b" "$work/tree/c"
  head -c 1000 /dev/zero > "$work/tree/x.txt"
  head -c 500 /dev/zero > "$work/tree/a/y.TXT"
  head -c 3000 /dev/zero > "$work/tree/a/b/z.bin"
  head -c 7 /dev/zero > "$work/tree/c/Makefile"
  run_script sizes "$examples/folder_sizes.wx" "$(win "$work/tree")"; exit_code sizes 0 $?
  same_text output "Extension   Files        Bytes
.bin            1         3000
.txt            2         1500
(none)          1            7
(all)           4         4507
in 4 folders" "$(cat "$work/sizes.out")"
}

case_ini_config() {
  printf '[User]\r\nName=Tester\r\n' > "$work/app.ini"
  run_script ini1 "$examples/ini_config.wx" "$(win "$work/app.ini")"; exit_code ini1 0 $?
  run_script ini2 "$examples/ini_config.wx" "$(win "$work/app.ini")"; exit_code ini2 0 $?
  same_text "second run" "Hello Tester, this is run number 2
[User]
  Name = Tester
[Stats]
  Runs = 2
[Window]
  Width = 640
  Height = 480
  Maximized = no" "$(cat "$work/ini2.out")"
  same_text "the file's keys" $'[User]\nName=Tester\n[Stats]\nRuns=2\n[Window]\nWidth=640\nHeight=480\nMaximized=no' \
    "$(tr -d '\r' < "$work/app.ini" | grep -v '^LastRun=')"
  grep -qE '^LastRun=[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}'$'\r''?$' "$work/app.ini" || fail "no LastRun line"
}

case_download() {
  mkdir -p "$work/served"
  head -c 1048576 /dev/urandom > "$work/served/data.bin"
  python3 "$here/http_server.py" "$work/served" > "$work/port" 2> "$work/server.err" &
  local server=$!; background+=("$server")
  local port="" i
  for i in $(seq 200); do port="$(head -n 1 "$work/port")"; [ -n "$port" ] && break; sleep 0.05; done
  [ -n "$port" ] || { fail "the test's HTTP server did not start: $(cat "$work/server.err")"; return; }
  local url="http://127.0.0.1:$port/data.bin"
  run_script download "$examples/download.wx" "$url" "$(win "$work/got.bin")"; exit_code download 0 $?
  kill "$server" 2>/dev/null
  same_file "downloaded file" "$work/served/data.bin" "$work/got.bin"
  same_text "first line" "downloading 1048576 bytes from $url" "$(head -n 1 "$work/download.out")"
  grep -q '^saved 1048576 bytes to ' "$work/download.out" || fail "no saved line: $(cat "$work/download.out")"
}

case_clipboard_notes() {
  start_script notes "$examples/clipboard_notes.wx" "$(win "$work/notes.txt")"; local tool=$started
  run_script drive "$here/drive_notes.wx"; exit_code drive 0 $?
  finish "$tool"; exit_code notes 0 $?
  same_text "key presses seen" $'1 notes\n2 notes\n1' "$(cat "$work/drive.out")"
  # Each line: the time, two blanks, the clipboard's text.
  same_text "notes file" $'first note\nsecond note' "$(tr -d '\r' < "$work/notes.txt" 2>/dev/null | sed -E 's/^[0-9]{2}:[0-9]{2}  //')"
  same_text "tool output" "2 notes in $(win "$work/notes.txt")" "$(cat "$work/notes.out")"
}

case_user32_calls() {
  run_script user32 "$examples/user32_calls.wx"; exit_code user32 0 $?
  # The session's desktop is 1280 x 1024.
  same_text output "screen 1280 x 1024
class: Wexlar v3 GUI
owned by this script: 1
title now: Renamed by user32
visible: 1
missing function gives @error 1" "$(cat "$work/user32.out")"
}

case_pixel_wait() {
  run_script pixel "$examples/pixel_wait.wx" 1.5; exit_code pixel 0 $?
  local out; out="$(cat "$work/pixel.out")"
  same_text "colours and place" $'before: FF0000\ninside the light: 1\nafter: 00C000' "$(grep -v '^green after' <<< "$out")"
  # Not found before the light turned: the wait took at least its 1.5 s.
  grep -qE '^green after (1\.[5-9]|[2-9]\.[0-9]) s at [0-9]+,[0-9]+$' <<< "$out" || fail "wait line: $out"
}

case_installer() {
  if ! "$packer" --runner "$runner" "$examples/installer.wx" -o "$work/installer.exe" > "$work/pack.log" 2>&1; then
    fail "packing failed: $(cat "$work/pack.log")"; return
  fi
  local target="$work/Program Files/Example"
  run_program install "$work/installer.exe" "$(win "$target")"; exit_code install 0 $?
  same_file readme "$examples/installer/readme.txt" "$target/readme.txt"
  same_text settings "$(cat "$examples/installer/settings.ini")
[Install]
Folder=$(win "$target")" "$(tr -d '\r' < "$target/config/settings.ini" 2>/dev/null | grep -v '^Date=')"
  same_text "last line" "Wexlar Example App is ready." "$(tail -n 1 "$work/install.out")"
}

passed=0; failed=0
for name in hello notepad_save registry_tree form_loop form_onevent signup csv_report folder_sizes \
            ini_config download clipboard_notes user32_calls pixel_wait installer; do
  [ -z "$filter" ] || [[ "$name" == *$filter* ]] || continue
  problems=""
  start=$EPOCHREALTIME
  "case_$name"
  seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  if [ -z "$problems" ]; then
    passed=$((passed + 1)); echo "ok   $name (${seconds} s)"
  else
    failed=$((failed + 1)); echo "FAIL $name (${seconds} s)"; printf '%s' "$problems"
  fi
  find "$work" -mindepth 1 -delete
done
echo "examples: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
