#!/usr/bin/env bash
# Makes the release zip: the runner, the packer, the examples, the HTML
# reference and the VS Code extension when they are there, and READ-ME.txt,
# in one folder wexlar-VERSION-win64 inside wexlar-VERSION-win64.zip.
# usage: make_dist.sh VERSION RUNNER PACKER EXAMPLES OUT-DIR [--docs DIR] [--vsix FILE]
set -euo pipefail
version="$1" runner="$2" packer="$3" examples="$4" out="$5"
shift 5
docs="" vsix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --docs) docs="$2"; shift 2 ;;
    --vsix) vsix="$2"; shift 2 ;;
    *) echo "make_dist: unknown option $1" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")" && pwd)"
name="wexlar-$version-win64"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
folder="$stage/$name"
mkdir -p "$folder"

# The programs without their debugging symbols: the zip's users run them, they
# do not debug them.
x86_64-w64-mingw32-strip -o "$folder/wexlar.exe" "$runner"
x86_64-w64-mingw32-strip -o "$folder/wexlar-pack.exe" "$packer"
cp -R "$examples" "$folder/examples"

reference="" reference_text="" vsix_line=""
if [ -n "$docs" ] && [ -f "$docs/index.html" ]; then
  cp -R "$docs" "$folder/reference"
  reference='  reference\        the language reference: open reference\index.html'$'\n'
  reference_text="Open reference\\index.html in a browser: every statement, built-in
function and macro, with examples."
else
  reference_text="The language reference is not in this zip; README.md in the source
tree describes the commands and what the language adds."
fi
if [ -n "$vsix" ] && [ -f "$vsix" ]; then
  cp "$vsix" "$folder/"
  vsix_line="  $(basename "$vsix")   the VS Code extension: code --install-extension $(basename "$vsix")"$'\n'
fi

# READ-ME.txt with Windows line ends, for Notepad.
perl -pe 'BEGIN { ($v, $r, $x, $t) = splice @ARGV, 0, 4 }
          s/\@VERSION\@/$v/g; s/\@REFERENCE\@/$r/; s/\@VSIX\@/$x/; s/\@REFERENCE_TEXT\@/$t/;
          s/\r?\n/\r\n/g' \
  "$version" "$reference" "$vsix_line" "$reference_text" "$here/READ-ME.txt" > "$folder/READ-ME.txt"

zip="$out/$name.zip"
rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" "$name")
echo "$zip"
