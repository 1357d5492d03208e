  $ printf '%s\n' '.skip 256' .data '.asciz "in the data"' '.skip 20' '.section ".bss"' '.skip 16' '.common c, 8, 4' \
  >   '.ident "a comment"' | sparc-qel-elf-as -o one.o
  $ sparc-qel-elf-ar rc lib.a one.o

Sizes as sums, and section by section.

  $ sparc-qel-elf-size -t one.o lib.a | expand
     text    data     bss     dec     hex filename
      256      32      16     304     130 one.o
      256      32      16     304     130 one.o (ex lib.a)
      512      64      32     608     260 (TOTALS)
  $ sparc-qel-elf-size -o --common one.o | expand
     text    data     bss     oct     hex filename
     0400     040     030     470     138 one.o
  $ sparc-qel-elf-size -A -x --common one.o
  one.o  :
  section     size   addr
  .text      0x100    0x0
  .data       0x20    0x0
  .bss        0x10    0x0
  .comment     0xb    0x0
  *COM*        0x8    0x0
  Total      0x143
  
  
  $ echo text > text; sparc-qel-elf-size missing text
  sparc-qel-elf-size: 'missing': No such file
  sparc-qel-elf-size: text: File format not recognized
  [3]

An object cut short is said to be so, as the other tools say, and not taken for a file of no known format.

  $ head -c 100 one.o > cut.o; sparc-qel-elf-size cut.o
  sparc-qel-elf-size: cut.o: File truncated
  [3]

Strings: lengths, offsets, white space and encodings.

  $ strings() { printf "$1" | sparc-qel-elf-strings "${@:2}"; }
  $ strings 'abc\0defgh\0' -t x -f
  {standard input}:       4 defgh
  $ strings 'abc\0twelve chars\0eleven char' -12; strings 'abc\0de' -n 3
  twelve chars
  abc
  $ strings 'ab\ncd\0' -w; strings 'caf\351\0' -e S | wc -c
  ab
  cd
  5
  $ strings '\1\1d\0e\0f\0g\0' -e l -t d; strings '\0\0\0w\0\0\0i\0\0\0d\0\0\0e\0\0' -e B
        2 defg
  wide
  $ strings '' -n 0
  sparc-qel-elf-strings: invalid minimum string length 0
  [1]

With -d only the loaded sections of an object count, until "-" asks for whole files again.

  $ sparc-qel-elf-strings -d one.o text missing - one.o | head -4
  sparc-qel-elf-strings: 'missing': No such file
  in the data
  text
  in the data
  a comment
