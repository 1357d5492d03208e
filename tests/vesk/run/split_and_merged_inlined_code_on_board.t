A program that fills rings of samples read through virtual calls, whose push is inlined, built at -Og and -O2.

  $ cat > ring.cc <<'EOF'
  > template <class T, int N = 8> struct Ring {
  >   T buf[N];
  >   int head = 0, count = 0;
  >   bool push(T v)
  >   {
  >     if (count == N) return false;
  >     buf[(head + count) % N] = v;
  >     ++count;
  >     return true;
  >   }
  > };
  > struct Sensor {
  >   virtual int read() = 0;
  >   virtual double scale() = 0;
  > };
  > struct Fixed : Sensor {
  >   int v;
  >   Fixed(int x) : v(x) {}
  >   int read() override { return v++; }
  >   double scale() override { return v * 0.5; }
  > };
  > Sensor *sensors[4];
  > int dropped;
  > __attribute__((noinline)) void sample_all(Ring<int, 8> &ring, Ring<double> &dring)
  > {
  >   for (int i = 0; i < 3; i++) {
  >     ring.push(sensors[i]->read());
  >     if (!dring.push(sensors[i]->scale() * sensors[i]->read())) dropped++;
  >     sensors[i]->read();
  >   }
  > }
  > __attribute__((noinline)) void sample_signed(Ring<int, 8> &ring)
  > {
  >   for (int i = 0; i < 4; i++) {
  >     if (sensors[i]->read() > 3) {
  >       if (!ring.push(sensors[i]->read())) dropped++;
  >     } else {
  >       if (!ring.push(-sensors[i]->read())) dropped++;
  >     }
  >   }
  > }
  > Ring<int, 8> ring;
  > Ring<double> dring;
  > int main()
  > {
  >   Fixed a(1), b(2), c(3), d(7);
  >   sensors[0] = &a; sensors[1] = &b; sensors[2] = &c; sensors[3] = &d;
  >   sample_all(ring, dring);
  >   sample_signed(ring);
  >   return dropped;
  > }
  > EOF
  $ board() { sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" "${@:2}" 2>&1 \
  >   | sed -e 1d -e 's/0x4000[0-9a-f]\{4\}/ADDR/g'; }

At -Og the compiler splits the inlined copy of Ring<double>::push called on line 28 around code of its caller, the
argument's conversion and multiplication that it interleaves with push's own: the copy has three ranges, with the
caller's code, of line 28, in the two gaps. That code belongs to the step through push, as does code of no line
there, and coming back into the copy from it is no entry into push: `next`, `step` and `until` from the breakpoint
in push show line 7, and leave push only where its code ends. They stopped in the first gap, on the line of the call.

  $ sparc-qel-elf-pelk++ -g -Og -S ring.cc -o split.s
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g split.s -o split
  $ sparc-qel-elf-feyl --dwarf=Ranges split | grep -c '^ *00000000 4000'
  3
  $ board split -ex 'break Ring<double, 8>::push' -ex continue -ex next -ex next -ex 'bt 1' -ex next
  Breakpoint 1 at ADDR: file ring.cc, line 6.
  
  Breakpoint 1, Ring<double, 8>::push (this=ADDR <dring>, v=<optimized out>) at ring.cc:6
  6\t    if (count == N) return false; (esc)
  7\t    buf[(head + count) % N] = v; (esc)
  10\t  } (esc)
  #0  Ring<double, 8>::push (this=ADDR <dring>, v=2) at ring.cc:10
  sample_all (ring=..., dring=...) at ring.cc:28
  28\t    if (!dring.push(sensors[i]->scale() * sensors[i]->read())) dropped++; (esc)
  $ board split -ex 'break Ring<double, 8>::push' -ex continue -ex step -ex 'bt 1' -ex step
  Breakpoint 1 at ADDR: file ring.cc, line 6.
  
  Breakpoint 1, Ring<double, 8>::push (this=ADDR <dring>, v=<optimized out>) at ring.cc:6
  6\t    if (count == N) return false; (esc)
  7\t    buf[(head + count) % N] = v; (esc)
  #0  Ring<double, 8>::push (this=ADDR <dring>, v=<optimized out>) at ring.cc:7
  10\t  } (esc)
  $ board split -ex 'break Ring<double, 8>::push' -ex continue -ex until -ex until
  Breakpoint 1 at ADDR: file ring.cc, line 6.
  
  Breakpoint 1, Ring<double, 8>::push (this=ADDR <dring>, v=<optimized out>) at ring.cc:6
  6\t    if (count == N) return false; (esc)
  7\t    buf[(head + count) % N] = v; (esc)
  10\t  } (esc)

`finish` from push, at its first range or its second, runs push to its end, through the gaps, and stops where `next`
leaves push (after the closing brace, which `next` shows where push's code ends, as unoptimised), on the caller's
code after it; the machine interface's finish alike. It stopped in the first gap it met.

  $ pc_after() { sparc-qel-elf-vesk -nx -q -batch split -ex 'target remote | leon3-monitor split' \
  >   -ex 'break Ring<double, 8>::push' -ex continue "$@" -ex 'output/x $pc' 2>&1 | tail -1; }
  $ left=$(pc_after -ex next -ex next -ex next)
  $ echo $left; test "$(pc_after -ex finish)" = "$left" && test "$(pc_after -ex next -ex finish)" = "$left" && echo same
  0x400023a4
  same
  $ board split -ex 'break Ring<double, 8>::push' -ex continue -ex finish -ex next
  Breakpoint 1 at ADDR: file ring.cc, line 6.
  
  Breakpoint 1, Ring<double, 8>::push (this=ADDR <dring>, v=<optimized out>) at ring.cc:6
  6\t    if (count == N) return false; (esc)
  sample_all (ring=..., dring=...) at ring.cc:28
  28\t    if (!dring.push(sensors[i]->scale() * sensors[i]->read())) dropped++; (esc)
  29\t    sensors[i]->read(); (esc)
  $ printf '%s\n' '-break-insert Ring<double,8>::push' '-target-select remote | leon3-monitor split' '-exec-continue' \
  >   '-exec-finish' | sparc-qel-elf-vesk -nx -q -i=mi split | grep -c "^[*]stopped,reason=\"end-stepping-range\",frame={addr=\"$left\""
  1

A breakpoint on line 28 stops once a pass, before its calls: the row of `dropped++`, which the compiler put before
the loop's code, leads to none of the line's calls, and no pass runs it.

  $ board split -ex 'break 28' -ex 'ignore 1 5' -ex continue -ex 'info breakpoints' | grep 'already hit'
  \tbreakpoint already hit 3 times (esc)

Another compiler gives the caller's code in the gaps line 0, and the code after push too: the step goes through the
gaps in push, and from its end on to the next line of the caller.

  $ awk '/\.loc\t1 / { if ($3 == 28 && (last == 6 || last == 7)) sub(/\.loc\t1 28 /, ".loc\t1 0 "); else last = $3 }
  >   { print }' split.s > unlined.s
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g unlined.s -o unlined
  $ board unlined -ex 'break Ring<double, 8>::push' -ex continue -ex next -ex next -ex next
  Breakpoint 1 at ADDR: file ring.cc, line 6.
  
  Breakpoint 1, Ring<double, 8>::push (this=ADDR <dring>, v=<optimized out>) at ring.cc:6
  6\t    if (count == N) return false; (esc)
  7\t    buf[(head + count) % N] = v; (esc)
  10\t  } (esc)
  sample_all (ring=..., dring=...) at ring.cc:29
  29\t    sensors[i]->read(); (esc)

Nor is it the line that tells the gaps, but the code: caller's code that runs straight on into another range of
push, with no call or return on the way, is push's, whatever its line. Given the caller's opening line, the gaps'
code still belongs to the step, and `finish`, `next` and `finish` after a `next` all leave push where its code ends,
at the same place as in the program with the call's line. They stopped in the first gap, or in the second.

  $ awk '/\.loc\t1 / { if ($3 == 28 && (last == 6 || last == 7)) sub(/\.loc\t1 28 /, ".loc\t1 25 "); else last = $3 }
  >   { print }' split.s > opening.s
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g opening.s -o opening
  $ pc_in() { sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" \
  >   -ex 'break Ring<double, 8>::push' -ex continue "${@:2}" -ex 'output/x $pc' 2>&1 | tail -1; }
  $ for steps in '-ex finish' '-ex next -ex next -ex next' '-ex next -ex finish'; do
  >   test "$(pc_in opening $steps)" = "$left" && echo same; done
  same
  same
  same

At -O2 the compiler merges the first load of the two inlined calls of push on lines 35 and 37 into one instruction
before the branch between them, and describes it as an inlined call of push from line 0: code of both calls, the
call of neither. It is no call site: a breakpoint on push has a location in each of the two calls and none in the
merged instruction, so that each of the seven calls stops once, and it is no inlined frame. The line of push that its row gives
starts no statement of sample_signed's: `next` over line 34 does not stop in it, with no line or with push's line,
and a breakpoint on that line is in the calls of push alone. Line 34's own code is only the loop's increment and test
after the body: its breakpoint stops once, where the code before the loop branches into it, before the first turn,
and the stop is at that line.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 ring.cc -o merged
  $ sparc-qel-elf-feyl --dwarf=info merged | grep -c 'DW_AT_call_line   : 0$'
  1
  $ board merged -ex 'break Ring<int, 8>::push' -ex 'ignore 1 100' -ex continue -ex 'info breakpoints'
  Breakpoint 1 at ADDR: Ring<int, 8>::push. (3 locations)
  [Inferior 1 (process 1) exited normally]
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 7 times (esc)
  \tignore next 93 hits (esc)
  1.1                         y     ADDR in Ring<int, 8>::push(int) at ring.cc:6
  1.2                         y     ADDR in Ring<int, 8>::push(int) at ring.cc:6
  1.3                         y     ADDR in Ring<int, 8>::push(int) at ring.cc:6
  $ board merged -ex 'break ring.cc:34' -ex continue -ex next -ex next -ex next -ex 'break ring.cc:6' \
  >   -ex 'info breakpoints 2'
  Breakpoint 1 at ADDR: file ring.cc, line 34.
  
  Breakpoint 1, sample_signed (ring=...) at ring.cc:34
  34\t  for (int i = 0; i < 4; i++) { (esc)
  35\t    if (sensors[i]->read() > 3) { (esc)
  36\t      if (!ring.push(sensors[i]->read())) dropped++; (esc)
  38\t      if (!ring.push(-sensors[i]->read())) dropped++; (esc)
  Breakpoint 2 at ADDR: ring.cc:6. (4 locations)
  Num     Type           Disp Enb Address    What
  2       breakpoint     keep y   <MULTIPLE> 
  2.1                         y     ADDR in Ring<int, 8>::push(int) at ring.cc:6
  2.2                         y     ADDR in Ring<double, 8>::push(double) at ring.cc:6
  2.3                         y     ADDR in Ring<int, 8>::push(int) at ring.cc:6
  2.4                         y     ADDR in Ring<int, 8>::push(int) at ring.cc:6
