An optimised program keeps two members of a structure as constants and the third nowhere. The compiler describes
only the first eight of its twelve bytes, as two constant pieces: the rest is optimized out, and the members that it
keeps print as they are. An assignment to a member that is a constant is refused, and so is one of the whole structure,
even from itself; the structure keeps its value.

  $ cat > piece.c <<'END'
  > struct point { int x; int y; const char *name; };
  > volatile int sink;
  > __attribute__((noinline)) void use(int v) { sink = v; }
  > int main(void)
  > {
  >   struct point p = { 11, 2, "unused" };
  >   use(p.x);
  >   use(p.y);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -O2 -g piece.c -o piece
  $ sparc-qel-elf-vesk -nx -q -batch piece -ex 'target remote | leon3-monitor piece' -ex 'break use' -ex 'continue' \
  >   -ex 'up' -ex 'print p' -ex 'print p.x' -ex 'print p.y' -ex 'print p.name' -ex 'info locals' \
  >   -ex 'info address p' -ex 'info scope main' -ex 'print p.x = 5' -ex 'set variable p.y = 7' -ex 'set variable p = p' \
  >   -ex 'print p' 2>&1 |
  >   sed 's/0x[0-9a-f]*/ADDR/g'
  ADDR in ?? ()
  Breakpoint 1 at ADDR: file piece.c, line 3.
  
  Breakpoint 1, use (v=11) at piece.c:3
  3\t__attribute__((noinline)) void use(int v) { sink = v; } (esc)
  #1  ADDR in main () at piece.c:7
  7\t  use(p.x); (esc)
  $1 = {x = 11, y = 2, name = <optimized out>}
  $2 = 11
  $3 = 2
  $4 = <optimized out>
  p = {x = 11, y = 2, name = <optimized out>}
  Symbol "p" is multi-location:
    Range ADDR-ADDR: the constant 11 [4-byte piece], and the constant 2 [4-byte piece].
  Scope for main:
  Symbol p is multi-location:
    Range ADDR-ADDR: the constant 11 [4-byte piece], and the constant 2 [4-byte piece], length 12.
  Left operand of assignment is not a modifiable lvalue.
  Left operand of assignment is not a modifiable lvalue.
  Left operand of assignment is not a modifiable lvalue.
  $5 = {x = 11, y = 2, name = <optimized out>}

Disassembled, the description still ends on its last line.

  $ sparc-qel-elf-vesk -nx -q -batch piece -ex 'maintenance set dwarf always-disassemble on' -ex 'info scope main' \
  >   -ex 'info scope use' | sed 's/0x[0-9a-f]*/ADDR/g'
  Scope for main:
  Symbol p is multi-location:
    Range ADDR-ADDR: a complex DWARF expression:
       0: DW_OP_lit11
       1: DW_OP_stack_value
       2: DW_OP_piece 4 (bytes)
       4: DW_OP_lit2
       5: DW_OP_stack_value
       6: DW_OP_piece 4 (bytes), length 12.
  Scope for use:
  Symbol v is a complex DWARF expression:
       0: DW_OP_reg24 [$i0], length 4.
