# For transcripts about position-independent code and shared objects.

. "$TESTDIR/../programs.sh"

# pic NAME STATEMENT...: like `object`, but %hi and %lo name GOT slots, and calls go through the PLT.
pic() { ASFLAGS='-K PIC' object "$@"; }

# begin NAME: the start of a function that has the GOT's address in %l7.
begin() {
  echo ".global $1; .type $1, #function; $1: save %sp, -96, %sp"
  echo 'sethi %hi(_GLOBAL_OFFSET_TABLE_ - 4), %l7; call . + 8; add %l7, %lo(_GLOBAL_OFFSET_TABLE_ + 4), %l7; add %l7, %o7, %l7'
}

# The end of a function that returns the word at the address in %o0.
fetch='ld [%o0], %i0; ret; restore'

# variable NAME VALUE
variable() { echo ".align 4; .global $1; .type $1, #object; .size $1, 4; $1: .word $2"; }

# library NAME LINKER-ARGUMENT...: links NAME.o into NAME.so.
library() {
  local name=$1
  shift
  ld -shared -soname "$name.so" "$name.o" "$@" -o "$name.so"
}

# load PROGRAM LIBRARY...: runs a dynamically linked program and prints its exit status.
load() {
  "$TESTDIR/loader" image "$@" && chmod +x image || return
  qemu-sparc ./image
  echo $?
}

# The types and symbols of a file's dynamic relocations.
dynamic_relocations() { feyl -R "$1" | awk '/^0/ { sub(/R_SPARC_/, ""); sub(/\+.*/, ""); print $2, $3 }'; }
