  $ . "$TESTDIR/../layouts.sh"
  $ object base "$(returns base 1)"
  $ object top "$(returns main 0)" '.data; .word base'
  $ mkdir dir old
  $ ld -shared -soname libbase.so.2 base.o -o dir/libbase.so.2
  $ ld -shared -soname libbase.so.1 base.o -o old/libbase.so.1
  $ ld -shared top.o dir/libbase.so.2 -o libtop.so

What a library needs is looked for along -rpath-link and the script's directories, but not along -L.

  $ ld start.o libtop.so -L dir
  ld: warning: libbase.so.2, needed by libtop.so, not found (try using -rpath or -rpath-link)
  libtop.so: undefined reference to `base'
  [1]
  $ ld start.o libtop.so -rpath-link old:dir --verbose | tail -2
  libbase.so.2 needed by libtop.so
  found libbase.so.2 at dir/libbase.so.2
  $ echo 'SEARCH_DIR(dir)' > dirs; ld start.o libtop.so dirs

There is no search when the library is among the inputs, even as an unused one, or when its symbols do not matter.

  $ ld start.o libtop.so dir/libbase.so.2
  $ ld start.o --as-needed dir/libbase.so.2 libtop.so
  $ ld start.o libtop.so --allow-shlib-undefined

Another version of it draws a warning.

  $ ld start.o libtop.so old/libbase.so.1 -rpath-link dir
  ld: warning: libbase.so.2, needed by libtop.so, may conflict with libbase.so.1

A candidate that would bring in such a version is taken only if there is no other.

  $ object mid "$(returns mid 1)"
  $ ld -shared -soname libmid.so mid.o old/libbase.so.1 -o old/libmid.so
  $ ld -shared -soname libmid.so mid.o dir/libbase.so.2 -o dir/libmid.so
  $ ld -shared top.o dir/libmid.so -o libuser.so
  $ ld start.o libuser.so dir/libbase.so.2 -rpath-link old:dir --verbose | grep '^found libmid'
  found libmid.so at dir/libmid.so
  $ ld start.o libuser.so dir/libbase.so.2 -rpath-link old --verbose 2>&1 | grep '^found libmid'
  found libmid.so at old/libmid.so

The map tells why an as-needed library was kept. One that was not leaves no trace among the cross references.

  $ ld start.o --as-needed dir/libmid.so libtop.so -rpath-link dir -M --cref | grep -e ^As -e '(main)' -e ^mid
  As-needed library included to satisfy reference by file (symbol)
  libtop.so                     start.o (main)

A shared object is refused where it makes no sense.

  $ ld start.o -static libtop.so
  ld: attempted static link of dynamic object `libtop.so'
  [1]
  $ ld start.o -R libtop.so
  ld: --just-symbols may not be used on DSO: libtop.so
  [1]
