# For transcripts that make small programs, link them and run them.

for tool in ld ar nm feyl; do
  eval "$tool() { (exec -a $tool sparc-qel-elf-$tool \"\$@\"); }"
done

# object NAME STATEMENT...: assembles the statements into NAME.o, with the options in ASFLAGS.
object() {
  local name=$1
  shift
  printf '%s\n' '.align 4' "$@" | sparc-qel-elf-as $ASFLAGS -o "$name.o"
}

# returns NAME VALUE: a function that returns the value.
returns() { echo ".global $1; .type $1, #function; $1: retl; mov $2, %o0"; }

# forwards NAME TARGET: a function that returns one more than its target does.
forwards() { echo ".global $1; $1: save %sp, -96, %sp; call $2; nop; ret; restore %o0, 1, %o0"; }

# run LINKER-ARGUMENT...: links a program that exits with the result of main, runs it and prints that.
run() {
  ld start.o "$@" -o program || return
  qemu-sparc ./program
  echo $?
}

# The bytes of a section, in words.
words() { feyl -s -j "$1" "$2" | sed -n 's/^ [0-9a-f]* \(.\{35\}\).*/\1/p' | xargs; }

# patch FILE OFFSET HEX: overwrites bytes.
patch() { echo "$3" | xxd -r -p | dd of="$1" bs=1 seek=$(($2)) conv=notrunc status=none; }

# header FILE INDEX: the offset of a section header. word FILE OFFSET: the number stored there.
word() { echo $((0x$(xxd -s $(($2)) -l 4 -p "$1"))); }
header() { echo $(($(word "$1" 32) + 40 * $2)); }

object start '.global _start' '_start: call main; nop; mov 1, %g1; ta 0x10'
