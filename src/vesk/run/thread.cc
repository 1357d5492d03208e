#include "vesk/run/thread.h"

namespace vesk {

std::vector<std::unique_ptr<thread_info>> &thread_list() {
  static std::vector<std::unique_ptr<thread_info>> list;
  return list;
}

ptid_t &inferior_ptid() {
  static ptid_t selected = null_ptid;
  return selected;
}

} // namespace vesk
