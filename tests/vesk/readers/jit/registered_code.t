A program that compiles code while it runs announces each object through "__jit_debug_descriptor" and a call of
"__jit_debug_register_code". Here the program carries an object linked to run at 0x40400000, copies it into its heap,
puts its code in place, registers it, calls into it, and then withdraws it.

  $ cat > jitted.s <<'END'
  > 	.text
  > 	.global	jitted
  > 	.type	jitted, #function
  > jitted:
  > 	save	%sp, -96, %sp
  > 	jmpl	%i0, %o7
  > 	 mov	41, %o0
  > 	ret
  > 	 restore %o0, 0, %o0
  > 	.size	jitted, .-jitted
  > END
  $ sparc-qel-elf-as jitted.s -o jitted.o
  $ sparc-qel-elf-ld -N -Ttext=0x40400000 -e jitted jitted.o -o jitted.elf
  $ sparc-qel-elf-trasker -O binary -j .text jitted.elf code.bin
  $ python3 -c '
  > for name, path in (("image", "jitted.elf"), ("code", "code.bin")):
  >     data = open(path, "rb").read()
  >     print("static const unsigned char %s[] = {%s};" % (name, ",".join(str(b) for b in data)))
  > ' > image.h
  $ cat > jit.c <<'END'
  > #include <stdint.h>
  > #include <stdlib.h>
  > #include <string.h>
  > #include "image.h"
  > 
  > struct jit_code_entry {
  >   struct jit_code_entry *next_entry, *prev_entry;
  >   const char *symfile_addr;
  >   uint64_t symfile_size;
  > };
  > struct jit_descriptor {
  >   uint32_t version, action_flag;
  >   struct jit_code_entry *relevant_entry, *first_entry;
  > };
  > #ifndef STARTED
  > struct jit_descriptor __jit_debug_descriptor = {1, 0, 0, 0};
  > static struct jit_code_entry entry;
  > #else
  > /* Code registered before the debugger comes, in a list that loops back on itself; STARTED is the version. */
  > static struct jit_code_entry entry = {&entry, &entry, (const char *)image, sizeof image};
  > struct jit_descriptor __jit_debug_descriptor = {STARTED, 0, &entry, &entry};
  > #endif
  > void __attribute__((noinline)) __jit_debug_register_code(void) { __asm__ volatile(""); }
  > 
  > int __attribute__((noinline)) callback(int x) { return x + 1; }
  > void __attribute__((noinline)) done(void) { __asm__ volatile(""); }
  > 
  > static void announce(struct jit_code_entry *first, uint32_t action) {
  >   __jit_debug_descriptor.first_entry = first;
  >   __jit_debug_descriptor.relevant_entry = &entry;
  >   __jit_debug_descriptor.action_flag = action;
  >   __jit_debug_register_code();
  > }
  > 
  > int main(void) {
  >   char *object = malloc(sizeof image);
  >   memcpy(object, image, sizeof image);
  >   memcpy((void *)0x40400000, code, sizeof code);
  >   entry.symfile_addr = object;
  >   entry.symfile_size = sizeof image;
  > #ifdef DAMAGED
  >   /* An image that claims far more than there is memory: only 1 KiB can be read below the stack's top. */
  >   entry.symfile_addr = (const char *)0x47fffc00;
  >   entry.symfile_size = ~0ull;
  > #endif
  > #ifdef RAW
  >   /* Bare code is no object file. */
  >   entry.symfile_addr = (const char *)code;
  >   entry.symfile_size = sizeof code;
  > #endif
  > #ifdef ODD
  >   announce(&entry, 2);
  >   announce(&entry, 3);
  > #endif
  >   announce(&entry, 1);
  >   int result = ((int (*)(int (*)(int)))0x40400000)(callback);
  > #ifndef KEEP
  >   announce(0, 2);
  > #endif
  >   done();
  >   return result;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g jit.c -o jit
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch jit -ex 'target remote | leon3-monitor jit 2>/dev/null' "$@" 2>&1; }

The debugger keeps a breakpoint of its own on the registration function. Once the object is registered, its function
is known: a backtrace from the call-back goes through it, and it is listed. After the program withdraws it, it is gone.

  $ vesk -ex 'maint info breakpoints' | grep 'jit events'
  -1      jit events     keep y   0x400* <__jit_debug_register_code> inf 1 (glob)
  $ vesk -ex 'break callback' -ex 'break done' -ex continue -ex bt -ex 'info functions jitted' -ex 'info symbol 0x4040000c' \
  >   -ex continue -ex 'info functions jitted' -ex 'info symbol 0x40400000' | grep -v '^Breakpoint [12] at'
  0x00000000 in ?? ()
  
  Breakpoint 1, callback (x=41) at jit.c:25
  25\tint __attribute__((noinline)) callback(int x) { return x + 1; } (esc)
  #0  callback (x=41) at jit.c:25
  #1  0x4040000c in jitted ()
  #2  0x400* in main () at jit.c:56 (glob)
  All functions matching regular expression "jitted":
  
  Non-debugging symbols:
  0x40400000  jitted
  jitted + 12 in section .text of <in-memory>
  
  Breakpoint 2, done () at jit.c:26
  26\tvoid __attribute__((noinline)) done(void) { __asm__ volatile(""); } (esc)
  All functions matching regular expression "jitted":
  No symbol matches 0x40400000.

The registered code is opened in the object-file format that the user set: read as raw binary, it has no symbols,
and the stop for its registration says so.

  $ vesk -ex 'set davezuzozuza binary' -ex 'break callback' -ex continue -ex 'info symbol 0x4040000c' \
  >   | grep -v '^Breakpoint 1 at'
  0x00000000 in ?? ()
  warning: JITed object file architecture unknown is not compatible with target architecture sparc.
  Symbol file not read.  Symbol format `binary' unknown.
  No symbol matches 0x4040000c.

A program that ends without withdrawing its code takes it along: the registered function goes, the program's own
stay.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -DKEEP jit.c -o keep
  $ sparc-qel-elf-vesk -nx -q -batch keep -ex 'target remote | leon3-monitor keep 2>/dev/null' -ex 'break done' \
  >   -ex continue -ex 'info functions jitted' -ex continue -ex 'info functions jitted' -ex 'info functions ^main$' \
  >   2>&1 | sed -n '/^All/,$p'
  All functions matching regular expression "jitted":
  
  Non-debugging symbols:
  0x40400000  jitted
  [Inferior 1 (process 1) exited with code 052]
  All functions matching regular expression "jitted":
  All functions matching regular expression "^main$":
  
  File jit.c:
  int main(void);

Code that the program registered before the debugger came is read when the debugger connects, once, even though the
program's list loops back on itself. A descriptor of a protocol version the debugger does not know registers nothing
then, but the program's later announcements are still followed.

  $ for version in 1 2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -DSTARTED=$version jit.c -o started
  >   sparc-qel-elf-vesk -nx -q -batch started -ex 'target remote | leon3-monitor started 2>/dev/null' \
  >     -ex 'info functions jitted' -ex 'break callback' -ex continue -ex 'info functions jitted' 2>&1 \
  >     | grep 'jitted$\|^Unsupported\|^Breakpoint 1,'
  > done
  0x40400000  jitted
  Breakpoint 1, callback (x=41) at jit.c:25
  0x40400000  jitted
  0x40400000  jitted
  Unsupported JIT protocol version 2 in descriptor (expected 1)
  Breakpoint 1, callback (x=41) at jit.c:25
  0x40400000  jitted

An image that is not an object file is passed over with a message.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -DRAW jit.c -o raw
  $ sparc-qel-elf-vesk -nx -q -batch raw -ex 'target remote | leon3-monitor raw 2>/dev/null' -ex 'break done' \
  >   -ex continue -ex 'info functions jitted' 2>&1 | grep -v '^Breakpoint 1 at\|^0x0\|^$\|^2[0-9]'
  JITed symbol file is not an object file, ignoring it.
  Unable to find JITed code entry at address: 0x400* (glob)
  Breakpoint 1, done () at jit.c:26
  All functions matching regular expression "jitted":

Withdrawing code that was never registered is reported, and an action the protocol does not have is an error that
stops the program in the registration function; it goes on when continued.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -DODD jit.c -o odd
  $ sparc-qel-elf-vesk -nx -q -batch odd -ex 'target remote | leon3-monitor odd 2>/dev/null' -ex 'break callback' \
  >   -ex continue -ex 'bt 1' -ex continue -ex 'bt 2' 2>&1 | grep -v '^Breakpoint 1 at\|^0x0\|^$\|^18'
  Unable to find JITed code entry at address: 0x400* (glob)
  Unknown action_flag value in JIT descriptor!
  #0  __jit_debug_register_code () at jit.c:23
  Breakpoint 1, callback (x=41) at jit.c:25
  25\tint __attribute__((noinline)) callback(int x) { return x + 1; } (esc)
  #0  callback (x=41) at jit.c:25
  #1  0x4040000c in jitted ()

With "set debug jit" each step shows in the log.

  $ vesk -ex 'set debug jit 1' -ex 'break done' -ex continue | grep -v '^Breakpoint\|^$\|^19\|^done\|^0x0' \
  >   | sed 's/0x4[0-9a-f]*/ADDR/g' | uniq
  jit_read_descriptor, descriptor_addr = ADDR
  jit_register_code, symfile_addr = ADDR, symfile_size = 468
  jit_breakpoint_re_set_internal, breakpoint_addr = ADDR
  jit_read_descriptor, descriptor_addr = ADDR
  26\tvoid __attribute__((noinline)) done(void) { __asm__ volatile(""); } (esc)
  $ vesk -ex 'show debug jit' -ex 'set debug jit 2' -ex 'show debug jit'
  0x00000000 in ?? ()
  JIT debugging is 0.
  JIT debugging is 2.

A reader plug-in is a shared library of the host that describes registered images itself. This one knows the
image as a function "generated_function" of "generated.c", with three lines, a block "inner" in it and a function
"other" beside it; it unwinds nothing, so the frames of generated code are still unwound as any other.

  $ cat > reader.c <<'END'
  > #include "vesk/readers/jit/jit_reader_interface.h"
  > 
  > static enum vesk_status read_image(struct vesk_reader_funcs *self, struct vesk_symbol_callbacks *cb, void *memory,
  >                                    long size) {
  >   (void)self;
  >   if (size < 4 || ((unsigned char *)memory)[1] != 'E') return VESK_FAIL;
  >   struct vesk_object *object = cb->object_open(cb);
  >   struct vesk_symtab *symtab = cb->symtab_open(cb, object, "generated.c");
  >   struct vesk_block *outer = cb->block_open(cb, symtab, 0, 0x40400000, 0x40400014, "generated_function");
  >   cb->block_open(cb, symtab, outer, 0x40400000, 0x40400008, "inner");
  >   cb->block_open(cb, symtab, 0, 0x40400100, 0x40400200, "other");
  >   struct vesk_line_mapping lines[] = {{10, 0x40400000}, {11, 0x40400004}, {12, 0x4040000c}};
  >   cb->line_mapping_add(cb, symtab, 3, lines);
  >   cb->symtab_close(cb, symtab);
  >   cb->object_close(cb, object);
  >   return VESK_SUCCESS;
  > }
  > static enum vesk_status unwind(struct vesk_reader_funcs *self, struct vesk_unwind_callbacks *cb) {
  >   (void)self, (void)cb;
  >   return VESK_FAIL;
  > }
  > static struct vesk_frame_id frame_id(struct vesk_reader_funcs *self, struct vesk_unwind_callbacks *cb) {
  >   (void)self, (void)cb;
  >   struct vesk_frame_id id = {0, 0};
  >   return id;
  > }
  > static void destroy(struct vesk_reader_funcs *self) { (void)self; }
  > 
  > static struct vesk_reader_funcs funcs = {VERSION, 0, read_image, unwind, frame_id, destroy};
  > struct vesk_reader_funcs *vesk_init_reader(void) { return &funcs; }
  > END
  $ clang-19 -shared -fPIC -Wall -DVERSION=1 -I"$SOURCE_ROOT/src" reader.c -o reader.so
  $ clang-19 -shared -fPIC -Wall -DVERSION=2 -I"$SOURCE_ROOT/src" reader.c -o old-reader.so
  $ echo 'int nothing;' > none.c && clang-19 -shared -fPIC none.c -o none.so

A name without a leading '/' is looked for in the reader directory; only one reader is loaded at a time.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'jit-reader-load' -ex 'jit-reader-load /nonexistent/reader.so' \
  >   -ex 'jit-reader-load reader.so' -ex "jit-reader-load $PWD/none.so" -ex "jit-reader-load $PWD/old-reader.so" \
  >   -ex "jit-reader-load $PWD/reader.so" -ex "jit-reader-load $PWD/reader.so" -ex 'jit-reader-unload' \
  >   -ex 'jit-reader-unload' 2>&1 | sed "s#$PWD#WORK#g"
  No reader name provided.
  Could not load /nonexistent/reader.so: /nonexistent/reader.so: cannot open shared object file: No such file or directory
  Could not load /*/lib/vesk/reader.so: /*/lib/vesk/reader.so: cannot open shared object file: No such file or directory (glob)
  Could not locate initialization function: vesk_init_reader.
  Reader version does not match VESK version.
  JIT reader already loaded.  Run jit-reader-unload first.
  No JIT reader loaded.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help jit-reader-load' | sed 's#from .*/lib/vesk,#from DIR/lib/vesk,#'
  Load FILE as debug info reader and unwinder for JIT compiled code.
  Usage: jit-reader-load FILE
  Try to load file FILE as a debug info reader (and unwinder) for
  JIT compiled code.  The file is loaded from DIR/lib/vesk,
  relocated relative to the VESK executable if required.

With the reader loaded, the registered function is the reader's, with its lines.

  $ sparc-qel-elf-vesk -nx -q -batch jit -ex "jit-reader-load $PWD/reader.so" \
  >   -ex 'target remote | leon3-monitor jit 2>/dev/null' -ex 'break callback' -ex continue -ex bt \
  >   -ex 'info line *0x40400004' 2>&1 | grep -v '^Breakpoint 1 at'
  0x00000000 in ?? ()
  
  Breakpoint 1, callback (x=41) at jit.c:25
  25\tint __attribute__((noinline)) callback(int x) { return x + 1; } (esc)
  #0  callback (x=41) at jit.c:25
  #1  0x4040000c in generated_function () at generated.c:11
  #2  0x400* in main () at jit.c:56 (glob)
  Line 11 of "generated.c" starts at address 0x40400004 <inner+4> and ends at 0x4040000c <generated_function+12>.

The blocks nest as they were opened, under a static and a global block that span them all.

  $ sparc-qel-elf-vesk -nx -q -batch jit -ex "jit-reader-load $PWD/reader.so" \
  >   -ex 'target remote | leon3-monitor jit 2>/dev/null' -ex 'break callback' -ex continue \
  >   -ex "maint print symbols $PWD/symbols.txt" > /dev/null 2>&1
  $ sed -n '/JIT compiled code/,$p' symbols.txt | grep 'block #' | sed 's/object at 0x[0-9a-f]*/object/; s/under 0x[0-9a-f]*/under/'
  block #000, object, 0 syms/buckets in 0x40400000..0x40400200
    block #001, object under, 0 syms/buckets in 0x40400000..0x40400200
      block #002, object under, 0 syms/buckets in 0x40400000..0x40400014, function generated_function
        block #003, object under, 0 syms/buckets in 0x40400000..0x40400008, function inner
      block #004, object under, 0 syms/buckets in 0x40400100..0x40400200, function other

A reader may also unwind the frames of the code it describes. This one knows the generated function's register
window: the caller's outs are its ins, the caller's stack pointer its frame pointer, and the caller's window lies
saved at that stack pointer. The backtrace goes through it to main.

  $ cat > unwinding.c <<'END'
  > #include "vesk/readers/jit/jit_reader_interface.h"
  > #include <stdlib.h>
  > 
  > static enum vesk_status read_image(struct vesk_reader_funcs *self, struct vesk_symbol_callbacks *cb, void *memory,
  >                                    long size) {
  >   (void)self, (void)memory, (void)size;
  >   struct vesk_object *object = cb->object_open(cb);
  >   struct vesk_symtab *symtab = cb->symtab_open(cb, object, "generated.c");
  >   cb->block_open(cb, symtab, 0, 0x40400000, 0x40400014, "generated_function");
  >   cb->object_close(cb, object);
  >   return VESK_SUCCESS;
  > }
  > 
  > /* SPARC's registers by the debugger's numbers: %o0 8, %sp 14, %o7 15, %l0 16, %i0 24, %fp 30, %i7 31, pc 68, npc 69. */
  > static unsigned long get(struct vesk_unwind_callbacks *cb, int regnum) {
  >   struct vesk_reg_value *value = cb->reg_get(cb, regnum);
  >   unsigned long result = 0;
  >   for (int i = 0; i < value->size; i++) result = result << 8 | value->value[i];
  >   value->free(value);
  >   return result;
  > }
  > static void release(struct vesk_reg_value *value) { free(value); }
  > static void set(struct vesk_unwind_callbacks *cb, int regnum, unsigned long word) {
  >   struct vesk_reg_value *value = malloc(sizeof *value + 4);
  >   value->size = 4;
  >   value->defined = 1;
  >   value->free = release;
  >   for (int i = 0; i < 4; i++) value->value[i] = (unsigned char)(word >> (24 - 8 * i));
  >   cb->reg_set(cb, regnum, value);
  > }
  > 
  > /* The generated function has a register window of its own: the caller's outs are its ins, the caller's stack pointer
  >    is its frame pointer, and the caller's locals and ins lie where the window was saved, at that stack pointer. */
  > static enum vesk_status unwind(struct vesk_reader_funcs *self, struct vesk_unwind_callbacks *cb) {
  >   (void)self;
  >   const unsigned long pc = get(cb, 68);
  >   if (pc < 0x40400000 || pc >= 0x40400014) return VESK_FAIL;
  >   const unsigned long fp = get(cb, 30), i7 = get(cb, 31);
  >   for (int n = 1; n < 8; n++) set(cb, n, get(cb, n));
  >   for (int n = 0; n < 6; n++) set(cb, 8 + n, get(cb, 24 + n));
  >   set(cb, 14, fp);
  >   set(cb, 15, i7);
  >   for (int n = 0; n < 16; n++) {
  >     unsigned char word[4];
  >     if (cb->target_read(fp + 4 * n, word, 4) != VESK_SUCCESS) return VESK_FAIL;
  >     set(cb, 16 + n, (unsigned long)word[0] << 24 | word[1] << 16 | word[2] << 8 | word[3]);
  >   }
  >   set(cb, 68, i7 + 8);
  >   set(cb, 69, i7 + 12);
  >   return VESK_SUCCESS;
  > }
  > static struct vesk_frame_id frame_id(struct vesk_reader_funcs *self, struct vesk_unwind_callbacks *cb) {
  >   (void)self;
  >   struct vesk_frame_id id = {0x40400000, get(cb, 14)};
  >   return id;
  > }
  > static void destroy(struct vesk_reader_funcs *self) { (void)self; }
  > 
  > static struct vesk_reader_funcs funcs = {1, 0, read_image, unwind, frame_id, destroy};
  > struct vesk_reader_funcs *vesk_init_reader(void) { return &funcs; }
  > END
  $ clang-19 -shared -fPIC -Wall -I"$SOURCE_ROOT/src" unwinding.c -o unwinding.so
  $ sparc-qel-elf-vesk -nx -q -batch jit -ex "jit-reader-load $PWD/unwinding.so" -ex 'set debug jit 1' \
  >   -ex 'target remote | leon3-monitor jit 2>/dev/null' -ex 'break callback' -ex continue -ex 'bt' -ex 'frame 1' \
  >   -ex 'p $fp' -ex 'frame 2' -ex 'p $sp == $1' 2> log | grep -v '^Breakpoint 1 at'
  0x00000000 in ?? ()
  
  Breakpoint 1, callback (x=41) at jit.c:25
  25\tint __attribute__((noinline)) callback(int x) { return x + 1; } (esc)
  #0  callback (x=41) at jit.c:25
  #1  0x4040000c in generated_function ()
  #2  0x400* in main () at jit.c:56 (glob)
  #1  0x4040000c in generated_function ()
  $1 = (void *) 0x43fff* (glob)
  #2  0x400* in main () at jit.c:56 (glob)
  56\t  int result = ((int (*)(int (*)(int)))0x40400000)(callback); (esc)
  $2 = 1
  $ grep -c 'Successfully unwound frame using JIT reader.' log
  1

An entry whose size is more than the program has is read only as far as its memory goes: nothing is made of it,
with or without a reader, and the program goes on.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -DDAMAGED jit.c -o damaged
  $ sparc-qel-elf-vesk -nx -q -batch damaged -ex "jit-reader-load $PWD/reader.so" -ex 'set debug jit 1' \
  >   -ex 'target remote | leon3-monitor damaged 2>/dev/null' -ex 'break callback' -ex continue 2>&1 \
  >   | grep '^jit_register\|^Could not read\|^Error'
  jit_register_code, symfile_addr = 0x47fffc00, symfile_size = 18446744073709551615
  Could not read symtab using the loaded JIT reader.
  jit_register_code, symfile_addr = 0x47fffc00, symfile_size = 18446744073709551615
  Error opening JITed symbol file, ignoring it.
  $ sparc-qel-elf-vesk -nx -q -batch damaged -ex 'target remote | leon3-monitor damaged 2>/dev/null' \
  >   -ex 'break callback' -ex continue -ex 'bt 1' -ex 'info functions jitted' 2>&1 | grep -v '^Breakpoint 1 at'
  0x00000000 in ?? ()
  Error opening JITed symbol file, ignoring it.
  
  Breakpoint 1, callback (x=41) at jit.c:25
  25\tint __attribute__((noinline)) callback(int x) { return x + 1; } (esc)
  #0  callback (x=41) at jit.c:25
  All functions matching regular expression "jitted":
