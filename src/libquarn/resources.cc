#include "libquarn/resources.h"

#include <algorithm>
#include <sys/resource.h>

void stack_limit_increase(uint64_t preferred) {
  static_assert(RLIM_INFINITY == UINT64_MAX, "no limit must compare above every limit");
  rlimit limit = {};
  if (::getrlimit(RLIMIT_STACK, &limit) != 0) return;
  const rlim_t wanted = std::min<rlim_t>(preferred, limit.rlim_max);
  if (wanted <= limit.rlim_cur) return;
  limit.rlim_cur = wanted;
  ::setrlimit(RLIMIT_STACK, &limit);
}

int64_t get_run_time() {
  rusage usage = {};
  ::getrusage(RUSAGE_SELF, &usage);
  const timeval total = timeval_add(usage.ru_utime, usage.ru_stime);
  return total.tv_sec * microseconds_per_second + total.tv_usec;
}
