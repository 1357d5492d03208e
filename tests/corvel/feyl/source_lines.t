  $ . "$TESTDIR/setup.sh"
  $ cat > t.s <<'END'
  > .file 1 "/home/build/x/t.c"
  > .type f, #function
  > f: .loc 1 8; call g
  > .loc 1 10; nop
  > .loc 1 10 0 discriminator 3; call h
  > .loc 1 2; nop
  > END
  $ as t.s -o t.o; listing() { brief --no-show-raw-insn "$@" t.o | tail -n +3 | sed 's/:|.*/:/' | xargs; }

  $ brief -dl --no-show-raw-insn t.o
  Disassembly of section .text:
  00000000 <f>:
  f():
  /home/build/x/t.c:8
     0:|call  0 <f>
  /home/build/x/t.c:10
     4:|nop 
  /home/build/x/t.c:10 (discriminator 3)
     8:|call  8 <f+0x8>
  /home/build/x/t.c:2
     c:|nop 
  $ brief -rl -j .text t.o
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  f():
  /home/build/x/t.c:8
  00000000 R_SPARC_WDISP30   g
  /home/build/x/t.c:10 (discriminator 3)
  00000008 R_SPARC_WDISP30   h

Up to five lines of context come before a line. The last needs no newline, and any line end will do.

  $ mkdir -p first second root/x; printf 'a\nb\r\nc\n\rd\re\nf\ng\nh\ni\nj' > second/t.c; cp second/t.c root/x
  $ listing -S
  0: 4: 8: c:
  $ listing -S -I first -I second
  c d e f g h 0: i j 4: 8: a b c:
  $ listing -S --file-start-context -I second
  a b c d e f g h 0: i j 4: 8: a b c:
  $ listing -Sl --prefix=root// --prefix-strip=2 --stop-address=4
  f(): root/x/t.c:8 c d e f g h 0:

A name that leads to a pipe is not waited for.

  $ mkfifo first/t.c; listing -S -I first
  0: 4: 8: c:
