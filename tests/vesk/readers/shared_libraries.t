This target reports no shared libraries, so the list is empty with or without a program; a pattern that matches
nothing says so, and one that does not compile is refused.

  $ . "$TESTDIR/../one_function.sh"
  $ start_source prog < /dev/null
  $ link_start prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info sharedlibrary' -ex "file $PWD/prog" -ex 'info sharedlibrary' \
  >   -ex 'info sharedlibrary libc' -ex 'info sharedlibrary \(' -ex 'sharedlibrary' -ex 'nosharedlibrary' \
  >   -ex 'show auto-solib-add' -ex 'set solib-search-path /nowhere' -ex 'show solib-search-path' 2>&1
  No shared libraries loaded at this time.
  No shared libraries loaded at this time.
  No shared libraries matched.
  Invalid regexp: Unmatched ( or \(
  Autoloading of shared library symbols is on.
  The search path for loading non-absolute shared library symbol files is /nowhere.

A stub that reports library events ("T05library:;", here a scripted one) brings the list in step at each event:
the new library's symbols are read, and with stop-on-solib-events the stop names the library that came and then
the one that went. The address columns are as wide as the target's addresses, also for a library whose symbols
have not been read.

  $ printf 'int main(void) { return 0; }\n' > main.c
  $ printf 'int lib_counter = 5;\nint lib_twice(int n)\n{\n  return n + n + lib_counter;\n}\n' > lib.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g main.c -o main
  $ sparc-qel-elf-pelk -g -fPIC -c lib.c -o lib.o && sparc-qel-elf-ld -shared lib.o -o libdemo.so
  $ stub="target remote | python3 $TESTDIR/library_stub.py $PWD/libdemo.so 0x50000000"
  $ sparc-qel-elf-vesk -nx -q -batch main -ex 'set stop-on-solib-events 1' -ex "$stub" -ex continue \
  >   -ex 'info sharedlibrary' -ex 'print lib_twice' -ex continue -ex 'info sharedlibrary' -ex 'print lib_twice' \
  >   -ex continue 2>&1 | sed "s|$PWD|PWD|"
  0x00000000 in ?? ()
  Stopped due to shared library event:
    Inferior loaded PWD/libdemo.so
  From     To       Syms Read   Shared Object Library
  0x50000000 0x50010260 Yes         PWD/libdemo.so
  $1 = {int (int)} 0x500001a4 <lib_twice>
  Stopped due to shared library event:
    Inferior unloaded PWD/libdemo.so
  No shared libraries loaded at this time.
  No symbol "lib_twice" in current context.
  [Inferior 1 (Remote target) exited normally]
  $ sparc-qel-elf-vesk -nx -q -batch main -ex 'set auto-solib-add off' -ex 'set stop-on-solib-events 1' \
  >   -ex "$stub" -ex continue -ex 'info sharedlibrary' -ex 'sharedlibrary demo' -ex 'info sharedlibrary' \
  >   -ex 'print lib_twice' 2>&1 | sed "s|$PWD|PWD|"
  0x00000000 in ?? ()
  Stopped due to shared library event:
    Inferior loaded PWD/libdemo.so
  From     To       Syms Read   Shared Object Library
  0x50000000 0x50010260 No          PWD/libdemo.so
  From     To       Syms Read   Shared Object Library
  0x50000000 0x50010260 Yes         PWD/libdemo.so
  $1 = {int (int)} 0x500001a4 <lib_twice>

A library is opened in the object-file format that the user set, as the program is: read as raw binary, it has
neither this machine's code nor symbols.

  $ sparc-qel-elf-vesk -nx -q -batch main -ex 'set davezuzozuza binary' -ex 'set stop-on-solib-events 1' \
  >   -ex "$stub" -ex continue -ex 'info sharedlibrary' -ex 'print lib_twice' 2>&1 | sed "s|$PWD|PWD|"
  0x00000000 in ?? ()
  warning: `PWD/libdemo.so': Shared library architecture unknown is not compatible with target architecture sparc.
  Error while mapping shared library sections:
  Symbol file not read.  Symbol format `binary' unknown.
  Error while reading shared library symbols for PWD/libdemo.so:
  Symbol file not read.  Symbol format `binary' unknown.
  Stopped due to shared library event:
    Inferior loaded PWD/libdemo.so
  From     To       Syms Read   Shared Object Library
                    No          PWD/libdemo.so
  No symbol "lib_twice" in current context.

Discarding the symbols discards the library list first, so that no library keeps a record that is gone: the
library the target still has is listed again, without symbols, and the next event finds it unloaded.

  $ sparc-qel-elf-vesk -nx -q -batch main -ex 'set stop-on-solib-events 1' -ex "$stub" -ex continue \
  >   -ex 'symbol-file' -ex 'info sharedlibrary' -ex 'print lib_twice' -ex continue -ex 'info sharedlibrary' 2>&1 \
  >   | sed "s|$PWD|PWD|"
  0x00000000 in ?? ()
  Stopped due to shared library event:
    Inferior loaded PWD/libdemo.so
  From     To       Syms Read   Shared Object Library
  0x50000000 0x50010260 No          PWD/libdemo.so
  No symbol table is loaded.  Use the "file" command.
  Stopped due to shared library event:
    Inferior unloaded PWD/libdemo.so
  No shared libraries loaded at this time.

Through extended-remote, where this stub shows its program stopped again once it has ended, the library events and
the end leave a thread to go on with: a continue after the end runs the program again, and the thread is listed.
(The stub leaves at the kill that ends the session; whether the debugger then meets its end as it writes or as it
reads depends on which comes first, so the reason that the system gives is left out.)

  $ sparc-qel-elf-vesk -nx -q -batch main -ex "${stub/remote/extended-remote}" -ex continue -ex continue \
  >   -ex 'info threads' 2>&1 | sed 's/disconnected\.: .*/disconnected./'
  0x00000000 in ?? ()
  [Inferior 1 (Remote target) exited normally]
  [Inferior 1 (Remote target) exited normally]
    Id   Target Id         Frame 
  * 3    Thread <main>     0x00000000 in ?? ()
  Remote communication error.  Target disconnected.
