// What --statistics reports about a run.
#pragma once

#include <cstdint>

namespace sorna {

class assembly;

class statistics {
public:
  /// Time and memory are measured from here.
  statistics();

  void print(const assembly &as) const;

private:
  int64_t start_time_;
  intptr_t start_break_;
};

} // namespace sorna
