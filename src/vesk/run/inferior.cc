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

std::string construct_inferior_arguments(std::span<const std::string> words) {
  static constexpr std::string_view special = "\"!#$&*()\\|[]{}<>?'`~^; \t";
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    if (i > 0) text += ' ';
    if (word.empty()) text += "''";
    for (const char c : word) {
      if (c == '\n') {
        text += "'\n'";
        continue;
      }
      if (special.find(c) != std::string_view::npos) text += '\\';
      text += c;
    }
  }
  return text;
}

void set_inferior_args_vector(std::span<const std::string> words) {
  if (current_inferior() != nullptr) current_inferior()->args = construct_inferior_arguments(words);
}

} // namespace vesk
