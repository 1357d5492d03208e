#include "vesk/symbols/minimal_symbols.h"

#include "libquarn/demangle/demangle.h"
#include "libquarn/file_name.h"
#include "orx/core/handle.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/names.h"
#include "vesk/support/pager.h"
#include "vesk/support/sort_by_keys.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/symbol_search.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <strings.h>
#include <vector>

namespace vesk {
namespace {

constexpr unsigned hash_size = objfile::minimal_symbol_hash_size;

// A large program's table is the bulk of what reading its symbols costs: it is held once, at this size a symbol.
static_assert(sizeof(minimal_symbol) <= 56);

/// The language whose demangler may know a linkage name of that form, or unknown.
enum language demangling_language(std::string_view name) {
  if (name.starts_with("_Z")) return language_cplus;
  if (name.starts_with("_i_") || name.starts_with("_c_")) return language_objc;
  if (name.starts_with("go.") || name.starts_with("libgo_") || name == "main.main" || name == "__go_init_main")
    return language_go;
  return language_unknown;
}

/// The demangled form of a linkage name, stored once with the handle's names, and the language of its demangler;
/// empty for a name that is none.
std::string_view demangled_name_of(objfile &record, std::string_view name, enum language &language) {
  language = language_auto;
  const enum language candidate = demangling_language(name);
  if (candidate == language_unknown) return {};
  auto &names = record.per_orx->demangled_names_hash;
  if (const demangled_name_slot *found = names.find(name)) {
    language = found->second.language;
    return found->second.demangled;
  }
  std::optional<std::string> demangled;
  if (candidate == language_cplus) {
    demangled =
        cplus_demangle(std::string(name).c_str(), DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, current_demangling_style());
  } else {
    std::string found = language_hook_demangle(candidate, name);
    if (!found.empty()) demangled = std::move(found);
  }
  const std::string_view stored = demangled ? record.per_orx->intern(*demangled) : std::string_view{};
  if (demangled) language = candidate;
  names.insert(record.per_orx->intern(name), demangled_name_entry{compact_name(stored), language});
  return stored;
}

void build_hash_tables(objfile &record) {
  std::ranges::fill(record.msymbol_hash, nullptr);
  std::ranges::fill(record.msymbol_demangled_hash, nullptr);
  record.msymbol_demangled_hash_steps.clear();
  const std::span<minimal_symbol> symbols = objfile_msymbols(record);
  for (minimal_symbol &symbol : symbols) {
    symbol.hash_step = 0;
    if (symbol.ginfo.name.data() == nullptr) continue;
    minimal_symbol *&head = record.msymbol_hash[msymbol_hash(symbol.linkage_name()) % hash_size];
    symbol.hash_step = head != nullptr ? int32_t(head - &symbol) : 0;
    head = &symbol;
    if (symbol.ginfo.demangled_name.empty()) continue;
    if (record.msymbol_demangled_hash_steps.empty()) record.msymbol_demangled_hash_steps.resize(symbols.size());
    minimal_symbol *&dhead = record.msymbol_demangled_hash[msymbol_hash_iw(symbol.search_name()) % hash_size];
    record.msymbol_demangled_hash_steps[size_t(&symbol - symbols.data())] =
        dhead != nullptr ? int32_t(dhead - &symbol) : 0;
    dhead = &symbol;
  }
  record.msymbol_demangled_hash_steps.shrink_to_fit();
}

/// The next symbol of the chain over search names.
minimal_symbol *demangled_hash_next(const objfile &record, minimal_symbol *symbol) {
  const int32_t step = record.msymbol_demangled_hash_steps[size_t(symbol - record.msymbols)];
  return step != 0 ? symbol + step : nullptr;
}

/// Sorts the table by address; at equal addresses by name, a symbol without a name after every named one, and entries
/// alike in both in the order they came. Only the address is a key: a large program's table is sorted once as it is
/// read, and its names are compared only where addresses are equal.
void sort_by_address(std::span<minimal_symbol> symbols) {
  sort_by_number(
      symbols, [](const minimal_symbol &s) { return s.address(); },
      [](const minimal_symbol &a, const minimal_symbol &b) -> std::strong_ordering {
        const std::string_view a_name = a.ginfo.name, b_name = b.ginfo.name;
        const bool a_named = a_name.data() != nullptr, b_named = b_name.data() != nullptr;
        if (a_named != b_named) return b_named <=> a_named;
        return a_named ? a_name <=> b_name : std::strong_ordering::equal;
      });
}

/// Drops an entry that has the next one's address and name; the one kept takes a known type from the one dropped.
/// Gives the count kept.
size_t compact(std::span<minimal_symbol> symbols) {
  if (symbols.size() < 2) return symbols.size();
  size_t kept = 0;
  for (size_t i = 0; i + 1 < symbols.size(); ++i) {
    minimal_symbol &current = symbols[i], &next = symbols[i + 1];
    if (current.address() == next.address() && current.ginfo.name.data() && next.ginfo.name.data() &&
        current.ginfo.name == next.ginfo.name) {
      if (next.type == mst_unknown) next.type = current.type;
      continue;
    }
    symbols[kept++] = current;
  }
  symbols[kept++] = symbols.back();
  return kept;
}

char leading_char_of(const objfile &record) {
  if (record.oorx) return record.oorx->xvec->symbol_leading_char;
  const objfile *main = current_program_space()->symfile_object_file;
  if (main && main->oorx) return main->oorx->xvec->symbol_leading_char;
  return 0;
}

bool names_equal(std::string_view a, std::string_view b) {
  if (hooks().names_case_sensitive()) return a == b;
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

/// Whether a lookup limited to `wanted` considers `record`: all records when none is wanted, else the wanted one and
/// its separate debug files.
bool considered(const objfile *record, const objfile *wanted) {
  return wanted == nullptr || record == wanted || record->separate_debug_objfile_backlink == wanted;
}

bool is_file_local(minimal_symbol_type type) {
  return type == mst_file_text || type == mst_file_data || type == mst_file_bss;
}

/// Whether a byte is a lower-case letter, a digit or '_': most of a name is, and no locale counts one of them as space
/// or gives it another lower case, so only the other bytes are asked of the locale.
bool is_plain_name_byte(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_';
}

} // namespace

std::string_view minimal_symbol::print_name() const {
  if (demangle() && !ginfo.demangled_name.empty()) return ginfo.demangled_name;
  return ginfo.name;
}

unsigned msymbol_hash(std::string_view name) {
  unsigned hash = 0;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    hash = hash * 67 + unsigned(is_plain_name_byte(byte) ? byte : std::tolower(byte)) - 113;
  }
  return hash;
}

unsigned msymbol_hash_iw(std::string_view name) {
  unsigned hash = 0;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (!is_plain_name_byte(byte)) {
      if (c == '(') break;
      if (std::isspace(byte)) continue;
      hash = hash * 67 + unsigned(std::tolower(byte)) - 113;
      continue;
    }
    hash = hash * 67 + unsigned(byte) - 113;
  }
  return hash;
}

minimal_symbol_reader::minimal_symbol_reader(objfile &record)
    : record_(record), leading_char_(leading_char_of(record)) {}

recorded_minimal_symbol *minimal_symbol_reader::record_full(std::string_view name, bool copy_name, CORE_ADDR address,
                                                            minimal_symbol_type type, int section) {
  // The compiler's marker labels say only who compiled the unit.
  if (type == mst_file_text && (name == "pelk_compiled." || name == "pelk2_compiled.")) return nullptr;
  if (leading_char_ != 0 && !name.empty() && name.front() == leading_char_) name.remove_prefix(1);
  if (type == mst_file_text && name.starts_with("__ostrel_compiled")) return nullptr;
  minimal_symbol &symbol = collected_.emplace_back();
  symbol.ginfo.name = copy_name ? record_.per_orx->intern(name) : name;
  symbol.ginfo.demangled_name = demangled_name_of(record_, symbol.ginfo.name, symbol.ginfo.language);
  symbol.ginfo.value.address = address;
  symbol.ginfo.section = int16_t(section);
  symbol.type = type;
  ++record_.stats.n_minsyms;
  return &symbol;
}

void minimal_symbol_reader::record(std::string_view name, CORE_ADDR address, minimal_symbol_type type) {
  int section = -1;
  switch (type) {
  case mst_text:
  case mst_text_gnu_ifunc:
  case mst_solib_trampoline:
  case mst_file_text:
    section = record_.sect_index_text;
    if (section == -1) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    break;
  case mst_data:
  case mst_file_data:
    section = record_.sect_index_data;
    if (section == -1) internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
    break;
  case mst_bss:
  case mst_file_bss: section = record_.sect_index_bss; break;
  default: break;
  }
  record_full(name, true, address, type, section);
}

void minimal_symbol_reader::install() {
  if (collected_.empty()) return;
  if (symtab_create_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Installing %d minimal symbols of objfile %s.\n", count(),
                       objfile_name(record_));
  // The old table comes first and the collected symbols after it, so that of a name and address in both the one
  // recorded now is kept; the old table stays for whoever still holds one of its symbols.
  const std::span<minimal_symbol> existing = objfile_msymbols(record_);
  std::vector<minimal_symbol> table;
  if (existing.empty()) {
    table = std::move(collected_);
  } else {
    table.reserve(existing.size() + collected_.size() + 1);
    table.assign(existing.begin(), existing.end());
    table.insert(table.end(), collected_.begin(), collected_.end());
  }
  collected_ = {};
  sort_by_address(table);
  const size_t kept = compact(table);
  table.resize(kept);
  // The terminator; the room that compaction freed is kept rather than copy the table again.
  table.emplace_back();
  if (!record_.msymbol_storage.empty()) record_.retired_msymbol_tables.push_back(std::move(record_.msymbol_storage));
  record_.msymbol_storage = std::move(table);
  record_.msymbols = record_.msymbol_storage.data();
  record_.minimal_symbol_count = int(kept);
  build_hash_tables(record_);
  symbols_changed();
}

void minimal_symbol_reader::set_filename(recorded_minimal_symbol *symbol, const char *filename) {
  // A reader gives the symbols of one source file one after the other, so a name is kept once for each run.
  std::vector<const char *> &names = record_.msymbol_filenames;
  if (filename == nullptr) {
    symbol->filename_index = 0;
    return;
  }
  if (names.size() == 1 || names.back() != filename) {
    if (names.size() >= (size_t(1) << 24))
      error("Too many source files for the minimal symbols of %s.", objfile_name(record_));
    names.push_back(filename);
  }
  symbol->filename_index = uint32_t(names.size() - 1);
}

const char *msymbol_filename(const objfile &record, const minimal_symbol &symbol) {
  return record.msymbol_filenames[symbol.filename_index];
}

void terminate_minimal_symbol_table(objfile &record) {
  if (!record.msymbols) {
    record.msymbols = record.objfile_obstack.make_array<minimal_symbol>(1).data();
    record.minimal_symbol_count = 0;
  }
  record.msymbols[record.minimal_symbol_count] = minimal_symbol{};
}

void msymbols_sort(objfile &record) {
  sort_by_address(objfile_msymbols(record));
  build_hash_tables(record);
}

std::span<minimal_symbol> objfile_msymbols(const objfile &record) {
  if (!record.msymbols) return {};
  return {record.msymbols, size_t(record.minimal_symbol_count)};
}

bound_minimal_symbol lookup_minimal_symbol(std::string_view name, const char *sfile, objfile *wanted) {
  const unsigned hash = msymbol_hash(name) % hash_size, dem_hash = msymbol_hash_iw(name) % hash_size;
  const std::string_view file = sfile ? lbasename(sfile) : std::string_view{};
  bound_minimal_symbol external, file_local, trampoline;
  for (const auto &owned : current_program_space()->objfiles) {
    objfile *record = owned.get();
    if (!considered(record, wanted)) continue;
    auto classify = [&](minimal_symbol *symbol) {
      if (is_file_local(symbol->type)) {
        const char *filename = msymbol_filename(*record, *symbol);
        if (!sfile || (filename && filename_cmp(filename, file) == 0)) file_local = {symbol, record};
      } else if (symbol->type == mst_solib_trampoline) {
        if (!trampoline) trampoline = {symbol, record};
      } else {
        external = {symbol, record};
      }
      return bool(external);
    };
    for (minimal_symbol *s = record->msymbol_hash[hash]; s; s = s->hash_next())
      if (names_equal(s->linkage_name(), name) && classify(s)) return external;
    for (minimal_symbol *s = record->msymbol_demangled_hash[dem_hash]; s; s = demangled_hash_next(*record, s))
      if (strcmp_iw(s->search_name(), name) == 0 && classify(s)) return external;
  }
  if (file_local) return file_local;
  return trampoline;
}

bound_minimal_symbol lookup_bound_minimal_symbol(std::string_view name) { return lookup_minimal_symbol(name); }

minimal_symbol *lookup_minimal_symbol_text(std::string_view name, objfile *wanted) {
  const unsigned hash = msymbol_hash(name) % hash_size;
  minimal_symbol *fallback = nullptr;
  for (const auto &owned : current_program_space()->objfiles) {
    if (!considered(owned.get(), wanted)) continue;
    for (minimal_symbol *s = owned->msymbol_hash[hash]; s; s = s->hash_next()) {
      if (s->linkage_name() != name) continue;
      if (s->type == mst_text || s->type == mst_text_gnu_ifunc) return s;
      if (s->type == mst_file_text) fallback = s;
    }
  }
  return fallback;
}

minimal_symbol *lookup_minimal_symbol_by_pc_name(CORE_ADDR pc, std::string_view name, objfile *wanted) {
  const unsigned hash = msymbol_hash(name) % hash_size;
  for (const auto &owned : current_program_space()->objfiles) {
    if (!considered(owned.get(), wanted)) continue;
    for (minimal_symbol *s = owned->msymbol_hash[hash]; s; s = s->hash_next())
      if (s->address() == pc && s->linkage_name() == name) return s;
  }
  return nullptr;
}

minimal_symbol *lookup_minimal_symbol_solib_trampoline(std::string_view name, objfile *wanted) {
  const unsigned hash = msymbol_hash(name) % hash_size;
  for (const auto &owned : current_program_space()->objfiles) {
    if (!considered(owned.get(), wanted)) continue;
    for (minimal_symbol *s = owned->msymbol_hash[hash]; s; s = s->hash_next())
      if (s->type == mst_solib_trampoline && s->linkage_name() == name) return s;
  }
  return nullptr;
}

bound_minimal_symbol lookup_minimal_symbol_and_objfile(std::string_view name) {
  const unsigned hash = msymbol_hash(name) % hash_size;
  for (const auto &owned : current_program_space()->objfiles)
    for (minimal_symbol *s = owned->msymbol_hash[hash]; s; s = s->hash_next())
      if (s->linkage_name() == name) return {s, owned.get()};
  return {};
}

void iterate_over_minimal_symbols(objfile &record, std::string_view name,
                                  const std::function<void(minimal_symbol *)> &callback) {
  for (minimal_symbol *s = record.msymbol_hash[msymbol_hash(name) % hash_size]; s; s = s->hash_next())
    if (names_equal(s->linkage_name(), name)) callback(s);
  for (minimal_symbol *s = record.msymbol_demangled_hash[msymbol_hash_iw(name) % hash_size]; s;
       s = demangled_hash_next(record, s))
    if (strcmp_iw(s->search_name(), name) == 0) callback(s);
}

namespace {

/// The best symbol of one record's table for `pc` in `section`, or null.
minimal_symbol *best_in_record(objfile &record, CORE_ADDR pc, obj_section *section, bool want_trampoline,
                               address_span *same) {
  std::span<minimal_symbol> table = objfile_msymbols(record);
  if (table.empty() || table.front().address() > pc) {
    if (same) *same = {pc, pc};
    return nullptr;
  }
  // The last entry at or below pc, and of several at its address the last.
  const auto above = std::ranges::upper_bound(table, pc, {}, &minimal_symbol::address);
  size_t hi = size_t(above - table.begin()) - 1;
  // Each comparison of pc with a symbol's end narrows the addresses that the same choice holds for.
  auto compared = [&](CORE_ADDR end) {
    if (!same) return;
    if (end > pc)
      same->high = std::min(same->high, end);
    else
      same->low = std::max(same->low, end);
  };
  if (same)
    *same = {table[hi].address(), above == table.end() ? std::numeric_limits<CORE_ADDR>::max() : above->address()};
  const minimal_symbol_type other = want_trampoline ? mst_text : mst_solib_trampoline;
  const minimal_symbol_type wanted = want_trampoline ? mst_solib_trampoline : mst_text;
  minimal_symbol *best_zero_sized = nullptr;
  std::optional<size_t> chosen;
  for (size_t i = hi + 1; i-- > 0;) {
    minimal_symbol &s = table[i];
    if (s.type == mst_abs) continue;
    if (s.ginfo.section >= 0 && size_t(s.ginfo.section) < record.sections.size() &&
        !matching_obj_sections(&record.sections[size_t(s.ginfo.section)], section))
      continue;
    if (i > 0) {
      const minimal_symbol &before = table[i - 1];
      if (s.type == other && before.type == wanted && before.size == s.size && before.address() == s.address() &&
          before.ginfo.section == s.ginfo.section)
        continue;
    }
    if (s.size == 0 && !best_zero_sized) {
      best_zero_sized = &s;
      continue;
    }
    if (i > 0 && s.size != 0) compared(s.address() + s.size);
    if (i > 0 && s.size != 0 && pc >= s.address() + s.size) {
      const minimal_symbol &before = table[i - 1];
      compared(before.address() + before.size);
      if (pc < before.address() + before.size) continue;
    }
    chosen = i;
    break;
  }
  if (best_zero_sized && (!chosen || table[*chosen].size == 0)) return best_zero_sized;
  if (!chosen) return nullptr;
  minimal_symbol &found = table[*chosen];
  if (found.size != 0) compared(found.address() + found.size);
  if (found.size != 0 && pc >= found.address() + found.size) return best_zero_sized;
  return &found;
}

} // namespace

bound_minimal_symbol lookup_minimal_symbol_by_pc_section(CORE_ADDR pc, obj_section *section, bool want_trampoline,
                                                         address_span *same) {
  if (same) *same = {pc, pc + 1};
  if (!section) {
    section = find_pc_section(pc);
    if (!section) return {};
  }
  bound_minimal_symbol best;
  objfile *owner = section->owner;
  address_span all{0, std::numeric_limits<CORE_ADDR>::max()};
  for (objfile *record = owner; record; record = objfile_separate_debug_iterate(owner, record)) {
    address_span each;
    minimal_symbol *found = best_in_record(*record, pc, section, want_trampoline, same ? &each : nullptr);
    all = {std::max(all.low, each.low), std::min(all.high, each.high)};
    if (found && (!best || found->address() > best.address())) best = {found, record};
  }
  if (same && all.low <= pc && pc < all.high) *same = all;
  return best;
}

bound_minimal_symbol lookup_minimal_symbol_by_pc(CORE_ADDR pc) {
  return lookup_minimal_symbol_by_pc_section(pc, nullptr);
}

bool in_gnu_ifunc_stub(CORE_ADDR pc) {
  bound_minimal_symbol found = lookup_minimal_symbol_by_pc(pc);
  return found && found.minsym->type == mst_text_gnu_ifunc;
}

CORE_ADDR find_solib_trampoline_target(CORE_ADDR pc) {
  obj_section *section = find_pc_section(pc);
  bound_minimal_symbol stub = lookup_minimal_symbol_by_pc_section(pc, section, true);
  if (!stub || stub.minsym->type != mst_solib_trampoline) return 0;
  for (const auto &owned : current_program_space()->objfiles)
    for (const minimal_symbol &s : objfile_msymbols(*owned))
      if ((s.type == mst_text || s.type == mst_text_gnu_ifunc) && s.linkage_name() == stub.minsym->linkage_name())
        return s.address();
  return 0;
}

char msymbol_type_letter(minimal_symbol_type type) {
  static constexpr char by_kind[] = {'u', 'T', 'i', '?', 'D', 'B', 'A', 'S', 't', 'd', 'b'};
  return size_t(type) < sizeof by_kind ? by_kind[type] : '?';
}

} // namespace vesk
