// What every language's type printer is told: whether to print raw, methods and class typedefs, and the typedef
// tables through which it replaces a type by a shorter name.
#pragma once

#include "vesk/support/extension.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vesk {

struct type;

/// Names for types, keyed by type: two types that are `types_equal` share an entry. A name may be absent (none was
/// found). A copy shares the entries and must not outlive the table it was copied from.
class typedef_hash_table {
public:
  struct type_hash {
    size_t operator()(type *t) const;
  };
  struct type_equal {
    bool operator()(type *a, type *b) const;
  };
  using map_type = std::unordered_map<type *, std::shared_ptr<const std::string>, type_hash, type_equal>;
  map_type table;
  /// For the command's global table: the scripted type printers, started when a name is first asked for.
  std::shared_ptr<extension_language::type_printers> printers;
  bool printers_started = false;
};

struct type_print_options {
  bool raw = false;
  bool print_methods = true;
  bool print_typedefs = true;
  typedef_hash_table *local_typedefs = nullptr;
  typedef_hash_table *global_typedefs = nullptr;
};

/// The options of "ptype": raw off, methods and typedefs as their settings say.
type_print_options &default_ptype_flags();
extern const type_print_options type_print_raw_options;

} // namespace vesk
