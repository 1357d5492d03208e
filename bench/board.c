/* The program of the board jobs in bench/run: a deep recursion for the backtrace, then a loop whose lines and call
   the stepping jobs go over. Line numbers matter to bench/board_jobs.py and bench/bare_client.py. */
unsigned buf[1024];
volatile int counter;
int square(int x) { return x * x; }
int deep(int n) { return n == 0 ? square(counter) : deep(n - 1) + 1; }
int main(void) {
  int total = deep(200);
  for (int i = 0; i < 100000000; i++) {
    counter++;
    total += square(i);
  }
  return total & 0x7f;
}
