// Where in the source the symbols of one object are defined, or first used.
#pragma once

#include "orx/core/handle.h"
#include "orx/lines/line_lookup.h"

#include <unordered_map>

namespace corvel {

class symbol_places {
public:
  explicit symbol_places(orx &file);

  /// A place whose file name is known, or nothing.
  std::optional<orx_source_line> find(const asymbol &symbol);

private:
  struct use {
    asection *section;
    orx_vma offset;
    symvalue value;
  };

  std::optional<orx_source_line> find_definition(const asymbol &symbol);
  std::optional<orx_source_line> find_use(const asymbol &symbol);
  void index_uses();

  orx &file_;
  orx_symbol_table symbols_;
  /// The relocations against each undefined name, in file order; made on first need.
  std::optional<std::unordered_map<std::string_view, std::vector<use>>> uses_;
};

} // namespace corvel
