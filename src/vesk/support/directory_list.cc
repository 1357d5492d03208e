#include "vesk/support/directory_list.h"

void vesk::dirnames_to_char_ptr_vec_append(std::vector<std::string> &names, std::string_view list) {
  for (;;) {
    const size_t colon = list.find(':');
    names.emplace_back(list.substr(0, colon));
    if (colon == std::string_view::npos) return;
    list.remove_prefix(colon + 1);
  }
}

std::vector<std::string> vesk::dirnames_to_char_ptr_vec(std::string_view list) {
  std::vector<std::string> names;
  dirnames_to_char_ptr_vec_append(names, list);
  return names;
}
