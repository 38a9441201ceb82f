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
windows_argument() {
  local arg="${1//\"/\"\"}"
  if [[ "$arg" == *[[:blank:]]* ]]; then
    printf '"%s"' "$arg"
  else
    printf '%s' "$arg"
  fi
}

# Prints the hex form of: "PROGRAM" ARG... ; PROGRAM is a Unix path. An empty
# argument cannot reach the runner (its splitter drops it): it is left out, with a warning.
launch_command_line_hex() {
  local line
  line="\"$(windows_path "$1")\""
  shift
  local arg
  for arg in "$@"; do
    if [ -z "$arg" ]; then
      echo "wexlar: an empty argument cannot be passed on; left out" >&2
      continue
    fi
    line+=" $(windows_argument "$arg")"
  done
  printf '%s' "$line" | od -An -v -tx1 | tr -d ' \n'
}
