/* A framed serial protocol: SYNC, LEN, payload (with byte stuffing), CRC-16 high, low. */
#include <stdint.h>

#define SYNC 0x7e
#define ESC 0x7d

enum rx_state { RX_SYNC, RX_LEN, RX_DATA, RX_CRC_HI, RX_CRC_LO };

struct rx {
  enum rx_state st;
  uint8_t len, got, esc;
  uint16_t crc, want;
  uint8_t buf[16];
  unsigned frames, bad_crc, too_long;
};

volatile unsigned sink;
unsigned last_sum;

/* Shifts one byte through the 0x1021 polynomial, top bit first. Sender and receiver both start
   from 0xffff. */
static inline uint16_t crc16_upd(uint16_t crc, uint8_t b)
{
  crc ^= (uint16_t)b << 8;
  for (int k = 0; k < 8; k++)
    crc = (crc & 0x8000) ? (uint16_t)((crc << 1) ^ 0x1021) : (uint16_t)(crc << 1);
  return crc;
}

static inline void rx_reset(struct rx *r)
{
  r->st = RX_SYNC;
  r->got = 0;
  r->esc = 0;
}

__attribute__((noinline)) void on_frame(const uint8_t *p, unsigned n)
{
  unsigned s = 0;
  for (unsigned i = 0; i < n; i++)
    s += p[i];
  last_sum = s;
  sink = s;
}

/* Returns 1 when a frame completes, 0 while more bytes are needed, -1 for an excessive length and
   -2 for a CRC mismatch. */
static inline int rx_byte(struct rx *r, uint8_t b)
{
  /* Tested before the state, so a SYNC byte restarts reception even in the middle of a frame.
     Payload bytes equal to SYNC are sent escaped and do not trigger this. */
  if (b == SYNC) {
    r->st = RX_LEN;
    r->crc = 0xffff;
    r->got = 0;
    r->esc = 0;
    return 0;
  }
  switch (r->st) {
  case RX_SYNC:
    return 0;
  case RX_LEN:
    /* Limiting the length to 16 keeps the writes to buf in bounds. */
    if (b > sizeof r->buf) {
      r->too_long++;
      rx_reset(r);
      return -1;
    }
    r->len = b;
    r->crc = crc16_upd(r->crc, b);
    /* An empty payload goes straight to the CRC, as RX_DATA would store a byte before comparing
       got with len. */
    r->st = b ? RX_DATA : RX_CRC_HI;
    return 0;
  case RX_DATA:
    if (b == ESC && !r->esc) {
      r->esc = 1;
      return 0;
    }
    if (r->esc) {
      /* Undoes the stuffing: ESC then 0x5e becomes 0x7e. The CRC and got see only the decoded
         byte. */
      b ^= 0x20;
      r->esc = 0;
    }
    r->buf[r->got++] = b;
    r->crc = crc16_upd(r->crc, b);
    if (r->got == r->len)
      r->st = RX_CRC_HI;
    return 0;
  case RX_CRC_HI:
    r->want = (uint16_t)(b << 8);
    r->st = RX_CRC_LO;
    return 0;
  case RX_CRC_LO:
    r->want |= b;
    if (r->want != r->crc) {
      r->bad_crc++;
      rx_reset(r);
      return -2;
    }
    r->frames++;
    rx_reset(r);
    return 1;
  }
  return 0;
}

__attribute__((noinline)) int feed(struct rx *r, const uint8_t *p, unsigned n)
{
  int done = 0;
  for (unsigned i = 0; i < n; i++) {
    int e = rx_byte(r, p[i]);
    if (e > 0) {
      /* rx_byte has already reset the receiver, but rx_reset leaves buf and len alone, so the
         payload is still there to hand over. */
      on_frame(r->buf, r->len);
      done++;
    } else if (e < 0)
      sink = (unsigned)-e;
  }
  return done;
}

static uint8_t wire[96];

/* Appends one frame at index at and returns the next free index. Stuffing can double the payload,
   so wire needs up to 2n + 4 free bytes. */
static unsigned put_frame(unsigned at, const uint8_t *d, unsigned n, int corrupt)
{
  uint16_t c = 0xffff;
  wire[at++] = SYNC;
  wire[at++] = (uint8_t)n;
  c = crc16_upd(c, (uint8_t)n);
  for (unsigned i = 0; i < n; i++) {
    /* The CRC takes the byte before stuffing, matching the receiver. */
    c = crc16_upd(c, d[i]);
    if (d[i] == SYNC || d[i] == ESC) {
      wire[at++] = ESC;
      wire[at++] = d[i] ^ 0x20;
    } else
      wire[at++] = d[i];
  }
  if (corrupt)
    c ^= 1;
  wire[at++] = (uint8_t)(c >> 8);
  wire[at++] = (uint8_t)c;
  return at;
}

int main(void)
{
  static const uint8_t a[] = {1, 2, 3, 4};
  static const uint8_t b[] = {0x7e, 0x10, 0x7d};
  static const uint8_t c[] = {9, 9};
  struct rx r = {0};
  unsigned n = 0;
  n = put_frame(n, a, sizeof a, 0);
  n = put_frame(n, b, sizeof b, 0);
  n = put_frame(n, c, sizeof c, 1);
  wire[n++] = SYNC;
  /* A length of 40 exceeds the 16-byte buffer, so this header is rejected and the next SYNC starts
     afresh. */
  wire[n++] = 40;
  n = put_frame(n, a, 2, 0);
  int got = feed(&r, wire, n);
  sink = got * 100 + r.frames * 10 + r.bad_crc + r.too_long;
  return 0;
}
