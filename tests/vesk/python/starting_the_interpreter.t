The interpreter starts when something first needs it, and scripts then see what the debugger made before: the
breakpoints that the command line set, each with its object, and breakpoints made afterwards as well.

  $ cat > prog.c <<'EOF'
  > int square(int n) { return n * n; }
  > int main(void) { return square(3); }
  > EOF
  $ sparc-qel-elf-pelk -g -O0 -c prog.c -o prog.o
  $ cat > count.py <<'EOF'
  > print([(b.number, b.location, b.enabled) for b in vesk.breakpoints()])
  > EOF
  $ sparc-qel-elf-vesk -nx -q -batch prog.o -ex 'break square' -ex 'disable 1' -x count.py -ex 'break main' \
  >   -ex 'python print([b.number for b in vesk.breakpoints()])'
  Breakpoint 1 at 0x*: file prog.c, line 1. (glob)
  [(1, 'square', False)]
  Breakpoint 2 at 0x*: file prog.c, line 2. (glob)
  [1, 2]

A script that fails to import a module fails as before, and the interpreter stays for the next command.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'python import no_such_module' -ex 'python print(vesk.VERSION != "")'
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  ModuleNotFoundError: No module named 'no_such_module'
  Error while executing Python code.
  True
