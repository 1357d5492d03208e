A program that stands in for an Objective-C one: its functions carry the compiler's method names, and it has the
run-time's class and selector lookups and the description hook, written in C. Its unit is marked Objective-C.

  $ cat > objc.c <<'END'
  > struct Foo { int isa; int count; };
  > struct Foo foo = {0, 3};
  > int Foo_class, FooBar_class;
  > int _i_Foo__bar_(void *self, int sel, int x) { return x + 1; }
  > int _i_Foo__bar_baz_(void *self, int sel, int x, int y) { return x + y; }
  > int _c_Foo_Cat_alloc(void *self, int sel) { return 0; }
  > int _c_FooBar__new(void *self, int sel) { return 0; }
  > int _i_FooBar__bar_(void *self, int sel, int x) { return x; }
  > static int streq(const char *a, const char *b) { while (*a && *a == *b) a++, b++; return *a == *b; }
  > void *objc_lookUpClass(const char *name) {
  >   return streq(name, "Foo") ? &Foo_class : streq(name, "FooBar") ? &FooBar_class : 0;
  > }
  > const char sels[][20] = {"bar", "bar:", "bar:baz:", "respondsToSelector:", "methodForSelector:"};
  > int sel_getUid(const char *name) {
  >   for (int i = 0; i < 5; i++) if (streq(name, sels[i])) return (int)sels[i];
  >   return 0;
  > }
  > char description[32] = "a Foo with 3";
  > char empty[1];
  > const char *_NSPrintForDebugger(void *object) { return object == &foo ? description : object == empty ? empty : 0; }
  > struct NSString { const char *text; } made;
  > struct NSString *_NSNewStringFromCString(const char *text) { made.text = text; return &made; }
  > static char heap[4096];
  > static int used;
  > void *malloc(unsigned n) { void *p = heap + used; used += (n + 7) & ~7; return p; }
  > int main(void) {
  >   return _i_Foo__bar_(&foo, 17, 1) + (malloc(1) != 0) + (objc_lookUpClass("Foo") != 0) + sel_getUid("x") +
  >          (_NSPrintForDebugger(0) != 0) + (_NSNewStringFromCString("") != 0);
  > }
  > typedef int (*imp)(void *, int, int, int, int);
  > static imp implementation(int s) { return s == (int)sels[1] ? (imp)_i_Foo__bar_ : s == (int)sels[2] ? (imp)_i_Foo__bar_baz_ : 0; }
  > #ifdef LOOKUP
  > static int responds(void *self, int sel, int about) { return implementation(about) != 0; }
  > static int method_for(void *self, int sel, int about) { return (int)implementation(about); }
  > imp objc_msg_lookup(void *self, int sel) {
  >   return sel == (int)sels[3] ? (imp)responds : sel == (int)sels[4] ? (imp)method_for : implementation(sel);
  > }
  > #else
  > #include <stdarg.h>
  > int objc_msgSend(void *self, int sel, ...) {
  >   va_list ap;
  >   va_start(ap, sel);
  >   int a = va_arg(ap, int), b = va_arg(ap, int), c = va_arg(ap, int);
  >   va_end(ap);
  >   if (sel == (int)sels[3]) return implementation(a) != 0;
  >   if (sel == (int)sels[4]) return (int)implementation(a);
  >   return implementation(sel)(self, sel, a, b, c);
  > }
  > int objc_msgSend_stret(void *self, int sel, ...) { return 0; }
  > #endif
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S objc.c -o objc.s
  $ sed -i 's/^\t\.half\t29 *! DW_AT_language/\t.half\t16 ! DW_AT_language/' objc.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g objc.s -o objc
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch objc "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }

Method symbols are known by their bracket names, which name them in expressions too.

  $ vesk -ex 'show language' -ex 'info symbol _i_Foo__bar_baz_' -ex "print '+[Foo(Cat) alloc]'" \
  >   -ex 'set print demangle off' -ex 'print _i_Foo__bar_'
  The current source language is "auto; currently objective-c".
  -[Foo bar:baz:] in section .text
  $1 = {int (void *, int)} ADDR <+[Foo(Cat) alloc]>
  $2 = {<text variable, no debug info>} ADDR <_i_Foo__bar_>

The listings read the method symbols: each class (with its category) and each selector once, sorted; a pattern
ending in "$" ends at the class or selector, and a sign keeps the class or instance methods.

  $ vesk -ex 'info classes' -ex 'info classes Foo$' -ex 'info classes Nothing' -ex 'info selectors' \
  >   -ex 'info selectors +' -ex 'info selectors - bar' -ex 'info selectors bar:$' -ex 'info classes \(' -ex 'info classes [' 
  Classes matching "*":
  
  Foo
  Foo(Cat)
  FooBar
  Classes matching "Foo$":
  
  Foo
  No classes matching "Nothing"
  Selectors matching "*":
  
  alloc
  bar:
  bar:baz:
  new
  Selectors matching "+":
  
  alloc
  new
  Selectors matching "- bar":
  
  bar:
  bar:baz:
  Selectors matching "bar:$":
  
  bar:
  Invalid regexp (Unmatched ( or \(): \(
  Invalid regexp (Unmatched [, [^, [:, [., or [=): [

Locations take method forms, with or without the sign and in quotes, and bare selectors, which name every method
with that selector.

  $ vesk -ex 'break -[Foo bar:]' -ex "break '+[Foo(Cat) alloc]'" -ex 'break bar:' -ex 'break [Foo bar:baz:]' \
  >   -ex 'break -[Nothing x]' -ex 'info breakpoints'
  Breakpoint 1 at ADDR: file objc.c, line 4.
  Breakpoint 2 at ADDR: file objc.c, line 6.
  Breakpoint 3 at ADDR: bar:. (2 locations)
  Breakpoint 4 at ADDR: file objc.c, line 5.
  Function "-[Nothing x]" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in -[Foo bar:] at objc.c:4
  2       breakpoint     keep y   ADDR in +[Foo(Cat) alloc] at objc.c:6
  3       breakpoint     keep y   <MULTIPLE> 
  3.1                         y     ADDR in -[Foo bar:] at objc.c:4
  3.2                         y     ADDR in -[FooBar bar:] at objc.c:8
  4       breakpoint     keep y   ADDR in -[Foo bar:baz:] at objc.c:5

Without a running program no class or selector is known; C's string literals are C's.

  $ vesk -ex 'print [1 bar: 2]' -ex 'print-object' -ex 'print @selector (bar)' -ex 'print @"text"' \
  >   -ex 'print "plain" "text"' -ex 'print sizeof ("text")'
  Can't find selector "bar:"
  The 'print-object' command requires an argument (an Objective-C object)
  $1 = (void *) 0x0
  You can't do that without a process to debug.
  $2 = "plaintext"
  $3 = 5

On the board the program's run-time answers. An object describes itself; an empty description and none are told
apart. An NSString literal is made by the program, and is a pointer to its NSString. A message expression gathers
its selector from the named pieces and counts the arguments after a comma too; one nested in another gathers its
own. The run-time is asked whether the receiver responds and for the method, whose type gives the result's; a nil
receiver answers 0 without a call. A message prints back as it was written.

  $ vesk -ex 'target remote | leon3-monitor objc 2>/dev/null' -ex 'break main' -ex 'continue' \
  >   -ex 'po &foo' -ex 'po empty' -ex 'po 0' -ex 'po 1' -ex 'print (char *) @selector (bar)' \
  >   -ex 'print [Foo bar]' -ex 'print [Nothing bar: 1]' -ex 'print [&foo bar: [1 bar: 2] baz: 3, 4]' \
  >   -ex 'print [1 bar: [1 nope: 2] baz: 3]' -ex 'print @"text"' -ex 'print *$' -ex 'whatis [&foo bar: 1]' \
  >   -ex 'print [0 bar: 1]' -ex 'print [&foo bar: 0 ? [Foo bar] : 41]' -ex 'display [&foo bar: 1]' \
  >   -ex 'display [&foo bar: [1 bar: 2] baz: 3, 4]' -ex 'display [Foo bar]' \
  >   -ex 'info display' -ex 'display' | tail -n +6
  a Foo with 3
  <object returns empty description>
  object returns null description
  object returns null description
  $1 = ADDR <sels> "bar"
  Target does not respond to this message selector.
  No symbol "Nothing" in current context.
  $2 = 6
  Can't find selector "nope:"
  $3 = (struct NSString *) ADDR <made>
  $4 = {text = ADDR <heap+272> "text"}
  type = int
  $5 = 0
  $6 = 42
  1: [&foo bar: 1] = 2
  2: [&foo bar: [1 bar: 2] baz: 3, 4] = 6
  3: [Foo bar] = <error: Target does not respond to this message selector.>
  Auto-display expressions now in effect:
  Num Enb Expression
  3:   y  [Foo bar]
  2:   y  [&foo bar: [1 bar: 2] baz: 3, 4]
  1:   y  [&foo bar: 1]
  3: [Foo bar] = <error: Target does not respond to this message selector.>
  2: [&foo bar: [1 bar: 2] baz: 3, 4] = 6
  1: [&foo bar: 1] = 2

A run-time that looks the implementation up, rather than sending the message itself, is asked in the same way, and
the implementation it answers is called.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -DLOOKUP -S objc.c -o lookup.s
  $ sed -i 's/^\t\.half\t29 *! DW_AT_language/\t.half\t16 ! DW_AT_language/' lookup.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g lookup.s -o lookup
  $ sparc-qel-elf-vesk -nx -q -batch lookup -ex 'target remote | leon3-monitor lookup 2>/dev/null' \
  >   -ex 'break main' -ex 'continue' -ex 'print [&foo bar: [1 bar: 2] baz: 3, 4]' -ex 'print [Foo bar]' \
  >   -ex 'ptype [1 bar: 2]' 2>&1 | tail -n +6
  $1 = 6
  Target does not respond to this message selector.
  type = int
