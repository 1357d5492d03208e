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
