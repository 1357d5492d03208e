#include "orx/link/aout/add_symbols.h"

#include <algorithm>

#include "orx/aout/sections.h"
#include "orx/core/error.h"
#include "orx/link/aout/dynamic_inputs.h"
#include "orx/link/aout/hash_table.h"
#include "orx/link/generic/archive_search.h"

namespace {

/// The second entry of a pair only lends its name: that of the target, or of what the warning is about.
bool begins_pair(uint8_t type) { return (type & ~N_EXT) == N_INDR || type == N_WARNING; }

bool is_global(uint8_t type) {
  if (type & N_STAB || type == N_FN) return false;
  return type & N_EXT || type == N_WARNING || aout_is_weak_definition(type) || aout_is_set_element(type);
}

/// `next_name` is that of the following entry.
link_symbol describe(const orx &file, const stab_record &entry, std::string_view name, std::string_view next_name) {
  const uint8_t type = entry.type;
  if (type == N_WARNING) return {next_name, BSF_GLOBAL | BSF_WARNING, orx_und_section_ptr, entry.value, name};
  if (type == (N_INDR | N_EXT)) return {name, BSF_GLOBAL | BSF_INDIRECT, orx_ind_section_ptr, entry.value, next_name};
  if (type == N_WEAKU) return {name, BSF_WEAK, orx_und_section_ptr, entry.value};
  if (type == (N_UNDF | N_EXT) && entry.value == 0) return {name, BSF_NO_FLAGS, orx_und_section_ptr};
  if (type == (N_UNDF | N_EXT) || type == (N_COMM | N_EXT)) return {name, BSF_GLOBAL, orx_com_section_ptr, entry.value};

  symbol_flags flags = aout_is_weak_definition(type) ? BSF_WEAK : BSF_GLOBAL;
  flags.set(BSF_CONSTRUCTOR, aout_is_set_element(type));
  asection &section = aout_data(file).section_by_code(aout_section_code_of(type));
  return {name, flags, &section, entry.value - section.vma};
}

void limit_alignment(orx_link_hash_entry &common, const orx &file) {
  common.alignment_power = std::min<unsigned>(common.alignment_power, file.arch_info->section_align_power);
}

bool aout_link_add_symbols(orx &file, orx_link_info &info) {
  // A plug-in's stand-in for an input was not read from a file, and may lack them.
  if (!aout_32_make_sections(file)) return false;
  const auto symbols = sunos_add_dynamic_symbols(file, info);
  if (!symbols) return false;
  aout_link_input input{.symbols = *symbols, .sym_hashes = std::vector<orx_link_hash_entry *>(symbols->size())};
  for (size_t i = 0; i < symbols->size(); i += begins_pair((*symbols)[i].type) ? 2 : 1) {
    const stab_record entry = (*symbols)[i];
    if (!is_global(entry.type)) continue;
    const bool is_pair = begins_pair(entry.type);
    if (is_pair && i + 1 == symbols->size()) {
      if (entry.type == N_WARNING) break;
      return orx_fail(orx_error_bad_value);
    }
    const std::string_view next_name = is_pair ? symbols->name((*symbols)[i + 1]) : "";
    orx_link_hash_entry *const added =
        sunos_add_one_symbol(info, file, describe(file, entry, symbols->name(entry), next_name));
    if (!added) return false;
    if (added->type == orx_link_hash_common) limit_alignment(*added, file);
    // A set that the linker does not build stays new.
    if (added->type != orx_link_hash_new) input.sym_hashes[i] = added;
    // Relocations may name the second entry of a pair as well.
    if (is_pair) input.sym_hashes[i + 1] = info.hash->lookup(next_name);
  }
  if (sunos_link_hash_table *const table = sunos_hash_table(info)) table->inputs[&file] = std::move(input);
  return true;
}

class aout_archive_search final : public archive_search {
public:
  using archive_search::archive_search;

private:
  member_outcome check(orx &member, orx_link_hash_entry &, std::string_view) override {
    if (!orx_is_aout(member)) {
      orx_set_error(orx_error_wrong_object_format);
      return member_outcome::failed;
    }
    const auto symbols = aout_get_external_symbols(member);
    if (!symbols) return member_outcome::failed;
    for (size_t i = 0; i < symbols->size(); i += begins_pair((*symbols)[i].type) ? 2 : 1) {
      const stab_record entry = (*symbols)[i];
      if (!is_global(entry.type) || entry.type == N_WARNING) continue;
      orx_link_hash_entry *const wanted = info_.hash->lookup(symbols->name(entry), {.follow = true});
      if (!wanted || (wanted->type != orx_link_hash_undefined && wanted->type != orx_link_hash_common)) continue;
      if (offer(member, entry, *wanted)) return link_member(member, symbols->name(entry));
    }
    return member_outcome::not_needed;
  }

  /// Whether `entry` is a reason to link its member. A common symbol mostly just passes on its size.
  bool offer(const orx &member, const stab_record &entry, orx_link_hash_entry &wanted) const {
    const bool is_undefined = wanted.type == orx_link_hash_undefined;
    if (aout_is_weak_definition(entry.type)) return is_undefined;
    const uint8_t kind = entry.type & N_TYPE;
    if (kind == N_INDR || aout_find_section_code(&aout_section_code::plain, kind))
      return is_undefined || replaces_common(kind);
    if (kind != N_UNDF || entry.value == 0) return false;

    if (!is_undefined) {
      wanted.value = std::max<orx_vma>(wanted.value, entry.value);
    } else if (wanted.aorx) {
      orx_link_make_common(wanted, *wanted.aorx, *orx_com_section_ptr, entry.value);
      limit_alignment(wanted, member);
    }
    return wanted.type == orx_link_hash_undefined;
  }

  bool replaces_common(uint8_t kind) const {
    if (info_.common_skip_ar_symbols == orx_link_common_skip_text) return kind != N_TEXT;
    return info_.common_skip_ar_symbols == orx_link_common_skip_data && kind != N_DATA;
  }
};

} // namespace

bool aout_32_link_add_symbols(orx &file, orx_link_info &info) {
  if (file.format == orx_object) return aout_link_add_symbols(file, info);
  if (file.format == orx_archive) return aout_archive_search(file, info).run();
  return orx_fail(orx_error_wrong_format);
}
