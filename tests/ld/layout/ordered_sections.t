Sections flagged SHF_LINK_ORDER follow the order of the code that they describe, each at its own alignment, however
the script lists them. (The assembler has no flag for them, so it is set in the headers: sections 4 to 6 hold the code,
7 to 9 what describes it.)

  $ . "$TESTDIR/../programs.sh"
  $ code() { for name in a b c; do echo ".section .text.$name, \"ax\"; .word 0"; done; }
  $ object described "$(code)" '.section .meta.x, "a"' '.ascii "xxxx"' '.section .meta.y, "a"; .align 4' \
  >   '.ascii "yyyy"' '.section .meta.z, "a"; .align 8' '.ascii "zzzzzzzz"'
  $ order() {
  >   local file=$1 n; shift
  >   for n in 7 8 9; do
  >     patch $file "$(header $file $n) + 8" 00000082; patch $file "$(header $file $n) + 24" 0000000$1; shift
  >   done
  > }
  $ cp described.o reversed.o; order reversed.o 6 5 4; cp described.o forwards.o; order forwards.o 4 5 6
  $ echo 'SECTIONS { .text 0x1000 : { *(.text.*) } .meta 0x2000 : { *(.meta.z) *(.meta.y) *(.meta.x) } }' > meta.ld
  $ ld -T meta.ld forwards.o -o out; words .meta out
  78787878 79797979 7a7a7a7a 7a7a7a7a
  $ ld -T meta.ld reversed.o -o out; words .meta out
  7a7a7a7a 7a7a7a7a 79797979 78787878

The room that alignment leaves between ordered inputs belongs to none of them: sorted anew, six bytes of x, four of y
at 8 and eight of z at 16 fill the section as laid out, with the section's fill between them, and reversed the
room falls at the end.

  $ object padded "$(code)" '.section .meta.x, "a"' '.ascii "xxxxxx"' '.section .meta.y, "a"; .align 4' \
  >   '.ascii "yyyy"' '.section .meta.z, "a"; .align 8' '.ascii "zzzzzzzz"'
  $ cp padded.o padded-reversed.o; order padded.o 4 5 6; order padded-reversed.o 6 5 4
  $ echo 'SECTIONS { .text 0x1000 : { *(.text.*) } .meta 0x2000 : { *(.meta.x) *(.meta.y) *(.meta.z) } =0xeeeeeeee }' > pad.ld
  $ ld -T pad.ld padded.o -o out; words .meta out
  78787878 7878eeee 79797979 eeeeeeee 7a7a7a7a 7a7a7a7a
  $ ld -T pad.ld padded-reversed.o -o out; words .meta out
  7a7a7a7a 7a7a7a7a 79797979 78787878 7878eeee eeeeeeee

When sorting needs more room for alignment than the layout gave, the link fails rather than write past the section.
Here x, six bytes, comes first, so y moves to 8 and z to 16, and the 18 bytes laid out do not hold them.

  $ object wide "$(code)" '.section .meta.x, "a"' '.ascii "xxxxxx"' '.section .meta.y, "a"; .align 4' \
  >   '.ascii "yyyy"' '.section .meta.z, "a"; .align 8' '.ascii "zzzzzzzz"'
  $ order wide.o 4 5 6; ld -T meta.ld wide.o -o out
  ld: .meta: its ordered sections need 0x18 bytes once sorted, more than its size 0x12
  ld: final link failed: Bad value
  [1]
  $ test ! -e out

Ordered and unordered inputs do not mix, and a missing link is warned about.

  $ cp described.o mixed.o; patch mixed.o "$(header mixed.o 7) + 8" 00000082
  $ ld -T meta.ld mixed.o -o out
  ld: mixed.o: warning: sh_link not set for section `.meta.x'
  ld: .meta has both ordered [`.meta.x' in mixed.o] and unordered [`.meta.y' in mixed.o] sections
  ld: final link failed: Bad value
  [1]
