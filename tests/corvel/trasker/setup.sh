# What the transcripts of this folder share.

for tool in as ld ar nm feyl lokat trasker strip; do
  eval "$tool() { (exec -a $tool sparc-qel-elf-$tool \"\$@\"); }"
done

# object NAME STATEMENT...: assembles the statements into NAME.o, with line information when $debug is -g.
object() {
  local name=$1
  shift
  printf '%s\n' "$@" > "$name.s"
  as $debug "$name.s" -o "$name.o"
}

# The class and name of each symbol, on one line.
symbols() { nm "$@" | cut -c10- | xargs; }

# The name, size, run-time address and load address of each section. section_names: the first of these, on one line.
sections() { feyl -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2, $3, $4, $5 }'; }
section_names() { sections "$1" | cut -d' ' -f1 | xargs; }

# copied OPTION... FILE: the symbols of a copy.
copied() { trasker "$@" copy.o && symbols copy.o; }

# A program that exits with status 42, as main.o, answer.o and their link.
debug=-g object main '.global _start' '_start: call answer; nop' 'leave: mov 1, %g1; ta 0x10'
debug=-g object answer '.global answer' 'answer: sethi %hi(value), %o0' 'retl; ld [%o0 + %lo(value)], %o0' \
  '.data' 'value: .word 42' '.bss' 'spare: .skip 8'
ld main.o answer.o -o program
