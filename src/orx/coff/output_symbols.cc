/*
 * Turns a file's output symbols into COFF symbol entries, line number tables and a string table.
 * The constructor sorts the symbols and gives each its class, section number, value and index.
 * Relocations are then matched to those indexes by `attach`, which may append section symbols, so
 * the number of entries is final only after the last such call. `write` comes last, when the
 * sections know where their line numbers go; only there are names placed and the references in
 * auxiliary entries turned into new indexes.
 */
#include "orx/coff/output_symbols.h"

#include <algorithm>

#include "orx/coff/headers.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/string_table.h"

namespace {

// The string table begins with its own length, and offsets are counted from that field, so no name
// has an offset below 4.
constexpr uint32_t length_size = 4;

asection &output_section_of(const asymbol &symbol) {
  return symbol.section->output_section ? *symbol.section->output_section : *symbol.section;
}

bool has_no_place(const asymbol &symbol) {
  return orx_is_und_section(symbol.section) || orx_is_com_section(symbol.section);
}

/// Local symbols and functions keep their places; global data follows them, and undefined symbols come last.
int rank_of(const asymbol *symbol) {
  // This flag is tested first, so it holds even an undefined symbol in place.
  if (symbol->flags.any(BSF_NOT_AT_END)) return 0;
  if (orx_is_und_section(symbol->section)) return 2;
  if (orx_is_com_section(symbol->section)) return 1;
  return symbol->flags.any(BSF_FUNCTION) || symbol->flags.none(BSF_GLOBAL | BSF_WEAK) ? 0 : 1;
}

/// The debugging symbols of another format mean nothing here.
bool is_written(const asymbol &symbol) {
  // Drops a symbol whose section ended up in the absolute section, unless the symbol was absolute
  // from the start.
  if (!orx_is_abs_section(symbol.section) && orx_is_abs_section(symbol.section->output_section)) return false;
  const coff_symbol_type *const own = coff_symbol_from(symbol);
  return (own && own->native) || symbol.flags.any(BSF_FILE) || symbol.flags.none(BSF_DEBUGGING);
}

/// The class of a native symbol, whose binding may have been changed since it was read.
uint8_t class_after_edits(const asymbol &symbol, const internal_syment &entry) {
  // Weak is tested first, so a symbol that is both weak and global becomes C_WEAKEXT. A local
  // symbol whose class is not external, such as a label, keeps that class.
  if (symbol.flags.any(BSF_WEAK)) return C_WEAKEXT;
  if (symbol.flags.any(BSF_LOCAL) && entry.is_external()) return C_STAT;
  if (symbol.flags.any(BSF_GLOBAL) && (entry.n_sclass != C_SYSTEM || has_no_place(symbol))) return C_EXT;
  return entry.n_sclass;
}

uint8_t class_by_flags(const asymbol &symbol) {
  if (symbol.flags.any(BSF_FILE)) return C_FILE;
  if (symbol.flags.any(BSF_LOCAL)) return C_STAT;
  return symbol.flags.any(BSF_WEAK) ? C_WEAKEXT : C_EXT;
}

// The class must be set already, since both the section number and the value depend on it. A
// symbol with value 0x10, in a section placed 0x200 into an output section at 0x4000, gets the
// value 0x4210.
void place(const asymbol &symbol, internal_syment &entry) {
  const asection &section = output_section_of(symbol);
  const bool is_debugging = entry.n_sclass == C_FILE || symbol.flags.any(BSF_DEBUGGING);
  if (orx_is_abs_section(&section))
    entry.n_scnum = is_debugging ? COFF_N_DEBUG : COFF_N_ABS;
  else
    entry.n_scnum = has_no_place(symbol) ? COFF_N_UNDEF : section.target_index;

  // `add` sets the value of a file symbol once the next one is known.
  if (entry.n_sclass == C_FILE) return;
  if (orx_is_com_section(symbol.section) || (is_debugging && symbol.flags.none(BSF_DEBUGGING_RELOC)))
    entry.n_value = symbol.value;
  else if (orx_is_und_section(symbol.section))
    entry.n_value = 0;
  else
    entry.n_value =
        symbol.value + symbol.section->output_offset + (entry.n_sclass == C_STATLAB ? section.lma : section.vma);
}

// A name that exactly fills the field is still stored in the entry; one byte more sends it to the
// string table.
coff_name stored_name(std::string_view name, orx_strtab_hash &strings) {
  if (name.size() <= internal_syment::name_size) return {.text = name};
  return {.offset = static_cast<uint32_t>(length_size + strings.add(name, false))};
}

} // namespace

coff_output_symbols::coff_output_symbols(orx &file) : file_(file) {
  for (asection &section : file.sections) coff_section_data(section).lineno_count = 0;
  // This reorders the caller's own list. The sort must be stable, so that local symbols stay
  // behind the file symbol that they follow.
  std::ranges::stable_sort(file.outsymbols, {}, rank_of);
  for (const asymbol *symbol : file.outsymbols)
    if (is_written(*symbol)) add(*symbol);
}

coff_native_symbol coff_output_symbols::entries_for(const asymbol &symbol) {
  const coff_symbol_type *const own = coff_symbol_from(symbol);
  coff_native_symbol native;
  if (own && own->native) {
    native = *own->native;
    native.syment.n_sclass = class_after_edits(symbol, native.syment);
  } else {
    native.syment.n_sclass = class_by_flags(symbol);
    // The auxiliary entry is for the file's name, which `write` puts there.
    if (symbol.flags.any(BSF_FILE)) native.auxents = file_.memory.make_array<internal_auxent>(1);
  }
  place(symbol, native.syment);
  native.syment.n_numaux = native.auxents.size();
  native.index = entry_count_;
  return native;
}

void coff_output_symbols::add(const asymbol &symbol) {
  output_symbol &added = symbols_.emplace_back(output_symbol{.symbol = &symbol, .native = entries_for(symbol)});
  const internal_syment &entry = added.native.syment;
  if (entry.n_sclass == C_FILE) {
    // Each file symbol holds the index of the next. If the first is entry 0 with one auxiliary
    // entry and three plain symbols follow, the next file symbol is entry 5, and the first gets
    // the value 5.
    if (last_file_symbol_) symbols_[*last_file_symbol_].native.syment.n_value = entry_count_;
    last_file_symbol_ = symbols_.size() - 1;
  }
  if (const coff_symbol_type *own = coff_symbol_from(symbol); own && is_own_section(output_section_of(symbol))) {
    added.lines = own->lineno;
    coff_section_data(output_section_of(symbol)).lineno_count += added.lines.size();
  }
  indexes_.emplace(&symbol, entry_count_);
  // When a name occurs twice, the first entry keeps it.
  if (entry.is_external()) external_indexes_.emplace(symbol.name, entry_count_);
  entry_count_ += 1 + entry.n_numaux;
}

std::optional<int32_t> coff_output_symbols::attach(arelent &entry) {
  const asymbol &symbol = *entry.symbol;
  if (&symbol == orx_abs_section_ptr->symbol) return internal_reloc::absolute_index;
  if (const auto found = indexes_.find(&symbol); found != indexes_.end()) return found->second;
  // In a link, each input of another format has a symbol of its own for a global name.
  if (has_no_place(symbol) || symbol.flags.any(BSF_GLOBAL | BSF_WEAK))
    if (const auto found = external_indexes_.find(symbol.name); found != external_indexes_.end()) return found->second;

  const asection &section = output_section_of(symbol);
  if (symbol.flags.any(BSF_SECTION_SYM | BSF_LOCAL) && is_own_section(section)) {
    // The relocation will refer to the start of the output section, so the symbol's distance from
    // there moves into the addend: a value of 0x10 in a section placed at 0x200 adds 0x210.
    entry.addend += symbol.value + symbol.section->output_offset;
    // The new symbol goes at the end, so indexes already handed out stay valid.
    if (!indexes_.contains(section.symbol)) add(*section.symbol);
    return indexes_[section.symbol];
  }
  orx_error_handler("%B: reloc against a non-existant symbol index: %ld", file_, entry_count_);
  return orx_fail(orx_error_bad_value);
}

/// The new index of the entry that `index` named in the file of `referrer`; 0 when that symbol is not written.
uint32_t coff_output_symbols::renumbered(const asymbol &referrer, uint32_t index) const {
  // Zero is returned before the owner's COFF data is looked up, which a symbol from another format
  // does not have. An index that stands for no entry is kept as it is.
  if (index == 0 || !coff_data(*referrer.the_orx).is_reference(index)) return index;
  const auto found = indexes_.find(coff_data(*referrer.the_orx).symbol_at(index));
  return found == indexes_.end() ? 0 : found->second;
}

/// Returns the file position of the function's lines.
uint32_t coff_output_symbols::add_lines(const output_symbol &function, std::vector<byte_vector> &tables) const {
  const coff_section &section = coff_section_data(output_section_of(*function.symbol));
  byte_writer out(tables[section.target_index - 1]);
  // Taken before anything is appended, so it points at the function's opening record; after two
  // earlier records of 6 bytes it is `line_filepos` + 12.
  const uint32_t position = section.line_filepos + out.offset();
  internal_lineno{.l_addr = *function.native.index}.encode(out);
  const orx_vma base = section.vma + function.symbol->section->output_offset;
  // The first line is the function's own entry, which the record with the symbol's index has just
  // replaced. The caller must therefore not pass a function without lines.
  for (const alent &line : function.lines.subspan(1))
    internal_lineno{static_cast<uint32_t>(base + line.offset), static_cast<uint16_t>(line.line_number)}.encode(out);
  return position;
}

bool coff_output_symbols::write(ufile_ptr position) {
  if (symbols_.empty()) return true;
  // Indexed by section number less one, so the numbers must run from 1 to the number of sections.
  std::vector<byte_vector> line_tables(file_.sections.size());
  orx_strtab_hash strings;
  byte_vector table;
  byte_writer out(table);
  for (const output_symbol &written : symbols_) {
    const asymbol &symbol = *written.symbol;
    internal_syment entry = written.native.syment;
    const bool is_named_by_auxent = entry.n_sclass == C_FILE && entry.n_numaux != 0;
    entry.n_name = stored_name(is_named_by_auxent ? ".file" : symbol.name, strings);
    entry.encode(out);

    const uint32_t lines_position = written.lines.empty() ? 0 : add_lines(written, line_tables);
    // Each auxiliary entry is changed in a copy. Only the first can carry the file name or the
    // position of the lines.
    for (bool is_first = true; internal_auxent aux : written.native.auxents) {
      if (std::exchange(is_first, false)) {
        aux.x_fname = {.text = symbol.name};
        if (lines_position != 0) aux.x_lnnoptr = lines_position;
      }
      aux.x_tagndx = renumbered(symbol, aux.x_tagndx);
      aux.x_endndx = renumbered(symbol, aux.x_endndx);
      aux.encode(out, entry);
    }
  }
  // The length includes its own field, so an empty string table is written as 4.
  out.u32(length_size + strings.size());
  out.bytes(strings.bytes());

  for (asection &section : file_.sections)
    if (const byte_vector &lines = line_tables[section.target_index - 1]; !lines.empty())
      if (!orx_write_at(file_, coff_section_data(section).line_filepos, lines)) return false;
  return orx_write_at(file_, position, table);
}
