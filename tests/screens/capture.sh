#!/usr/bin/env bash
# Shows the every-control window on the session's virtual display and saves a
# screenshot as build/screens/all_controls.png, for a look by eye.
# usage: tests/screens/capture.sh   (from the checkout; needs xwd and convert)
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build/screens"
mkdir -p "$out"
python3 "$root/tests/screens/make_media.py" "$out/media"
winpath() { echo "Z:${1//\//\\}"; }
log="$out/run.log"
: > "$log"
"$root/wexlar" run "$root/tests/screens/all_controls.wx" \
  "$(winpath "$out/media/picture.bmp")" "$(winpath "$out/media/icon.ico")" > "$log" 2>&1 &
runner=$!
trap 'kill $runner 2>/dev/null || true' EXIT
for _ in $(seq 1 600); do
  grep -q '^ready' "$log" && break
  kill -0 "$runner" 2>/dev/null || { cat "$log"; echo "the window did not come up" >&2; exit 1; }
  sleep 0.2
done
grep -q '^ready' "$log" || { echo "the window did not come up in time" >&2; exit 1; }
sleep 1  # let the controls paint
display="$(head -n 1 "$root/build/wineprefix/.wexlar-display")"
xwd -root -display "$display" | convert xwd:- "$out/all_controls.png"
wait "$runner"
trap - EXIT
echo "$out/all_controls.png"
