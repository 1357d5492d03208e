/*
 * Keeps reference counts, dynamic indices and dynamic string references of hash entries consistent
 * while symbols are merged or hidden. An entry that gives up its dynamic index also gives up its
 * reference to the name, unless the index moves to another entry, which then takes over the
 * reference.
 */
#include "orx/link/elf/hash_table.h"

#include <algorithm>

#include "orx/elf/string_table.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/edit/merge.h"
#include "orx/link/edit/stabs.h"
#include "orx/link/elf/virtual_tables.h"

elf_link_hash_table::elf_link_hash_table(const orx &output)
    : orx_link_hash_table(output, orx_link_elf_hash_table), merge_info(std::make_unique<sec_merge_info>()),
      stabs(std::make_unique<stab_info>()), eh_info(std::make_unique<eh_frame_hdr_info>()),
      vtables(std::make_unique<elf_virtual_tables>()) {}

elf_link_hash_table::~elf_link_hash_table() = default;

void elf_link_hash_table::initialize(orx_link_hash_entry &entry) {
  elf_entry(entry).got = elf_entry(entry).plt = init_refcount;
}

void elf_link_hash_table::copy_indirect_symbol(elf_link_hash_entry &dir, elf_link_hash_entry &ind) {
  dir.ref_dynamic |= ind.ref_dynamic;
  dir.ref_regular |= ind.ref_regular;
  dir.ref_regular_nonweak |= ind.ref_regular_nonweak;
  dir.non_got_ref |= ind.non_got_ref;
  dir.needs_plt |= ind.needs_plt;
  dir.pointer_equality_needed |= ind.pointer_equality_needed;
  // An entry that is not indirect lives on by itself, so it shares its flags but keeps its counts
  // and its dynamic index.
  if (ind.type != orx_link_hash_indirect) return;

  // Counts of 3 and 2 add up to 5; a count of -1 in `dir` is taken as 0, so that it does not
  // swallow a reference.
  for (const auto count : {&elf_link_hash_entry::got, &elf_link_hash_entry::plt})
    if (ind.*count > init_refcount) dir.*count = std::max(dir.*count, 0) + std::exchange(ind.*count, init_refcount);

  if (!ind.is_dynamic()) return;
  if (dir.is_dynamic()) dynstr().delref(dir.dynstr_index);
  dir.dynindx = std::exchange(ind.dynindx, elf_no_index);
  dir.dynstr_index = std::exchange(ind.dynstr_index, 0);
}

void elf_link_hash_table::hide_symbol(elf_link_hash_entry &entry, bool force_local) {
  // An indirect function is always reached through the PLT.
  if (entry.st_type != STT_GNU_IFUNC) {
    entry.plt = elf_no_index;
    entry.needs_plt = false;
  }
  if (!force_local) return;
  entry.forced_local = true;
  // This test also keeps a second call from dropping the name's reference twice.
  if (!entry.is_dynamic()) return;
  entry.dynindx = elf_no_index;
  dynstr().delref(entry.dynstr_index);
}

elf_strtab_hash &elf_link_hash_table::dynstr() {
  if (!dynstr_) dynstr_ = std::make_unique<elf_strtab_hash>();
  return *dynstr_;
}

asection *elf_link_hash_table::dynamic_section(std::string_view name) const {
  return dynobj ? orx_get_linker_section(*dynobj, name) : nullptr;
}
