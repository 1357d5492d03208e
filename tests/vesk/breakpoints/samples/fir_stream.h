/* The stream of samples that the filter steps over: the step, fir,
   is defined before this file is included, and inlined into the loop. */
int main(void)
{
  int sum = 0;
  for (int i = 0; i < n; i++) {
    int v = in[i];
    if (v < 0)
      v = -v;
    sum += fir(v);
  }
  out = sum;
  return 0;
}
