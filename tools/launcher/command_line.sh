# Bash helpers (sourced) that turn a program and Unix arguments into the Windows
# command line the runner's splitter reads back as exactly those arguments, hex
# encoded for wexlar-launch.exe.

# The Windows path of a Unix path, through Wine's Z: drive.
windows_path() {
  local path
  path="$(realpath -m -- "$1")"
  printf 'Z:%s' "${path//\//\\}"
}

# One argument as the runner's splitter reads it back. There, two double quotes
# in a row are one literal quote, in quotes or not, and a lone double quote
# toggles quoting, which only blanks need. So every quote is doubled, and an
# argument with a blank is put in quotes as a whole. An odd run of quotes then
# reads as its literal pairs plus one toggle, which is what it stands for, since
# the toggle only matters to the blanks that follow it. Backslashes are plain.
# (Sets the variable named by $1, so that a run forks no shell for it.)
windows_argument_to() {
  local -n quoted="$1"
  quoted="${2//\"/\"\"}"
  if [[ "$quoted" == *[[:blank:]]* ]]; then quoted="\"$quoted\""; fi
}

# A program as Windows should find it: a Unix path through the Z: drive; a bare
# name that is no file here (notepad.exe) as it is, for Windows to search for.
windows_program() {
  if [[ "$1" != */* && ! -e "$1" ]]; then printf '%s' "$1"; else windows_path "$1"; fi
}

# Prints the hex form of: "PROGRAM" ARG... ; PROGRAM as windows_program gives it.
# An empty argument cannot reach the runner (its splitter drops it): it is left
# out, with a warning.
launch_command_line_hex() {
  local line
  line="\"$(windows_program "$1")\""
  shift
  local arg argument hex
  for arg in "$@"; do
    if [ -z "$arg" ]; then
      echo "wexlar: an empty argument cannot be passed on; left out" >&2
      continue
    fi
    windows_argument_to argument "$arg"
    line+=" $argument"
  done
  hex="$(printf '%s' "$line" | od -An -v -tx1)"
  printf '%s' "${hex//[$' \n']/}"
}
