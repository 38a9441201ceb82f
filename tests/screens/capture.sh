#!/usr/bin/env bash
# Shows the every-control window on the session's display and saves a
# screenshot of it as OUT-DIR/all_controls.png, for a look by eye. Fails when
# the window does not come up or the picture of it is blank.
# usage: capture.sh PACKER RUNNER LAUNCHER OUT-DIR
# (run by `./wexlar test -R screens`, which starts the display and Wine; needs
# xwd and ImageMagick's convert)
set -u
packer="$(realpath "$1")"; runner="$(realpath "$2")"; launcher="$(realpath "$3")"; out="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tools/launcher/command_line.sh"
display="${DISPLAY:-$(head -n 1 "$WINEPREFIX/.wexlar-display")}"
winpath() { echo "Z:${1//\//\\}"; }
mkdir -p "$out"
work="$(mktemp -d)"
program=""
finish() {
  # The window closes itself once the "done" file is there.
  touch "$work/done"
  [ -n "$program" ] && wait "$program"
  rm -rf "$work"
}
trap finish EXIT
python3 "$here/make_media.py" "$work/media" || { echo "cannot make the media files" >&2; exit 1; }
"$packer" --runner "$runner" "$here/all_controls.wx" -o "$work/all_controls.exe" > "$work/pack.log" 2>&1 ||
  { cat "$work/pack.log"; echo "packing failed" >&2; exit 1; }
timeout 180 wine "$launcher" --box-wait 0 "$(launch_command_line_hex "$work/all_controls.exe" \
  "$(winpath "$work/media")" "$(winpath "$work/shown")" "$(winpath "$work/done")")" \
  > "$work/run.log" 2>&1 < /dev/null &
program=$!
for _ in $(seq 1 600); do
  [ -f "$work/shown" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
[ -f "$work/shown" ] || { cat "$work/run.log"; echo "the window did not come up" >&2; exit 1; }

# The window's place on the screen, from the X side.
geometry() {
  xwininfo -display "$display" -root -tree |
    sed -n 's/.*"Wexlar Controls": ([^)]*)  \([0-9]*x[0-9]*\)+[-0-9]*+[-0-9]*  +\([-0-9]*\)+\([-0-9]*\)$/\1+\2+\3/p' |
    head -n 1
}
# A painted dialog holds many colours (text, frames, pictures); a blank or
# unpainted one holds a few at most. Painting goes on for a while after the
# window shows: the picture counts once two captures a moment apart agree.
colours_in() { convert "$1" -format '%k' info:; }
same_pictures() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
shot="$work/shot.png"
rm -f "$work/previous.png"
for _ in $(seq 1 100); do
  sleep 0.5
  place="$(geometry)"
  [ -n "$place" ] && xwd -root -display "$display" 2>/dev/null | convert xwd:- "$shot" 2>/dev/null &&
    convert "$shot" -crop "$place" +repage "$work/window.png" 2>/dev/null || continue
  if [ -f "$work/previous.png" ] && same_pictures "$work/window.png" "$work/previous.png" &&
     [ "$(colours_in "$work/window.png")" -ge 32 ]; then
    cp "$shot" "$out/all_controls.png"
    cp "$work/window.png" "$out/all_controls_window.png"
    echo "saved $out/all_controls.png (window $place, $(colours_in "$work/window.png") colours)"
    exit 0
  fi
  cp "$work/window.png" "$work/previous.png"
done
echo "the screenshot shows no painted window (window: ${place:-not found})" >&2
exit 1
