/*
 * Builds the output's symbol table and records where the symbols of each input went. An input is
 * walked once, and write_global or write_local deals with one or more entries at a time and says
 * how many. A global symbol is settled once for the link: `written` in its hash entry marks that,
 * and `indx` keeps its index for later inputs and relocations. finish hands the table over and has
 * to be the last call.
 */
#include "orx/link/aout/output_symbols.h"

#include "orx/core/operations.h"
#include "orx/link/edit/stabs.h"

namespace {

/// The stabs of one header file.
struct included_stabs {
  uint32_t checksum = 0;
  size_t end = 0; ///< Behind the entry that closes them.
};

// The checksum covers the header's own stabs, not those of headers nested in it. With N_BINCL at
// 10 and 12 and N_EINCL at 14 and 16, `end` is 17; without a closing entry it is the size of the
// table.
included_stabs scan_include(const aout_symbol_table &symbols, size_t begin) {
  included_stabs stabs{.end = begin + 1};
  std::string text;
  for (size_t depth = 1; depth != 0 && stabs.end < symbols.size(); ++stabs.end) {
    const stab_record entry = symbols[stabs.end];
    if (entry.type == N_BINCL)
      ++depth;
    else if (entry.type == N_EINCL)
      --depth;
    else if (depth == 1)
      stab_append_without_file_numbers(text, symbols.name(entry));
  }
  stabs.checksum = stab_character_sum(text);
  return stabs;
}

/// The element of a set that the linker has not built passes through like a local symbol.
bool stands_for_global(uint8_t type, orx_link_hash_entry *entry) {
  return entry && (!aout_is_set_element(type) || entry->real().is_defined());
}

} // namespace

std::optional<stab_record> aout_global_entry(const orx &output, const orx_link_hash_entry &entry) {
  if (entry.type == orx_link_hash_undefined) return stab_record{.type = N_UNDF | N_EXT};
  if (entry.type == orx_link_hash_undefweak) return stab_record{.type = N_WEAKU};
  if (entry.type == orx_link_hash_common)
    return stab_record{.type = N_UNDF | N_EXT, .value = static_cast<uint32_t>(entry.value)};
  if (!entry.is_defined()) return std::nullopt;
  const aout_section_code &code =
      *aout_find_section_code(&aout_section_code::plain, aout_data(output).code_of(entry.section->output_section));
  // N_EXT joins the plain code alone, since | binds tighter than ?:, while the weak codes are
  // types of their own.
  return stab_record{.type = static_cast<uint8_t>(entry.type == orx_link_hash_defweak ? code.weak : code.plain | N_EXT),
                     .value = static_cast<uint32_t>(aout_output_address(entry))};
}

aout_symbol_map aout_output_symbols::aout_link_write_symbols(const orx &file, const aout_link_input &input) {
  const asection &text = *aout_data(file).textsec;
  if (!info_.strips(file.filename) && info_.discard != discard_all)
    table_.add(file.filename,
               {.type = N_TEXT, .value = static_cast<uint32_t>(text.vma + aout_section_displacement(text))});

  aout_symbol_map map(input.symbols.size());
  for (size_t i = 0; i < map.size();)
    i += stands_for_global(input.symbols[i].type, input.sym_hashes[i]) ? write_global(input, i, map)
                                                                       : write_local(file, input.symbols, i, map);
  return map;
}

size_t aout_output_symbols::write_pair(const aout_symbol_table &symbols, size_t index, aout_symbol_map &map) {
  // The first entry depends on the one behind it, so the two must stay neighbours. At the end of
  // the table a pair may lack its second entry, and one is written.
  for (size_t i = index; i < std::min(index + 2, symbols.size()); ++i)
    map[i] = table_.add(symbols.name(symbols[i]), symbols[i]);
  return 2;
}

size_t aout_output_symbols::write_global(const aout_link_input &input, size_t index, aout_symbol_map &map) {
  const stab_record given = input.symbols[index];
  if (given.type == N_WARNING)
    return info_.strips(input.symbols.name(given)) ? 2 : write_pair(input.symbols, index, map);

  const bool is_indirect = given.type == (N_INDR | N_EXT);
  // Looking behind a warning but not behind an indirection keeps the symbol's own name, while type
  // and value come from `real`.
  sunos_link_hash_entry &entry = sunos_entry(without_warning(*input.sym_hashes[index]));
  const orx_link_hash_entry &real = entry.real();
  if (!std::exchange(entry.written, true) && !info_.strips(entry.name())) {
    // An indirect symbol stays a pair while its target is neither defined nor common; otherwise
    // one ordinary entry with the target's type and value replaces both.
    if (is_indirect && !real.is_defined() && real.type != orx_link_hash_common) {
      write_pair(input.symbols, index, map);
      entry.indx = map[index];
    } else if (auto record = aout_global_entry(*info_.output_orx, real)) {
      record->other = given.other;
      record->desc = given.desc;
      entry.indx = table_.add(entry.name(), *record);
    }
  }
  map[index] = entry.indx;
  return is_indirect ? 2 : 1;
}

bool aout_output_symbols::is_discarded(const orx &file, uint8_t type, std::string_view name) const {
  if (info_.strips(name) || (info_.strip == strip_debugger && type & N_STAB)) return true;
  if (aout_is_set_element(type)) return false;
  return info_.discard == discard_all ||
         (info_.discard == discard_l && !(type & N_STAB) && orx_is_local_label_name(file, name));
}

size_t aout_output_symbols::write_local(const orx &file, const aout_symbol_table &symbols, size_t index,
                                        aout_symbol_map &map) {
  stab_record entry = symbols[index];
  const std::string_view name = symbols.name(entry);
  const bool is_pair = entry.type == N_INDR || entry.type == N_WARNING;
  if (is_discarded(file, entry.type, name)) return is_pair ? 2 : 1;
  if (is_pair) return write_pair(symbols, index, map);

  // Input values are addresses: a text symbol at 0x10 in a section moved by 0x2020 gets 0x2030. A
  // stab without a section keeps its value.
  if (const uint8_t code = aout_section_code_of(entry.type); code != N_UNDF)
    entry.value += aout_section_displacement(aout_data(file).section_by_code(code));
  else if (!(entry.type & N_STAB))
    entry.value = 0;

  size_t end = index + 1;
  if (entry.type == N_BINCL) {
    const included_stabs stabs = scan_include(symbols, index);
    entry.value = stabs.checksum;
    // A header seen before with the same name and checksum shrinks to one N_EXCL, and its stabs
    // are skipped through the matching N_EINCL. The same name with another checksum is kept. The
    // set holds views of the names, so the input tables must outlive it.
    if (!includes_.emplace(name, stabs.checksum).second) {
      entry.type = N_EXCL;
      end = stabs.end;
    }
  }
  map[index] = table_.add(name, entry);
  return end - index;
}

void aout_output_symbols::aout_link_write_other_symbol(sunos_link_hash_entry &entry) {
  if (!std::exchange(entry.written, true) && !info_.strips(entry.name())) require(entry);
}

std::optional<uint32_t> aout_output_symbols::require(sunos_link_hash_entry &entry) {
  entry.written = true;
  // The kept index stops a second call from adding the symbol again.
  if (!entry.indx)
    if (const auto record = aout_global_entry(*info_.output_orx, entry)) entry.indx = table_.add(entry.name(), *record);
  return entry.indx;
}

void aout_output_symbols::finish(aout_tables &tables) && {
  // The size has to be read before the table is moved from.
  tables.symbol_count = table_.size();
  tables.symbols = std::move(table_).finish();
}
