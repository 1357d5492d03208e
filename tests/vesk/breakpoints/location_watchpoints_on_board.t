"watch -l" watches the memory of any lvalue, whatever its type: a member whose structure or union has no name, and
an array. Each stops when its bytes change and shows them by their type.

  $ cat > watch.c <<'END'
  > struct stack {
  >   int n;
  >   struct { int a, b; } top;
  >   union { int i; short h; } u;
  >   int slots[2];
  > };
  > struct stack s_global = { 1, { 2, 3 }, { 4 }, { 5, 6 } };
  > struct stack *s = &s_global;
  > int main(void)
  > {
  >   s->top.a = 7;
  >   s->u.i = 8;
  >   s->slots[1] = 9;
  >   s_global.top.b = 10;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g watch.c -o watch
  $ sparc-qel-elf-vesk -nx -q -batch watch -ex 'target remote | leon3-monitor watch' -ex 'break main' -ex 'continue' \
  >   -ex 'watch -l s->top' -ex 'watch -l s->u' -ex 'watch -l s->slots' -ex 'info watchpoints' -ex 'continue' \
  >   -ex 'continue' -ex 'continue' -ex 'delete 3 4' -ex 'continue' 2>&1 | tail -n +6
  Hardware watchpoint 2: -location s->top
  Hardware watchpoint 3: -location s->u
  Hardware watchpoint 4: -location s->slots
  Num     Type           Disp Enb Address    What
  2       hw watchpoint  keep y              -location s->top
  3       hw watchpoint  keep y              -location s->u
  4       hw watchpoint  keep y              -location s->slots
  Hardware watchpoint 2: -location s->top
  
  Old value = {a = 2, b = 3}
  New value = {a = 7, b = 3}
  main () at watch.c:12
  12\t  s->u.i = 8; (esc)
  Hardware watchpoint 3: -location s->u
  
  Old value = {i = 4, h = 0}
  New value = {i = 8, h = 0}
  main () at watch.c:13
  13\t  s->slots[1] = 9; (esc)
  Hardware watchpoint 4: -location s->slots
  
  Old value = {5, 6}
  New value = {5, 9}
  main () at watch.c:14
  14\t  s_global.top.b = 10; (esc)
  Hardware watchpoint 2: -location s->top
  
  Old value = {a = 7, b = 3}
  New value = {a = 7, b = 10}
  0x400022b4 in main () at watch.c:14
  14\t  s_global.top.b = 10; (esc)

A variable whose own type has no name, and a member of such a variable, are watched too. Only an object with no
such name or container to reach it by is refused.

  $ cat > anon.c <<'END'
  > struct { int a; } anon_obj = { 1 };
  > struct { struct { int x; } in; } nest = { { 2 } };
  > int main(void)
  > {
  >   anon_obj.a = 2;
  >   nest.in.x = 3;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g anon.c -o anon
  $ sparc-qel-elf-vesk -nx -q -batch anon -ex 'target remote | leon3-monitor anon' -ex 'break main' -ex 'continue' \
  >   -ex 'watch -l anon_obj' -ex 'watch -l nest.in' -ex 'watch -l *&anon_obj' -ex 'continue' -ex 'continue' 2>&1 |
  >   tail -n +6
  Hardware watchpoint 2: -location anon_obj
  Hardware watchpoint 3: -location nest.in
  Cannot watch the location of an object whose type has no name.
  Hardware watchpoint 2: -location anon_obj
  
  Old value = {a = 1}
  New value = {a = 2}
  main () at anon.c:6
  6\t  nest.in.x = 3; (esc)
  Hardware watchpoint 3: -location nest.in
  
  Old value = {x = 2}
  New value = {x = 3}
  0x40002294 in main () at anon.c:6
  6\t  nest.in.x = 3; (esc)

A static variable of a function, whose type has no name, is watched through its function, from inside it and from
elsewhere.

  $ cat > count.c <<'END'
  > int bump(int n)
  > {
  >   static struct { int a; } counter = { 1 };
  >   counter.a += n;
  >   return counter.a;
  > }
  > int main(void)
  > {
  >   bump(1);
  >   bump(2);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g count.c -o count
  $ sparc-qel-elf-vesk -nx -q -batch count -ex 'target remote | leon3-monitor count' -ex 'break bump' -ex 'continue' \
  >   -ex 'watch -l counter' -ex 'delete 1' -ex 'continue' -ex 'up' -ex 'watch -l bump::counter.a' -ex 'continue' 2>&1 |
  >   tail -n +6 | sed 's/0x[0-9a-f]*/ADDR/g'
  Hardware watchpoint 2: -location counter
  Hardware watchpoint 2: -location counter
  
  Old value = {a = 1}
  New value = {a = 2}
  bump (n=1) at count.c:5
  5\t  return counter.a; (esc)
  #1  ADDR in main () at count.c:9
  9\t  bump(1); (esc)
  Hardware watchpoint 3: -location bump::counter.a
  Hardware watchpoint 2: -location counter
  
  Old value = {a = 2}
  New value = {a = 4}
  Hardware watchpoint 3: -location bump::counter.a
  
  Old value = 2
  New value = 4
  bump (n=2) at count.c:5
  5\t  return counter.a; (esc)
