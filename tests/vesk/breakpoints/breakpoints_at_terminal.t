At a terminal the breakpoint commands say more: a second breakpoint at one place is noted, an ignore count is
explained, a command list is read with its prompt, a save names its file, and the questions are asked.

  $ printf 'int add(int a, int b) {\n  return a + b;\n}\nint main(void) { return add(1, 2); }\n' > prog.c
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 prog.c -o prog
  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send break add\n
  > expect (vesk) 
  > send break add\n
  > expect (vesk) 
  > send ignore 1 2\n
  > expect (vesk) 
  > send commands 1\n
  > expect >
  > send silent\n
  > expect >
  > send end\n
  > expect (vesk) 
  > send save breakpoints saved.vesk\n
  > expect (vesk) 
  > send break nosuch\n
  > expect (y or [n]) 
  > send y\n
  > expect (vesk) 
  > send delete\n
  > expect (y or n) 
  > send y\n
  > expect (vesk) 
  > send info breakpoints\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q prog < steps | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Reading symbols from prog...done.
  (vesk) 
  break add
  Breakpoint 1 at 0x4000....: file prog.c, line 2.
  (vesk) 
  break add
  Note: breakpoint 1 also set at pc 0x4000.....
  Breakpoint 2 at 0x4000....: file prog.c, line 2.
  (vesk) 
  ignore 1 2
  Will ignore next 2 crossings of breakpoint 1.
  (vesk) 
  commands 1
  Type commands for breakpoint(s) 1, one per line.
  End with a line saying just "end".
  >
  silent
  >
  end
  (vesk) 
  save breakpoints saved.vesk
  Saved to file 'saved.vesk'.
  (vesk) 
  break nosuch
  Function "nosuch" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) 
  y
  Breakpoint 3 (nosuch) pending.
  (vesk) 
  delete
  Delete all breakpoints? (y or n) 
  y
  (vesk) 
  info breakpoints
  No breakpoints or watchpoints.
  (vesk) 
  exit 0
