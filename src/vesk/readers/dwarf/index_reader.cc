#include "vesk/readers/dwarf/index_reader.h"

#include "formats/dwarf/entry_constants.h"
#include "libquarn/file_name.h"
#include "orx/core/handle.h"
#include "vesk/commands/command.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/alternate_file.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/expansion.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/address_map.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <strings.h>
#include <unordered_set>
#include <vector>

namespace vesk {

/// The file names of a line table, shared by the units that use it.
struct quick_file_names {
  std::vector<std::string> file_names;
  /// Computed on demand; empty until then.
  std::vector<std::string> real_names;
};

namespace {

uint32_t le32(byte_view bytes, uint64_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

uint64_t le64(byte_view bytes, uint64_t at) { return le32(bytes, at) | uint64_t(le32(bytes, at + 4)) << 32; }

/// Where the lists lie, as read from a usable header.
struct index_lists {
  byte_view cu_list, types_list;
};

/// Warns once per session about each kind of index that is skipped.
bool &warned_obsolete() {
  static bool once = false;
  return once;
}
bool &warned_deprecated() {
  static bool once = false;
  return once;
}

/// Reads and checks the header of an index section. The header's six numbers must be in order, the areas inside
/// the section, each list a whole number of entries, and the symbol table a power of two of slots: an index that
/// does not fit is not used.
std::optional<index_lists> read_index_from_section(objfile &record, std::string_view file_name, bool deprecated_ok,
                                                   dwarf2_section_info &section, mapped_index &map) {
  if (dwarf2_section_empty_p(section)) return std::nullopt;
  dwarf2_read_section(record, section);
  const byte_view bytes = section.contents();
  if (bytes.size() < 24) return std::nullopt;
  const uint32_t version = le32(bytes, 0);
  if (version < 4) {
    if (!warned_obsolete()) {
      warning("Skipping obsolete .vesk_index section in %s.", file_name);
      warned_obsolete() = true;
    }
    return std::nullopt;
  }
  if (version < 6 && !deprecated_ok) {
    if (!warned_deprecated()) {
      warning("Skipping deprecated .vesk_index section in %s.\nDo \"set use-deprecated-index-sections on\" before "
              "the file is read\nto use the section anyway.",
              file_name);
      warned_deprecated() = true;
    }
    return std::nullopt;
  }
  if (version > 8) return std::nullopt;
  const uint64_t cu_list = le32(bytes, 4), types_list = le32(bytes, 8), address = le32(bytes, 12),
                 symbols = le32(bytes, 16), pool = le32(bytes, 20);
  if (!(24 <= cu_list && cu_list <= types_list && types_list <= address && address <= symbols && symbols <= pool &&
        pool <= bytes.size()))
    return std::nullopt;
  if ((types_list - cu_list) % 16 != 0 || (address - types_list) % 24 != 0 || (symbols - address) % 20 != 0 ||
      (pool - symbols) % 8 != 0)
    return std::nullopt;
  const uint64_t slots = (pool - symbols) / 8;
  if (slots & (slots - 1)) return std::nullopt;
  map.version = int(version);
  map.total_size = bytes.size();
  map.address_table = bytes.subspan(address, symbols - address);
  map.symbol_table = bytes.subspan(symbols, pool - symbols);
  map.symbol_table_slots = uint32_t(slots);
  map.constant_pool = bytes.subspan(pool);
  return index_lists{bytes.subspan(cu_list, types_list - cu_list), bytes.subspan(types_list, address - types_list)};
}

/// The name at an offset of the pool, or nothing when it does not end inside it.
std::optional<std::string_view> pool_string(const mapped_index &index, uint32_t offset) {
  if (offset >= index.constant_pool.size()) return std::nullopt;
  const auto *start = reinterpret_cast<const char *>(index.constant_pool.data() + offset);
  const void *nul = std::memchr(start, 0, index.constant_pool.size() - offset);
  if (nul == nullptr) return std::nullopt;
  return std::string_view(start, size_t(static_cast<const char *>(nul) - start));
}

/// A unit vector of the pool, or nothing when its count does not fit.
std::optional<std::span<const uint8_t>> pool_vector(const mapped_index &index, uint32_t offset) {
  const byte_view pool = index.constant_pool;
  if (offset > pool.size() || pool.size() - offset < 4) return std::nullopt;
  const uint64_t count = le32(pool, offset);
  if (count > (pool.size() - offset - 4) / 4) return std::nullopt;
  return pool.subspan(offset + 4, count * 4);
}

/// Checks that every unit lies in its section, in order, with the length its header gives.
bool units_fit(const std::vector<dwarf2_per_cu_data *> &units) {
  sect_offset previous_end = 0;
  bool previous_dwz = false;
  for (const dwarf2_per_cu_data *unit : units) {
    if (unit->is_dwz != previous_dwz) previous_end = 0;
    previous_dwz = unit->is_dwz;
    const dwarf2_section_info &section = *unit->section;
    if (unit->offset < previous_end || unit->offset > section.size || unit->length > section.size - unit->offset ||
        unit->length < 11)
      return false;
    dwarf_cursor in(section.contents(), byte_order::big, unit->offset);
    if (unit->objfile->oorx) in = dwarf_cursor(section.contents(), unit->objfile->oorx->order(), unit->offset);
    const dwarf_extent extent = read_dwarf_extent(in, dwarf_zero_length::is_upper_half);
    if (!in.ok() || extent.end() - extent.offset != unit->length) return false;
    previous_end = unit->offset + unit->length;
  }
  return true;
}

void create_cus_from_index_list(dwarf2_per_objfile &state, byte_view list, dwarf2_section_info &section, bool is_dwz) {
  objfile &record = *state.objfile;
  for (uint64_t at = 0; at + 16 <= list.size(); at += 16) {
    auto *unit = record.objfile_obstack.make<dwarf2_per_cu_data>();
    unit->offset = le64(list, at);
    unit->length = le64(list, at + 8);
    unit->section = &section;
    unit->objfile = &record;
    unit->per_objfile = &state;
    unit->is_dwz = is_dwz;
    unit->quick = record.objfile_obstack.make<dwarf2_per_cu_quick_data>();
    state.all_comp_units.push_back(unit);
  }
}

CORE_ADDR text_offset(const objfile &record) {
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

/// The fixed map of an address table whose ranges ascend without overlapping, as `save vesk-index` writes them, made
/// in one pass; null for any other table, and for one with an entry to complain of, which the general way handles.
addrmap<dwarf2_per_cu_data> *fixed_map_of_ordered_table(dwarf2_per_objfile &state, byte_view table,
                                                        CORE_ADDR baseaddr) {
  std::vector<claimed_range<dwarf2_per_cu_data>> ranges;
  ranges.reserve(table.size() / 20);
  for (uint64_t at = 0; at + 20 <= table.size(); at += 20) {
    const CORE_ADDR low = le64(table, at), high = le64(table, at + 8);
    const uint32_t cu_index = le32(table, at + 16);
    if (low > high || cu_index >= uint32_t(state.n_comp_units())) return nullptr;
    if (low != high) ranges.push_back({low + baseaddr, high + baseaddr - 1, state.all_comp_units[cu_index]});
  }
  return fixed_map_of_ascending_ranges<dwarf2_per_cu_data>(state.objfile->objfile_obstack, ranges);
}

void create_addrmap_from_index(dwarf2_per_objfile &state, const mapped_index &index) {
  objfile &record = *state.objfile;
  const CORE_ADDR baseaddr = text_offset(record);
  state.index_addrmap = fixed_map_of_ordered_table(state, index.address_table, baseaddr);
  if (state.index_addrmap) return;
  addrmap_mutable<dwarf2_per_cu_data> mutable_map;
  for (uint64_t at = 0; at + 20 <= index.address_table.size(); at += 20) {
    const CORE_ADDR low = le64(index.address_table, at), high = le64(index.address_table, at + 8);
    const uint32_t cu_index = le32(index.address_table, at + 16);
    if (low > high) {
      complaint(symfile_complaints(), ".vesk_index address table has invalid range (%s - %s)", format("0x%lx", low),
                format("0x%lx", high));
      continue;
    }
    if (cu_index >= uint32_t(state.n_comp_units())) {
      complaint(symfile_complaints(), ".vesk_index address table has invalid CU number %u", cu_index);
      continue;
    }
    if (low == high) continue;
    mutable_map.set_empty(low + baseaddr, high + baseaddr - 1, state.all_comp_units[cu_index]);
  }
  state.index_addrmap = mutable_map.create_fixed(record.objfile_obstack);
}

/// Gives every unit empty quick data, after scanning the sections for them.
void scan_for_readnow(dwarf2_per_objfile &state) {
  objfile &record = *state.objfile;
  create_all_type_units(state);
  create_all_comp_units(state);
  for (dwarf2_per_cu_data *unit : state.all_comp_units)
    unit->quick = record.objfile_obstack.make<dwarf2_per_cu_quick_data>();
  for (signatured_type *unit : state.all_type_units)
    unit->quick = record.objfile_obstack.make<dwarf2_per_cu_quick_data>();
}

} // namespace

int dwarf2_index_version(const dwarf2_per_objfile &state) { return state.index_table ? state.index_table->version : 0; }

uint32_t mapped_index_string_hash(int version, std::string_view name) {
  uint32_t hash = 0;
  for (const char c : name) {
    const unsigned char byte = version >= 5 ? static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))
                                            : static_cast<unsigned char>(c);
    hash = hash * 67 + byte - 113;
  }
  return hash;
}

bool dwarf2_initialize_objfile(objfile &record) {
  dwarf2_per_objfile &state = dw2_setup(record);
  if (record.flags & OBJF_EXPAND_NOW) {
    state.using_index = true;
    scan_for_readnow(state);
    return true;
  }
  auto map = std::make_unique<mapped_index>();
  const std::optional<index_lists> lists =
      read_index_from_section(record, objfile_name(record), use_deprecated_index_sections(), state.vesk_index, *map);
  if (!lists || map->symbol_table_slots == 0) return false;

  dwz_file *dwz = dwarf2_get_dwz_file(state);
  std::optional<index_lists> dwz_lists;
  if (dwz) {
    mapped_index dwz_map;
    const std::string_view name = dwz->dwz_orx ? std::string_view(dwz->dwz_orx->filename) : std::string_view();
    dwz_lists = read_index_from_section(record, name, true, dwz->vesk_index, dwz_map);
    if (!dwz_lists) {
      warning("could not read '.vesk_index' section from %s; skipping", name);
      return false;
    }
  }

  state.all_comp_units.clear();
  dwarf2_read_section(record, state.info);
  create_cus_from_index_list(state, lists->cu_list, state.info, false);
  if (dwz) {
    dwarf2_read_section(record, dwz->info);
    create_cus_from_index_list(state, dwz_lists->cu_list, dwz->info, true);
  }
  if (!units_fit(state.all_comp_units)) {
    state.all_comp_units.clear();
    return false;
  }

  if (!lists->types_list.empty()) {
    if (state.types.size() != 1) {
      state.all_comp_units.clear();
      return false;
    }
    dwarf2_section_info &types = state.types.front();
    dwarf2_read_section(record, types);
    for (uint64_t at = 0; at + 24 <= lists->types_list.size(); at += 24) {
      auto *sig_type = record.objfile_obstack.make<signatured_type>();
      sig_type->offset = le64(lists->types_list, at);
      sig_type->type_offset_in_tu = le64(lists->types_list, at + 8);
      sig_type->signature = le64(lists->types_list, at + 16);
      sig_type->is_debug_types = true;
      sig_type->section = &types;
      sig_type->objfile = &record;
      sig_type->per_objfile = &state;
      sig_type->quick = record.objfile_obstack.make<dwarf2_per_cu_quick_data>();
      if (sig_type->offset >= types.size) {
        state.all_comp_units.clear();
        state.all_type_units.clear();
        state.signatured_types.clear();
        return false;
      }
      state.all_type_units.push_back(sig_type);
      state.signatured_types.emplace(sig_type->signature, sig_type);
    }
  }

  state.index_table = std::move(map);
  create_addrmap_from_index(state, *state.index_table);
  state.using_index = true;
  return true;
}

namespace {

/// The line table's file names of a unit, read once; null when it has none.
quick_file_names *dw2_get_file_names(dwarf2_per_cu_data &per_cu) {
  if (per_cu.is_debug_types)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "!this_cu->is_debug_types");
  dwarf2_per_cu_quick_data &quick = *per_cu.quick;
  if (quick.file_names) return quick.file_names;
  if (quick.no_file_data) return nullptr;
  dwarf2_per_objfile &state = *per_cu.per_objfile;
  objfile &record = *per_cu.objfile;
  dwarf2_section_info &abbrev = per_cu.is_dwz ? dwarf2_get_dwz_file(state)->abbrev : state.abbrev;
  const auto read = [&](const die_reader_specs &reader, const uint8_t *, die_info *comp_unit_die, bool) {
    dwarf2_cu &cu = *reader.cu;
    if (comp_unit_die == nullptr || comp_unit_die->tag == DW_TAG_partial_unit) return;
    const attribute *stmt = comp_unit_die->own_attr(DW_AT_stmt_list);
    if (stmt == nullptr || !attr_form_is_section_offset(stmt)) return;
    if (auto found = state.quick_file_names_table.find(stmt->u.unsnd); found != state.quick_file_names_table.end()) {
      quick.file_names = found->second;
      return;
    }
    std::unique_ptr<line_header> lh = dwarf_decode_line_header(stmt->u.unsnd, cu);
    if (!lh) return;
    const file_and_directory names = find_file_and_directory(comp_unit_die, cu);
    auto *made = record.objfile_obstack.make<quick_file_names>();
    for (const file_entry &file : lh->file_names) {
      const char *dir = lh->file_directory(file);
      const std::string name = join_unit_file_name(dir ? dir : "", file.name ? file.name : "");
      made->file_names.push_back(names.comp_dir ? join_unit_file_name(*names.comp_dir, name) : name);
    }
    state.quick_file_names_table.emplace(stmt->u.unsnd, made);
    quick.file_names = made;
  };
  init_cutu_and_read_dies_no_follow(per_cu, abbrev, nullptr, read);
  if (quick.file_names == nullptr) quick.no_file_data = true;
  return quick.file_names;
}

const std::string &dw2_get_real_path(quick_file_names &names, size_t i) {
  if (names.real_names.empty()) names.real_names.resize(names.file_names.size());
  if (names.real_names[i].empty()) names.real_names[i] = vesk_realpath(names.file_names[i]);
  return names.real_names[i];
}

/// Walks the units of a name's vector that may hold what is sought.
class dw2_symtab_iterator {
public:
  dw2_symtab_iterator(dwarf2_per_objfile &state, std::optional<int> block_index, domain_enum domain,
                      std::span<const uint8_t> vec)
      : state_(state), block_index_(block_index), domain_(domain), vec_(vec) {}

  dwarf2_per_cu_data *next() {
    const mapped_index &index = *state_.index_table;
    for (; next_ + 4 <= vec_.size(); next_ += 4) {
      const uint32_t entry = le32(vec_, next_);
      const uint32_t cu_index = entry & 0xffffff;
      const int kind = int(entry >> 28 & 7);
      const bool is_static = entry >> 31;
      const bool has_kind = index.version >= 7 && kind != 0;
      if (cu_index >= uint32_t(state_.n_comp_units() + state_.n_type_units())) {
        complaint(symfile_complaints(), ".vesk_index entry has bad CU index [in module %s]",
                  objfile_name(*state_.objfile));
        continue;
      }
      dwarf2_per_cu_data *per_cu = state_.dw2_get_cu(int(cu_index));
      if (unit_is_expanded(*per_cu)) continue;
      if (has_kind) {
        if (block_index_ && is_static != (*block_index_ == STATIC_BLOCK)) continue;
        if (!is_static && global_seen_) continue;
        if (!is_static) global_seen_ = true;
        if (!kind_fits(kind)) continue;
      }
      next_ += 4;
      return per_cu;
    }
    return nullptr;
  }

private:
  bool kind_fits(int kind) const {
    enum { kind_type = 1, kind_variable = 2, kind_function = 3, kind_other = 4 };
    switch (domain_) {
    case VAR_DOMAIN: return kind == kind_type || kind == kind_variable || kind == kind_function;
    case STRUCT_DOMAIN: return kind == kind_type;
    case LABEL_DOMAIN: return kind == kind_other;
    default: return true;
    }
  }

  dwarf2_per_objfile &state_;
  std::optional<int> block_index_;
  domain_enum domain_;
  std::span<const uint8_t> vec_;
  size_t next_ = 0;
  bool global_seen_ = false;
};

/// The unit vector of a name in the index, or nothing.
std::optional<std::span<const uint8_t>> find_slot_in_mapped_hash(const mapped_index &index, std::string_view name) {
  std::string cut(name);
  const language_defn *language = current_language();
  const enum language code = language ? language->la_language : language_c;
  if (code == language_cplus || code == language_java || code == language_fortran)
    if (cut.find('(') != std::string::npos) cut = cp_name_without_params(cut, unparsed_name::cut_at_parenthesis);
  const bool case_sensitive = language == nullptr || language->la_case_sensitivity == case_sensitive_on;
  const int hash_version = index.version == 4 && !case_sensitive ? 5 : index.version;
  const uint32_t hash = mapped_index_string_hash(hash_version, cut);
  const uint32_t mask = index.symbol_table_slots - 1;
  uint32_t slot = hash & mask;
  const uint32_t step = ((hash * 17) & mask) | 1;
  // A table with no empty slot would probe for ever: each slot is looked at once at most.
  for (uint32_t probes = 0; probes < index.symbol_table_slots; ++probes, slot = (slot + step) & mask) {
    const uint32_t name_offset = le32(index.symbol_table, uint64_t(slot) * 8);
    const uint32_t vec_offset = le32(index.symbol_table, uint64_t(slot) * 8 + 4);
    if (name_offset == 0 && vec_offset == 0) return std::nullopt;
    const std::optional<std::string_view> text = pool_string(index, name_offset);
    if (!text) continue;
    const bool equal = case_sensitive
                           ? *text == cut
                           : text->size() == cut.size() && strncasecmp(text->data(), cut.data(), cut.size()) == 0;
    if (equal) return pool_vector(index, vec_offset);
  }
  return std::nullopt;
}

symtab *expand(dwarf2_per_cu_data &per_cu) { return dw2_instantiate_symtab(per_cu); }

/// The first symtab of the unit, or of what it includes, whose blocks contain `pc`.
symtab *recursively_find_pc_sect_symtab(symtab *s, CORE_ADDR pc, std::unordered_set<symtab *> &seen) {
  if (s == nullptr || !seen.insert(s).second) return nullptr;
  if (s->blockvector && blockvector_contains_pc(*s->blockvector, pc)) return s;
  for (symtab *included : s->includes)
    if (symtab *found = recursively_find_pc_sect_symtab(included, pc, seen)) return found;
  return nullptr;
}

class dwarf2_index_quick_functions final : public quick_symbol_functions {
public:
  bool has_symbols(objfile &) const override { return true; }

  symtab *find_last_source_symtab(objfile &record) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    if (state.all_comp_units.empty()) return nullptr;
    return expand(*state.all_comp_units.back());
  }

  void forget_cached_source_info(objfile &record) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    for (auto &[offset, names] : state.quick_file_names_table) names->real_names.clear();
  }

  bool map_symtabs_matching_filename(objfile &record, std::string_view name, const char *real_path,
                                     const std::function<bool(symtab *)> &callback) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    const std::string_view name_basename = lbasename(name);
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
      if (unit_is_expanded(*per_cu)) continue;
      quick_file_names *names = dw2_get_file_names(*per_cu);
      if (names == nullptr) continue;
      for (size_t i = 0; i < names->file_names.size(); ++i) {
        const std::string &this_name = names->file_names[i];
        bool matched = compare_filenames_for_search(this_name, name);
        if (!matched) {
          if (!basenames_may_differ() && filename_cmp(lbasename(this_name), name_basename) != 0) continue;
          const std::string &this_real = dw2_get_real_path(*names, i);
          matched = compare_fullnames_for_search(this_real, name);
          if (!matched && real_path) {
            if (!is_absolute_path(real_path) || !is_absolute_path(name))
              internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                             "IS_ABSOLUTE_PATH (real_path)");
            matched = filename_cmp(this_real, real_path) == 0;
          }
        }
        if (!matched) continue;
        const size_t before = record.symtabs.size();
        expand(*per_cu);
        if (iterate_over_some_symtabs(name, real_path, callback, record.symtabs, 0, record.symtabs.size() - before))
          return true;
        break;
      }
    }
    return false;
  }

  symtab *lookup_symbol(objfile &record, int block_index, std::string_view name, domain_enum domain) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    if (!state.index_table) return nullptr;
    const std::optional<std::span<const uint8_t>> vec = find_slot_in_mapped_hash(*state.index_table, name);
    if (!vec) return nullptr;
    symtab *stab_best = nullptr;
    dw2_symtab_iterator iter(state, block_index, domain, *vec);
    while (dwarf2_per_cu_data *per_cu = iter.next()) {
      symtab *stab = expand(*per_cu);
      if (stab == nullptr || !stab->primary || stab->blockvector == nullptr) continue;
      const block *b = stab->blockvector->blocks.at(size_t(block_index));
      symbol *sym = lookup_block_symbol(b, name, domain);
      if (sym && strcmp_iw(symbol_search_name(*sym), name) == 0) {
        if (!type_is_opaque(sym->type)) return stab;
        stab_best = stab;
      }
    }
    return stab_best;
  }

  void print_stats(objfile &record) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    int count = 0;
    for (int i = 0; i < state.n_comp_units() + state.n_type_units(); ++i)
      if (!unit_is_expanded(*state.dw2_get_cu(i))) ++count;
    printf_filtered("  Number of read CUs: %d\n", state.n_comp_units() + state.n_type_units() - count);
    printf_filtered("  Number of unread CUs: %d\n", count);
  }

  void dump(objfile &record) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    if (!state.using_index)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "dwarf2_per_objfile->using_index");
    printf_filtered(".vesk_index:");
    if (state.index_table)
      printf_filtered(" version %d\n", state.index_table->version);
    else
      printf_filtered(" faked for \"readnow\"\n");
    printf_filtered("\n");
  }

  void relocate(objfile &, const std::vector<CORE_ADDR> &, const std::vector<CORE_ADDR> &) const override {}

  void expand_symtabs_for_function(objfile &record, std::string_view name) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    if (!state.index_table) return;
    const std::optional<std::span<const uint8_t>> vec = find_slot_in_mapped_hash(*state.index_table, name);
    if (!vec) return;
    dw2_symtab_iterator iter(state, std::nullopt, VAR_DOMAIN, *vec);
    while (dwarf2_per_cu_data *per_cu = iter.next()) expand(*per_cu);
  }

  void expand_all_symtabs(objfile &record) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    for (int i = 0; i < state.n_comp_units() + state.n_type_units(); ++i) expand(*state.dw2_get_cu(i));
  }

  void expand_symtabs_with_fullname(objfile &record, std::string_view fullname) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
      if (unit_is_expanded(*per_cu)) continue;
      quick_file_names *names = dw2_get_file_names(*per_cu);
      if (names == nullptr) continue;
      for (size_t i = 0; i < names->file_names.size(); ++i)
        if (filename_cmp(dw2_get_real_path(*names, i), fullname) == 0) {
          expand(*per_cu);
          break;
        }
    }
  }

  void map_matching_symbols(objfile &, std::string_view, domain_enum, bool,
                            const std::function<bool(block *, symbol *)> &,
                            const std::function<int(std::string_view, std::string_view)> &,
                            const std::function<int(std::string_view, std::string_view)> &) const override {}

  void expand_symtabs_matching(objfile &record,
                               const std::function<bool(std::string_view file, bool basenames)> &file_matcher,
                               const std::function<bool(std::string_view name)> &name_matcher,
                               search_domain kind) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    if (!state.index_table) return;
    const mapped_index &index = *state.index_table;
    if (file_matcher) {
      std::unordered_set<quick_file_names *> found, not_found;
      for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
        quit_if_interrupted();
        per_cu->quick->mark = false;
        if (unit_is_expanded(*per_cu)) continue;
        quick_file_names *names = dw2_get_file_names(*per_cu);
        if (names == nullptr || not_found.contains(names)) continue;
        if (found.contains(names)) {
          per_cu->quick->mark = true;
          continue;
        }
        bool matched = false;
        for (size_t i = 0; i < names->file_names.size() && !matched; ++i) {
          const std::string &name = names->file_names[i];
          if (file_matcher(name, false)) {
            matched = true;
          } else if (basenames_may_differ() || file_matcher(lbasename(name), true)) {
            matched = file_matcher(dw2_get_real_path(*names, i), false);
          }
        }
        (matched ? found : not_found).insert(names);
        per_cu->quick->mark = matched;
      }
    }
    for (uint32_t slot = 0; slot < index.symbol_table_slots; ++slot) {
      quit_if_interrupted();
      const uint32_t name_offset = le32(index.symbol_table, uint64_t(slot) * 8);
      const uint32_t vec_offset = le32(index.symbol_table, uint64_t(slot) * 8 + 4);
      if (name_offset == 0 && vec_offset == 0) continue;
      const std::optional<std::string_view> name = pool_string(index, name_offset);
      if (!name || !name_matcher(*name)) continue;
      const std::optional<std::span<const uint8_t>> vec = pool_vector(index, vec_offset);
      if (!vec) continue;
      bool global_seen = false;
      for (size_t at = 0; at + 4 <= vec->size(); at += 4) {
        const uint32_t entry = le32(*vec, at);
        const uint32_t cu_index = entry & 0xffffff;
        const int entry_kind = int(entry >> 28 & 7);
        const bool is_static = entry >> 31;
        if (index.version >= 7 && entry_kind != 0) {
          if (!is_static && global_seen) continue;
          if (!is_static) global_seen = true;
          enum { kind_type = 1, kind_variable = 2, kind_function = 3 };
          if ((kind == VARIABLES_DOMAIN && entry_kind != kind_variable) ||
              (kind == FUNCTIONS_DOMAIN && entry_kind != kind_function) ||
              (kind == TYPES_DOMAIN && entry_kind != kind_type))
            continue;
        }
        if (cu_index >= uint32_t(state.n_comp_units() + state.n_type_units())) {
          complaint(symfile_complaints(), ".vesk_index entry has bad CU index [in module %s]", objfile_name(record));
          continue;
        }
        dwarf2_per_cu_data *per_cu = state.dw2_get_cu(int(cu_index));
        if (file_matcher == nullptr || per_cu->quick->mark) expand(*per_cu);
      }
    }
  }

  symtab *find_pc_sect_symtab(objfile &record, const minimal_symbol *, CORE_ADDR pc, obj_section *,
                              bool warn_if_readin) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    if (state.index_addrmap == nullptr) return nullptr;
    dwarf2_per_cu_data *entry = state.index_addrmap->find(pc);
    if (entry == nullptr) return nullptr;
    dwarf2_per_cu_data &per_cu = *entry;
    if (warn_if_readin && unit_is_expanded(per_cu))
      warning("(Internal error: pc %s in read in CU, but not in symtab.)", format("0x%lx", pc));
    std::unordered_set<symtab *> seen;
    symtab *found = recursively_find_pc_sect_symtab(expand(per_cu), pc, seen);
    return found;
  }

  void map_symbol_filenames(objfile &record,
                            const std::function<void(std::string_view filename, std::string_view fullname)> &fun,
                            bool need_fullname) const override {
    dwarf2_per_objfile &state = dw2_setup(record);
    std::unordered_set<quick_file_names *> visited;
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units)
      if (unit_is_expanded(*per_cu) && per_cu->quick->file_names) visited.insert(per_cu->quick->file_names);
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
      quit_if_interrupted();
      if (unit_is_expanded(*per_cu)) continue;
      quick_file_names *names = dw2_get_file_names(*per_cu);
      if (names == nullptr || !visited.insert(names).second) continue;
      for (size_t i = 0; i < names->file_names.size(); ++i)
        fun(names->file_names[i], need_fullname ? std::string_view(dw2_get_real_path(*names, i)) : std::string_view());
    }
  }
};

} // namespace

const quick_symbol_functions &dwarf2_vesk_index_functions() {
  static const dwarf2_index_quick_functions functions;
  return functions;
}

symtab *dw2_instantiate_symtab(dwarf2_per_cu_data &per_cu) {
  dwarf2_per_objfile &state = *per_cu.per_objfile;
  if (!state.using_index)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "dwarf2_per_objfile->using_index");
  if (per_cu.quick && per_cu.quick->symtab) return per_cu.quick->symtab;
  struct cache_release {
    dwarf2_per_objfile &state;
    ~cache_release() { free_cached_comp_units(state); }
  } release{state};
  reading_symtab_guard reading;
  dw2_do_instantiate_symtab(per_cu);
  process_cu_includes(state);
  return per_cu.quick ? per_cu.quick->symtab : nullptr;
}

} // namespace vesk
