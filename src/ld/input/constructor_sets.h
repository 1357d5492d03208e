// Sets: tables whose elements the inputs name through special symbols, as a.out does for constructors. The linker
// builds each as a count, the addresses and a final 0, where the script says CONSTRUCTORS.
#pragma once

#include "ld/script/token.h"
#include "orx/core/relocation.h"
#include "orx/link/generic/hash_entry.h"

#include <unordered_map>
#include <vector>

namespace ld {

class linker;

struct set_element {
  /// Only constructors and destructors have one.
  std::string_view name;
  asection *section;
  orx_vma value;
};

/// The priority in the name of a global constructor or destructor; -1 when it has none.
int64_t ctor_prio(std::string_view name);

class constructor_sets {
public:
  explicit constructor_sets(linker &link) : link_(link) {}

  void ldctor_add_set_entry(orx_link_hash_entry &symbol, orx_reloc_code_real_type reloc, const set_element &element);
  /// Turns the sets into the statements of the tree's `constructor_list`.
  void ldctor_build_sets();

private:
  struct set_info {
    orx_link_hash_entry *symbol;
    orx_reloc_code_real_type reloc;
    std::vector<set_element> elements;
  };

  const reloc_howto_type *find_howto(const set_info &set);
  token_kind element_type(const set_info &set, const reloc_howto_type &howto);
  void build_set(const set_info &set, const reloc_howto_type &howto);

  linker &link_;
  std::vector<set_info> sets_;
  std::unordered_map<const orx_link_hash_entry *, size_t> index_;
};

} // namespace ld
