A class that is its own base, directly or through another class, exists only in damaged debugging information. The
base that closes the circle is dropped with a complaint when the class is read; printing the class or an object of it
then works as for a class without that base. A method whose object parameter is not a pointer is still shown.

  $ cat > classes.py <<'END'
  > import sys
  > sys.path.insert(0, sys.argv[1])
  > from dwarf_unit import Unit
  > abbrevs = {
  >   1: (0x11, 1, [(0x3, 0x8), (0x13, 0xb)]),
  >   2: (0x34, 0, [(0x3, 0x8), (0x49, 0x13), (0x3f, 0x19), (0x2, 0x18)]),
  >   3: (0x02, 1, [(0x3, 0x8), (0xb, 0xb)]),
  >   4: (0x0d, 0, [(0x3, 0x8), (0x49, 0x13), (0x38, 0xb)]),
  >   5: (0x24, 0, [(0x3, 0x8), (0x3e, 0xb), (0xb, 0xb)]),
  >   6: (0x1c, 0, [(0x49, 0x13), (0x38, 0xb), (0x32, 0xb)]),
  >   7: (0x2e, 1, [(0x3, 0x8), (0x3f, 0x19), (0x3c, 0x19)]),
  >   8: (0x05, 0, [(0x49, 0x13), (0x34, 0x19)]),
  >   9: (0x0f, 0, [(0xb, 0xb), (0x49, 0x13)]),
  >   10: (0x10, 0, [(0xb, 0xb), (0x49, 0x13)]),
  > }
  > unit = Unit('classes.cc', 0x4, abbrevs, words=(1, 2, 3, 4))
  > w, ref, var = unit.w, unit.ref, unit.var
  > w('.Lint:\t.uleb128 5\n\t.asciz\t"int"\n\t.byte\t5\n\t.byte\t4\n')
  > def cls(name, base, member, method=False, object_kind=9):
  >     w('.L%s:\t.uleb128 3\n\t.asciz\t"%s"\n\t.byte\t8\n' % (name, name))
  >     if base: w('\t.uleb128 6\n' + ref('.L' + base) + '\t.byte\t0\n\t.byte\t1\n')
  >     w('\t.uleb128 4\n\t.asciz\t"%s"\n' % member + ref('.Lint') + '\t.byte\t4\n')
  >     if method:
  >         w('\t.uleb128 7\n\t.asciz\t"f"\n\t.uleb128 8\n' + ref('.L%s_ptr' % name) + '\t.byte\t0\n')
  >     w('\t.byte\t0\n')
  >     w('.L%s_ptr:\t.uleb128 %d\n\t.byte\t4\n' % (name, object_kind) + ref('.L' + name))
  > cls('C', 'C', 'c', method=True)
  > cls('A', 'B', 'a')
  > cls('B', 'A', 'b')
  > cls('D', None, 'd', method=True, object_kind=10)
  > var('g_c', '.LC', 0)
  > var('g_a', '.LA', 0)
  > var('g_b', '.LB', 8)
  > print(unit.text(), end='')
  > END
  $ python3 classes.py "$TESTDIR" > classes.s && sparc-qel-elf-as classes.s -o classes.o &&
  >   sparc-qel-elf-ld -Ttext 0x40000000 -e main -o classes classes.o

The class named as its own base loses that base; of the two classes that name each other, the one read second loses
its base, and the first keeps the second as its base. A method whose object parameter is not a pointer, here a
reference, is shown as a static method with every parameter it has.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex 'ptype g_c' -ex 'print g_c' -ex 'print g_c.c' \
  >   -ex 'ptype A' -ex 'ptype B' -ex 'print g_a' -ex 'print g_b' -ex 'print g_a.b' -ex 'ptype D' classes 2>&1 |
  >   sed "s#$PWD#/WORK#"
  During symbol reading, class at DIE 0x1f is its own base class [in module /WORK/classes].
  During symbol reading, class at DIE 0x5c is its own base class [in module /WORK/classes].
  During symbol reading, object parameter of member function 'f' is not a pointer [in module /WORK/classes].
  type = class C {
    private:
      int c;
  
      void f();
  }
  $1 = {c = 2}
  $2 = 2
  type = class A : public B {
      int a;
  }
  type = class B {
      int b;
  }
  $3 = {<B> = {b = 2}, a = 2}
  $4 = {b = 4}
  $5 = 2
  type = class D {
    private:
      int d;
  
      static void f(D &);
  }
