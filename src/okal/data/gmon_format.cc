#include "okal/data/gmon_format.h"

#include <algorithm>
#include <sys/time.h>
#include <unistd.h>

namespace okal {

uint32_t hertz() {
  constexpr long microseconds_a_second = 1'000'000;
  // The timer is never started; the system merely rounds the period up to what it can do.
  itimerval timer{.it_interval = {.tv_sec = 0, .tv_usec = 1}, .it_value = {}};
  if (::setitimer(ITIMER_REAL, &timer, nullptr) == 0 && ::getitimer(ITIMER_REAL, &timer) == 0 &&
      timer.it_interval.tv_usec >= 2)
    return static_cast<uint32_t>(microseconds_a_second / timer.it_interval.tv_usec);
  return static_cast<uint32_t>(std::max(::sysconf(_SC_CLK_TCK), 0L));
}

} // namespace okal
