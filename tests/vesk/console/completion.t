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

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete info s' | head -3
  info set
  info skip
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
