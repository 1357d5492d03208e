  $ . "$TESTDIR/setup.sh"
  $ echo nop | as -o a.out

A display must be chosen; without a file it is that of a.out.

  $ feyl -l a.out > usage; echo $?; sed -n '1p;$p' usage
  2
  Usage: sparc-qel-elf-feyl <option(s)> <file(s)>
    -H, --help               Display this information
  $ brief -d
  Disassembly of section .text:
  00000000 <.text>:
     0:|01 00 00 00 |nop 
  $ feyl -H | grep -c -e '^ The following switches are optional' -e 'supported targets: elf32-sparc' -e '^Report bugs'
  3
  $ feyl -i | grep -cx elf32-sparc; feyl -v | grep -c ' feyl '
  1
  1

The table of targets is cut into blocks as wide as COLUMNS says, 80 columns when it says 0 or nothing; each block
holds at least one of the eleven targets.

  $ for columns in 0 wide 200 -1; do echo "$columns $(COLUMNS=$columns feyl -i | grep -c '^ \{15\}[a-z]')"; done
  0 2
  wide 2
  200 1
  -1 11

Bad options are refused.

  $ for options in --endian=x -Ex --demangle=x --prefix-strip=-1 --insn-width=0 --adjust-vma=1x '-m vax' \
  >   '--start-address=8 --stop-address=8' '--stop-address=8 --start-address=8'; do
  >   brief -d $options > log; echo "$? $(head -1 log)"
  > done
  1 feyl: unrecognized --endian type `x'
  1 feyl: unrecognized -E option
  1 feyl: unknown demangling style `x'
  1 feyl: error: prefix strip must be non-negative
  1 feyl: error: instruction width must be positive
  1 feyl: --adjust-vma: bad number: 1x
  1 feyl: can't use supplied machine vax
  1 feyl: error: the stop address should be after the start address
  1 feyl: error: the start address should be before the end address
  $ brief -Wlx --dwarf=frames,bogus,info -P x
  feyl: Warning: Unrecognized debug option 'lx'
  feyl: Warning: Unrecognized debug option 'bogus,info'
  feyl: option -P/--private not supported by this file

A file that cannot be shown fails the run, but not the files after it.

  $ : > empty; echo text > text
  $ feyl -a missing empty text . a.out | sed 's/^-*r.* a.out/a.out/'; feyl -a empty > /dev/null
  feyl: 'missing': No such file
  feyl: error: the input file 'empty' is empty
  feyl: text: File format not recognized
  feyl: Warning: '.' is not an ordinary file
  
  a.out:     file format elf32-sparc
  a.out
  
  [1]

Names given with -j are only complained of when none of them is found.

  $ brief -s -j .x -j .text
  Contents of section .text:
   0000 01000000                             ....            
  $ brief -s -j .x -j .y -j .x
  feyl: section '.y' mentioned in a -j option, but not found in any input file
  feyl: section '.x' mentioned in a -j option, but not found in any input file
  [1]

Archives are walked to any reasonable depth.

  $ ar rcD inner.a a.out; ar rcD outer.a inner.a
  $ TZ=UTC0 feyl -a outer.a | sed 's/ *[0-9]* Jan/ SIZE Jan/'
  In archive outer.a:
  In nested archive inner.a:
  
  a.out:     file format elf32-sparc
  rw-r--r-- 0/0 SIZE Jan  1 00:00 1970 a.out
  
  $ for level in $(seq 102 -1 1); do printf '!<arch>\n%-48s%-10d`\n' in.a/ $((68 * (level - 1) + 8)); done > deep.a
  $ echo '!<arch>' >> deep.a
  $ feyl -a deep.a > log; echo $?; tail -1 log
  1
  feyl: in.a: archives are nested too deeply
