// Counting what the relocations of each input section need, and taking that back for sections that are collected.
#include <algorithm>

#include "orx/core/error.h"
#include "orx/elf/sparc/relocations.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/garbage_collection.h"
#include "orx/link/elf/virtual_tables.h"
#include "orx/link/generic/resolution.h"
#include "orx/link/sparc/hash_table.h"
#include "orx/link/sparc/relocation_groups.h"

namespace {

using entry_type = orx_sparc_elf_link_hash_entry;

bool continues_general_dynamic(const elf_internal_rela &reloc) {
  return reloc.type() == R_SPARC_TLS_GD_LO10 || reloc.type() == R_SPARC_TLS_GD_ADD ||
         reloc.type() == R_SPARC_TLS_GD_CALL;
}

bool calls_tls_get_addr(uint32_t type) { return type == R_SPARC_TLS_GD_CALL || type == R_SPARC_TLS_LDM_CALL; }

bool names_module(uint32_t type) { return type == R_SPARC_TLS_LDM_HI22 || type == R_SPARC_TLS_LDM_LO10; }

/// What a relocation wants in its symbol's GOT slot; unknown when it uses none.
sparc_got_kind got_kind_of(uint32_t type) {
  if (type == R_SPARC_TLS_GD_HI22 || type == R_SPARC_TLS_GD_LO10) return sparc_got_kind::general_dynamic;
  if (type == R_SPARC_TLS_IE_HI22 || type == R_SPARC_TLS_IE_LO10) return sparc_got_kind::initial_exec;
  const sparc_reloc_group group = sparc_group_of(type);
  return group == sparc_reloc_group::got || group == sparc_reloc_group::got_data ||
                 group == sparc_reloc_group::got_data_op
             ? sparc_got_kind::normal
             : sparc_got_kind::unknown;
}

bool is_direct_reference(uint32_t type, const entry_type *entry) {
  const sparc_reloc_group group = sparc_group_of(type);
  return group == sparc_reloc_group::plain ||
         (group == sparc_reloc_group::pc && !(entry && entry->name() == sparc_got_symbol));
}

void release(int32_t &count) {
  if (count > 0) --count;
}

class relocation_scan {
public:
  relocation_scan(orx_link_info &info, elf_link_input &input, asection &section)
      : info_(info), table_(sparc_hash_table(info)), input_(input), section_(section) {}

  [[nodiscard]] bool count(std::span<const elf_internal_rela> relocs);
  void take_back(std::span<const elf_internal_rela> relocs);

private:
  void detect_general_dynamic(std::span<const elf_internal_rela> relocs);
  entry_type *entry_of(const elf_internal_rela &reloc);
  uint32_t effective_type(const elf_internal_rela &reloc, const entry_type *entry);
  [[nodiscard]] bool count_one(const elf_internal_rela &reloc, entry_type *entry);
  [[nodiscard]] bool count_got(const elf_internal_rela &reloc, uint32_t type, entry_type *entry);
  [[nodiscard]] bool count_plt(uint32_t type, entry_type *entry);
  [[nodiscard]] bool count_tls_call(uint32_t type);
  bool may_be_dynamic(const entry_type *entry, bool pc_relative) const;
  [[nodiscard]] bool count_dynamic(uint32_t type, entry_type *entry);

  orx_link_info &info_;
  orx_sparc_elf_link_hash_table &table_;
  elf_link_input &input_;
  asection &section_;
  bool has_reloc_section_ = false;
};

bool relocation_scan::count(std::span<const elf_internal_rela> relocs) {
  detect_general_dynamic(relocs);
  for (const elf_internal_rela &reloc : relocs) {
    entry_type *const entry = entry_of(reloc);
    if (entry) {
      entry->non_ir_ref = true;
      if (entry->is_own_ifunc()) {
        entry->ref_regular = true;
        ++entry->plt;
      }
    }
    if (!count_one(reloc, entry)) return false;
  }
  return true;
}

/// R_SPARC_REV32 once had the number of R_SPARC_TLS_GD_HI22, which never comes without the rest of its sequence.
void relocation_scan::detect_general_dynamic(std::span<const elf_internal_rela> relocs) {
  if (std::ranges::any_of(relocs, continues_general_dynamic)) table_.inputs[&input_].has_tlsgd = true;
}

entry_type *relocation_scan::entry_of(const elf_internal_rela &reloc) {
  if (input_.is_global(reloc.symbol())) return sparc_entry(input_.entry(reloc.symbol()));
  return input_.symbol(reloc.symbol()).type() == STT_GNU_IFUNC ? &table_.local_ifunc(input_, reloc.symbol()) : nullptr;
}

uint32_t relocation_scan::effective_type(const elf_internal_rela &reloc, const entry_type *entry) {
  if (sparc_group_of(reloc.type()) != sparc_reloc_group::tls) return reloc.type();
  return sparc_elf_tls_transition(reloc.type(), info_.shared, table_.inputs[&input_].has_tlsgd, !entry);
}

bool relocation_scan::count_one(const elf_internal_rela &reloc, entry_type *entry) {
  const uint32_t type = effective_type(reloc, entry);
  if (entry && (sparc_group_of(type) == sparc_reloc_group::plain || sparc_group_of(type) == sparc_reloc_group::pc))
    entry->non_got_ref = true;

  if (is_direct_reference(type, entry)) return count_dynamic(type, entry);
  if (sparc_group_of(type) == sparc_reloc_group::plt) return count_plt(type, entry);
  if (got_kind_of(type) != sparc_got_kind::unknown) return count_got(reloc, type, entry);
  if (calls_tls_get_addr(type)) return !info_.shared || count_tls_call(type);
  if (type == R_SPARC_TLS_LE_HIX22 || type == R_SPARC_TLS_LE_LOX10) return !info_.shared || count_dynamic(type, entry);
  if (type == R_SPARC_GNU_VTINHERIT) return table_.vtables->record_vtinherit(input_, section_, entry, reloc.r_offset);
  if (type == R_SPARC_GNU_VTENTRY && entry) table_.vtables->record_vtentry(*entry, reloc.r_addend);
  if (names_module(type)) ++table_.tls_ldm_got;
  return true;
}

bool relocation_scan::count_got(const elf_internal_rela &reloc, uint32_t type, entry_type *entry) {
  sparc_got_kind *kind = nullptr;
  if (entry) {
    ++entry->got;
    kind = &entry->tls_type;
  } else {
    std::vector<sparc_got_kind> &kinds = table_.inputs[&input_].local_got_tls_type;
    kinds.resize(std::max<size_t>(input_.locsymcount, 1));
    input_.local_got.resize(kinds.size());
    if (sparc_group_of(type) != sparc_reloc_group::got_data_op) ++input_.local_got[reloc.symbol()];
    kind = &kinds[reloc.symbol()];
  }

  const sparc_got_kind wanted = got_kind_of(type);
  if (wanted == sparc_got_kind::initial_exec && info_.shared) info_.flags |= DF_STATIC_TLS;
  if (*kind != sparc_got_kind::unknown && (*kind == sparc_got_kind::normal) != (wanted == sparc_got_kind::normal)) {
    orx_error_handler("%B: `%s' accessed both as normal and thread local symbol", input_.file,
                      entry ? entry->name() : "<local>");
    return orx_fail(orx_error_bad_value);
  }
  // Once the offset from the thread pointer is in the GOT, every access may as well use it.
  if (*kind != sparc_got_kind::initial_exec) *kind = wanted;
  return orx_elf_create_got_section(*table_.dynobj, info_);
}

bool relocation_scan::count_plt(uint32_t type, entry_type *entry) {
  if (!entry) return type != R_SPARC_PLT32 || count_dynamic(type, nullptr);
  entry->needs_plt = true;
  if (type == R_SPARC_PLT32 || type == R_SPARC_PLT64) return count_dynamic(type, entry);
  ++entry->plt;
  return true;
}

bool relocation_scan::count_tls_call(uint32_t type) {
  orx_link_hash_entry *const function =
      orx_generic_link_add_one_symbol(info_, input_.file, {sparc_tls_get_addr, BSF_NO_FLAGS, orx_und_section_ptr},
                                      table_.lookup(sparc_tls_get_addr, {.create = true}));
  return function && count_plt(type, sparc_entry(&elf_entry(function->real())));
}

/// Inputs that are yet to come can still change what is known of the symbol, so this errs towards yes.
bool relocation_scan::may_be_dynamic(const entry_type *entry, bool pc_relative) const {
  const bool may_be_foreign = entry && (entry->type == orx_link_hash_defweak || !entry->def_regular);
  if (!info_.shared)
    return (may_be_foreign && section_.flags.any(SEC_ALLOC)) || (entry && entry->st_type == STT_GNU_IFUNC);
  return section_.flags.any(SEC_ALLOC) &&
         (!pc_relative || may_be_foreign || (entry && !elf_symbolic_bind(info_, *entry)));
}

bool relocation_scan::count_dynamic(uint32_t type, entry_type *entry) {
  // In a program, the address of a shared object's function is that of its PLT entry.
  if (entry && !info_.shared) ++entry->plt;
  if (!entry && !info_.shared) return true;
  const bool pc_relative = orx_sparc_elf_find_howto(type)->pc_relative;
  if (!may_be_dynamic(entry, pc_relative)) return true;
  if (!std::exchange(has_reloc_section_, true) && !table_.want_dynamic_reloc_section(section_)) return false;

  orx_sparc_elf_dyn_relocs *&records = entry ? entry->dyn_relocs : table_.local_dynrel;
  if (!records || records->sec != &section_) records = table_.memory.make<orx_sparc_elf_dyn_relocs>(records, &section_);
  ++records->count;
  if (pc_relative) ++records->pc_count;
  return true;
}

/// The counts of dynamic relocations stay: they lapse with their section.
void relocation_scan::take_back(std::span<const elf_internal_rela> relocs) {
  for (const elf_internal_rela &reloc : relocs) {
    entry_type *const entry = entry_of(reloc);
    const uint32_t type = effective_type(reloc, entry);
    if (names_module(type)) {
      release(table_.tls_ldm_got);
    } else if (got_kind_of(type) != sparc_got_kind::unknown) {
      if (entry)
        release(entry->got);
      else if (sparc_group_of(type) != sparc_reloc_group::got_data_op && reloc.symbol() < input_.local_got.size())
        release(input_.local_got[reloc.symbol()]);
    } else if (entry && (type == R_SPARC_WPLT30 ||
                         (!info_.shared && (type == R_SPARC_PLT32 || is_direct_reference(type, entry))))) {
      release(entry->plt);
    }
  }
}

/// Even a static program may have indirect functions.
bool create_ifunc_sections(orx_sparc_elf_link_hash_table &table) {
  table.iplt = orx_elf_make_linker_section(*table.dynobj, ".iplt", dynamic_sec_flags | SEC_CODE, elf_log_file_align);
  table.irelplt =
      orx_elf_make_linker_section(*table.dynobj, ".rela.iplt", dynamic_sec_flags | SEC_READONLY, elf_log_file_align);
  return table.iplt && table.irelplt;
}

} // namespace

bool orx_sparc_elf_link_hash_table::check_relocs(orx_link_info &info, elf_link_input &input, asection &section,
                                                 std::span<const elf_internal_rela> relocs) {
  if (info.relocatable) return true;
  if (!dynobj) dynobj = &input.file;
  return (iplt || create_ifunc_sections(*this)) && relocation_scan(info, input, section).count(relocs);
}

void orx_sparc_elf_link_hash_table::gc_sweep_hook(orx_link_info &info, elf_link_input &input, asection &section,
                                                  std::span<const elf_internal_rela> relocs) {
  if (!info.relocatable) relocation_scan(info, input, section).take_back(relocs);
}

asection *orx_sparc_elf_link_hash_table::gc_mark_hook(orx_link_info &info, elf_link_input &input,
                                                      const elf_internal_rela &reloc, elf_link_hash_entry *entry,
                                                      const elf_internal_sym *symbol) {
  if (entry && (reloc.type() == R_SPARC_GNU_VTINHERIT || reloc.type() == R_SPARC_GNU_VTENTRY)) return nullptr;
  // The call names the variable, which the rest of its sequence keeps, but goes to the function.
  if (info.shared && calls_tls_get_addr(reloc.type()))
    if (elf_link_hash_entry *const function = lookup(sparc_tls_get_addr, {.follow = true})) {
      entry = function;
      function->mark = true;
      if (function->weakdef) function->weakdef->mark = true;
    }
  return orx_elf_gc_mark_hook(input, entry, symbol);
}
