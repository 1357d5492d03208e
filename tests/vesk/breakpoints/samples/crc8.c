/*
 * Computes a 16-bit CRC of eight bytes from 0xffff, each call taking the result of the one before.
 */
#include <stdint.h>
volatile uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
volatile uint16_t out;
static const uint16_t tab[16] = {0x0000, 0x1081, 0x2102, 0x3183, 0x4204, 0x5285, 0x6306, 0x7387,
                                 0x8408, 0x9489, 0xa50a, 0xb58b, 0xc60c, 0xd68d, 0xe70e, 0xf78f};
static inline uint16_t crc_nib(uint16_t crc, uint8_t b)
{
  /* Low nibble first: for 0xffff and byte 1 the index is 14, giving 0x0fff ^ 0xe70e = 0xe8f1. */
  crc = (crc >> 4) ^ tab[(crc ^ b) & 0xf];
  crc = (crc >> 4) ^ tab[(crc ^ (b >> 4)) & 0xf];
  return crc;
}
static inline uint16_t crc_byte(uint16_t c, uint8_t b) { return crc_nib(c, b); }
int main(void)
{
  uint16_t c = 0xffff;
  c = crc_byte(c, in[0]);
  c = crc_byte(c, in[1]);
  c = crc_byte(c, in[2]);
  c = crc_byte(c, in[3]);
  c = crc_byte(c, in[4]);
  c = crc_byte(c, in[5]);
  c = crc_byte(c, in[6]);
  c = crc_byte(c, in[7]);
  out = c;
  return 0;
}
