  $ . "$TESTDIR/../layouts.sh"
  $ object in "$(section .one a 1)" '.global go; go:' "$(section .two a 2)" "$(section .three a 3)" "$(section 7 a 7)"
  $ object member '.global wanted; wanted:'; ar rcs lib.a member.o
  $ cat > script.mri <<'EOF'
  > * A comment.
  > CHIP 68000
  > ORDER .two, .one .two
  > SECT .three = $800
  > ALIGN .two = 10h
  > ALIAS .three, 7
  > PUBLIC limit = 1K + 2
  > EXTERN wanted
  > LOAD in.o, lib.a
  > base 256
  > START go
  > NAME out
  > END
  > EOF
  $ ld -c script.mri 2>&1 | uniq
  ld: warning: changing start of section .two by 15 bytes
  $ describe sections out; describe entry out; values limit; nm out | grep -c wanted
  .one 100 1
  .two 110 1
  .three 800 2
  101
  402
  1

Without ORDER the sections come in the order of their addresses' commands. A base given before the files are loaded
is forgotten; one given after them places the first section, and the others follow it.

  $ object pair "$(section .one a 1)" "$(section .two a 2)"
  $ for script in 'SECT .two $400;SECT .one $200;LOAD pair.o' 'BASE $100;LOAD pair.o;ORDER .one .two' \
  >   'LOAD pair.o;BASE $100;ORDER .one .two'; do
  >   echo "$script;NAME out" | tr ';' '\n' > script.mri; ld -c script.mri; describe sections out | xargs
  > done
  .two 400 1 .one 200 1
  .one 0 1 .two 1 1
  .one 100 1 .two 101 1

Only the sections that ABSOLUTE names are loaded.

  $ printf 'SECT .one 16\nORDER .one .two\nABSOLUTE .two\nFORMAT S\nLIST\n' > script.mri
  $ object two "$(section .one a 1)" "$(section .two a 2)"
  $ ld -c script.mri two.o -o out | grep ^OUTPUT; grep ^S1 out | tr -d '\r'
  OUTPUT(out srec)
  S104001102E8

  $ for line in 'INCLUDE x' 'FORMAT s' 'ALIGN .one 4'; do echo "$line" > script.mri; ld -c script.mri; done
  ld: unrecognised keyword in MRI style script 'INCLUDE'
  ld: unknown format type s
  ld:script.mri:1: syntax error in MRI style script
  [1]
