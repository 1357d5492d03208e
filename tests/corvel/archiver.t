  $ ar() { sparc-qel-elf-ar "$@"; }
  $ messages() { "$@" 2>&1 | sed 's/^sparc-qel-elf-//'; return ${PIPESTATUS[0]}; }
  $ members() { echo $(ar t "$@"); }
  $ for name in a b c d; do printf ".global $name\n$name: nop\n" | sparc-qel-elf-as -o $name.o; done

A library is built, updated, rearranged and taken apart.

  $ messages ar rv lib.a a.o b.o
  ar: creating lib.a
  a - a.o
  a - b.o
  $ ar rv lib.a c.o ./a.o && members lib.a
  a - c.o
  r - ./a.o
  a.o b.o c.o
  $ ar rb b.o lib.a d.o && members lib.a
  a.o d.o b.o c.o
  $ ar ma c.o lib.a a.o && ar dv lib.a d.o nothing.o && members lib.a
  d - d.o
  No member named `nothing.o'
  b.o c.o a.o
  $ sparc-qel-elf-nm -s lib.a | head -5
  
  Archive index:
  b in b.o
  c in c.o
  a in a.o
  $ mkdir out && (cd out && ar xv ../lib.a b.o) && cmp b.o out/b.o && ar p lib.a c.o | cmp - c.o
  x - b.o

Dates and owners are left out unless U asks for them; u then keeps newer members, and o restores the date.

  $ printf one > note && chmod 640 note && touch -d '2001-02-03 04:05' note
  $ ar rc plain.a note && ar rcU dated.a note && ar tv plain.a && ar tv dated.a | cut -d' ' -f1,3-
  rw-r--r-- 0/0      3 Jan  1 00:00 1970 note
  rw-r-----      3 Feb  3 04:05 2001 note
  $ printf two > note && touch -d 2000-01-01 note && ar ruU dated.a note
  $ (cd out && ar xo ../dated.a && stat -c '%a %Y' note && cat note && echo)
  640 981173100
  one

Members may share a name: q does not look for older ones, and N picks one of them.

  $ ar q plain.a note && ar pv plain.a note note && echo
  
  <note>
  
  one
  <note>
  
  two
  $ (cd out && ar xN 2 ../plain.a note && cat note) && ar dN 1 plain.a note && ar p plain.a && echo
  twotwo

The index can be left out and added later. An archive without members is kept.

  $ has_index() { sparc-qel-elf-nm -s "$1" | grep -c 'Archive index'; }
  $ for add in 'ar s' 'ar rs' sparc-qel-elf-ranlib; do
  >   rm -f bare.a; ar rcS bare.a a.o; before=$(has_index bare.a); $add bare.a; echo $before $(has_index bare.a)
  > done
  0 1
  0 1
  0 1
  $ sparc-qel-elf-ranlib -t bare.a && ar d bare.a __.SYMDEF && messages sparc-qel-elf-ranlib -t bare.a
  ranlib: bare.a: no archive map to update
  [1]

An option that the index builder does not know fails as the archiver's do, and leaves the archive alone.

  $ rm -f bare.a && ar rcS bare.a a.o && cp bare.a unknown.a
  $ for option in --no-such-option -x; do
  >   messages sparc-qel-elf-ranlib $option bare.a | head -2; echo "  ${PIPESTATUS[0]}"
  > done
  ranlib: unrecognized option '--no-such-option'
  Usage: sparc-qel-elf-ranlib [options] archive
    1
  ranlib: invalid option -- 'x'
  Usage: sparc-qel-elf-ranlib [options] archive
    1
  $ cmp bare.a unknown.a && echo unchanged
  unchanged
  $ ar rc empty.a && cat empty.a
  !<arch>
  $ ar dc never.a a.o; ar m never.a 2> /dev/null; test ! -e never.a && ar mc never.a && cat never.a
  !<arch>

A thin archive names its members, and takes over those of an archive that is added to it.

  $ ar rcT inner.a a.o b.o && ar rcT thin.a inner.a out/b.o && head -1 thin.a && members thin.a
  !<thin>
  a.o b.o out/b.o

Two thin archives that list each other cannot be flattened: that would never end.

  $ thin() { printf '!<thin>\n%-16s%-12s%-6s%-6s%-8s%-10s`\n' "$1/" 0 0 0 644 68; }
  $ thin loop2.a > loop1.a && thin loop1.a > loop2.a
  $ messages ar rcT flat.a loop1.a; echo $?; test ! -e flat.a
  ar: loop2.a: Malformed archive
  1

Mistakes are reported, and fail.

  $ for command in 't missing.a' 't a.o' 'p lib.a nothing.o' 'm lib.a nothing.o' 'r lib.a nothing.o' 'rt lib.a' 'v lib.a' \
  >     'tu lib.a' 'tN 1 lib.a' 'xN 0 lib.a' 'x thin.a' 'r thin.a a.o' 'rT lib.a a.o' rb 'x lib.a nothing.o' \
  >     't lib.a nothing.o' 'xN 1'; do
  >   messages ar $command | head -1 | cut -c1-70; echo "  ${PIPESTATUS[0]}"
  > done
  ar: missing.a: No such file or directory
    9
  ar: a.o: File format not recognized
    1
  no entry nothing.o in archive
    1
  ar: no entry nothing.o in archive lib.a!
    1
  ar: nothing.o: No such file or directory
    1
  ar: two different operation options specified
    1
  ar: no operation specified
    1
  ar: `u' is only meaningful with the `r' option.
    1
  ar: `N' is only meaningful with the `x' and `d' options.
    1
  ar: Value for `N' must be positive.
    1
  ar: `x' cannot be used on thin archives.
    1
  ar: Cannot convert existing thin library thin.a to normal format
    1
  ar: Cannot convert existing library lib.a to thin format
    1
  Usage: sparc-qel-elf-ar [emulation options] [-]{dmpqrstx}[abcDfilMNoPs
    1
  no entry nothing.o in archive
    1
  no entry nothing.o in archive
    1
  Usage: sparc-qel-elf-ar [emulation options] [-]{dmpqrstx}[abcDfilMNoPs
    1

Extraction stays inside the current directory, follows no link and makes nothing set-user-id. A date that is out of
range does not stop the listing.

  $ member() { printf '%-16s%-12s%-6s%-6s%-8s%-10s`\nx\n' "$1" "$2" 0 0 104755 2; }
  $ { echo '!<arch>'; printf '%-48s%-10s`\n%s\n' // 24 $'../escape/\ndoor/escape/'
  >   member /0 0; member /11 0; member victim/ 999999999999; } > hostile.a
  $ echo safe > precious && ln -s ../precious out/victim && ln -s .. out/door
  $ (cd out && messages ar x ../hostile.a)
  ar: illegal pathname found in archive member: ../escape
  ar: illegal pathname found in archive member: door/escape
  [1]
  $ cat precious && stat -c '%a %F' out/victim && test ! -e escape && ar tv hostile.a | wc -l
  safe
  755 regular file
  3

A member without a name is passed over, and the others are still extracted.

  $ { echo '!<arch>'; member '#1/0' 0; member kept/ 0; } > nameless.a
  $ (cd out && ar xv ../nameless.a) && ar t nameless.a
  x - kept
  kept

An update keeps the archive's links and mode. When the new archive cannot be written, the old one is untouched.

  $ ln lib.a hard.a && ln -s lib.a soft.a && chmod 600 lib.a && ar r soft.a d.o
  $ test -L soft.a && members hard.a && stat -c %a lib.a
  b.o c.o a.o d.o
  600
  $ head -c 100000 /dev/zero > large && cp lib.a before.a && cp lib.a single.a
  $ for archive in lib.a single.a; do (ulimit -f 50; messages ar r $archive large); cmp $archive before.a; done
  ar: lib.a: File too large
  ar: single.a: File too large
  $ ls | grep -c '^st'
  0
  [1]

MRI scripts put what they add in front. A line with a syntax error is skipped; other errors end the script.

  $ echo mine > tmp-script.a
  $ ar -M <<'SCRIPT' | sed -E 's/ +[0-9]+ Jan/ Jan/'
  > CREATE script.a * a comment
  > addmod a.o, +
  >   b.o
  > ADDMOD (c.o)
  > ADDLIB lib.a (d.o c.o)
  > DELETE a.o
  > SAVE
  > OPEN script.a
  > REPLACE b.o
  > LIST
  > DIRECTORY script.a (c.o) listing
  > END
  > SAVE
  > SCRIPT
  Syntax error in archive script, line 4
  Current open archive is tmp-script.a
  rw-r--r-- 0/0 Jan  1 00:00 1970 d.o
  rw-r--r-- 0/0 Jan  1 00:00 1970 c.o
  b.o
  $ members script.a && cat tmp-script.a && grep -c c.o listing
  d.o c.o b.o
  mine
  1
  $ printf 'OPEN script.a\nDELETE a.o,\nDIRECTORY script.a (b.o,)\nEND\n' | ar -M && members script.a
  Syntax error in archive script, line 2
  Syntax error in archive script, line 3
  d.o c.o b.o
  $ printf 'OPEN script.a\nDELETE a.o\nSAVE\n' | messages ar -M
  ar: can't find module file a.o
  [9]
  $ printf 'OPEN script.a\nADDMOD large\nSAVE\n' | (ulimit -f 50; messages ar -M)
  ar: script.a: File too large
  [9]
