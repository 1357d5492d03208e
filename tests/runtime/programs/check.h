/* For programs that check themselves: each failure is printed, and the status counts them. */
#pragma once

#include <stdio.h>

static int failures;

#define CHECK(condition) ((condition) ? 0 : (++failures, printf("%s:%d: %s\n", __func__, __LINE__, #condition)))
