  $ programs=$TESTDIR/programs
  $ build() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }

The software floating point rounds exactly as the hardware does.

  $ build -O2 "$programs/soft_float.c" -lm -o soft_float && simulate -t 600 soft_float

Stores that a loop makes on only some of its iterations are made, whatever the optimisation.

  $ for level in -O0 -O1 -O2 -O3 -Os -Oz -Og -Ofast; do
  >   build $level "$programs/predicated_stores.c" -o predicated_stores && simulate predicated_stores || echo $level
  > done

A call in tail position comes back to its caller's caller, and a virtual call through a second base or a virtual
base reaches its function through a thunk and comes back, whatever the optimisation. A call marked musttail is made
as a jump at every level, so that three million of them in a row need no more stack than one; at -O0 and -Og, which
keep each line's instructions apart, the instruction that must follow such a jump is put after it all the same. The
sum of 1 to 3000000 is 3000000 * 3000001 / 2. The self-checking programs
pass at each level too; at -Og, where nothing fills the delay slots, one of them has a floating-point operation just
before a floating-point branch, which V7 does not allow, and the compiler puts a NOP between them.

  $ cat > tail_calls.expected <<'END'
  > f(3) = 8
  > after_a_call(5) = 22
  > through(twice, 8) = 14
  > through(f, 8) = 16
  > quarter(10) = 2.5
  > next_pair(4) = {5, 50}
  > widen_next(2) = 0x300000007
  > past_table(7) = 43
  > is_even(1001) = 0, is_odd(1001) = 1
  > count_down(100, 0) = 5050
  > sum_down(3000000, 0) = 4500001500000
  > END
  $ cat > inheritance.expected <<'END'
  > tag 23
  > sum 18
  > forward 46
  > depth 107 107 107
  > multi gone, f 10 t 30 m 3
  > tagged gone
  > multi gone, f 10 t 20 m 3
  > tagged gone
  > END
  $ runs_as_expected() { simulate -t 10 "$1" 2>&1 | head -20 | cmp -s "$1.expected" -; }
  $ for level in -O0 -Og -O1 -O2 -Os '-Og -foptimize-sibling-calls'; do
  >   build $level "$programs/tail_calls.c" -o tail_calls && runs_as_expected tail_calls || echo "tail calls: $level"
  >   sparc-qel-elf-pelk++ -specs=leon3.specs $level "$programs/inheritance.cc" -o inheritance &&
  >     runs_as_expected inheritance || echo "thunks: $level"
  >   build $level "$programs/library.c" -lm -o library && simulate library > /dev/null; [ $? = 40 ] ||
  >     echo "library: $level"
  >   build $level "$programs/helpers.c" -o helpers && simulate helpers > /dev/null || echo "helpers: $level"
  >   build $level "$programs"/thread_local{,_elsewhere}.c -o thread_local && simulate thread_local > /dev/null ||
  >     echo "thread-local data: $level"
  > done

A C++ program of two files shares its templates and inline functions, and runs its constructors and destructors.

  $ for level in -O0 -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs $level -g "$programs/shapes.cc" "$programs/shapes_main.cc" -o shapes &&
  >   simulate shapes > output$level
  > done
  $ cmp output-O0 output-O2 && cmp output-O0 output-Os && cat output-O2
  first use
  made factory, number 1
  made client, number 2
  area 118, number 3
  destroyed client
  destroyed factory

The tools find a program's source lines, it still runs when stripped, and building it again gives the same bytes.

  $ cat > twice.c <<'END'
  > #include <stdio.h>
  > int twice(int x) {
  >   return x + x;
  > }
  > int main(void) { printf("%d\n", twice(21)); }
  > END
  $ build -g twice.c -o twice && build -g twice.c -o again && cmp twice again
  $ address_of() { sparc-qel-elf-nm "$1" | sed -n "s/ T $2\$//p"; }
  $ sparc-qel-elf-lokat -fs -e twice $(address_of twice twice)
  twice
  twice.c:2
  $ sparc-qel-elf-feyl -S twice | grep -F 'return x + x'
    return x + x;
  $ sparc-qel-elf-strip twice && simulate twice
  42

The C library's headers go together, and where the compiler has one of its own, as <stdatomic.h>, that one serves.

  $ for header in stdatomic assert complex ctype errno fenv float inttypes iso646 limits locale math setjmp signal \
  >   stdalign stdarg stdbool stddef stdint stdio stdlib stdnoreturn string tgmath time wchar wctype; do
  >   echo "#include <$header.h>"
  > done > headers.c
  $ echo 'int main(void) { atomic_int n = 3; return atomic_load(&n); }' >> headers.c
  $ build -std=c11 -Wall headers.c -o headers && simulate headers
  [3]

C11's threads are not there: nothing here runs threads, and a program that asks for their header learns so at once.

  $ printf '#include <threads.h>\n' | build -std=c11 -x c -c - -o threads.o 2>&1 | grep -o "fatal error: .*"
  fatal error: 'threads.h' file not found
  $ printf '#if __has_include(<threads.h>)\n#error threads\n#endif\nint main(void) { return 4; }\n' > none.c
  $ build -std=c11 none.c -o none && simulate none
  [4]

Assembly sources can be preprocessed, dependencies listed, and the stages joined by pipes or kept apart.

  $ printf '#define ANSWER 7\n' > answer.h
  $ printf '#include "answer.h"\n.global main\nmain: retl\n mov ANSWER, %%o0\n' > answer.S
  $ build -MMD -c answer.S && cat answer.d && build answer.o -o answer && simulate answer
  answer.o: answer.S answer.h
  [7]
  $ build -pipe twice.c -o piped && build -save-temps twice.c -o kept && simulate piped && simulate kept
  42
  42

However the board was left, its reset code zeroes the program's uninitialised data, thread-local ones too, and sets
the floating-point unit to round to nearest and to trap on no exception.

  $ cat > reset.c <<'END'
  > #include <stdio.h>
  > void __reset(void);
  > static volatile unsigned *const survivor = (volatile unsigned *)0x42000000;
  > static volatile int zeroed;
  > static volatile __thread int zeroed_in_thread;
  > int main(void) {
  >   unsigned status;
  >   __asm__ volatile("st %%fsr, %0" : "=m"(status));
  >   if (*survivor != 0x5eed) {
  >     *survivor = 0x5eed;
  >     zeroed = zeroed_in_thread = 1;
  >     status = 3u << 30 | 0x1f << 23;
  >     __asm__ volatile("ld %0, %%fsr" : : "m"(status));
  >     __reset();
  >   }
  >   printf("%d %d %#x\n", zeroed, zeroed_in_thread, status);
  > }
  > END
  $ build -O2 reset.c -o reset && simulate reset
  0 0 0

Code made for a shared library reaches thread-local variables in the general- or local-dynamic model; the linker
turns both into local-exec for a program, which finds the same values.

  $ for model in global-dynamic local-dynamic; do
  >   build -O2 -fPIC -ftls-model=$model "$programs"/thread_local{,_elsewhere}.c -o dynamic && simulate dynamic
  > done
  0 failures
  0 failures

With thread-local data of one kind only, the thread pointer still lies past the block, rounded up to its alignment:
an array of three bytes aligned to 16, whose section the assembler fills up to 16 bytes, and an int in a section of
its own take 20 bytes, and the pointer is 32 past their start.

  $ cat > one_kind.c <<'END'
  > #include <stdio.h>
  > _Alignas(16) __thread char text[3] INITIAL("ab");
  > __thread int number INITIAL(7);
  > extern char START[], __thread_pointer[];
  > int main(void) {
  >   printf("%td %td %td %s %d\n", text - START, (char *)&number - START, __thread_pointer - START, text, number);
  > }
  > END
  $ printf '%s\n' '__tdata_start = x' __tbss_start | while read -r start initial; do
  >   build -O2 -fdata-sections -DSTART=$start "-DINITIAL(x)=$initial" one_kind.c -o one_kind && simulate one_kind
  > done
  0 16 32 ab 7
  0 16 32  0

A program in ROM keeps the image of its thread-local data there, and the reset code moves it into RAM, beside the
zeroed ones, as it moves the initialised data. A script of its own names the parts with the board script's symbols.

  $ cat > rom.ld <<'END'
  > ENTRY(__reset)
  > MEMORY {
  >   rom (rx) : ORIGIN = 0, LENGTH = 256K
  >   ram (rw) : ORIGIN = 0x40000000, LENGTH = 1M
  > }
  > __stack_top = ORIGIN(ram) + LENGTH(ram);
  > __heap_end = __stack_top - 64K;
  > SECTIONS {
  >   .text : { KEEP(*(.text.traps)) *(.text*) } > rom
  >   .rodata : {
  >     *(.rodata*)
  >     __init_array_start = .; __init_array_end = .; __fini_array_start = .; __fini_array_end = .;
  >   } > rom
  >   .data : { __data_start = .; *(.data*) . = ALIGN(8); _edata = .; } > ram AT > rom
  >   __data_load = LOADADDR(.data);
  >   .tdata : { __tdata_start = .; *(.tdata*) __tdata_end = .; } > ram AT > rom
  >   __tdata_load = LOADADDR(.tdata);
  >   .tbss : { __tbss_start = .; *(.tbss*) __tbss_end = .; } > ram
  >   __thread_pointer = ALIGN(__tbss_end, MAX(ALIGNOF(.tdata), ALIGNOF(.tbss)));
  >   .bss ALIGN(__thread_pointer, 8) : { __bss_start = .; *(.bss*) *(COMMON) . = ALIGN(8); _end = .; } > ram
  >   /DISCARD/ : { *(.eh_frame) }
  > }
  > END
  $ build -T rom.ld -O2 "$programs"/thread_local{,_elsewhere}.c -o rom.elf
  $ sparc-qel-elf-trasker -O binary rom.elf rom.bin && simulate rom.bin
  0 failures

S-records, Intel and Tektronix hex run as the ROM's image too. Data that lie outside the ROM cannot be in one, and a
damaged record is not run.

  $ for format in srec symbolsrec ihex; do
  >   sparc-qel-elf-trasker -O $format rom.elf rom.$format && simulate rom.$format
  > done
  0 failures
  0 failures
  0 failures
  $ sparc-qel-elf-trasker -I srec -O tekhex rom.srec rom.tekhex && simulate rom.tekhex
  0 failures
  $ sed 3s/./X/2 rom.tekhex > damaged.tekhex && simulate damaged.tekhex
  simulate: damaged.tekhex:3: a damaged Tektronix hex record
  [126]
  $ sparc-qel-elf-trasker -O srec one_kind one_kind.srec && simulate one_kind.srec
  simulate: one_kind.srec:2: data at 0x40000000 lie outside the ROM (0 to 0x7fffff)
  [126]
  $ printf ':0100000041BF\n' > damaged.hex && simulate damaged.hex
  simulate: damaged.hex:1: a damaged Intel hex record
  [126]

A program with start code of its own ends with the status that its _start returns.

  $ printf '.global _start\n_start: retl\n mov 3, %%o0\n' > own_start.s
  $ build -nostartfiles own_start.s -o own_start && simulate own_start
  [3]

With -Ofast or -ffast-math, a program starts with the floating-point unit's nonstandard mode on.

  $ cat > fast.c <<'END'
  > #include <stdio.h>
  > int main(void) {
  >   unsigned status;
  >   __asm__ volatile("st %%fsr, %0" : "=m"(status));
  >   printf("%u\n", status >> 22 & 1);
  > }
  > END
  $ for options in -O2 -Ofast '-O2 -ffast-math'; do build $options fast.c -o fast 2>&1 && simulate fast; done
  0
  1
  1

Older objects keep their constructors and destructors in lists of another kind.

  $ cat > lists.c <<'END'
  > #include <stdio.h>
  > static void before(void) { puts("before"); }
  > static void after(void) { puts("after"); }
  > __attribute__((section(".ctors"))) void (*constructor)(void) = before;
  > __attribute__((section(".dtors"))) void (*destructor)(void) = after;
  > int main(void) { puts("main"); }
  > END
  $ build lists.c -o lists && simulate lists
  before
  main
  after

The simulator reports a trap with its address, an abort as a shell would, and a program that never ends.

  $ printf '.global main\nmain: unimp 0\n' > trap.s && build trap.s -o trap
  $ simulate trap 2> message; echo $?; sed "s/$(address_of trap main)/MAIN/" message
  125
  simulate: trap 0x02 (illegal instruction) at 0xMAIN
  $ echo 'void abort(void); int main(void) { abort(); }' | build -x c - -o abort && simulate abort
  [134]

Division by zero traps, in the helper routine of a V7 program and in the instruction of a V8 one.

  $ printf 'volatile unsigned zero;\nint main(void) {\n  return 10 / zero;\n}\n' > divide.c
  $ build -g divide.c -o divide && simulate divide 2>&1 | sed 's/0x4000[0-9a-f]*$/ADDRESS/'
  simulate: trap 0x82 (division by zero) at ADDRESS
  $ build -g -mcpu=v8 divide.c -o divide && simulate divide 2> message
  [125]
  $ sparc-qel-elf-lokat -s -e divide $(grep -o '0x4000[0-9a-f]*$' message)
  divide.c:3

With -fstack-protector, a function that overruns its stack ends the program as an abort does.

  $ cat > overrun.c <<'END'
  > #include <string.h>
  > const char *volatile text = "much too long for eight bytes";
  > int main(void) {
  >   char buffer[8];
  >   strcpy(buffer, text);
  >   return buffer[0];
  > }
  > END
  $ build -O2 -fstack-protector overrun.c -o overrun && simulate overrun
  *** stack smashing detected ***: terminated
  [134]
  $ sparc-qel-rtems4.11-pelk -qrtems -O2 -fstack-protector-all overrun.c -o overrun && simulate overrun
  *** stack smashing detected ***: terminated
  [134]
  $ echo 'int main(void) { for (;;); }' | build -x c - -o endless && simulate -t 0.5 endless
  simulate: still running after 0.5 seconds
  [124]
  $ simulate -t 0 endless 2>&1 | tail -1
  simulate: error: argument -t/--time-limit: not a number of seconds above 0: 0

On RTEMS, a global object is built before main and .bss is cleared. The board's script is read once, even when the
specs that name it are given twice, and a script that -T names stands in for it. leon3.specs links the bare board's
support and its script, and -qrtems the RTEMS ones: both at once are refused, and nothing is linked, unless
-nostdlib or -nodefaultlibs leaves out what -qrtems links. A copy of the script passed to the linker itself, which the
driver does not see, is read as well as the board's: its sections find their input sections placed, and the link
fails rather than set the bounds of the constructor lists and of .bss behind them.

  $ cat > made.cc <<'END'
  > #include <stdio.h>
  > static int made;
  > struct shape { virtual int sides() const { return 0; } };
  > struct square : shape { square() { ++made; } int sides() const override { return 4; } };
  > static square global;
  > static int zeroed[64];
  > int main() {
  >   const shape *chosen = &global;
  >   int sum = 0;
  >   for (int value : zeroed) sum += value;
  >   printf("made %d, %d sides, sum %d\n", made, chosen->sides(), sum);
  > }
  > END
  $ sparc-qel-rtems4.11-pelk++ -O0 -qrtems made.cc -o made && simulate made
  made 1, 4 sides, sum 0
  $ at() { sparc-qel-rtems4.11-nm made | awk -v name="$1" '$3 == name { print "0x" $1 }'; }
  $ echo $(( ($(at __init_array_end) - $(at __init_array_start)) / 4 )) $(( $(at _end) - $(at __bss_start) >= 256 ))
  1 1
  $ sparc-qel-elf-pelk++ -O0 -specs=leon3.specs -specs=leon3.specs made.cc -o twice && simulate twice
  made 1, 4 sides, sum 0
  $ sparc-qel-rtems4.11-pelk++ -O0 -specs=leon3.specs -qrtems made.cc -o both
  sparc-qel-rtems4.11-pelk++: error: leon3.specs and -qrtems each link a board support and its script: give one of them
  [1]
  $ test ! -e both
  $ sed 's/LENGTH = 64M/LENGTH = 32M/' "$(sparc-qel-rtems4.11-pelk -print-file-name=linkcmds)" > my.ld
  $ sparc-qel-rtems4.11-pelk++ -O0 -qrtems -T my.ld made.cc -o mine && simulate mine
  made 1, 4 sides, sum 0
  $ libraries='-Wl,--start-group -ltessel++ -lc -lleon3 -lpelk -Wl,--end-group'
  $ sparc-qel-rtems4.11-pelk++ -O0 -qrtems -specs=leon3.specs -nodefaultlibs made.cc $libraries -o own && simulate own
  made 1, 4 sides, sum 0
  $ sparc-qel-rtems4.11-pelk++ -O0 -qrtems -specs=leon3.specs -nostdlib "$(sparc-qel-rtems4.11-pelk -print-file-name=crt0.o)" \
  >   made.cc $libraries -o own && simulate own
  made 1, 4 sides, sum 0
  $ for link in 'rtems4.11 -qrtems' 'rtems4.11 -specs=leon3.specs' 'elf -specs=leon3.specs'; do
  >   set -- $link; triple=$1; shift
  >   { sparc-qel-$triple-pelk++ -O0 "$@" -Wl,-T,my.ld made.cc -o copied; echo status $?; } 2>&1 | grep -o 'error: .*\|^status.*'
  >   test ! -e copied
  > done
  error: output section `.data' is named again and finds all its input sections placed, so `__data_start' would be set behind them
  error: output section `.bss' is named again and finds all its input sections placed, so `__bss_start' would be set behind them
  status 1
  error: output section `.data' is named again and finds all its input sections placed, so `__data_start' would be set behind them
  error: output section `.bss' is named again and finds all its input sections placed, so `__bss_start' would be set behind them
  status 1
  error: output section `.data' is named again and finds all its input sections placed, so `__data_start' would be set behind them
  error: output section `.bss' is named again and finds all its input sections placed, so `__bss_start' would be set behind them
  status 1

An installation works wherever it is moved to, for both triples and both languages, and names nothing of where it was
made.

  $ mkdir 'moved here' && cp -a "$STAGE"/. 'moved here'
  $ moved=$PWD/moved\ here/bin
  $ "$moved/sparc-qel-elf-pelk" -specs=leon3.specs -v twice.c -o moved 2> commands && simulate moved
  42
  $ "$moved/sparc-qel-rtems4.11-pelk" -qrtems -v twice.c -o moved 2>> commands && simulate moved
  42
  $ "$moved/sparc-qel-elf-pelk++" -specs=leon3.specs -v "$programs/shapes.cc" "$programs/shapes_main.cc" -o moved \
  >   2>> commands && simulate moved | tail -1
  destroyed factory
  $ grep -c "moved here" commands > /dev/null && grep -cF "$STAGE/" commands
  0
  [1]
