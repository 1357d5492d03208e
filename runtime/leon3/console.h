/* The board's first serial port. */
#pragma once

void __console_start(void);
void __console_put(char c);
char __console_get(void);
