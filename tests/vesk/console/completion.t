The complete command lists what TAB would offer, each after the part of the line before the word, sorted and once.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete she'
  shell
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete show hist'
  show history
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete set history s'
  set history save
  set history size

A word that is itself a command also offers the longer commands that it begins; after a blank it completes the
argument: here the words of an enumeration setting.

  $ printf 'define greet\nend\ndefine greeting\nend\n' > greet.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x greet.vesk -ex 'complete greet'
  greet
  greeting
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete set script-extension s'
  set script-extension soft
  set script-extension strict

File names complete the last name on the line only; nothing to offer prints nothing.

  $ mkdir dir && touch dir/alpha dir/alpine dir/beta dir/old~
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete shell cat dir/al'
  shell cat dir/alpha
  shell cat dir/alpine
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete source dir/o'
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete xyzzy'

An expression completes the preprocessor's names in force where the listing stands, in a program built with them, and
the user's own; on the board also the locals of the selected frame.

  $ cat > macros.c <<'END'
  > #define HDRVAL 42
  > #define HDRVERSION "1.0"
  > int main(void)
  > {
  >   int local_one = HDRVAL;
  >   return local_one;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g3 -O0 macros.c -o macros
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'list main' -ex 'complete print HDRV' macros | grep '^print'
  print HDRVAL
  print HDRVERSION
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define HDRZ 1' -ex 'complete print HDRZ'
  print HDRZ
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor macros' -ex 'break main' -ex 'continue' \
  >   -ex 'complete print local_' -ex 'complete output 1 + HDRVE' macros 2>&1 | grep -E '^(print|output) '
  print local_one
  output 1 + HDRVERSION

At a terminal TAB completes the word: a unique candidate with a blank after it, and a second TAB lists several.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send sho\t
  > send vers\t
  > send \n
  > expect Ostrel vesk
  > expect (vesk) 
  > send set history s\t
  > send \t
  > expect size
  > expect (vesk) 
  > send ave\n
  > expect (vesk) 
  > send echo done\\n\n
  > expect done
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | grep -v '^Copyright\|^This\|^It \|^Type\|^For\|^Find\|^<\|^License\|^There is'
  (vesk) 
  show version 
  Ostrel vesk
   (VESK) 7.7
  (vesk) 
  set history s
  save  size
    
  (vesk) 
  set history save
  (vesk) 
  echo done
  \n
  done
  (vesk) 
  exit 0
