# Bash helpers (sourced) that turn a program and Unix arguments into the Windows
# command line the runner's splitter reads back as exactly those arguments, hex
# encoded for wexlar-launch.exe. The *_to helpers set the variable named by their
# first argument: every run goes through them, and a forked shell costs it time.

# The Windows path of a Unix path, through Wine's Z: drive (which reaches links
# too, so they are kept). realpath only for a path that needs it.
windows_path_to() {
  local -n wp_out="$1"
  local wp_path="$2"
  if [[ "$wp_path" != /* || "$wp_path" == *//* || "$wp_path" =~ (^|/)\.\.?(/|$) ]]; then
    wp_path="$(realpath -m -s -- "$wp_path")"
  fi
  wp_out="Z:${wp_path//\//\\}"
}

# One argument as the runner's splitter reads it back. There, two double quotes
# in a row are one literal quote, in quotes or not, and a lone double quote
# toggles quoting, which only blanks need. So every quote is doubled, and an
# argument with a blank is put in quotes as a whole. An odd run of quotes then
# reads as its literal pairs plus one toggle, which is what it stands for, since
# the toggle only matters to the blanks that follow it. Backslashes are plain.
windows_argument_to() {
  local -n wa_out="$1"
  wa_out="${2//\"/\"\"}"
  if [[ "$wa_out" == *[[:blank:]]* ]]; then wa_out="\"$wa_out\""; fi
}

# A program as Windows should find it: a Unix path through the Z: drive; a bare
# name that is no file here (notepad.exe) as it is, for Windows to search for.
windows_program_to() {
  local -n wg_out="$1"
  if [[ "$2" != */* && ! -e "$2" ]]; then wg_out="$2"; else windows_path_to wg_out "$2"; fi
}

# The hex form of: "PROGRAM" ARG... ; PROGRAM as windows_program_to gives it.
# An empty argument cannot reach the runner (its splitter drops it): it is left
# out, with a warning.
launch_command_line_hex_to() {
  local -n lh_out="$1"
  local lh_line lh_program lh_argument lh_arg lh_byte lh_i
  windows_program_to lh_program "$2"
  lh_line="\"$lh_program\""
  for lh_arg in "${@:3}"; do
    if [ -z "$lh_arg" ]; then
      echo "wexlar: an empty argument cannot be passed on; left out" >&2
      continue
    fi
    windows_argument_to lh_argument "$lh_arg"
    lh_line+=" $lh_argument"
  done
  # Byte by byte, whatever the locale.
  local LC_ALL=C
  lh_out=""
  for ((lh_i = 0; lh_i < ${#lh_line}; lh_i++)); do
    printf -v lh_byte '%02x' "'${lh_line:lh_i:1}"
    lh_out+="${lh_byte: -2}"
  done
}

# Prints the hex form of: "PROGRAM" ARG... (as launch_command_line_hex_to).
launch_command_line_hex() {
  local hex
  launch_command_line_hex_to hex "$@"
  printf '%s' "$hex"
}
