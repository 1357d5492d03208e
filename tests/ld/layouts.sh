# For transcripts about scripts and the layouts that they lead to.

. "$TESTDIR/../programs.sh"

describe() { "$TESTDIR/../describe" "$@"; }

# section NAME FLAGS BYTE...: statements for a section with these bytes.
section() {
  local name=$1 flags=$2
  shift 2
  echo ".section \"$name\", \"$flags\"; .byte $(IFS=,; echo "$*")"
}

# lay_out SCRIPT LINKER-ARGUMENT...: links into "out" under the script, and fails if that does.
lay_out() {
  printf '%s\n' "$1" > script.ld
  shift
  ld -T script.ld "$@" -o out
}

# values SYMBOL...: their values in "out".
values() {
  for symbol; do nm out | awk -v name="$symbol" '$3 == name { sub(/^0+/, "", $1); print $1 == "" ? 0 : $1 }'; done | xargs
}
