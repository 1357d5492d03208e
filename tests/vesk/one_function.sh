# The smallest programs: the function `start`, which returns at once, and what a test adds after it.

# Writes NAME.s: the function, then the standard input.
start_source() {
  printf '\t.text\n\t.global\tstart\n\t.type\tstart, #function\nstart:\tretl\n\t nop\n\t.size\tstart, .-start\n' > "$1.s"
  cat >> "$1.s"
}

# Assembles NAME.s and links NAME with its text at 0x40000000, entered at `start`.
link_start() { sparc-qel-elf-as "$1.s" -o "$1.o" && sparc-qel-elf-ld -Ttext 0x40000000 -e start -o "$1" "$1.o"; }
