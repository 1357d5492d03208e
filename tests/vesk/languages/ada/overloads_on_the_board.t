On the board the overloads that resolution chooses are called: the integer g for an integer argument, the float g
for a real one, the program's "+" for two records, a function without parameters where a value is expected. A
renaming inside a subprogram reads the object it renames.

  $ cat > pck.c <<'END'
  > int pck__obj = 7;
  > struct pck__rec { int a; int b; } pck__r = {1, 2}, pck__r2 = {3, 4};
  > int pck__f__2(int x) { return x + 10; }
  > int pck__f__10(int x) { return x + 20; }
  > int pck__g(int x) { return x; }
  > float pkg__g__2(float x) { return x * 2; }
  > struct pck__rec pck__Oadd(struct pck__rec l, struct pck__rec r) { l.a += r.a; l.b += r.b; return l; }
  > int pck__noargs(void) { return 5; }
  > int pck__p(int count) {
  >   int pck__p__x___XR_pck__obj___XE;
  >   return count + pck__f__2(1) + pck__f__10(2) + pck__g(3) + (int)pkg__g__2(1.0f) +
  >          pck__Oadd(pck__r, pck__r2).a + pck__noargs();
  > }
  > int main(void) { return pck__p(2); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S pck.c -o pck.s
  $ sed -i 's/^\t\.half\t29\( *! DW_AT_language\)/\t.half\t13\1/' pck.s
  $ sparc-qel-elf-pelk -specs=leon3.specs pck.s -o pck
  $ echo 2 | PS2='choice? ' sparc-qel-elf-vesk -nx -q -batch pck -ex 'target remote | leon3-monitor pck 2>/dev/null' \
  >   -ex 'set language ada' -ex 'break pck.p' -ex 'continue' -ex 'print/d count' -ex 'print/d f (1)' \
  >   -ex 'print/d g (1)' -ex 'print/f g (1.5)' -ex 'print/d noargs' -ex 'print/d noargs + 1' \
  >   -ex 'print/d (pck.r + pck.r2).b' -ex 'print/d x' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file pck.c, line 11.
  
  Breakpoint 1, pck.p (count=2) at pck.c:11
  11\t  return count + pck__f__2(1) + pck__f__10(2) + pck__g(3) + (int)pkg__g__2(1.0f) + (esc)
  $1 = 2
  Multiple matches for f
  [0] cancel
  [1] pck.f at pck.c:3
  [2] pck.f at pck.c:4
  choice? $2 = 21
  $3 = 1
  $4 = 3
  $5 = 5
  $6 = 6
  $7 = 6
  $8 = 7
