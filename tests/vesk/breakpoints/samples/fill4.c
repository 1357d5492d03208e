/* Writes four consecutive values into the first half of buf; the second call replaces 3..6 with
   5..8. */
volatile int sink;
int buf[8];

void fill(int k)
{
  int i;
  for (i = 0; i < 4; i++)
    {
      buf[i] = k + i;
      sink = i;
    }
}

int main(void)
{
  fill(3);
  fill(5);
  return 0;
}
