A Python script named after a program, PROGRAM-vesk.py, runs when the program's symbols are read
(`vesk.current_objfile()` is the program while it runs, None otherwise), if it lies on the auto-load safe path and
"auto-load python-scripts" is on; `info auto-load python-scripts` lists it.

  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ printf 'import os\nprint("loaded", os.path.basename(__file__), "for", os.path.basename(vesk.current_objfile().filename))\n' > prog-vesk.py
  $ sparc-qel-elf-vesk -nx -q -batch -ex "set auto-load safe-path $PWD" -ex 'file prog' \
  >   -ex 'info auto-load python-scripts' -ex 'set auto-load python-scripts off' -ex 'file prog' \
  >   -ex 'show auto-load python-scripts' -ex 'show auto-load-scripts' -ex 'python print(vesk.current_objfile())' 2>&1 \
  >   | sed 's/ *$//'
  loaded prog-vesk.py for prog
  Loaded  Script
  Yes     */prog-vesk.py (glob)
  Auto-loading of Python scripts is off.
  Warning: command 'show auto-load-scripts' is deprecated.
  Use 'show auto-load python-scripts'.
  
  Auto-loading of Python scripts is off.
  None

Elsewhere the script is declined.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' 2>&1 | head -1
  warning: File "*/prog-vesk.py" auto-loading has been declined by your `auto-load safe-path' set to "$debugdir:$datadir/auto-load". (glob)
