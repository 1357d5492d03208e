The languages that `set language` takes, and its help, come in one fixed order: the automatic choices and the
unknown language first, then the languages by name, C's relatives beside it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help set language' -ex 'set language' 2>&1
  Set the current source language.
  The currently understood settings are:
  
  local or auto    Automatic setting based on source file
  ada              Use the Ada language
  c                Use the C language
  c++              Use the C++ language
  asm              Use the Asm language
  minimal          Use the Minimal language
  d                Use the D language
  fortran          Use the Fortran language
  objective-c      Use the Objective-c language
  go               Use the Go language
  java             Use the Java language
  modula-2         Use the Modula-2 language
  opencl           Use the Opencl language
  pascal           Use the Pascal language
  
  Requires an argument. Valid arguments are auto, local, unknown, ada, c, c++, asm, minimal, d, fortran, objective-c, go, java, modula-2, opencl, pascal.
