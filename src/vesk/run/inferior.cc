#include "vesk/run/inferior.h"

#include "vesk/symbols/program_space.h"

namespace vesk {

std::vector<std::unique_ptr<inferior>> &inferior_list() {
  static std::vector<std::unique_ptr<inferior>> list;
  return list;
}

inferior *&current_inferior() {
  static inferior *current = nullptr;
  return current;
}

inferior *initialize_inferiors(program_space &space) {
  auto first = std::make_unique<inferior>();
  first->num = 1;
  first->pspace = &space;
  first->aspace = space.aspace;
  // The list is newest first.
  inferior_list().insert(inferior_list().begin(), std::move(first));
  return current_inferior() = inferior_list().front().get();
}

} // namespace vesk
