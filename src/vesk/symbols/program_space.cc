#include "vesk/symbols/program_space.h"

#include "vesk/symbols/objfile.h"

namespace vesk {

std::vector<std::unique_ptr<program_space>> &program_spaces() {
  static std::vector<std::unique_ptr<program_space>> spaces;
  return spaces;
}

program_space *&current_program_space() {
  static program_space *current = nullptr;
  return current;
}

} // namespace vesk
