  $ . "$TESTDIR/../setup.sh"
  $ cat > twice.c <<'END'
  > #define FACTOR 2
  > int use(int);
  > int twice(int n) {
  >   int sum = use(n);
  >   return sum + use(sum);
  > }
  > END
  $ echo 'int use(int n) { return n; } void _start(void) {}' > use.c
  $ build() {
  >   for name in twice use; do compile -O1 -ffunction-sections -funwind-tables -gpubnames -gdwarf-aranges "$@" $name.c; as $name.s -o $name.o; done
  >   ld -Ttext=0x1000 twice.o use.o -o program
  > }

Every version is shown without a complaint, as objects and linked, and the same when it is compressed.

  $ for version in 2 3 4; do
  >   build -gdwarf-$version -fdebug-macro
  >   for file in twice.o program; do
  >     trasker --compress-debug-sections $file small; brief -s small | grep -q 'section .zdebug_info' || echo not compressed
  >     brief -W -WLF --dwarf-check $file > plain; brief -W -WLF --dwarf-check small | sed 's/\.zdebug/.debug/' | diff plain -
  >     grep -e Warning -e Error plain; grep -c -e ': twice$' -e 'lineno : 1 macro : FACTOR 2' -e "^   Version:       $version" plain
  >   done
  > done | xargs
  3 4 3 4 3 4

In the program, the function lies at 0x1000 and has seven instructions.

  $ build -gdwarf-4
  $ brief -Wi program | sed -n '/^ <1><26>/,/DW_AT_name.*sum/p' | sed 's/offset: 0x[0-9a-f]*/offset/'
   <1><26>: Abbrev Number: 2 (DW_TAG_subprogram)
      <27>   DW_AT_low_pc      : 0x1000
      <2b>   DW_AT_high_pc     : 0x1c
      <2f>   DW_AT_frame_base  : 1 byte block: 6e |(DW_OP_reg30 (r30))
      <31>   DW_AT_GNU_all_call_sites: 1
      <31>   DW_AT_name        : (indirect string, offset): twice
      <35>   DW_AT_decl_file   : 1
      <36>   DW_AT_decl_line   : 3
      <37>   DW_AT_prototyped  : 1
      <37>   DW_AT_type        : <0x7b>
      <3b>   DW_AT_external    : 1
   <2><3b>: Abbrev Number: 3 (DW_TAG_formal_parameter)
      <3c>   DW_AT_location    : 1 byte block: 68 |(DW_OP_reg24 (r24))
      <3e>   DW_AT_name        : (indirect string, offset): n
      <42>   DW_AT_decl_file   : 1
      <43>   DW_AT_decl_line   : 3
      <44>   DW_AT_type        : <0x7b>
   <2><48>: Abbrev Number: 4 (DW_TAG_variable)
      <49>   DW_AT_location    : 0x0 (location list)
      <4d>   DW_AT_name        : (indirect string, offset): sum
  $ feyl -WoRrpLF program
  
  program:     file format elf32-sparc
  
  Contents of the .eh_frame section:
  
  00000000 00000010 00000000 CIE "zR" cf=4 df=-4 ra=15
     LOC   CFA      
  00000000 r14+0    
  
  00000014 00000014 00000018 FDE cie=00000000 pc=00001000..0000101c
     LOC   CFA      ra      
  00001000 r14+0    u     
  00001004 r30+0    r31   
  
  0000002c 00000010 00000030 FDE cie=00000000 pc=0000101c..00001024
     LOC   CFA      
  0000101c r14+0    
  
  00000040 00000010 00000044 FDE cie=00000000 pc=00001024..0000102c
     LOC   CFA      
  00001024 r14+0    
  
  Contents of the .debug_aranges section:
  
    Length:                   28
    Version:                  2
    Offset into .debug_info:  0x0
    Pointer Size:             4
    Segment Size:             0
  
      Address    Length
      00001000 0000001c 
      00000000 00000000 
    Length:                   36
    Version:                  2
    Offset into .debug_info:  0x83
    Pointer Size:             4
    Segment Size:             0
  
      Address    Length
      0000101c 00000008 
      00001024 00000008 
      00000000 00000000 
  
  Contents of the .debug_pubnames section:
  
    Length:                              24
    Version:                             2
    Offset into .debug_info section:     0x0
    Size of area in .debug_info section: 131
  
      Offset|Name
      26    |twice
    Length:                              33
    Version:                             2
    Offset into .debug_info section:     0x83
    Size of area in .debug_info section: 98
  
      Offset|Name
      26    |use
      49    |_start
  
  Decoded dump of debug contents of section .debug_line:
  
  CU: ./twice.c:
  File name                            Line number    Starting address
  twice.c                                        3              0x1000
  twice.c                                        4              0x1004
  twice.c                                        5              0x100c
  twice.c                                        5              0x1014
  
  CU: ./use.c:
  File name                            Line number    Starting address
  use.c                                          1              0x101c
  
  use.c                                          1              0x1024
  
  
  Contents of the .debug_loc section:
  
      Offset   Begin    End      Expression
      00000000 0000100c 0000101c (DW_OP_reg24 (r24))
      0000000b <End of list>
  
  Contents of the .debug_ranges section:
  
      Offset   Begin    End
      00000000 0000101c 00001024 
      00000000 00001024 0000102c 
      00000000 <End of list>
  

Without stabs, -g shows the same as -W.

  $ diff <(feyl -g twice.o) <(feyl -W twice.o)

Split units find their strings and addresses by number.

  $ compile -O1 -gdwarf-4 -gsplit-dwarf -ggnu-pubnames use.c; as use.s -o use.o
  $ brief -Wip --dwarf=addr use.o | grep -e 'addr_index' -e 'indexed.*use$' -e ',function' -e '^|'
      <1a>   DW_AT_low_pc      : (addr_index: 0x0): 0
      <21>   DW_AT_name        : (indexed string: 0x0): use
      <34>   DW_AT_low_pc      : (addr_index: 0x1): 8
  |Index|Address
  |0:|00000000 
  |1:|00000008 
      19      g,function    use
      33      g,function    _start

Their location lists are found whether or not the skeleton is still in the same file.

  $ compile -O1 -gdwarf-4 -gsplit-dwarf twice.c -o split.s; as split.s -o split.o; trasker --extract-dwo split.o split.dwo
  $ brief -Wo split.o | tee lists; brief -Wo split.dwo | diff lists -; brief -W split.o | grep -c -e Warning -e Error
  Contents of the .debug_loc.dwo section:
      Offset   Begin    End      Expression
      00000000      [1] 00000010 (DW_OP_reg24 (r24))
      00000009 <End of list>
  0
  [1]

Whichever byte of the debugging sections is damaged, the run goes on.

  $ python3 - $(brief -hw twice.o | awk '/\.debug_|\.eh_frame/ { print $6, $3 }') <<'END'
  > import sys
  > whole, numbers = open("twice.o", "rb").read(), [int(text, 16) for text in sys.argv[1:]]
  > for start, size in zip(numbers[::2], numbers[1::2]):
  >     for at in range(start, start + size):
  >         open(f"bad{at}.o", "wb").write(whole[:at] + (b"\0" if whole[at] and at % 2 else b"\xff") + whole[at + 1:])
  > END
  $ feyl -W -WL bad*.o > log && grep -q Warning log
  $ feyl -WF bad*.o > log
