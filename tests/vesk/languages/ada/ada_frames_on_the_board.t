On the board, a stopped Ada program's frames show their arguments in Ada: a record argument passed by value is read
from the caller's copy and printed with the variant its discriminant selects, an access argument as its address.
The program is C whose identifiers follow the Ada compiler's conventions, its unit marked as Ada.

  $ cat > pck.c <<'END'
  > struct pck__rec__k___XVN__S1 { int x; };
  > struct pck__rec__k___XVN__O { char y; };
  > union pck__rec__k___XVN { struct pck__rec__k___XVN__S1 S1; struct pck__rec__k___XVN__O O; };
  > struct pck__rec { int k; int a; union pck__rec__k___XVN k___XVN; };
  > struct pck__rec pck__r1 = { 1, 5, { .S1 = { 7 } } };
  > int pck__numbers[3] = { 4, 5, 6 };
  > int pck__total(struct pck__rec r, int (*n)[3]) {
  >   int sum = r.a + (*n)[0];
  >   return sum;
  > }
  > int main(void) { return pck__total(pck__r1, &pck__numbers); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S pck.c -o pck.s
  $ sed -e 's/^\t\.half\t29\( *! DW_AT_language\)/\t.half\t13\1/' -e 's/\.asciz\t"int"/.asciz\t"integer"/' \
  >   -e 's/\.asciz\t"char"/.asciz\t"character"/' pck.s > ada.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g ada.s -o pck
  $ sparc-qel-elf-vesk -nx -q -batch pck -ex 'target remote | leon3-monitor pck 2>/dev/null' -ex 'break pck.total' \
  >   -ex 'continue' -ex 'info args' -ex 'bt' -ex 'print r' -ex 'ptype r' -ex 'print n.all' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file pck.c, line 8.
  
  Breakpoint 1, pck.total (r=..., n=ADDR <pck__numbers>) at pck.c:8
  8\t  int sum = r.a + (*n)[0]; (esc)
  r = (k => 1, a => 5, x => 7)
  n = ADDR <pck__numbers>
  #0  pck.total (r=..., n=ADDR <pck__numbers>) at pck.c:8
  #1  ADDR in main () at pck.c:11
  $1 = (k => 1, a => 5, x => 7)
  type = record
      k: integer;
      a: integer;
      case k is
          when 1 =>
              x: integer;
          when others =>
              y: character;
      end case;
  end record
  $2 = (4, 5, 6)
