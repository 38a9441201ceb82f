#!/usr/bin/env bash
# Runs soak.wx beside this file with the bare runner under Wine for
# WEXLAR_SOAK_SECONDS seconds (default 120). The script prints its figures
# every 10 s and judges them itself; the run passes when it exits with 0 after
# its sample at the last second.
# WEXLAR_TEST_MEDIA, when set, names the folder of the test pictures (a Windows path).
# usage: run_soak.sh RUNNER LAUNCHER
set -u
runner="$(realpath "$1")"; launcher="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/launcher/command_line.sh"
seconds="${WEXLAR_SOAK_SECONDS:-120}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "soak: WEXLAR_SOAK_SECONDS must be a whole number of seconds"; exit 1; }
export WEXLAR_SOAK_SECONDS="$seconds"
windows_path_to script "$here/soak.wx"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A hung run fails instead of holding up the others; the launcher reports and
# closes any box at once.
timeout $((seconds + 120)) wine "$launcher" --box-wait 0 \
  "$(launch_command_line_hex "$runner" /ErrorStdOut "$script")" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ]; then
  echo "soak: failed, exit code $rc"
  exit 1
fi
if ! grep -q "^soak $seconds s: " "$log"; then
  echo "soak: failed, no sample at $seconds s"
  exit 1
fi
