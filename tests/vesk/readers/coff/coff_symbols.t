The RTEMS debugger reads COFF files, which the RTEMS copier makes of a program. Its functions are known from the
symbol table.

  $ printf 'int twice(int x) { return 2 * x; }\nint main(void) { return twice(21); }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ sparc-qel-rtems4.11-trasker -O coff-sparc prog prog.coff
  $ vesk() { sparc-qel-rtems4.11-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk prog.coff -ex 'info functions ^twice$' -ex 'p twice' -ex 'info symbol main' -ex 'p/x &main'
  All functions matching regular expression "^twice$":
  
  Non-debugging symbols:
  0x400*  twice (glob)
  $1 = {<text variable, no debug info>} 0x400* <twice> (glob)
  main in section .text
  $2 = 0x400* (glob)

A program whose debugging information is stabs keeps its `.stab` and `.stabstr` sections in COFF, and the stabs
reader reads them from there. The program is the one of the stabs reader's own transcript.

  $ for f in prog.c shapes.cc prog.s shapes.s; do
  >   sed -n "/^  \$ cat > $f <<'END'\$/,/^  > END\$/p" "$TESTDIR/../stabs/stabs_programs.t" | sed '1d;$d; s/^  > \{0,1\}//' > $f
  > done
  $ sparc-qel-elf-pelk -specs=leon3.specs prog.s shapes.s -o stabs-prog
  $ sparc-qel-rtems4.11-trasker -O coff-sparc stabs-prog stabs-prog.coff
  $ vesk stabs-prog.coff -ex 'info functions ^\(add\|apply\|main\)$' -ex 'info line add' -ex 'info line prog.c:26' \
  >   -ex 'list apply' -ex 'ptype struct point' -ex 'info scope apply'
  All functions matching regular expression "^\(add\|apply\|main\)$":
  
  File prog.c:
  int add(int, int);
  int apply(binop, int);
  int main(void);
  Line 14 of "prog.c" starts at address 0x40002274 <add> and ends at 0x40002280 <add+12>.
  Line 26 of "prog.c" starts at address 0x400022b4 <apply+20> and ends at 0x400022d4 <apply+52>.
  17	  sum = a + b; (esc)
  18	  return sum; (esc)
  19	} (esc)
  20	 (esc)
  21	int apply(binop f, int n) (esc)
  22	{ (esc)
  23	  struct point p; (esc)
  24	 (esc)
  25	  p.x = n; (esc)
  26	  p.y = f(n, counter); (esc)
  type = struct point {
      int x;
      int y;
  }
  Scope for apply:
  Symbol f is an argument at stack/frame offset 68, length 4.
  Symbol n is an argument at stack/frame offset 72, length 4.
  Symbol n is a local variable in register $i1, length 4.
  Symbol p is a local variable at frame offset -24, length 8.

A `.stab` section whose header claims entries but places them nowhere in the file holds none, whatever size it
claims: the file holds no bytes of it, which would read as zeros, millions of empty entries for 64 MB. The program is
read from its symbol table, without a buffer of the claimed size; one that places them past the file's end is
refused.

  $ stab_header() { python3 - stabs-prog.coff "$@" <<'END'
  > import struct, sys
  > data = bytearray(open(sys.argv[1], "rb").read())
  > sections, optional = struct.unpack_from(">H", data, 2)[0], struct.unpack_from(">H", data, 16)[0]
  > for i in range(sections):
  >     at = 20 + optional + 40 * i
  >     if data[at:at + 8].rstrip(b"\0") == b".stab":
  >         struct.pack_into(">II", data, at + 16, int(sys.argv[2], 0), int(sys.argv[3], 0))
  > open(sys.argv[4], "wb").write(data)
  > END
  > }
  $ stab_header 0x7ffffff0 0 huge-stab.coff && stab_header 0x04000000 0 unstored-stab.coff
  $ stab_header 0x04000000 0x100 far-stab.coff
  $ for f in stabs-prog huge-stab unstored-stab far-stab; do
  >   vesk -ex "file $f.coff" -ex 'maint print statistics' -ex 'info line add' -ex 'p 6 * 7' | sed "s#$PWD/##" |
  >     grep -e '^Statistics' -e '"stab"' -e '^Line ' -e '^No line' -e '^\$' -e 'format'
  > done
  Statistics for 'stabs-prog.coff':
    Number of "stab" symbols read: 104
  Line 14 of "prog.c" starts at address 0x400* <add> and ends at 0x400* <add+12>. (glob)
  $1 = 42
  Statistics for 'huge-stab.coff':
  No line number information available for address 0x400* <add> (glob)
  $1 = 42
  Statistics for 'unstored-stab.coff':
  No line number information available for address 0x400* <add> (glob)
  $1 = 42
  "far-stab.coff": not in executable format: File truncated
  $1 = 42

COFF's own symbolic records describe source files, functions with their line numbers, arguments, structures and
typedefs. A small file of them is written here: one source file, "calc.c", with the function "add" over 0x1000 to
0x1020 (its first line, 3, at 0x1000, and two more), its arguments, its local "sum" 20 bytes below the frame pointer,
"struct point" and the typedef "ip"; then the global "origin" of that structure, at 0x2000.

  $ cat > make_coff.py <<'END'
  > import struct, sys
  > 
  > damaged = len(sys.argv) > 2 and sys.argv[2] == "damaged"
  > strings = bytearray()
  > def string(text):
  >     offset = 4 + len(strings)
  >     strings.extend(text.encode() + b"\0")
  >     return offset
  > 
  > def name(text):
  >     if len(text) <= 8:
  >         return text.encode().ljust(8, b"\0")
  >     return struct.pack(">II", 0, string(text))
  > 
  > symbols = []
  > def sym(text, value, scnum, type_, sclass, aux=None):
  >     entry = name(text) if isinstance(text, str) else struct.pack(">II", 0, text)
  >     symbols.append((entry + struct.pack(">IhHBB", value, scnum, type_, sclass, 1 if aux else 0)).ljust(20, b"\0"))
  >     if aux:
  >         symbols.append(aux.ljust(20, b"\0"))
  > 
  > C_AUTO, C_EXT, C_STAT, C_ARG, C_MOS, C_STRTAG, C_TPDEF, C_FCN, C_EOS, C_FILE = 1, 2, 3, 9, 8, 10, 13, 101, 102, 103
  > T_INT, T_STRUCT = 4, 8
  > text_addr, data_addr = 0x1000, 0x2000
  > lines_at = 20 + 2 * 40 + 0x20 + 8
  > 
  > file_name = ("d/" * 4100 + "calc.c") if damaged else "calc.c"
  > sym(".file", 20, -2, 0, C_FILE, struct.pack(">II", 0, string(file_name)))
  > sym(".text", text_addr, 1, 0, C_STAT, struct.pack(">IHH", 0x20, 0, 4))
  > sym("add", text_addr, 1, 0x24, C_EXT, struct.pack(">IIII", 0, 0x20, lines_at, 12))
  > sym(".bf", text_addr, 1, 0, C_FCN, struct.pack(">IHH", 0, 3, 0))
  > sym("a", 68, 0, T_INT, C_ARG)
  > sym("b", 72, 0, T_INT, C_ARG)
  > sym("sum", -20 & 0xffffffff, 0, T_INT, C_AUTO)
  > sym(".ef", text_addr + 0x1c, 1, 0, C_FCN, struct.pack(">IHH", 0, 3, 0))
  > sym("point", 0, -2, T_STRUCT, C_STRTAG, struct.pack(">IHHII", 0, 0, 8, 0, 19))
  > sym("x" if not damaged else 0x7ffffff0, 0, -1, T_INT, C_MOS)
  > sym("y", 4, -1, T_INT, C_MOS)
  > sym(".eos", 8, -1, 0, C_EOS, struct.pack(">IHH", 13, 0, 8))
  > sym("ip", 0, -2, 0x14, C_TPDEF)
  > sym("origin", data_addr, 2, T_STRUCT, C_EXT, struct.pack(">IHH", 0x7fffffff if damaged else 13, 0, 8))
  > assert len(symbols) == 22, len(symbols)
  > 
  > text = struct.pack(">8I", *([0x01000000] * 8))
  > data = struct.pack(">ii", 3, 4)
  > lines = struct.pack(">IH", 4, 0) + struct.pack(">IH", text_addr, 1) + struct.pack(">IH", text_addr + 8, 2) \
  >     + struct.pack(">IH", text_addr + 16, 3)
  > symtab_at = lines_at + len(lines)
  > header = struct.pack(">HHIIIHH", 0x160, 2, 0, symtab_at, len(symbols), 0, 0x0002)
  > def section(name_, addr, size, raw, lnno, nlnno, flags):
  >     return name_.encode().ljust(8, b"\0") + struct.pack(">6I2HI", addr, addr, size, raw, 0, lnno, 0, nlnno, flags)
  > sections = section(".text", text_addr, 0x20, 100, lines_at, 4, 0x20) + section(".data", data_addr, 8, 132, 0, 0, 0x40)
  > table = b"".join(symbols)
  > out = header + sections + text + data + lines + table + struct.pack(">I", 4 + len(strings)) + strings
  > open(sys.argv[1], "wb").write(out)
  > END
  $ printf '/* A small calculator. */\n\nint add(int a, int b) {\n  int sum = a + b;\n  return sum;\n}\n' > calc.c
  $ python3 make_coff.py calc.coff
  $ vesk calc.coff -ex 'info functions' -ex 'info line add' -ex 'info line 5' -ex 'list add' -ex 'break add' \
  >   -ex 'info scope add' -ex 'ptype struct point' -ex 'whatis origin' -ex 'p &origin' -ex 'ptype ip' -ex 'p add'
  All defined functions:
  
  File calc.c:
  int add(int, int);
  Line 3 of "calc.c" starts at address 0x1000 <add> and ends at 0x1008 <add+8>.
  Line 5 of "calc.c" starts at address 0x1010 <add+16> and ends at 0x1020.
  1\t/* A small calculator. */ (esc)
  2\t (esc)
  3\tint add(int a, int b) { (esc)
  4\t  int sum = a + b; (esc)
  5\t  return sum; (esc)
  6\t} (esc)
  Breakpoint 1 at 0x1000: file calc.c, line 3.
  Scope for add:
  Symbol a is an argument at stack/frame offset 68, length 4.
  Symbol b is an argument at stack/frame offset 72, length 4.
  Symbol sum is a local variable at frame offset -20, length 4.
  type = struct point {
      int x;
      int y;
  }
  type = struct point
  $1 = (struct point *) 0x2000 <origin>
  type = int *
  $2 = {int (int, int)} 0x1000 <add>
  $ vesk calc.coff -ex 'info source' -ex 'list add' -ex 'info source' | sed -n '1p;8,$p' | sed "s#$PWD#WORK#"
  No current source file.
  Current source file is calc.c
  Located in WORK/calc.c
  Contains 6 lines.
  Source language is c.
  Compiled with COFF debugging format.
  Does not include preprocessor macro info.

A damaged file is read as far as it makes sense, with complaints: a file name of 8,200 characters is cut, a member's
name at an offset past the string table is replaced, and a type index past the symbol table is refused.

  $ python3 make_coff.py bad.coff damaged
  $ vesk -ex 'set complaints 20' -ex 'file bad.coff' -ex 'ptype struct point' -ex 'info functions add' 2>&1 \
  >   | grep -v 'stub type has NULL name'
  During symbol reading...coff file name too long in symbol 0...bad string table offset in symbol 15...Symbol table entry for origin has bad tagndx value...
  type = struct point {
      int <bad string table offset>;
      int y;
  }
  All functions matching regular expression "add":
  
  File d:
  int add(int, int);

No object format here is PE, so the reader of PE export tables reads no file; its trace setting is there.

  $ vesk -ex 'show debug coff-pe-read' -ex 'set debug coff-pe-read 2' -ex 'show debug coff-pe-read'
  Coff PE read debugging is 0.
  Coff PE read debugging is 2.

A relocatable file, whose sections all start at 0, has them placed where add-symbol-file says, as an ELF object has:
its functions, variables and line numbers move with them.

  $ sed -e 's/^text_addr, data_addr = 0x1000, 0x2000$/text_addr, data_addr = 0, 0/' \
  >   -e 's/len(symbols), 0, 0x0002)/len(symbols), 0, 0)/' make_coff.py > make_object.py
  $ python3 make_object.py calc.o.coff
  $ vesk -ex 'add-symbol-file calc.o.coff 0x1000 -s .data 0x2000' -ex 'info line add' -ex 'info line 5' \
  >   -ex 'info address add' -ex 'p &origin' -ex 'info symbol 0x1008'
  add symbol table from file "calc.o.coff" at
  \t.text_addr = 0x1000 (esc)
  \t.data_addr = 0x2000 (esc)
  Line 3 of "calc.c" starts at address 0x1000 <add> and ends at 0x1008 <add+8>.
  Line 5 of "calc.c" starts at address 0x1010 <add+16> and ends at 0x1020.
  Symbol "add" is a function at address 0x1000.
  $1 = (struct point *) 0x2000 <origin>
  add + 8 in section .text
