A watchpoint on a member reached through "this" watches two places, the member and the stack slot that holds
"this", and is checked as a whole: one trigger is one report and one hit, and leaving the function deletes it once.

  $ cat > member.cc <<'END'
  > struct counter {
  >   int m;
  >   int get() const { return m; }
  >   void set(int v) { m = v; }
  > };
  > counter c;
  > int sink;
  > int main()
  > {
  >   c.set(1);
  >   sink = c.get();
  >   c.set(2);
  >   return sink;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 member.cc -o member
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch member -ex 'target remote | leon3-monitor member' "$@" 2>&1 | tail -n +3 |
  >     sed -E 's/0x4000[0-9a-f]{4}/ADDR/g'
  > }

The read of the member, by the instruction under the breakpoint:

  $ vesk -ex 'break counter::get' -ex continue -ex 'rwatch this->m' -ex continue -ex 'info watchpoints' -ex continue
  
  Breakpoint 1, counter::get (this=ADDR <c>) at member.cc:3
  3\t  int get() const { return m; } (esc)
  Hardware read watchpoint 2: this->m
  Hardware read watchpoint 2: this->m
  
  Value = 1
  ADDR in counter::get (this=ADDR <c>) at member.cc:3
  3\t  int get() const { return m; } (esc)
  Num     Type            Disp Enb Address    What
  2       read watchpoint keep y              this->m
  \tbreakpoint already hit 1 time (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  ADDR in main () at member.cc:11
  11\t  sink = c.get(); (esc)

The same in software, for a change:

  $ vesk -ex 'set can-use-hw-watchpoints 0' -ex 'break counter::set' -ex continue -ex 'watch this->m' -ex continue \
  >   -ex continue -ex 'info watchpoints'
  
  Breakpoint 1, counter::set (this=ADDR <c>, v=1) at member.cc:4
  4\t  void set(int v) { m = v; } (esc)
  Watchpoint 2: this->m
  Watchpoint 2: this->m
  
  Old value = 0
  New value = 1
  ADDR in counter::set (this=ADDR <c>, v=1) at member.cc:4
  4\t  void set(int v) { m = v; } (esc)
  
  Watchpoint 2 deleted because the program has left the block in
  which its expression is valid.
  ADDR in main () at member.cc:10
  10\t  c.set(1); (esc)
  No watchpoints.
