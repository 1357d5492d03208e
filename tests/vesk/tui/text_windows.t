The text windows on a terminal of 80 columns by 24 lines. With -tui they open at once: the source window shows
main, with the status line under it and the command window of a third of the screen below, and "info win" lists the
windows with their heights.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cp "$TESTDIR/../run/samples/three_functions.c" prog.c
  $ pelk -g -O0 prog.c -o prog
  $ windows() { screen-session "$@" -- sparc-qel-elf-vesk -nx -q -tui prog -ex 'set tui border-kind ascii'; }
  $ windows <<'STEPS'
  > expect (vesk)
  > send info win\n
  > expect <has focus>
  > screen
  > send layout split\n
  > expect main+4
  > screen
  > send layout regs\n
  > expect Unavailable
  > send focus next\n
  > expect Focus set to
  > screen
  > send focus cmd\n
  > expect Focus set to CMD
  > send layout s\n
  > expect Invalid layout specified.
  > screen
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  Reading symbols from prog...done.
  (vesk) info win
          SRC     (15 lines)  <has focus>
          CMD     (8 lines)
  (vesk)
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
     |0x40002318 <main>       save  %sp, -104, %sp                               |
     |0x4000231c <main+4>     clr  [ %fp + -4 ]                                  |
     |0x40002320 <main+8>     mov  3, %o0                                        |
     |0x40002324 <main+12>    call  0x4000229c <sum>                             |
     |0x40002328 <main+16>    nop                                                |
     |0x4000232c <main+20>    st  %o0, [ %fp + -8 ]                              |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  Reading symbols from prog...done.
  (vesk) info win
          SRC     (15 lines)  <has focus>
          CMD     (8 lines)
  (vesk) layout split
  (vesk)
  +------------------------------------------------------------------------------+
  |                                                                              |
  |                                                                              |
  |                                                                              |
  |       [ Register Values Unavailable ]                                        |
  |                                                                              |
  |                                                                              |
  +------------------------------------------------------------------------------+
     |0x40002318 <main>       save  %sp, -104, %sp                               |
     |0x4000231c <main+4>     clr  [ %fp + -4 ]                                  |
     |0x40002320 <main+8>     mov  3, %o0                                        |
     |0x40002324 <main+12>    call  0x4000229c <sum>                             |
     |0x40002328 <main+16>    nop                                                |
     |0x4000232c <main+20>    st  %o0, [ %fp + -8 ]                              |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) info win
          SRC     (15 lines)  <has focus>
          CMD     (8 lines)
  (vesk) layout split
  (vesk) layout regs
  (vesk) focus next
  Focus set to REGS window.
  (vesk)
  +------------------------------------------------------------------------------+
  |                                                                              |
  |                                                                              |
  |                                                                              |
  |       [ Register Values Unavailable ]                                        |
  |                                                                              |
  |                                                                              |
  +------------------------------------------------------------------------------+
     |0x40002318 <main>       save  %sp, -104, %sp                               |
     |0x4000231c <main+4>     clr  [ %fp + -4 ]                                  |
     |0x40002320 <main+8>     mov  3, %o0                                        |
     |0x40002324 <main+12>    call  0x4000229c <sum>                             |
     |0x40002328 <main+16>    nop                                                |
     |0x4000232c <main+20>    st  %o0, [ %fp + -8 ]                              |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) focus cmd
  Focus set to CMD window.
  (vesk) layout s
  warning: Ambiguous command input.
  warning: Invalid layout specified.
  Usage: layout prev | next | <layout_name>
  
  (vesk)
  exit 0

Without -q the banner comes first, and the windows still open at the prompt with main's source: nobody is made to
page through a banner in the small command window. Past the end of the file the source window is blank. A command
half typed when the terminal changes size is kept whole, and so is the first key typed after a new size.

  $ screen-session -- sparc-qel-elf-vesk -nx -tui prog -ex 'set tui border-kind ascii' <<'STEPS'
  > expect (vesk)
  > screen
  > send print 12
  > expect print 12
  > resize 100 30
  > send 3\n
  > expect $1 = 123
  > resize 80 24
  > send info win\n
  > expect CMD
  > screen
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  For bug reporting instructions, please see:
  <bugs@ostrel.example>.
  Find the VESK manual and other documentation resources online at:
  <https://ostrel.example/vesk/documentation/>.
  For help, type "help".
  Type "apropos word" to search for commands related to "word"...
  Reading symbols from prog...done.
  (vesk)
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) info win
          SRC     (15 lines)  <has focus>
          CMD     (8 lines)
  (vesk)
  exit 0

Heights change by "winheight", which keeps every window at least three lines high; a new terminal size is taken
as soon as it comes, and each window grows by its share, the status line staying under the source.

  $ windows <<'STEPS'
  > expect (vesk)
  > send layout asm\n
  > expect <main+4>
  > send layout src\n
  > expect |15
  > send winheight src -2\n
  > send winheight cmd 2\n
  > expect Usage: winheight
  > send info win\n
  > expect (10 lines)
  > screen
  > send refresh\n
  > expect (vesk)
  > resize 100 30
  > send \n
  > expect (vesk)
  > send info win\n
  > expect (13 lines)
  > screen
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) winheight cmd 2
  warning: Invalid window height specified.
  Usage: winheight <win_name> [+ | -] <#lines>
  
  (vesk) info win
          SRC     (13 lines)  <has focus>
          CMD     (10 lines)
  (vesk)
     +--prog.c---------------------------------------------------------------------------------------+
     |15      {                                                                                      |
     |16        int total = sum(3);                                                                  |
     |17        return total;                                                                        |
     |18      }                                                                                      |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     |                                                                                               |
     +-----------------------------------------------------------------------------------------------+
  exec No process In:                                                               Line: ??   PC: ??
  (vesk) info win
          SRC     (16 lines)  <has focus>
          CMD     (13 lines)
  (vesk)
  exit 0

With two windows above the command window, a new command window height is shared between them (the second gives
the odd line unless the first is taller); another window's new height is taken from the command window. A new
terminal size is shared by all three.

  $ windows <<'STEPS'
  > expect (vesk)
  > send layout split\n
  > expect <main+4>
  > send winheight cmd 11\n
  > send info win\n
  > expect (11 lines)
  > send winheight asm +2\n
  > send info win\n
  > expect CMD     (9 lines)
  > screen
  > resize 90 30
  > send \n
  > send info win\n
  > expect CMD     (11 lines)
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     +---------------------------------------------------------------------------+
     |0x40002318 <main>       save  %sp, -104, %sp                               |
     |0x4000231c <main+4>     clr  [ %fp + -4 ]                                  |
     |0x40002320 <main+8>     mov  3, %o0                                        |
     |0x40002324 <main+12>    call  0x4000229c <sum>                             |
     |0x40002328 <main+16>    nop                                                |
     |0x4000232c <main+20>    st  %o0, [ %fp + -8 ]                              |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) info win
          SRC     (7 lines)  <has focus>
          ASM     (8 lines)
          CMD     (9 lines)
  (vesk)
  exit 0

A new terminal size leaves the command window the lines below the status line even when the windows above are held
to their bounds; "tui reg next" without a process moves on quietly. Counts and tab widths as large as an int move
the windows no further than the file or the readable code, and quickly.

  $ windows <<'STEPS'
  > expect (vesk)
  > send layout regs\n
  > expect Register Values Unavailable
  > send tui reg next\n
  > send winheight regs 3\n
  > send winheight cmd 4\n
  > send info win\n
  > expect CMD     (4 lines)
  > resize 60 12
  > send \n
  > send info win\n
  > expect CMD     (4 lines)
  > screen
  > send tabset 2147483647\n
  > send layout src\n
  > send + 2147483647\n
  > send - 2147483647\n
  > send < 2147483647\n
  > send < 2147483647\n
  > expect int square
  > screen
  > send layout asm\n
  > send + 2147483647\n
  > send - 2147483647\n
  > send - 2147483647\n
  > expect (vesk) - 2147483647
  > screen
  > send quit\n
  > wait
  > STEPS
  +----------------------------------------------------------+
  |                                                          |
  |[ Register Values Unavailable ]                           |
  +----------------------------------------------------------+
     |15      {                                              |
     |16        int total = sum(3);                          |
     +-------------------------------------------------------+
  exec No process In:                       Line: ??   PC: ??
          SRC     (4 lines)  <has focus>
          REGS    (4 lines)
          CMD     (4 lines)
  (vesk)
     +--prog.c-----------------------------------------------+
     |int square(int x)                                      |
     |{                                                      |
     |  return x * x;                                        |
     |}                                                      |
     |                                                       |
     +-------------------------------------------------------+
  exec No process In:                       Line: ??   PC: ??
  (vesk) - 2147483647
  (vesk) < 2147483647
  (vesk) < 2147483647
  (vesk)
     +-------------------------------------------------------+
     |0x40003068                                             |
     |                                                       |
     |                                                       |
     |                                                       |
     |                                                       |
     +-------------------------------------------------------+
  exec No process In:                       Line: ??   PC: ??
  (vesk) + 2147483647
  (vesk) - 2147483647
  (vesk) - 2147483647
  (vesk)
  exit 0

With the focus on the source window the arrow keys scroll it, and "+" and "-" take a count; the command window
keeps the editor's keys. A line beyond the file leaves the window as it was. Annotations do not show in the command window, completion lists are laid out in it, and
questions are asked in it. Control-X then 2 shows another pair of windows, where "disassemble" shows its function
in the assembly window, control-X then 1 one code window again, and control-X then o moves the focus.

  $ windows <<'STEPS'
  > expect (vesk)
  > key Down
  > key Down
  > expect -+\n   |17
  > send - 10\n
  > expect -+\n   |7 
  > send + 3\n
  > expect -+\n   |10
  > send + 30\n
  > expect (vesk) + 30
  > send list 50\n
  > expect out of range
  > send echo \\032\\032annotation\\nshown\\n\n
  > expect shown
  > send info w\t\t
  > expect watchpoints
  > send \x15break main\n
  > expect Breakpoint 1 at
  > send delete\n
  > expect (y or n)
  > send y\n
  > expect (y or n) y\n(vesk)
  > screen
  > send \x182
  > expect <main+4>
  > send disassemble square\n
  > expect <square+4>
  > send \x18o
  > send info win\n
  > expect <has focus>
  > send \x181
  > expect |14      int main(void)
  > screen
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |10          s += square(i);                                                |
     |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  shown
  (vesk) info w
  warranty     watchpoints  win
  (vesk) break main
  Breakpoint 1 at 0x40002324: file prog.c, line 16.
  (vesk) delete
  Delete all breakpoints? (y or n) y
  (vesk)
     +--prog.c-------------------------------------------------------------------+
     |2       {                                                                  |
     |3         return x * x;                                                    |
     |4       }                                                                  |
     |5                                                                          |
     |6       int sum(int n)                                                     |
     |7       {                                                                  |
     |8         int s = 0;                                                       |
     |9         for (int i = 1; i <= n; i++)                                     |
     |10          s += square(i);                                                |
     |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) delete
  Delete all breakpoints? (y or n) y
  (vesk) disassemble square
  (vesk) info win
          SRC     (8 lines)
          ASM     (8 lines)  <has focus>
          CMD     (8 lines)
  (vesk)
  exit 0

A listing of line 0 is out of range in the windows as on the console, and says so as a line beyond the file does;
the window keeps what it showed.

  $ windows <<'STEPS'
  > expect (vesk)
  > send list 0,0\n
  > expect (vesk)
  > send list 40,40\n
  > expect (vesk)
  > screen
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |15      {                                                                  |
     |16        int total = sum(3);                                              |
     |17        return total;                                                    |
     |18      }                                                                  |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  Reading symbols from prog...done.
  (vesk) list 0,0
  Line number 0 out of range; prog.c has 18 lines.
  (vesk) list 40,40
  Line number 40 out of range; prog.c has 18 lines.
  (vesk)
  exit 0

With the other debugger's compatibility commands, "ts" splits the windows, "td" chooses assembly for the next
"ts", which then shows it with the registers, and "w N" leaves N lines and the status line above the command
window.

  $ screen-session -- sparc-qel-elf-vesk -nx -q -xdb -tui prog -ex 'set tui border-kind ascii' <<'STEPS'
  > expect (vesk)
  > send ts\n
  > expect <main+4>
  > send td\n
  > send ts\n
  > send info win\n
  > expect REGS
  > send w 5\n
  > send info win\n
  > expect (18 lines)
  > screen
  > send quit\n
  > wait
  > STEPS
  +------------------------------------------------------------------------------+
  |          [ No Data Values Displayed ]                                        |
  +------------------------------------------------------------------------------+
     |0x40002318 <main>       save  %sp, -104, %sp                               |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) info win
          ASM     (3 lines)  <has focus>
          REGS    (3 lines)
          CMD     (18 lines)
  (vesk)
  exit 0

Started as the console, "layout src" opens the windows, with no source to show until something is listed, and
"tui disable" gives the console back. Control-X then a switches between the two; "list" fills the source window.
In batch mode the windows are not allowed.

  $ screen-session -- sparc-qel-elf-vesk -nx -q prog <<'STEPS'
  > expect (vesk)
  > send echo before the windows\\n\n
  > expect (vesk)
  > send layout src\n
  > expect PC: ??
  > send set tui border-kind ascii\n
  > expect (vesk)
  > screen
  > send tui disable\n
  > expect before the windows
  > screen
  > send \x18a
  > expect exec No process
  > send list sum\n
  > expect int sum
  > screen
  > send \x18a
  > expect before the windows
  > screen
  > send quit\n
  > wait
  > STEPS
     +---------------------------------------------------------------------------+
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                          [ No Source Available ]                          |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     |                                                                           |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) set tui border-kind ascii
  (vesk)
  Reading symbols from prog...done.
  (vesk) echo before the windows\n
  before the windows
  (vesk) layout src
  (vesk)
     +--prog.c-------------------------------------------------------------------+
     |2       {                                                                  |
     |3         return x * x;                                                    |
     |4       }                                                                  |
     |5                                                                          |
     |6       int sum(int n)                                                     |
     |7       {                                                                  |
     |8         int s = 0;                                                       |
     |9         for (int i = 1; i <= n; i++)                                     |
     |10          s += square(i);                                                |
     |11        return s;                                                        |
     |12      }                                                                  |
     |13                                                                         |
     |14      int main(void)                                                     |
     +---------------------------------------------------------------------------+
  exec No process In:                                           Line: ??   PC: ??
  (vesk) set tui border-kind ascii
  (vesk) tui disable
  (vesk) list sum
  (vesk)
  Reading symbols from prog...done.
  (vesk) echo before the windows\n
  before the windows
  (vesk) layout src
  (vesk)
  exit 0

  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'layout src' -ex 'tui enable' -ex 'show tui border-kind'
  TUI mode not allowed
  TUI mode not allowed
  The kind of border for TUI windows is "acs".
  $ sparc-qel-elf-vesk -nx -q -batch -tui prog -ex 'info win' -ex 'echo still here\n' < /dev/null
  TUI mode not allowed
  TUI mode not allowed
  still here

Typed at a terminal with standard output in a file, -tui or not, the lines go there as they were shown, without the
codes that would ask a terminal to mark pasted text. (The quit is typed ahead of the prompt, which goes to the file.)

  $ for options in -tui ''; do
  >   printf 'send quit\\n\nwait\n' | pty-session TERM=xterm -- sh -c "sparc-qel-elf-vesk -nx -q $options prog > out"
  >   cat -v out
  > done
  exit 0
  Reading symbols from prog...done.
  (vesk) quit
  exit 0
  Reading symbols from prog...done.
  (vesk) quit

On a terminal that cannot move its cursor, or of a type that is not known, the windows do not open, by -tui, the
window commands or control-X then a, and each says why; the debugger goes on at the plain prompt, where what is
typed shows, and the line being typed is kept.

  $ for term in dumb unset; do
  >   screen-session -- sh -c "$(if [ $term = unset ]; then echo unset TERM; else echo TERM=$term; fi)
  >     exec sparc-qel-elf-vesk -nx -q -tui prog" <<'STEPS'
  > expect (vesk)
  > send tui enable\n
  > expect (vesk)
  > send layout src\n
  > expect (vesk)
  > send print 1
  > send \x18a
  > expect print 1
  > send \n
  > expect $1 = 1
  > screen
  > send quit\n
  > wait
  > STEPS
  > done
  Cannot start the TUI: the terminal cannot address its cursor.
  Reading symbols from prog...done.
  (vesk) tui enable
  Cannot start the TUI: the terminal cannot address its cursor.
  (vesk) layout src
  Cannot start the TUI: the terminal cannot address its cursor.
  (vesk) print 1
  Cannot start the TUI: the terminal cannot address its cursor.
  (vesk) print 1
  $1 = 1
  (vesk)
  exit 0
  Cannot start the TUI: the terminal type is unknown.
  Reading symbols from prog...done.
  (vesk) tui enable
  Cannot start the TUI: the terminal type is unknown.
  (vesk) layout src
  Cannot start the TUI: the terminal type is unknown.
  (vesk) print 1
  Cannot start the TUI: the terminal type is unknown.
  (vesk) print 1
  $1 = 1
  (vesk)
  exit 0

The text interface runs commands given to it by name as the console does.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'interpreter-exec tui "print 1 + 2"'
  $1 = 3

With an xterm, the windows that come back after control-X a put the terminal back in its keypad mode at once: the
first arrow key scrolls the source window rather than typing its last letter into the command line. An arrow that
comes as the terminal sends it outside that mode scrolls too, and a key sequence that the windows do not know (F9
here) types nothing. Three lines down, the window shows line 5 first.

  $ screen-session -- env TERM=xterm sparc-qel-elf-vesk -nx -q prog -ex 'set tui border-kind ascii' <<'STEPS' \
  >   | sed -n '/^   +--prog.c/,/^   |5 /p;/^(vesk)/,$p'
  > expect (vesk)
  > send \x18a
  > expect PC: ??
  > send list sum\n
  > expect int sum
  > send \x18a
  > expect (vesk)
  > send \x18a
  > expect int sum
  > key Down
  > send \x1b[20~\x1b[B\x1bOB
  > send echo typed\\n\n
  > expect typed
  > screen
  > send quit\n
  > wait
  > STEPS
     +--prog.c-------------------------------------------------------------------+
     |5                                                                          |
  (vesk) list sum
  (vesk) echo typed\n
  typed
  (vesk)
  exit 0

The keys that curses reads whole while the focus is on a code window (function keys, End, Delete), and that no window
takes, type nothing either, whatever the terminal: the line editor reads bytes, and took such a key as another
character (Delete as "J", F12 as control-T, which swapped two letters, F2 as the end of a line).

  $ for term in xterm xterm-256color screen; do
  >   screen-session -- env TERM=$term sparc-qel-elf-vesk -nx -q prog -ex 'set tui border-kind ascii' <<'STEPS' \
  >     | sed -n '/^(vesk)/,$p'
  > expect (vesk)
  > send \x18a
  > expect PC: ??
  > send echo typed
  > key F2
  > key F12
  > key DC
  > key End
  > key F1
  > send \\n\n
  > expect typed
  > screen
  > send quit\n
  > wait
  > STEPS
  > done
  (vesk) echo typed\n
  typed
  (vesk)
  exit 0
  (vesk) echo typed\n
  typed
  (vesk)
  exit 0
  (vesk) echo typed\n
  typed
  (vesk)
  exit 0

An Escape that no sequence follows at once is a key of its own, which no window takes: the key after it is typed,
whether it comes later or with the Escape. (The first letter was read as the rest of a sequence, or with the
Escape as a key of the line editor's, which searched the history for the rest.)

  $ for term in xterm xterm-256color screen; do
  >   screen-session -- env TERM=$term sparc-qel-elf-vesk -nx -q prog <<'STEPS' | sed -n '/^(vesk)/,$p'
  > expect (vesk)
  > send \x18a
  > expect PC: ??
  > send \x1b
  > send print 61\n
  > expect $1 = 61
  > send \x1bprint 62\n
  > expect $2 = 62
  > screen
  > send quit\n
  > wait
  > STEPS
  > done
  (vesk) print 61
  $1 = 61
  (vesk) print 62
  $2 = 62
  (vesk)
  exit 0
  (vesk) print 61
  $1 = 61
  (vesk) print 62
  $2 = 62
  (vesk)
  exit 0
  (vesk) print 61
  $1 = 61
  (vesk) print 62
  $2 = 62
  (vesk)
  exit 0

On a terminal that is no plain xterm, the arrow that comes before the keypad mode is set again is not read as an
arrow at all, and no scrolling could stand for that: the first of three lines down is seen only because the windows
that come back, after control-X a or `tui enable`, set the mode at once.

  $ for toggle in '\x18a \x18a' 'tui\x20disable\n tui\x20enable\n'; do
  >   set -- $toggle
  >   screen-session -- env TERM=xterm-256color sparc-qel-elf-vesk -nx -q prog -ex 'set tui border-kind ascii' \
  >     <<STEPS | sed -n '/^   +--prog.c/,/^   |5 /p'
  > expect (vesk)
  > send \\x18a
  > expect PC: ??
  > send list sum\\n
  > expect int sum
  > send $1
  > expect (vesk)
  > send $2
  > expect int sum
  > key Down
  > key Down
  > key Down
  > send echo typed\\\\n\\n
  > expect typed
  > screen
  > send quit\\n
  > wait
  > STEPS
  > done
     +--prog.c-------------------------------------------------------------------+
     |5                                                                          |
     +--prog.c-------------------------------------------------------------------+
     |5                                                                          |
