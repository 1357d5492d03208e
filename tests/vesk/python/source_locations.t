Scripts decode locations as `break` does and find the source line of an address: `vesk.decode_line` gives the text
it left and the places it found, or the current source position without a text; `vesk.find_pc_line` gives the line
of an address.

  $ cat > places.c <<'END'
  > int twice(int n)
  > {
  >   return 2 * n;
  > }
  > int main(void)
  > {
  >   return twice(21);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 places.c -o places
  $ cat > places.py <<'END'
  > def show(result):
  >     rest, found = result
  >     print(repr(rest), found and [(s.symtab.filename, s.line) for s in found])
  > show(vesk.decode_line("places.c:7"))
  > show(vesk.decode_line("twice, main"))
  > show(vesk.decode_line("3 if n == 1"))
  > show(vesk.decode_line())
  > try:
  >     vesk.decode_line("no_such_function")
  > except vesk.error as e:
  >     print("refused:", e)
  > line = vesk.find_pc_line(int(vesk.parse_and_eval("&twice")))
  > print(line.symtab.filename, line.line, line.pc == int(vesk.parse_and_eval("&twice")))
  > print(vesk.find_pc_line(0).symtab, vesk.find_pc_line(0).line)
  > print(vesk.decode_line.__doc__.splitlines()[0])
  > END
  $ sparc-qel-elf-vesk -nx -q -batch places -ex 'source places.py' 2>&1
  None [('places.c', 7)]
  ', main' [('places.c', 2)]
  'if n == 1' [('places.c', 3)]
  None [('places.c', 1)]
  refused: Function "no_such_function" not defined.
  places.c 2 True
  None 0
  decode_line (String) -> Tuple.  Decode a string argument the way
