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

std::vector<std::unique_ptr<address_space>> &address_spaces() {
  static std::vector<std::unique_ptr<address_space>> spaces;
  return spaces;
}

program_space *initialize_progspace() {
  address_spaces().push_back(std::make_unique<address_space>(int(address_spaces().size()) + 1));
  auto space = std::make_unique<program_space>();
  space->num = int(program_spaces().size()) + 1;
  space->aspace = address_spaces().back().get();
  program_spaces().push_back(std::move(space));
  return current_program_space() = program_spaces().back().get();
}

} // namespace vesk
