With case sensitivity off, names are found whatever their case: variables, functions by regular expression and
locations. With it on, as for C by default, the same names in upper case are not found.

  $ cat > names.c <<'END'
  > int gvar = 7;
  > static int Shadow(int v) { return v + gvar; }
  > int main(void) { return Shadow(1); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g names.c -o names
  $ sparc-qel-elf-vesk -nx -q -batch names -ex 'print GVAR' -ex 'break SHADOW' -ex 'set case-sensitive off' \
  >   -ex 'print GVAR' -ex 'print sizeof(GVAR)' -ex 'info functions SHADOW' -ex 'break SHADOW' \
  >   -ex 'set case-sensitive auto' -ex 'print GVAR' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  No symbol "GVAR" in current context.
  Function "SHADOW" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  warning: the current case sensitivity setting does not match the language.
  
  $1 = 7
  $2 = 4
  All functions matching regular expression "SHADOW":
  
  File names.c:
  static int Shadow(int);
  Breakpoint 1 at ADDR: file names.c, line 2.
  No symbol "GVAR" in current context.
