Every symbol that a real compiler gives a C++ program, the run time's among them. Two of them use grammar that came
after our demangler's (a requires-clause, a generic lambda's parameter pack) and come back unchanged.

  $ clang-19 --target=sparc-unknown-elf -std=c++20 -w -S -o sample.s "$TESTDIR/sample.cpp"
  $ grep -o '_Z[A-Za-z0-9_$]*' sample.s | LC_ALL=C sort -u | sparc-qel-elf-unwick
  use(board::ring<board::ring<char, 2>, 8>&, board::ring<int, -1>&, char (&) [4])
  guard variable for use(board::ring<board::ring<char, 2>, 8>&, board::ring<int, -1>&, char (&) [4])::once
  void board::log<>(char const*)
  void board::log<int&, long double>(char const*, int&, long double&&)
  decltype ({parm#1}+{parm#2}) board::sum<int>(int, int)
  board::next()
  board::port[abi:v2]::port()
  board::ring<char, 2>::operator new[](unsigned int)
  board::scan(board::frame&, char*)
  board::tick()
  _ZN5board4wideIiQgtstT_Li1EEEvS1_
  void board::drain<board::ring, int>(board::ring<int, -1>&)
  void board::every<&board::tick>()
  void board::store<board::frame, char>(board::frame, decltype ((board::frame)())::word, char*, char*)
  board::timer::poll()
  board::timer::self()
  board::timer::timer()
  board::timer::timer()
  board::twice(int)
  void board::visit<board::frame::{unnamed type#1}, char>(board::frame::{unnamed type#1}, char*, char*)
  void board::visit<board::scan(board::frame&, char*)::{lambda()#1}, char>(board::scan(board::frame&, char*)::{lambda()#1}, char*, char*)
  board::device::poll()
  board::device::self()
  board::device::device()
  board::handler(int (board::device::*)(), char (&) [4])
  board::watchdog::watchdog()
  board::watchdog::watchdog()
  board::ring<board::ring<char, 2>, 8>::operator short*<short>() const
  board::ring<char, 2>::operator<(board::ring<char, 2> const&) const
  board::ring<board::ring<char, 2>, 8>::operator[](unsigned int) &
  construction vtable for board::timer-in-board::watchdog
  typeinfo for board::timer
  typeinfo for board::device
  typeinfo for board::watchdog
  typeinfo name for board::timer
  typeinfo name for board::device
  typeinfo name for board::watchdog
  VTT for board::timer
  VTT for board::watchdog
  vtable for __cxxabiv1::__class_type_info
  vtable for __cxxabiv1::__si_class_type_info
  vtable for __cxxabiv1::__vmi_class_type_info
  vtable for board::timer
  vtable for board::device
  vtable for board::watchdog
  covariant return thunk to board::timer::self()
  virtual thunk to board::timer::poll()
  use(board::ring<board::ring<char, 2>, 8>&, board::ring<int, -1>&, char (&) [4])::once
  auto use(board::ring<board::ring<char, 2>, 8>&, board::ring<int, -1>&, char (&) [4])::$_0::operator()<int>(int) const
  use(board::ring<board::ring<char, 2>, 8>&, board::ring<int, -1>&, char (&) [4])::$_1::operator()(int) const
  _ZZN5board5twiceEiENKUlDpT_E_clIJiiEEEDaS1_
  board::twice(int)::{lambda(char)#1}::operator()(char) const
  operator"" _ms(long double)
