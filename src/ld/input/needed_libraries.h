// The shared libraries that the link's shared libraries need in turn. They are loaded for the sake of their symbols,
// and are looked for as the dynamic loader would, which knows nothing of -L.
#pragma once

#include "ld/script/statements.h"

#include <sys/stat.h>

struct orx_link_needed_list;

namespace ld {

class linker;

class needed_libraries {
public:
  explicit needed_libraries(linker &link) : link_(link) {}

  void load_all();

private:
  const lang_input_statement_type *find_among_inputs(std::string_view name) const;
  bool search(const orx_link_needed_list &needed, bool force);
  bool try_needed(const orx_link_needed_list &needed, const std::string &path, bool force);
  bool needs_other_version(orx &candidate) const;
  bool is_linked(const orx_link_needed_list &needed, const struct stat &identity) const;

  linker &link_;
  std::vector<std::unique_ptr<orx>> loaded_;
};

} // namespace ld
