/*
 * Compiles and runs one program, then collects. Its last addition meets 2.5, which is no integer,
 * so execute returns -1.
 */
#include "vm.h"

volatile int sink;
static State st;
static unsigned char code[128];

int main(void)
{
  const char *src = "5 =1 @1 3 + 6 & =2 4 h 2 h + =3 9 n =6 n =5 d <9 @2 @3 + n n =4 @4 @1 h 1 +";
  int n = compile(src, code, sizeof code);
  int r = execute(&st, code);
  collect(&st);
  sink = r + n + tab_getint(&st.globals, 2) + tab_getint(&st.globals, 3) + st.nobj + (int)st.visits;
  return 0;
}
