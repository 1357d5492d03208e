  $ . "$TESTDIR/../layouts.sh"
  $ object main "$(returns main 7)"

Information needs no input.

  $ ld -V
  Ostrel ld (Ostrel Corvel) * (glob)
    Supported emulations:
     elf32_sparc
  $ ld --print-output-format; DAVEZUZOZUZA=srec ld -T /dev/null --print-output-format; ld --print-sysroot
  elf32-sparc
  srec
  $ ld --help | grep -A1 -e '^Usage' -e ' -d,' -e ' -r,' -e ' --default-script' -e '@FILE' | grep -v '^--'
  Usage: ld [options] file...
  Options:
    -d, -dc, -dp                Force common symbols to be defined
    -e ADDRESS, --entry ADDRESS Set start address
    -r, -i, --relocatable       Generate relocatable output
    -R FILE, --just-symbols FILE
    --default-script FILE, -dT  Read default linker script
    -u SYMBOL, --undefined SYMBOL
    @FILE                       Read options from FILE
  ld: supported targets: elf32-sparc * (glob)
  $ ld --target-help | head -2 | cat -A
  elf32_sparc: $
    --audit=AUDITLIB            Specify a library to use for auditing$
  $ ld --verbose | sed -n '4,6p'
  using internal linker script:
  ==================================================
  /* Script for -z combreloc: combine and sort reloc sections */

The script that is shown is one that can be used.

  $ ld --verbose | sed '1,/^===/d; /^===/d' > default.ld
  $ ld start.o main.o -o a; ld -dT default.ld start.o main.o -o b; cmp a b

Long options take one dash or two, except where one would make them -o.

  $ echo 'start.o -omagic' > arguments; ld @arguments -mips2 -m nldelf32_sparc -- main.o; cmp a magic
  $ ld start.o main.o --omagic -entry=0x40 --output c; describe segments c; describe entry c
  LOAD 10054 at 10054 18/18 rwx
  40
  $ ld -G 8 start.o main.o -o d; cmp a d
  $ ld -G main.o -o e; describe segments e | grep -c DYNAMIC
  1

Mistakes are fatal.

  $ while read -r line; do ld $line && echo accepted; done <<'END' | cat
  > 
  > --nonsense
  > -o
  > -m
  > -m i386
  > --sysroot=/x
  > -rpath,/lib
  > -)
  > --pop-state
  > -r -shared
  > -F x
  > -f x
  > -a x
  > -assert x
  > -Ttext 12g
  > --section-start x
  > --section-start x=
  > --gpsize=4k
  > --sort-common=x
  > --sort-section x
  > --unresolved-symbols=x
  > --demangle=x
  > --hash-style=x
  > -z max-page-size=0x1800
  > -z stack-size=-1
  > --oformat x start.o
  > -b x --oformat srec start.o
  > --defsym x
  > END
  ld: no input files
  ld: unrecognized option '--nonsense'
  ld: use the --help option for usage information
  ld: unrecognized option '-o'
  ld: use the --help option for usage information
  ld: missing argument to -m
  ld: unrecognised emulation mode: i386
  Supported emulations: elf32_sparc
  ld: this linker was not configured to use sysroots
  ld: bad -rpath option
  ld: group ended before it began (--help for usage)
  ld: no state pushed before popping
  ld: -r and -shared may not be used together
  ld: -F may not be used without -shared
  ld: -f may not be used without -shared
  ld: unrecognized -a option `x'
  ld: unrecognized -assert option `x'
  ld: invalid hex number `12g'
  ld: invalid argument to option "--section-start"
  ld: missing argument(s) to option "--section-start"
  ld: invalid number `4k'
  ld: invalid common section sorting option: x
  ld: invalid section sorting option: x
  ld: bad --unresolved-symbols option: x
  ld: unknown demangling style `x'
  ld: invalid hash style `x'
  ld: invalid maxium page size `0x1800'
  ld: invalid stack size `-1'
  ld: target x not found
  ld: invalid ORX target `x'
  ld:--defsym:1: syntax error

Others are only warned of, unless warnings are fatal.

  $ run main.o -z stacksize=1 -soname '' -EL
  ld: warning: -z stacksize=1 ignored.
  ld: SONAME must not be empty string; ignored
  ld: warning: could not find any targets that match endianness requirement
  7
  $ run main.o --fatal-warnings -z x
  ld: warning: -z x ignored.
  [1]

Addresses, symbols and what is kept of them.

  $ object data '.data; .global kept, gone; kept: gone: .word 1'
  $ ld start.o main.o data.o -Ttext 2000 --section-start .data=8000 --defsym x=kept+0x10-2 -o out
  $ describe sections out; values x
  .text 2000 18
  .data 8000 4
  800e
  $ run main.o -Ttext-segment 20100 -z max-page-size=0x1000 > /dev/null; describe entry program
  ld: warning: address of `text-segment' isn't multiple of maximum page size
  20154
  $ ld start.o main.o data.o -Ttext-segment 20100 -z max-page-size=0 -z common-page-size=0 -z relro -o out; values kept
  2018c
  $ echo ' main kept' > names; ld start.o main.o data.o -s --retain-symbols-file names -o out; nm out | cut -c10-
  ld: `-retain-symbols-file' overrides `-s' and `-S'
  D kept
  T main
  $ ld -r -z execstack main.o -o out; describe names out
  .text .data .bss .note.GNU-stack
