/*
 * Plugs the SPARC hash table into the generic ELF link operations and notes which sections may
 * have their calls relaxed.
 */
#include "orx/link/sparc/operations.h"

#include "orx/link/elf/operations.h"
#include "orx/link/sparc/hash_table.h"

namespace {

class sparc_link_operations final : public elf_link_operations {
public:
  std::unique_ptr<orx_link_hash_table> link_hash_table_create(orx &output) const override {
    return std::make_unique<orx_sparc_elf_link_hash_table>(output);
  }

  /// Nothing changes size: the relocation pass rewrites the calls.
  bool relax_section(asection &section, orx_link_info &info, bool &again) const override {
    // The cast to the SPARC table needs an ELF table behind it, hence the test. Repeated rounds do
    // no harm, as a set keeps one copy.
    if (is_elf_hash_table(info)) sparc_hash_table(info).do_relax.insert(&section);
    return elf_link_operations::relax_section(section, info, again);
  }
};

constexpr sparc_link_operations operations;

} // namespace

const orx_link_operations &sparc_elf_link_operations() { return operations; }
