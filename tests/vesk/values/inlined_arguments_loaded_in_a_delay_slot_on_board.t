An inlined copy whose argument the caller loads from memory in the delay slot of the copy's first branch: the
compiler places the argument in that register from the copy's start on, before the slot has loaded it, so at the
copy's breakpoint the register still holds what it held before (the last turn's value, or none yet). The argument is
read as the slot's load will give it, each turn, as -O0 shows it; it showed the register's old contents. A slot that
gives the register its value otherwise leaves the argument optimized out until it has run.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > feed.c <<'END'
  > volatile unsigned char stream[] = { 0x7e, 2, 0x10, 0x20, 0x7e, 1, 0x41, 0 };
  > volatile int sink;
  > struct parser { int st, len, sum; };
  > static int feed(struct parser *p, unsigned char c)
  > {
  >   switch (p->st) {
  >   case 0:
  >     if (c == 0x7e) p->st = 1;
  >     return 0;
  >   case 1:
  >     p->len = c;
  >     p->st = 2;
  >     return 0;
  >   default:
  >     p->sum += c;
  >     if (--p->len == 0) p->st = 0;
  >     return 1;
  >   }
  > }
  > int main(void)
  > {
  >   struct parser p = { 0, 0, 0 };
  >   int r = 0;
  >   for (int i = 0; stream[i] != 0 || i < 9; i++)
  >     r += feed(&p, stream[i]);
  >   sink = r + p.sum;
  >   return 0;
  > }
  > END
  $ for o in -O0 -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o feed.c -o feed$o
  >   echo $o $(vesk feed$o -ex 'break feed' -ex continue -ex continue -ex continue -ex 'info args' \
  >     | sed -n 's/^Breakpoint 1, feed (.*\(c=[^)]*\)).*/\1/p')
  > done
  -O0 c=126 '~' c=2 '\002' c=16 '\020'
  -O2 c=126 '~' c=2 '\002' c=16 '\020'
  -Os c=126 '~' c=2 '\002' c=16 '\020'
  $ vesk feed-O2 -ex 'break feed' -ex continue -ex 'info args' -ex 'print c' -ex 'x/i $pc+8' | tail -n 4
  p = <optimized out>
  c = 126 '~'
  $1 = 126 '~'
     ADDR <main+52>:\tldub  [ %i3 + %i2 ], %g4 (esc)
  $ mi feed-O2 '-target-select remote | leon3-monitor feed-O2' '-break-insert feed' -exec-continue \
  >   '-stack-list-arguments 1 0 0' | grep '^stack-args'
  stack-args=[frame={level="0",args=[{name="p",value="<optimized out>"},{name="c",value="126 '~'"}]}]

A slot that makes the register's new value from the value it holds (the next turn's sum, `add %o4, %o1, %o1`)
leaves the argument as the register holds it: at the lambda's second stop its accumulator is 2, as at -O0. It was
shown optimized out while the slot's write was taken for the caller's passing.

  $ cat > reduce.cc <<'END'
  > volatile int sink;
  > template <typename T, int N> struct Vec {
  >   T d[N];
  >   template <typename F> T reduce(T init, F f) const
  >   {
  >     T acc = init;
  >     for (int i = 0; i < N; i++)
  >       acc = f(acc, d[i]);
  >     return acc;
  >   }
  > };
  > Vec<int, 4> g_v = {{1, 2, 3, 4}};
  > static int twice(int x) { sink = x; return 2 * x; }
  > int main()
  > {
  >   int sum = g_v.reduce(0, [](int a, int b) { return a + twice(b); });
  >   sink = sum;
  >   return sum & 0xff;
  > }
  > END
  $ for o in -O0 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o reduce.cc -o reduce$o
  >   echo $o $(vesk reduce$o -ex 'break main::$_0::operator()' -ex continue -ex continue -ex 'info args' \
  >     | grep -E '^(a|b) = ')
  > done
  -O0 a = 2 b = 2
  -Os a = 2 b = 2

An inlined member whose arguments' lists begin an instruction or two into the copy (at its first branch), though the
caller put both values in their registers before and nothing on the way writes them: at the copy's breakpoint, on a
`step` into it (at -O0 five steps do not reach it) and through the machine interface the arguments show what the
caller passed, as at -O0. They showed `this=<optimized out>, amt=<optimized out>` at every level but -O0.

  $ cat > acct.cc <<'END'
  > volatile int sink;
  > class Account {
  > public:
  >   Account(int id, long long start) : id_(id), bal_(start) { sink = id; }
  >   void deposit(int amt) {
  >     if (amt > 0)
  >       bal_ += amt;
  >   }
  >   bool withdraw(int amt) {
  >     if (amt > bal_)
  >       return false;
  >     bal_ -= amt;
  >     return true;
  >   }
  > private:
  >   int id_;
  >   long long bal_;
  > };
  > __attribute__((noinline)) int settle(Account &from, Account &to, int amt) {
  >   if (!from.withdraw(amt))
  >     return 0;
  >   to.deposit(amt);
  >   return 1;
  > }
  > int main() {
  >   Account book[3] = {Account(1, 100), Account(2, 250), Account(3, 5)};
  >   int ok = 0;
  >   for (int i = 0; i < 3; i++)
  >     ok += settle(book[i], book[(i + 1) % 3], 40);
  >   sink = ok;
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o acct.cc -o acct$o
  >   echo $o $(vesk acct$o -ex 'break Account::deposit' -ex continue -ex 'info args' -ex 'print *this' -ex continue \
  >     -ex 'print *this' | grep -E '^(Breakpoint 1, |amt = |\$)')
  >   vesk acct$o -ex 'break settle' -ex continue -ex step -ex step -ex step -ex step -ex step | grep '^Account::deposit'
  > done
  -O0 Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 amt = 40 $1 = {id_ = 2, bal_ = 250} Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 $2 = {id_ = 3, bal_ = 5}
  -Og Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 amt = 40 $1 = {id_ = 2, bal_ = 250} Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 $2 = {id_ = 3, bal_ = 5}
  Account::deposit (this=ADDR, amt=40) at acct.cc:6
  -O2 Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 amt = 40 $1 = {id_ = 2, bal_ = 250} Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 $2 = {id_ = 3, bal_ = 5}
  Account::deposit (this=ADDR, amt=40) at acct.cc:6
  -Os Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 amt = 40 $1 = {id_ = 2, bal_ = 250} Breakpoint 1, Account::deposit (this=ADDR, amt=40) at acct.cc:6 $2 = {id_ = 3, bal_ = 5}
  Account::deposit (this=ADDR, amt=40) at acct.cc:6
  $ mi acct-O2 '-target-select remote | leon3-monitor acct-O2' '-break-insert Account::deposit' -exec-continue \
  >   '-stack-list-arguments 1 0 0' | grep -e '^stack-args' -e '^reason="breakpoint-hit"' | sed 's/,file=.*//'
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="Account::deposit",args=[{name="this",value="ADDR"},{name="amt",value="40"}]
  stack-args=[frame={level="0",args=[{name="this",value="ADDR"},{name="amt",value="40"}]}]
