  $ . "$TESTDIR/setup.sh"

Classes with static, overloaded and virtual members. The arguments of a stub ("##") come from its mangled name.

  $ stabs shapes <<'END'
  > int:t1=r1;-2147483648;2147483647;
  > void:t2=2
  > A:T3=s8x:/11,0,32;all:1:_1A$all;$vf3:4=*2,32;get::##1;:;2B*1;3;;operator|::#3,1,1,2;:__or__1Ai;2A.;;~%3;
  > B:T5=s4y:1,0,32;;
  > D:T6=s16!2,020,3;1064,5;make::##2;:Rie;0A?##2;:_ZN1D4makeEPKc;2A.;;~%3;
  > END
  $ declarations shapes.o | tail -n +4 | tee expected
  class A { /* size 8 vtable self  id 1 */
   protected:
    int x; /* bitsize 32, bitpos 0 */
   public:
    static int all; /* _1A$all */
   private:
    void *_vptr$; /* bitpos 32 */
   public:
    int class A /* id 1 */::get () const /* get__C1A context class A /* id 1 */ voffset 1 */;
    int class A /* id 1 */::operator| (int) /* __or__1Ai  */;
  };
  struct B { /* size 4 id 2 */
    int y; /* bitsize 32, bitpos 0 */
  };
  class D : public A /* id 1 */, private virtual struct B /* id 2 */ /* bitpos 64 */ { /* size 16 vtable class A /* id 1 */  id 3 */
    static void class D /* id 3 */::make (int &, ...) /* make__1DRie */;
   public:
    void class D /* id 3 */::make (int8 const *) /* _ZN1D4makeEPKc  */;
  };
  $ tags shapes.o | tail -n +7
  x~shapes.c~0;"~kind:m~type:int~class:A vtable self ~access:protected
  all~shapes.c~0;"~kind:x~type:static int A vtable self ::all~class:A vtable self ~access:public
  _vptr$~shapes.c~0;"~kind:m~type:void *|~class:A vtable self ~access:private
  get~shapes.c~0;"~kind:p~type:int A::get () const~class:A vtable self 
  operator|~shapes.c~0;"~kind:p~type:int A::operator| (int)~class:A vtable self 
  A vtable self ~shapes.c~0;"~kind:c~type:class
  B~shapes.c~0;"~kind:s
  y~shapes.c~0;"~kind:m~type:int~struct:B~access:public
  make~shapes.c~0;"~kind:p~type:static void D::make (int &, ...)~class:D vtable class A ~access:private
  make~shapes.c~0;"~kind:p~type:void D::make (int8 const *)~class:D vtable class A 
  D vtable class A ~shapes.c~0;"~kind:c~type:class~inherits:public A, private virtual struct B

They survive being written and read again; the pointer to the virtual table gains its size.

  $ trasker --debugging shapes.o copy.o && declarations copy.o | tail -n +5 > again
  $ sed '/_vptr/s/bitpos/bitsize 32, &/' expected | diff - again

Units that define a tag alike share its identifier; a different definition gets its own.

  $ for unit in a:0 b:0 c:8; do echo "s:T1=s8next:*1,${unit#*:},32;;" | stabs ${unit%:*}; done
  $ ld -r a.o b.o c.o -o all.o && declarations all.o | grep '{'
  struct s { /* size 8 id 1 */
  struct s { /* size 8 id 1 */
  struct s { /* size 8 id 2 */

Through IEEE-695 records and back, the classes keep their members, bases and virtual tables. A method's type is found
only under its mangled name among the variables, and a static member's type under its symbol, so here both are lost.

  $ ieee shapes.o
  *global*:
  typedef int32 int;
  typedef void void;
  class A { /* size 8 vtable self  id 1 */
   protected:
    int x; /* bitpos 0 */
   public:
    static void all; /* _1A$all */
   private:
    void *_vptr$; /* bitpos 32 */
   public:
    void (get) (/* unknown */) const /* get__C1A context class A /* id 1 */ voffset 1 */;
    void (operator|) (/* unknown */) /* __or__1Ai  */;
  };
  struct B { /* size 4 id 2 */
    int y; /* bitpos 0 */
  };
  typedef int8 signed char;
  class D : public A /* id 1 */, private virtual struct B /* id 2 */ /* bitpos 64 */ { /* size 16 vtable class A /* id 1 */  id 3 */
    static void (make) (/* unknown */) /* make__1DRie */;
   public:
    void (make) (/* unknown */) /* _ZN1D4makeEPKc  */;
  };
  shapes:
  $ ieee -e shapes.o | tr '\t' '~' | grep 'kind:c'
  A vtable self ~*global*~0;"~kind:c~type:class
  D vtable class A ~*global*~0;"~kind:c~type:class~inherits:public A, private virtual struct B

A definition that a later unit repeats is written once, in the global block; one that differs goes into its own
unit's block.

  $ ieee all.o
  *global*:
  struct s { /* size 8 id 1 */
    struct s /* id 1 */ *next; /* bitpos 0 */
  };
  typedef void void;
  a:
  b:
  c:
  struct s { /* size 8 id 2 */
    struct s /* id 2 */ *next; /* bitpos 8 */
  };
