The compiler initialises a unit's static objects in a function that its debugging entry names by a linkage name
alone, which does not demangle (`_GLOBAL__sub_I_st.cc`), and, optimised, copies into it the initialiser of each
object with the object's constructor. The function is read under its linkage name as it stands, with everything
copied into it.

  $ cat > st.cc <<'END'
  > volatile int seed = 4;
  > struct L {
  >   int v;
  >   L(int x) : v(x * 2) {
  >     int extra = seed;
  >     v += extra;
  >   }
  > };
  > L one(3);
  > L two(5);
  > int main() { return one.v + two.v; }
  > END
  $ vesk() {
  >   sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" "${@:2}" </dev/null 2>&1 \
  >     | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }

Optimised, the constructor exists only in its copies inside the initialiser; a breakpoint on it has one location in
each, at the copy's start, and a stop there shows the constructor's arguments and locals (its local not loaded yet)
with the initialiser of each object as its caller. No entry goes unread for want of a name.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 st.cc -o st2
  $ vesk st2 -ex 'break L::L' -ex 'continue' -ex 'info args' -ex 'info locals' -ex 'backtrace' -ex 'continue' \
  >   -ex 'backtrace 2'
  Breakpoint 1 at ADDR: L::L. (2 locations)
  
  Breakpoint 1, L::L (this=<optimized out>, x=3) at st.cc:5
  5\t    int extra = seed; (esc)
  this = <optimized out>
  x = 3
  extra = <optimized out>
  #0  L::L (this=<optimized out>, x=3) at st.cc:5
  #1  __cxx_global_var_init () at st.cc:9
  #2  ADDR in _GLOBAL__sub_I_st.cc ()
  #3  ADDR in __run_program ()
  #4  ADDR in _start ()
  
  Breakpoint 1, L::L (this=<optimized out>, x=5) at st.cc:5
  5\t    int extra = seed; (esc)
  #0  L::L (this=<optimized out>, x=5) at st.cc:5
  #1  __cxx_global_var_init.1 () at st.cc:10
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og st.cc -o stg
  $ vesk stg -ex 'break L::L' -ex 'continue' -ex 'info args' -ex 'backtrace'
  Breakpoint 1 at ADDR: L::L. (2 locations)
  
  Breakpoint 1, L::L (this=<optimized out>, x=3) at st.cc:5
  5\t    int extra = seed; (esc)
  this = <optimized out>
  x = 3
  #0  L::L (this=<optimized out>, x=3) at st.cc:5
  #1  __cxx_global_var_init () at st.cc:9
  #2  ADDR in _GLOBAL__sub_I_st.cc ()
  #3  ADDR in __run_program ()
  #4  ADDR in _start ()
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 100' -ex 'file stg' </dev/null 2>&1 | grep -c 'missing name'
  0
  [1]

Unoptimised, each object has an initialiser of its own, which the compiler names with a number after the first:
the second is shown as the first is, without a parameter list that its name does not take.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 st.cc -o st0
  $ vesk st0 -ex 'break L::L' -ex 'continue' -ex 'continue' -ex 'backtrace' -ex 'info functions __cxx_global'
  Breakpoint 1 at ADDR: file st.cc, line 4.
  
  Breakpoint 1, L::L (this=ADDR <one>, x=3) at st.cc:4
  4\t  L(int x) : v(x * 2) { (esc)
  
  Breakpoint 1, L::L (this=ADDR <two>, x=5) at st.cc:4
  4\t  L(int x) : v(x * 2) { (esc)
  #0  L::L (this=ADDR <two>, x=5) at st.cc:4
  #1  ADDR in __cxx_global_var_init.1 () at st.cc:10
  #2  ADDR in _GLOBAL__sub_I_st.cc ()
  #3  ADDR in __run_program ()
  #4  ADDR in _start ()
  All functions matching regular expression "__cxx_global":
  
  File st.cc:
  static void __cxx_global_var_init();
  static void __cxx_global_var_init.1(void);
