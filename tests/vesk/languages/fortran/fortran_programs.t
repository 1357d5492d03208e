A Fortran program's values in Fortran's notation: arrays in parentheses with the innermost dimension first, logicals,
complex numbers, derived types, character arrays as strings and one-byte integers with their character. The program
is C with its unit marked as Fortran, its types given Fortran's names and its two inner blocks turned into COMMON
blocks named vals and levels.

  $ cat > common.c <<'END'
  > struct point { float x, y; };
  > struct cell { int v[2]; };
  > int vector_[3] = {1, 2, 3};
  > int matrix_[2][3] = {{1, 2, 3}, {4, 5, 6}};
  > int big_[1000];
  > int deep_[1][1][1][1][1][1][1][1];
  > _Bool flag_ = 1, other_ = 0;
  > _Complex float z_ = 1.0f + 2.0if;
  > struct point where_ = {1.0f, 2.5f};
  > struct cell cells_[3] = {{{1, 2}}, {{3, 4}}, {{5, 6}}};
  > char name_[5] = {'a', 'b', ' ', ' ', ' '};
  > unsigned int ucs_[2] = {0x41, 0x263a};
  > unsigned short wide_[2] = {0x41, 0x42};
  > signed char byte_ = 65;
  > int *pointer_ = &vector_[1];
  > int total_;
  > void work_(int n) {
  >   { int count = n + 1; float scale = 1.5f; total_ = count + (int) scale; }
  >   { int level = n * 2; total_ += level; }
  > }
  > int main(void) { work_(2); return total_; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S common.c -o common.s
  $ python3 - <<'END'
  > import re
  > s = open('common.s').read()
  > s = re.sub(r'(\t\.half\t)29( +! DW_AT_language)', r'\g<1>8\2', s)
  > s = s.replace('.byte\t11                              ! DW_TAG_lexical_block',
  >               '.byte\t26                              ! DW_TAG_common_block')
  > s = re.sub(r'(DW_TAG_common_block\n\t\.byte\t1 +! DW_CHILDREN_yes\n)\t\.byte\t17 +! DW_AT_low_pc\n\t\.byte\t1 +! DW_FORM_addr',
  >            r'\1\t.byte\t3\n\t.byte\t8', s)
  > names = iter(['vals', 'levels'])
  > s = re.sub(r'(DW_TAG_lexical_block\n)\t\.word\t\S+ +! DW_AT_low_pc', lambda m: m.group(1) + '\t.asciz\t"%s"' % next(names), s)
  > for old, new in [('int', 'integer'), ('float', 'real'), ('_Bool', 'logical'), ('char', 'character(kind=1)'),
  >                  ('unsigned int', 'character(kind=4)'), ('unsigned short', 'character(kind=2)')]:
  >     s = s.replace('.asciz\t"%s"' % old, '.asciz\t"%s"' % new)
  > # The member level is placed in a register the architecture does not have.
  > label = re.search(r'\.Linfo_string(\d+):\n\t\.asciz\t"level"', s).group(1)
  > s = re.sub(r'(\t\.byte\t2 +! DW_AT_location\n)\t\.byte\t145\n\t\.byte\t\d+\n(\t\.word\t\.Linfo_string%s +! DW_AT_name)' % label,
  >            r'\1\t.byte\t144\n\t.byte\t127\n\2', s)
  > open('common.s', 'w').write(s)
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs common.s -o common

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file common' -ex 'show language' -ex 'print vector_' -ex 'ptype vector_' \
  >   -ex 'print matrix_' -ex 'ptype matrix_' -ex 'print matrix_(2, 3)' -ex 'print vector_(2:3)' -ex 'print matrix_(1:2, 1)' -ex 'print flag_' \
  >   -ex 'print other_' -ex 'print z_' -ex 'print where_' -ex 'ptype where_' -ex 'print where_%y' -ex 'print name_' \
  >   -ex 'ptype name_' -ex 'print ucs_' -ex 'print wide_' -ex 'print byte_' -ex 'print pointer_' -ex 'ptype pointer_' \
  >   -ex 'print -2**2' -ex 'set output-radix 16' -ex 'print vector_' -ex 'set output-radix 10' \
  >   -ex 'set print elements 3' -ex 'print big_'
  The current source language is "auto; currently fortran".
  $1 = (1, 2, 3)
  type = integer (3)
  $2 = (( 1, 2) ( 3, 4) ( 5, 6) )
  type = integer (2,3)
  $3 = 6
  $4 = (2, 3)
  A section may not be followed by further subscripts
  $5 = .TRUE.
  $6 = .FALSE.
  $7 = (1,2)
  $8 = ( 1, 2.5 )
  type = Type point
      real :: x
      real :: y
  End Type point
  $9 = 2.5
  $10 = 'ab   '
  type = character(kind=1) (5)
  $11 = 4_'A\x263a'
  $12 = <error reading variable>
  $13 = 65 'A'
  \$14 = \(PTR TO -> \( integer \)\) 0x[0-9a-f]+ <vector_\+4> (re)
  type = PTR TO -> ( integer )
  $15 = -4
  $16 = (0x1, 0x2, 0x3)
  $17 = (0, 0, 0, ...)

An array of derived types whose components are arrays prints each element's own array; an array of more than seven
dimensions is refused (its error shows as the value's).

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file common' -ex 'print cells_' -ex 'print deep_'
  $1 = (( (1, 2) ), ( (3, 4) ), ( (5, 6) ))
  $2 = (<error reading variable>

`info common` lists the COMMON blocks seen from the selected frame, each after an empty line but the first; a member
that cannot be read says why, and the listing goes on.

  $ sparc-qel-elf-vesk -nx -q -batch common -ex 'info common' -ex 'target remote | leon3-monitor common 2>/dev/null' \
  >   -ex 'break 19' -ex 'continue' -ex 'info common' -ex 'info common levels' -ex 'info common nope' -ex 'print level' -ex 'up' \
  >   -ex 'info common' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  No frame selected
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file common.c, line 19.
  
  Breakpoint 1, work_ (n=2) at common.c:19
  19\t  { int level = n * 2; total_ += level; } (esc)
  Contents of F77 COMMON block 'vals':
  count = 3
  scale = 1.5
  
  Contents of F77 COMMON block 'levels':
  level = <error reading variable: Unable to access DWARF register number 127>
  Contents of F77 COMMON block 'levels':
  level = <error reading variable: Unable to access DWARF register number 127>
  No common block 'nope'.
  Unable to access DWARF register number 127
  #1  ADDR in main () at common.c:21
  21\tint main(void) { work_(2); return total_; } (esc)
  No common blocks.

In XDB compatibility mode the same listing is also the command `lc`.

  $ sparc-qel-elf-vesk -xdb -nx -q -batch -ex 'help lc' -ex 'lc'
  Print out the values contained in a Fortran COMMON block.
  No frame selected
