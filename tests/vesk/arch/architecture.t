The architecture of a SPARC program, chosen by the debugger or by the user, as a new user sees it with no target.

  $ cat > prog.c <<'END'
  > int twice(int x)
  > {
  >   return 2 * x;
  > }
  > 
  > int main(void)
  > {
  >   return twice(21);
  > }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o prog
  $ sparc-qel-elf-nm prog | grep -E ' T (main|twice)$'
  4000001c T main
  40000000 T twice
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' "$@" 2>&1; }

The default machine, big-endian, with no OS ABI. "sparc:v8" begins three machines' names, so it names none; a
machine that it does name is then assumed until "auto", and "set processor" is the same setting.

  $ vesk -ex 'show architecture' -ex 'set architecture sparc:v8' -ex 'set architecture sparc:v8plus' \
  >   -ex 'show architecture' -ex 'set processor auto' -ex 'show endian' -ex 'show osabi'
  The target architecture is set automatically (currently sparc)
  Ambiguous item "sparc:v8".
  The target architecture is assumed to be sparc:v8plus
  The target architecture is assumed to be sparc:v8plus
  The target architecture is set automatically (currently sparc)
  The target endianness is set automatically (currently big endian)
  The current OS ABI is "auto" (currently "none").

A byte order or an OS ABI that the user sets makes a vector of its own, until "auto" again.

  $ vesk -ex 'set endian little' -ex 'maintenance print architecture' -ex 'set endian auto' -ex 'set osabi none' \
  >   -ex 'show osabi' -ex 'set osabi auto' -ex 'show osabi' | grep -E '^The|bits_big_endian|byte_order'
  The target is assumed to be little endian
  veskarch_dump: bits_big_endian = 0
  veskarch_dump: byte_order = 1
  veskarch_dump: byte_order_for_code = 1
  The target endianness is set automatically (currently big endian)
  The current OS ABI is "none".
  The current OS ABI is "auto" (currently "none").
  $ vesk -ex 'set osabi Linux'
  Undefined item: "Linux".

At debug level 1 the registry tells how it chose, and dumps each new vector; at level 2 every question asked of a
vector is traced too.

  $ vesk -ex 'set debug arch 1' -ex 'show debug arch' -ex 'set architecture sparc:sparclite' \
  >   | grep -v '^veskarch_dump' | sed 's/0x[0-9a-f]*[1-9a-f][0-9a-f]*/ADDRESS/'
  Architecture debugging is 1.
  veskarch_find_by_info: info.orx_arch_info sparc:sparclite
  veskarch_find_by_info: info.byte_order 0 (big)
  veskarch_find_by_info: info.osabi 0 (none)
  veskarch_find_by_info: info.aorx ADDRESS
  veskarch_find_by_info: info.tdep_info 0x0
  veskarch_find_by_info: New architecture ADDRESS (sparc:sparclite) selected
  veskarch_update_p: New architecture ADDRESS (sparc:sparclite) selected
  The target architecture is assumed to be sparc:sparclite
  $ vesk -ex 'set debug arch 2' -ex 'show endian'
  veskarch_byte_order called
  The target endianness is set automatically (currently big endian)

The vector's dump: its registers, and where the stack pointer and the pc are.

  $ vesk -ex 'maintenance print architecture' | grep -E ' (num_regs|num_pseudo_regs|sp_regnum|pc_regnum|fp0_regnum|long_double_bit|decr_pc_after_break) '
  veskarch_dump: decr_pc_after_break = 0x0
  veskarch_dump: fp0_regnum = 32
  veskarch_dump: long_double_bit = 128
  veskarch_dump: num_pseudo_regs = 16
  veskarch_dump: num_regs = 72
  veskarch_dump: pc_regnum = 68
  veskarch_dump: sp_regnum = 14

The register groups, and the registers: 72 raw ones of four bytes, then the 16 double-precision pairs. Pointers have
no type name; with no program running no register is known yet.

  $ vesk -ex 'maintenance print reggroups'
   Group      Type      
   general    user      
   float      user      
   system     user      
   vector     user      
   all        user      
   save       internal  
   restore    internal  
  $ vesk -ex 'maintenance print registers' | sed -n '1,3p;16p;67,68p;74,75p;90,$p'
   Name         Nr  Rel Offset    Size  Type            
   g0            0    0      0       4 int32_t         
   g1            1    1      4       4 int32_t         
   sp           14   14     56       4 *1              
   psr          65   65    260       4 _sparc_psr      
   wim          66   66    264       4 int32_t         
   d0           72    0    288       8 double          
   d2           73    1    296       8 double          
  *1: Register type's name NULL.
  $ vesk -ex 'maintenance print raw-registers' -ex 'maintenance print register-groups' \
  >   -ex 'maintenance print remote-registers' | grep -E '^ (Name|f1|pc|d30) '
   Name         Nr  Rel Offset    Size  Type            Raw value
   f1           33   33    132       4 float           <invalid>
   pc           68   68    272       4 *1              <invalid>
   d30          87   15    408       8 double          <cooked>
   Name         Nr  Rel Offset    Size  Type            Groups
   f1           33   33    132       4 float           float,all,save,restore
   pc           68   68    272       4 *1              general,all,save,restore
   d30          87   15    408       8 double          float,all
   Name         Nr  Rel Offset    Size  Type            Rmt Nr  g/G Offset
   f1           33   33    132       4 float                33         132
   pc           68   68    272       4 *1                   68         272
   d30          87   15    408       8 double          
  $ vesk -ex 'maintenance print reggroups /nonexistent/groups'
  maintenance print reggroups: No such file or directory.
  $ vesk -ex 'maintenance print registers regs.txt' && sed -n 2p regs.txt
   g0            0    0      0       4 int32_t         

The program's code through the executable's sections: a function by any of its addresses, a range with the bytes of
each instruction, and the code under its source lines.

  $ vesk -ex 'disassemble 0x40000020'
  Dump of assembler code for function main:
     0x4000001c <+0>:\tsave  %sp, -96, %sp (esc)
     0x40000020 <+4>:\tclr  [ %fp + -4 ] (esc)
     0x40000024 <+8>:\tmov  0x15, %o0 (esc)
     0x40000028 <+12>:\tcall  0x40000000 <twice> (esc)
     0x4000002c <+16>:\tnop  (esc)
     0x40000030 <+20>:\tmov  %o0, %i0 (esc)
     0x40000034 <+24>:\trestore  (esc)
     0x40000038 <+28>:\tretl  (esc)
     0x4000003c <+32>:\tnop  (esc)
  End of assembler dump.
  $ vesk -ex 'disassemble /r 0x40000020,+8'
  Dump of assembler code from 0x40000020 to 0x40000028:
     0x40000020 <main+4>:\tc0 27 bf fc\tclr  [ %fp + -4 ] (esc)
     0x40000024 <main+8>:\t90 10 20 15\tmov  0x15, %o0 (esc)
  End of assembler dump.
  $ vesk -ex 'disassemble /m 0x40000020'
  Dump of assembler code for function main:
  7\t{ (esc)
     0x4000001c <+0>:\tsave  %sp, -96, %sp (esc)
     0x40000020 <+4>:\tclr  [ %fp + -4 ] (esc)
     0x40000024 <+8>:\tmov  0x15, %o0 (esc)
  
  8\t  return twice(21); (esc)
     0x40000028 <+12>:\tcall  0x40000000 <twice> (esc)
     0x4000002c <+16>:\tnop  (esc)
     0x40000030 <+20>:\tmov  %o0, %i0 (esc)
     0x40000034 <+24>:\trestore  (esc)
     0x40000038 <+28>:\tretl  (esc)
     0x4000003c <+32>:\tnop  (esc)
  
  End of assembler dump.
  $ vesk -ex 'disassemble 0x50000000,+4'
  Dump of assembler code from 0x50000000 to 0x50000004:
     0x50000000:\tCannot access memory at address 0x50000000 (esc)

Without debugging information the function is found from its sized symbol.

  $ sparc-qel-elf-pelk -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o nodebug
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file nodebug' -ex 'disassemble 0x40000004' 2>&1
  Dump of assembler code for function twice:
     0x40000000 <+0>:\tsave  %sp, -96, %sp (esc)
     0x40000004 <+4>:\tst  %i0, [ %fp + -4 ] (esc)
     0x40000008 <+8>:\tld  [ %fp + -4 ], %i0 (esc)
     0x4000000c <+12>:\tsll  %i0, 1, %i0 (esc)
     0x40000010 <+16>:\trestore  (esc)
     0x40000014 <+20>:\tretl  (esc)
     0x40000018 <+24>:\tnop  (esc)
  End of assembler dump.
