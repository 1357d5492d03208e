/* Image check at boot: a CRC-16/CCITT over flash in 16-byte blocks, with a
   running checksum of the block sums for the log. */
#include <stdint.h>

#define BLOCK 16
#define IMAGE 72

static uint8_t image[IMAGE];
volatile uint16_t result;
volatile uint32_t block_log[8];
volatile unsigned blocks_done;

static inline uint16_t crc_byte(uint16_t crc, uint8_t b)
{
  /* The byte enters at the top, since bits leave from bit 15. The casts below drop what the shift
     moves past it. */
  crc ^= (uint16_t)b << 8;
  for (int k = 0; k < 8; k++)
    crc = (crc & 0x8000) ? (uint16_t)((crc << 1) ^ 0x1021) : (uint16_t)(crc << 1);
  return crc;
}

static inline uint32_t sum_add(uint32_t s, uint8_t b)
{
  return s + b;
}

/* Takes and returns both running values, so blocks can be chained; n = 0 changes nothing. */
static uint16_t crc_block(uint16_t crc, const uint8_t *p, unsigned n, uint32_t *sum)
{
  uint32_t s = *sum;
  while (n--) {
    uint8_t b = *p++;
    crc = crc_byte(crc, b);
    s = sum_add(s, b);
  }
  *sum = s;
  return crc;
}

__attribute__((noinline)) uint16_t crc_image(const uint8_t *img, unsigned len)
{
  uint16_t crc = 0xFFFF;
  unsigned off = 0;
  uint32_t sum = 0;
  while (off < len) {
    /* The last block may be short: 72 bytes make four blocks of 16 and one of 8. */
    unsigned n = len - off < BLOCK ? len - off : BLOCK;
    crc = crc_block(crc, img + off, n, &sum);
    /* Logs the total so far, not this block's own sum. The mask keeps the index within eight
       entries while blocks_done goes on counting. */
    block_log[blocks_done++ & 7] = sum;
    off += n;
  }
  return crc;
}

int main(void)
{
  for (unsigned i = 0; i < IMAGE; i++)
    image[i] = (uint8_t)(i * 7 + 3);
  result = crc_image(image, IMAGE);
  return result == 0;
}
