#!/usr/bin/env bash
# Times the benchmark scripts beside this file, each packed into a standalone
# program and run under Wine in the caller's session (DISPLAY and WINEPREFIX set),
# against its Python twin where python3 is installed. The Python is Debian's
# (the one ./wexlar installs) when it is there: a version manager's shim in front
# of python3 would add a start-up of its own, a noisy share of every figure.
#
# Per run: wall time, and CPU time (user + sys) of the program's own process as
# GNU time sees it. The timed runs start the program with `wine` directly, so that
# process is GNU time's child; the Wine server and Wine's services are separate
# processes, already running, and not counted. Each figure is the median of the
# runs; "net" is that median less the empty script's. One check run per script
# goes through the launcher like `./wexlar run` (a script error fails it; any
# other box is reported and closed at once), and every run's result line must match the Python twin's
# (a script without a twin, such as one that reads the screen, is timed alone).
#
# Start-up: the empty script against BARE, a program that only makes and
# destroys a window, run in turn at least 20 times; the least and the median
# CPU time of each, and what the runner adds to them.
# usage: bench.sh PACKER RUNNER LAUNCHER BARE RUNS [NAME...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tools/launcher/command_line.sh"
packer="$1"; runner="$2"; launcher="$3"; bare="$4"; runs="$5"; shift 5
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=(empty)
  for f in "$here"/*.wx; do [ "$(basename "$f" .wx)" = empty ] || names+=("$(basename "$f" .wx)"); done
fi
[ "${names[0]}" = empty ] || names=(empty "${names[@]}")
have_python=""
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
command -v "$python" >/dev/null && have_python=1

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
result_of() { grep '^result ' "$1" || true; }

# Runs one command under GNU time, checks its result line, and appends
# "wall cpu maxrss-KB" to the sample file.
timed() {
  local samples="$1" want="$2"; shift 2
  if ! /usr/bin/time -o "$work/time" -f '%e %U %S %M' timeout 600 "$@" > "$work/out" 2>/dev/null; then
    echo "bench: failed: $*" >&2; cat "$work/out" >&2; return 1
  fi
  if [ "$(result_of "$work/out")" != "$want" ]; then
    echo "bench: wrong result from $*: $(result_of "$work/out") (want $want)" >&2; return 1
  fi
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time" >> "$samples"
}

failed=0
declare -A want lines
for name in "${names[@]}"; do
  exe="$work/$name.exe"
  "$packer" --runner "$runner" "$here/$name.wx" -o "$exe" >/dev/null
  # The check run, exactly as ./wexlar run does it.
  if ! wine "$launcher" --box-wait 0 "$(launch_command_line_hex "$exe")" > "$work/check" 2>"$work/check.err"; then
    echo "bench: $name failed its check run:" >&2; cat "$work/check" "$work/check.err" >&2
    failed=1; continue
  fi
  want[$name]="$(result_of "$work/check")"
  lines[$name]="$(sed -n 's/^lines //p' "$work/check")"
  if [ -n "$have_python" ] && [ -f "$here/$name.py" ]; then
    "$python" "$here/$name.py" > "$work/py"
    if [ "$(result_of "$work/py")" != "${want[$name]}" ]; then
      echo "bench: $name: Wexlar printed '${want[$name]}', Python '$(result_of "$work/py")'" >&2
      failed=1
    fi
  fi
done

for ((round = 1; round <= runs; round++)); do
  for name in "${names[@]}"; do
    [ -n "${want[$name]+set}" ] || continue
    timed "$work/$name.wx.samples" "${want[$name]}" wine "$work/$name.exe" || failed=1
    [ -z "$have_python" ] || [ ! -f "$here/$name.py" ] ||
      timed "$work/$name.py.samples" "${want[$name]}" "$python" "$here/$name.py" || failed=1
  done
done

startup_runs=$((runs > 20 ? runs : 20))
if [ -n "${want[empty]+set}" ]; then
  for ((round = 1; round <= startup_runs; round++)); do
    timed "$work/bare.startup" "" wine "$bare" || failed=1
    timed "$work/empty.startup" "${want[empty]}" wine "$work/empty.exe" || failed=1
  done
fi

column_of() { [ -s "$1" ] && cut -d' ' -f"$2" "$1" | median || echo ""; }
least_of() { [ -s "$1" ] && cut -d' ' -f"$2" "$1" | sort -g | head -n 1 || echo ""; }
base_wall="$(column_of "$work/empty.wx.samples" 1)"; base_cpu="$(column_of "$work/empty.wx.samples" 2)"
py_base_wall="$(column_of "$work/empty.py.samples" 1)"; py_base_cpu="$(column_of "$work/empty.py.samples" 2)"
echo "median of $runs runs; seconds; cpu = user+sys of the program's own process"
printf '%-8s %6s %6s %8s %7s %10s %10s %9s %6s %9s  %s\n' script wall cpu net-wall net-cpu lines/s \
  py-net-wall py-net-cpu wall-ratio cpu-ratio result
for name in "${names[@]}"; do
  [ -s "$work/$name.wx.samples" ] || continue
  wall="$(column_of "$work/$name.wx.samples" 1)"; cpu="$(column_of "$work/$name.wx.samples" 2)"
  read -r net_wall net_cpu rate py_wall py_cpu wall_ratio cpu_ratio < <(awk -v w="$wall" -v c="$cpu" \
      -v bw="$base_wall" -v bc="$base_cpu" -v l="${lines[$name]}" \
      -v pw="$(column_of "$work/$name.py.samples" 1)" -v pc="$(column_of "$work/$name.py.samples" 2)" \
      -v pbw="$py_base_wall" -v pbc="$py_base_cpu" 'BEGIN {
        nw = w - bw; nc = c - bc
        rate = (l != "" && nw > 0) ? sprintf("%.0f", l / nw) : "-"
        if (pw == "") { print nw, nc, rate, "-", "-", "-", "-"; exit }
        pnw = pw - pbw; pnc = pc - pbc
        printf "%.2f %.2f %s %.2f %.2f %s %s\n", nw, nc, rate, pnw, pnc,
          (pnw > 0 ? sprintf("%.1f", nw / pnw) : "-"), (pnc > 0 ? sprintf("%.1f", nc / pnc) : "-") }')
  printf '%-8s %6.2f %6.2f %8s %7s %10s %10s %9s %6s %9s  %s\n' "$name" "$wall" "$cpu" "$net_wall" \
    "$net_cpu" "$rate" "$py_wall" "$py_cpu" "$wall_ratio" "$cpu_ratio" "${want[$name]#result }"
done
if [ -s "$work/arrays.wx.samples" ]; then
  echo "peak memory (max RSS of the program's process): arrays $(column_of "$work/arrays.wx.samples" 3) KB," \
       "empty $(column_of "$work/empty.wx.samples" 3) KB"
fi
if [ -s "$work/bare.startup" ] && [ -s "$work/empty.startup" ]; then
  echo "start-up, $startup_runs runs each in turn; cpu seconds (user+sys), peak memory"
  printf '%-21s %6s %6s %9s\n' program least median max-rss-KB
  printf '%-21s %6.2f %6.2f %9s\n' "bare window program" "$(least_of "$work/bare.startup" 2)" \
    "$(column_of "$work/bare.startup" 2)" "$(column_of "$work/bare.startup" 3)"
  printf '%-21s %6.2f %6.2f %9s\n' "empty script" "$(least_of "$work/empty.startup" 2)" \
    "$(column_of "$work/empty.startup" 2)" "$(column_of "$work/empty.startup" 3)"
  awk -v bl="$(least_of "$work/bare.startup" 2)" -v bm="$(column_of "$work/bare.startup" 2)" \
      -v el="$(least_of "$work/empty.startup" 2)" -v em="$(column_of "$work/empty.startup" 2)" \
      -v br="$(column_of "$work/bare.startup" 3)" -v er="$(column_of "$work/empty.startup" 3)" \
      'BEGIN { printf "%-21s %6.2f %6.2f %9d\n", "difference", el - bl, em - bm, er - br }'
fi
exit "$failed"
