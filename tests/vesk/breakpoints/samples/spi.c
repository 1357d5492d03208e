/* Bit-banged SPI: a byte shifted out MSB first through inlined pin helpers. */
volatile unsigned gpio;
volatile unsigned char bytes[3] = {0xa5, 0x3c, 0x81};
unsigned edges;

static inline void set_pin(unsigned mask, int on)
{
  if (on)
    gpio |= mask;
  else
    gpio &= ~mask;
}
static inline void clk(int on)
{
  set_pin(1u << 0, on);
  edges++;
}
static void spi_byte(unsigned char b)
{
  for (int bit = 7; bit >= 0; bit--) {
    clk(0);
    set_pin(1u << 1, (b >> bit) & 1);
    clk(1);
  }
}
int main(void)
{
  for (int i = 0; i < 3; i++)
    spi_byte(bytes[i]);
  return (int)edges;
}
