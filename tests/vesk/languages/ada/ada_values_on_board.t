Values of a program whose units are Ada: components, subscripts, slices and attributes follow Ada's rules, and
aggregates assign whole arrays and records. The program is C whose debugging information says Ada.

  $ cat > values.c <<'END'
  > struct pck__rec { int x; int y; };
  > struct pck__rec r = {1, 2};
  > int a[5] = {10, 20, 30, 40, 50};
  > short s4[4] = {1, 2, 3, 4};
  > int b4[4];
  > int m[2][3] = {{1, 2, 3}, {4, 5, 6}};
  > struct pck__rec *p = &r;
  > int sum(int *v, int n) { int s = 0; for (int i = 0; i < n; i++) s += v[i]; return s; }
  > int main(void) { return a[0] + r.x + p->y + sum(a, 5); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S values.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > values.s
  $ sparc-qel-elf-pelk -specs=leon3.specs values.s -o values
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch values -ex 'target remote | leon3-monitor values 2>/dev/null' \
  >   -ex 'break main' -ex 'continue' "$@" 2>&1 | tail -n +6; }

Arrays are indexed from 1, as Ada's arrays without a lower bound; a pointer to a record reaches its components.

  $ vesk -ex 'print a(1)' -ex "print a'first" -ex "print a'last" -ex "print a'length" -ex 'print a(2 .. 3)' \
  >   -ex 'print m(2)(3)' -ex "print m'last(2)" -ex 'print r.y' -ex 'print p.y' -ex 'print p.all'
  $1 = 10
  $2 = 1
  $3 = 5
  $4 = 5
  $5 = (2 => 20, 30)
  $6 = 6
  $7 = 3
  $8 = 2
  $9 = 2
  $10 = (x => 1, y => 2)

  $ vesk -ex "print m'first(3)" -ex 'print a(1, 2)' -ex 'print r.z' -ex 'print a = a' -ex 'print a = 1' \
  >   -ex 'print (1, 2)' -ex 'print sum (a, 5)'
  invalid dimension number to 'first
  too many subscripts (1 expected)
  Type pck.rec has no component named z
  $1 = true
  Attempt to compare array with non-array
  Aggregates only allowed on the right of an assignment
  $2 = 150

Aggregates: positional components, choices, ranges and "others" fill the array; a record takes its components by
name.

  $ vesk -ex 'print a := (1, 2, others => 0)' -ex 'print a := (2 | 4 => 9, others => 1)' \
  >   -ex 'print a := (1 .. 3 => 7, others => 0)' -ex 'print a := (1 .. 2 => 5, 2 .. 4 => 6, others => 0)' \
  >   -ex 'print a := (1, 2, 3, 4, 5, 6)' -ex 'print a' -ex 'print r := (y => 6, x => 5)' -ex 'print r' \
  >   -ex 'print r := (z => 1)' -ex 'print r.x := 11' -ex 'print r'
  $1 = (1, 2, 0, 0, 0)
  $2 = (1, 9, 1, 9, 1)
  $3 = (7, 7, 7, 0, 0)
  $4 = (5, 6, 6, 6, 0)
  warning: Extra components in aggregate ignored.
  $5 = (1, 2, 3, 4, 5)
  $6 = (1, 2, 3, 4, 5)
  $7 = (x => 5, y => 6)
  $8 = (x => 5, y => 6)
  Unknown component name: z.
  $9 = 11
  $10 = (x => 11, y => 6)

An empty range in a choice covers nothing, wherever its bounds lie, and "others" fills every other component.

  $ vesk -ex 'print a := (5 .. 1 => 0, 2 => 7, others => 1)' -ex 'print a := (100 .. -100 => 0, others => 2)'
  $1 = (1, 7, 1, 1, 1)
  $2 = (2, 2, 2, 2, 2)

A convenience variable takes an aggregate component by component, as the program's variables do, and the
variable it was copied from keeps its value.

  $ vesk -ex 'set var $v := a' -ex 'print $v := (1, 2, others => 3)' -ex 'set var $r := r' \
  >   -ex 'print $r := (y => 8, x => 7)' -ex 'print a' -ex 'print r'
  $1 = (1, 2, 3, 3, 3)
  $2 = (x => 7, y => 8)
  $3 = (10, 20, 30, 40, 50)
  $4 = (x => 1, y => 2)

Arrays assign by position; shorter integer elements are widened, and lengths must agree.

  $ vesk -ex 'print b4 := s4' -ex 'print b4' -ex 'print s4 := b4' -ex 'print a := s4'
  $1 = (1, 2, 3, 4)
  $2 = (1, 2, 3, 4)
  Incompatible types in assignment
  cannot assign arrays of different length

Expressions print back in Ada syntax, and their dump shows the dimension of a range membership.

  $ sparc-qel-elf-vesk -nx -q -batch values -ex 'set debug expression 1' -ex "print 2 in m'range(2)" \
  >   -ex 'output (a = a) and (r.x in 1 .. 3) = (r.y in 1 .. 3)' 2>&1 | grep -e '^Expression' -e 'IN_BOUNDS  *(2)'
  Expression: `2 in m'range(2)'
  \t    0  BINOP_IN_BOUNDS        (2) (esc)
  Expression: `a = a and (r.x in 1 .. 3) = (r.y in 1 .. 3)'

An array passed to a subprogram whose parameter is an unconstrained array goes as a descriptor made in the
program's memory: its data and its bounds, also for a slice, a literal, two dimensions, or an access to the array.

  $ cat > calls.c <<'END'
  > #include <stdlib.h>
  > struct pck__str___XUB { int LB0; int UB0; };
  > struct pck__str___XUP { char (*P_ARRAY)[]; struct pck__str___XUB *P_BOUNDS; };
  > struct pck__mat___XUB { int LB0; int UB0; int LB1; int UB1; };
  > struct pck__mat___XUP { int (*P_ARRAY)[]; struct pck__mat___XUB *P_BOUNDS; };
  > int pck__len(struct pck__str___XUP s) { return s.P_BOUNDS->UB0 - s.P_BOUNDS->LB0 + 1; }
  > int pck__first(struct pck__str___XUP s) { return s.P_BOUNDS->LB0 * 1000 + (*s.P_ARRAY)[0]; }
  > int pck__shape(struct pck__mat___XUP m) {
  >   return (m.P_BOUNDS->UB0 - m.P_BOUNDS->LB0 + 1) * 10 + m.P_BOUNDS->UB1 - m.P_BOUNDS->LB1 + 1;
  > }
  > char hello[5] = "hello";
  > char (*ph)[5] = &hello;
  > int grid[2][3];
  > int main(void) {
  >   struct pck__str___XUP none = {0, 0};
  >   struct pck__mat___XUP no_grid = {0, 0};
  >   free(malloc(1));
  >   return pck__len(none) + pck__first(none) + pck__shape(no_grid);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S calls.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > calls.s
  $ sparc-qel-elf-pelk -specs=leon3.specs calls.s -o calls
  $ sparc-qel-elf-vesk -nx -q -batch calls -ex 'target remote | leon3-monitor calls 2>/dev/null' -ex 'break main' \
  >   -ex 'continue' -ex 'print pck.len (hello)' -ex 'print pck.first (hello)' -ex 'print pck.first (hello(2 .. 4))' \
  >   -ex 'print pck.len ("abc")' -ex 'print pck.first (ph)' -ex 'print pck.shape (grid)' 2>&1 | tail -n +6
  $1 = 5
  $2 = 1104
  $3 = 2101
  $4 = 3
  $5 = 1104
  $6 = 23
