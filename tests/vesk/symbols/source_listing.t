A program that the compiler builds with debugging information: list, info line and the searches find its source by
the compilation directory and the line table, and agree with the address-to-line translator.

  $ cat > prog.c <<'END'
  > /* Lines to list. */
  > int counter = 3;
  > 
  > static int twice(int x)
  > {
  >   return 2 * x;
  > }
  > 
  > int main(void)
  > {
  >   int a = twice(counter);
  >   counter = a;
  >   return 0;
  > }
  > /* line 15 */
  > /* line 16 */
  > /* line 17 */
  > /* line 18 */
  > /* line 19 */
  > /* line 20 */
  > /* line 21 */
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" "$@" 2>&1 | sed "s#$PWD#/WORK#g"; }

A function's listing is centred on its line; a plain list goes on, and "list -" goes back before the first listing.

  $ vesk -ex 'info source' -ex 'list main' -ex 'list' -ex 'list -'
  No current source file.
  5	{
  6	  return 2 * x;
  7	}
  8	
  9	int main(void)
  10	{
  11	  int a = twice(counter);
  12	  counter = a;
  13	  return 0;
  14	}
  15	/* line 15 */
  16	/* line 16 */
  17	/* line 17 */
  18	/* line 18 */
  19	/* line 19 */
  20	/* line 20 */
  21	/* line 21 */
  5	{
  6	  return 2 * x;
  7	}
  8	
  9	int main(void)
  10	{
  11	  int a = twice(counter);
  12	  counter = a;
  13	  return 0;
  14	}

A range of a file, an open end, and what info line and info source then say.

  $ vesk -ex 'list prog.c:10,12' -ex 'list twice,' -ex 'info line main' -ex 'info line prog.c:8' -ex 'info source'
  10	{
  11	  int a = twice(counter);
  12	  counter = a;
  5	{
  6	  return 2 * x;
  7	}
  8	
  9	int main(void)
  10	{
  11	  int a = twice(counter);
  12	  counter = a;
  13	  return 0;
  14	}
  Line 10 of "prog.c" starts at address 0x40002274 <main> and ends at 0x4000227c <main+8>.
  Line 8 of "prog.c" is at address 0x40002274 <main> but contains no code.
  Current source file is prog.c
  Compilation directory is /WORK
  Located in /WORK/prog.c
  Contains 21 lines.
  Source language is c.
  Compiled with DWARF 2 debugging format.
  Does not include preprocessor macro info.
A mapping of an extension changed after a file of it was read holds for the symbols read after it.

  $ vesk -ex 'list main' -ex 'set extension-language .c fortran' -ex "symbol-file $PWD/prog" -ex 'list main' \
  >   -ex 'info source' | grep 'language'
  Source language is fortran.
  $ vesk -ex 'info line main' -ex 'print $_' | tail -1
  $1 = (void *) 0x40002274 <main>
  $ sparc-qel-elf-lokat -e prog 0x40002274 | sed "s#$PWD#/WORK#"
  /WORK/prog.c:10

Searches start beside the last line listed, and one without an expression repeats the one before, of which the first
has none; a line beyond the file and a file that is not there are refused.

  $ vesk -ex 'search' -ex 'list 1,3' -ex 'search int' -ex 'search'
  No previous regular expression
  1	/* Lines to list. */
  2	int counter = 3;
  3	
  4	static int twice(int x)
  9	int main(void)
  $ vesk -ex 'list 1,9' -ex 'forward-search return' -ex 'reverse-search int main' -ex 'search nowhere' -ex 'list prog.c:99' -ex 'list nosuch.c:3'
  1	/* Lines to list. */
  2	int counter = 3;
  3	
  4	static int twice(int x)
  5	{
  6	  return 2 * x;
  7	}
  8	
  9	int main(void)
  13	  return 0;
  9	int main(void)
  Expression not found
  Line number 94 out of range; prog.c has 21 lines.
  No source file named nosuch.c.

The symbol searches list the program's declarations by file, a static one marked, before what has no debugging
information.

  $ vesk -ex 'info functions twice' -ex 'info variables ^counter$' -ex 'info functions ^ma'
  All functions matching regular expression "twice":
  
  File prog.c:
  static int twice(int);
  All variables matching regular expression "^counter$":
  
  File prog.c:
  int counter;
  All functions matching regular expression "^ma":
  
  File prog.c:
  int main(void);

The source files known: the program's is read in as soon as the program is loaded, since the unit of main tells
the language to start in.

  $ vesk -ex 'info sources' | sed -n '/read in:/,/on demand/p' | grep -o '/WORK/prog.c'
  /WORK/prog.c

A source that moved is reported once, and found again through the source path or a substitution rule.

  $ mkdir moved && cp -p prog.c moved/ && mv prog.c prog.c.away
  $ vesk -ex 'list main' -ex 'list main' -ex "directory $PWD/moved" -ex 'list 10,11' -ex 'info source' | sed -n 1,5p
  5	prog.c: No such file or directory.
  5	in prog.c
  10	{
  11	  int a = twice(counter);
  Current source file is prog.c
  $ vesk -ex "set substitute-path $PWD $PWD/moved" -ex 'show substitute-path' -ex 'list 12,12' -ex 'info source' | sed -n 1,6p
  List of all source path substitution rules:
    `/WORK' -> `/WORK/moved'.
  12	  counter = a;
  Current source file is prog.c
  Compilation directory is /WORK
  Located in /WORK/moved/prog.c

Removing the rule loses the file again; a rule that is not there, or two names, are refused, and with no name every
rule goes after the question.

  $ vesk -ex "set substitute-path $PWD $PWD/moved" -ex 'unset substitute-path /nowhere' -ex "unset substitute-path $PWD" \
  >   -ex 'show substitute-path' -ex 'list 12,12' -ex 'set substitute-path /a /b' -ex 'unset substitute-path' \
  >   -ex 'show substitute-path' -ex 'unset substitute-path a b' -ex 'unset' | sed -n 1,9p
  No substitution rule defined for `/nowhere'
  List of all source path substitution rules:
  12	prog.c: No such file or directory.
  Delete all source path substitution rules? (y or n) [answered Y; input not from terminal]
  List of all source path substitution rules:
  Incorrect usage, too many arguments in command
  "unset" must be followed by the name of an unset subcommand.
  List of unset subcommands:
  

At a terminal an empty line after a listing lists on, as a plain list does.

  $ mv prog.c.away prog.c
  $ cat > steps <<STEPS
  > expect (vesk) 
  > send file $PWD/prog\n
  > expect done.
  > expect (vesk) 
  > send list 1,3\n
  > expect (vesk) 
  > send \n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps | sed -n '/^list/,/^13/p'
  list 1,3
  1	/* Lines to list. */
  2	int counter = 3;
  3	
  (vesk) 
  
  4	static int twice(int x)
  5	{
  6	  return 2 * x;
  7	}
  8	
  9	int main(void)
  10	{
  11	  int a = twice(counter);
  12	  counter = a;
  13	  return 0;

Offsets far past either end of the file: a listing centred before the first line starts at it, one that ends before
it lists nothing, and one after the last line is refused. A refused listing far before the first line leaves the
offsets counted from there.

  $ vesk -ex 'list main' -ex 'list -11111111111111' -ex 'list ,-11111111111111' -ex 'list +11111111111111' | sed 1,10d
  1	/* Lines to list. */
  2	int counter = 3;
  3	
  4	static int twice(int x)
  5	{
  6	  return 2 * x;
  7	}
  8	
  9	int main(void)
  10	{
  Line number 2147483642 out of range; prog.c has 21 lines.
  $ vesk -ex 'list -111111111,5' -ex 'list -11111111111111' | sed 3,10d
  Line number -111111109 out of range; prog.c has 21 lines.
  1	/* Lines to list. */
  10	{
  $ vesk -ex 'list -111111111,5' -ex 'list -11111111111111,5' -ex 'list -'
  Line number -111111109 out of range; prog.c has 21 lines.
  Line number -2147483648 out of range; prog.c has 21 lines.

Generated sources, tables of registers among them, pass line 65,535: a symbol defined there keeps its own line, as
the line table does.

  $ python3 -c "print('\n' * 70000 + 'int far_var = 1;\nint main(void) { return far_var; }')" > long.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 long.c -o long
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set listsize 1' -ex 'list far_var' -ex 'python print(vesk.lookup_global_symbol("far_var").line)' long
  70001\tint far_var = 1; (esc)
  70001
