At -O2 the compiler merges the first load of the two inlined calls of push on lines 22 and 24 into one instruction
before the branch between them, and describes it as an inlined call of push from line 0: code of both calls, the
call of neither. It is no call site: a breakpoint on push has a location in each of the two calls and none in the
merged instruction, so that each call stops once, and it is no inlined frame. The line of push that its row gives
starts no statement of sample_all's: `next` over line 21 does not stop in it, with no line or with line 6, and a
breakpoint on line 6 is in the calls of push alone.

  $ cat > merge.cc <<'EOF'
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
  > Sensor *sensors[4];
  > int dropped;
  > __attribute__((noinline)) void sample_all(Ring<int, 8> &ring, Ring<double> &dring)
  > {
  >   for (int i = 0; i < 4; i++) {
  >     if (sensors[i]->read() > 3) {
  >       if (!ring.push(sensors[i]->read())) dropped++;
  >     } else {
  >       if (!ring.push(-sensors[i]->read())) dropped++;
  >     }
  >     if (!dring.push(sensors[i]->scale())) dropped++;
  >   }
  > }
  > struct Fixed : Sensor {
  >   int v;
  >   Fixed(int x) : v(x) {}
  >   int read() override { return v++; }
  >   double scale() override { return v * 0.5; }
  > };
  > Ring<int, 8> ring;
  > Ring<double> dring;
  > int main()
  > {
  >   Fixed a(1), b(2), c(3), d(7);
  >   sensors[0] = &a; sensors[1] = &b; sensors[2] = &c; sensors[3] = &d;
  >   sample_all(ring, dring);
  >   return dropped;
  > }
  > EOF
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 merge.cc -o merge
  $ sparc-qel-elf-feyl --dwarf=info merge | grep -c 'DW_AT_call_line   : 0$'
  1
  $ board() { sparc-qel-elf-vesk -nx -q -batch merge -ex 'target remote | leon3-monitor merge' "$@" 2>&1 \
  >   | sed -e 's/0x4000[0-9a-f]\{4\}/ADDR/g'; }
  $ board -ex 'break Ring<int, 8>::push' -ex 'info breakpoints' -ex continue -ex 'bt 2' -ex continue -ex continue \
  >   -ex continue -ex 'bt 2' -ex continue -ex 'info breakpoints'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: Ring<int, 8>::push. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in Ring<int, 8>::push(int) at merge.cc:6
  1.2                         y     ADDR in Ring<int, 8>::push(int) at merge.cc:6
  
  Breakpoint 1, Ring<int, 8>::push (this=ADDR <ring>, v=-2) at merge.cc:6
  6\t    if (count == N) return false; (esc)
  #0  Ring<int, 8>::push (this=ADDR <ring>, v=-2) at merge.cc:6
  #1  sample_all (ring=..., dring=...) at merge.cc:24
  
  Breakpoint 1, Ring<int, 8>::push (this=ADDR <ring>, v=-3) at merge.cc:6
  6\t    if (count == N) return false; (esc)
  
  Breakpoint 1, Ring<int, 8>::push (this=ADDR <ring>, v=-4) at merge.cc:6
  6\t    if (count == N) return false; (esc)
  
  Breakpoint 1, Ring<int, 8>::push (this=ADDR <ring>, v=8) at merge.cc:6
  6\t    if (count == N) return false; (esc)
  #0  Ring<int, 8>::push (this=ADDR <ring>, v=8) at merge.cc:6
  #1  sample_all (ring=..., dring=...) at merge.cc:22
  [Inferior 1 (process 1) exited normally]
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 4 times (esc)
  1.1                         y     ADDR in Ring<int, 8>::push(int) at merge.cc:6
  1.2                         y     ADDR in Ring<int, 8>::push(int) at merge.cc:6
  $ board -ex 'break merge.cc:21' -ex continue -ex next -ex next -ex next -ex next -ex 'break merge.cc:6' \
  >   -ex 'info breakpoints 2'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file merge.cc, line 21.
  
  Breakpoint 1, sample_all (ring=..., dring=...) at merge.cc:21
  21\t    if (sensors[i]->read() > 3) { (esc)
  24\t      if (!ring.push(-sensors[i]->read())) dropped++; (esc)
  26\t    if (!dring.push(sensors[i]->scale())) dropped++; (esc)
  20\t  for (int i = 0; i < 4; i++) { (esc)
  
  Breakpoint 1, sample_all (ring=..., dring=...) at merge.cc:21
  21\t    if (sensors[i]->read() > 3) { (esc)
  Breakpoint 2 at ADDR: merge.cc:6. (3 locations)
  Num     Type           Disp Enb Address    What
  2       breakpoint     keep y   <MULTIPLE> 
  2.1                         y     ADDR in Ring<int, 8>::push(int) at merge.cc:6
  2.2                         y     ADDR in Ring<int, 8>::push(int) at merge.cc:6
  2.3                         y     ADDR in Ring<double, 8>::push(double) at merge.cc:6
