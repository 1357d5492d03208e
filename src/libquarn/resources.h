// The process's stack limit and processor time.
#pragma once

#include <cstdint>
#include <sys/time.h>

/// Raises the soft stack limit to `preferred` bytes, or as near as the hard limit allows. It never lowers it.
void stack_limit_increase(uint64_t preferred);

/// User and system time used so far, in microseconds.
[[nodiscard]] int64_t get_run_time();

inline constexpr int64_t microseconds_per_second = 1000000;

[[nodiscard]] constexpr timeval timeval_add(timeval a, timeval b) {
  const timeval sum = {a.tv_sec + b.tv_sec, a.tv_usec + b.tv_usec};
  return sum.tv_usec < microseconds_per_second ? sum : timeval{sum.tv_sec + 1, sum.tv_usec - microseconds_per_second};
}

[[nodiscard]] constexpr timeval timeval_sub(timeval a, timeval b) {
  const timeval rest = {a.tv_sec - b.tv_sec, a.tv_usec - b.tv_usec};
  return rest.tv_usec >= 0 ? rest : timeval{rest.tv_sec - 1, rest.tv_usec + microseconds_per_second};
}
