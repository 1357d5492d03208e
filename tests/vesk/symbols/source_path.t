The source path: the -d option adds its text as one directory, the directory command splits its arguments, and the
current directory is added as it is without a check.

  $ sparc-qel-elf-vesk -nx -q -batch -d 'a b' -ex 'show directories' -ex 'directory a b' -ex 'show directories' -ex 'directory .' -ex 'show directories' 2>&1 | sed "s#$PWD#/WORK#g"
  Warning: /WORK/a b: No such file or directory.
  Source directories searched: /WORK/a b:$cdir:$cwd
  Warning: /WORK/a: No such file or directory.
  Warning: /WORK/b: No such file or directory.
  Source directories searched: /WORK/a:/WORK/b:/WORK/a b:$cdir:$cwd
  Source directories searched: /WORK:/WORK/a:/WORK/b:/WORK/a b:$cdir:$cwd

Setting the path to nothing puts back the default.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'directory /tmp' -ex 'set directories' -ex 'show directories'
  Source directories searched: $cdir:$cwd
