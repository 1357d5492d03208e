"maintenance print symbols" writes each symbol as its language declares it, then where it lives: a variable's type
and storage, a function's prototype and block, a structure's members, an enumeration's constants. (Sections are
left out here: a symbol learns its section when it is first looked up.)

  $ cat > syms.c <<'END'
  > enum flags { F_A = 1, F_B = 2 };
  > struct pair { int a, b; };
  > typedef struct pair pair_t;
  > enum flags gflags = F_B;
  > pair_t gpair = { 1, 2 };
  > int add(int a, int b) { return a + b; }
  > int main(void) { return add(gflags, gpair.b); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g syms.c -o syms
  $ sparc-qel-elf-vesk -nx -q -batch syms -ex 'maintenance print symbols syms.txt'
  $ sed -n '/^Blockvector/,$p' syms.txt | sed -e 's/object at 0x[0-9a-f]*/object at HOST/' \
  >   -e 's/under 0x[0-9a-f]*/under HOST/' -e 's/block object 0x[0-9a-f]*/block object HOST/' -e 's/ section .*//'
  Blockvector:
  
  block #000, object at HOST, 1 syms/buckets in 0x40002274..0x400022cc
   enum flags gflags; static at 0x40002bb8
   struct pair {
       int a;
       int b;
   } gpair; static at 0x40002bbc
   int add(int, int); block object HOST, 0x40002274..0x40002298
   int main(void); block object HOST, 0x40002298..0x400022cc
    block #001, object at HOST under HOST, 2 syms/buckets in 0x40002274..0x400022cc
     enum flags F_B; const 2 (0x2)
     enum flags {F_A = 1, F_B};
     struct pair {
         int a;
         int b;
     };
     typedef int int; 
     enum flags F_A; const 1 (0x1)
     typedef unsigned int unsigned int; 
     typedef struct pair {
         int a;
         int b;
     } pair_t; 
      block #002, object at HOST under HOST, 2 syms/buckets in 0x40002274..0x40002298, function add
       int a; computed at runtime
       int b; computed at runtime
      block #003, object at HOST under HOST, 0 syms/buckets in 0x40002298..0x400022cc, function main
  

A constant that the compiler gives as a block of bytes prints them. The compiler writes this double as a number; the
test makes it the eight bytes of the same value.

  $ cat > half.c <<'END'
  > static const double half = 0.5;
  > volatile double sink;
  > int main(void) { sink = half; return 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -O2 -g -S half.c -o half.s
  $ sed -e 's/^\t.ascii\t".*" ! DW_AT_const_value$/\t.byte\t8, 0x3f, 0xe0, 0, 0, 0, 0, 0, 0/' \
  >   -e '/! DW_AT_const_value$/{n;s/15 *! DW_FORM_udata/10/}' half.s > bytes.s
  $ diff half.s bytes.s | grep -c '^>'
  2
  $ sparc-qel-elf-pelk -specs=leon3.specs bytes.s -o half
  $ sparc-qel-elf-vesk -nx -q -batch half -ex 'maintenance print symbols half.txt' -ex 'print half'
  $1 = 0.5
  $ grep 'double half' half.txt
     const double half; const 8 hex bytes: 3f e0 00 00 00 00 00 00
