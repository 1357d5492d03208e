#include "vesk/run/inferior.h"

namespace vesk {

std::vector<std::unique_ptr<inferior>> &inferior_list() {
  static std::vector<std::unique_ptr<inferior>> list;
  return list;
}

inferior *&current_inferior() {
  static inferior *current = nullptr;
  return current;
}

} // namespace vesk
