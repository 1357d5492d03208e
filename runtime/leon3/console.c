/*
 * Drives the console UART by polling, each transfer waiting on its status bit.
 */
#include "console.h"

struct uart {
  unsigned data, status, control;
};

/* Volatile makes every poll read the register again; a cached status could loop forever. */
static volatile struct uart *const uart = (volatile struct uart *)0x80000100;
enum { data_ready = 1 << 0, transmitter_empty = 1 << 2 };
enum { receiver_on = 1 << 0, transmitter_on = 1 << 1 };

void __console_start(void) { uart->control = receiver_on | transmitter_on; }

void __console_put(char c) {
  while (!(uart->status & transmitter_empty)) continue;
  uart->data = (unsigned char)c;
}

char __console_get(void) {
  while (!(uart->status & data_ready)) continue;
  return uart->data;
}
