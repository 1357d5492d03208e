// Turns the entries of a COFF symbol table into symbols, and hangs the line numbers on them.
#include <algorithm>

#include "orx/coff/file_data.h"
#include "orx/coff/headers.h"
#include "orx/coff/reader.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/operations.h"

namespace {

constexpr size_t length_size = 4;

// Classes that `classify` marks as debugging without a message. Any other class that reaches that
// branch gets the same flag, but is reported.
constexpr uint8_t debugging_classes[] = {C_AUTO,  C_REG, C_MOS,     C_ARG,   C_STRTAG,  C_MOU, C_UNTAG, C_TPDEF,
                                         C_ENTAG, C_MOE, C_REGPARM, C_FIELD, C_AUTOARG, C_EOS, C_FILE};

// Reads the table in one pass: `read` decodes an entry with its auxiliary entries, `name_of` finds
// the name and `classify` sets section, value and flags. The string table is loaded when the first
// name needs it.
class symbol_reader {
public:
  explicit symbol_reader(orx &file) : file_(file), data_(coff_data(file)) {}

  bool read();

private:
  bool read_string_table();
  std::optional<std::string_view> name_of(const coff_name &name);
  asection *coff_section_from_orx_index(int number) const;
  void classify_external(coff_symbol_type &symbol) const;
  void classify(coff_symbol_type &symbol) const;

  orx &file_;
  coff_tdata &data_;
  std::optional<byte_view> strings_; ///< With the length in front, which offsets count too.
};

bool symbol_reader::read_string_table() {
  if (data_.sym_filepos == 0) return orx_fail(orx_error_no_symbols);
  // The string table follows the last entry directly: with the symbols at 1000 and 50 entries it
  // begins at 2000.
  const ufile_ptr position = data_.sym_filepos + data_.raw_syment_count * coff_entry_size;
  const auto length_field = slice(file_.image, position, length_size);
  if (!length_field) {
    // A file that ends here has no string table. The empty view records that, so the next name
    // does not try again.
    strings_ = byte_view{};
    return true;
  }
  const orx_size_type length = load_unsigned(*length_field);
  // The length counts its own four bytes, so a smaller one cannot be right.
  if (length < length_size) {
    orx_error_handler("%B: bad string table size %lu", file_, length);
    return orx_fail(orx_error_bad_value);
  }
  strings_ = orx_read_at(file_, position, length);
  return strings_.has_value();
}

std::optional<std::string_view> symbol_reader::name_of(const coff_name &name) {
  // Offset 0 means that the text, possibly empty, was in the entry itself.
  if (name.offset == 0) return name.text;
  if (!strings_ && !read_string_table()) return std::nullopt;
  // Offsets 1 to 3 would point into the length field and give an empty name. A bad offset further
  // on spoils just this name, while an unreadable table makes the whole read fail.
  return name.offset < length_size ? "" : string_at(*strings_, name.offset).value_or("<corrupt>");
}

asection *symbol_reader::coff_section_from_orx_index(int number) const {
  if (number == COFF_N_ABS || number == COFF_N_DEBUG) return orx_abs_section_ptr;
  // Section numbers count from 1 and the vector from 0, so number 3 is element 2. Zero and numbers
  // out of range end up in the undefined section.
  const bool exists = number > 0 && number <= std::ssize(data_.numbered_sections);
  return exists ? data_.numbered_sections[number - 1] : orx_und_section_ptr;
}

void symbol_reader::classify_external(coff_symbol_type &symbol) const {
  const internal_syment &entry = symbol.native->syment;
  // The value of a defined symbol is an address and becomes an offset in its section: 0x4010 in a
  // section at 0x4000 gives 0x10. An undefined symbol with a value other than 0 is a common
  // symbol, whose value is its size and stays as it is.
  if (entry.n_scnum != COFF_N_UNDEF) {
    symbol.flags = BSF_GLOBAL;
    symbol.flags.set(BSF_NOT_AT_END | BSF_FUNCTION, entry.is_function());
    symbol.value -= symbol.section->vma;
  } else if (entry.n_value != 0) {
    symbol.section = orx_com_section_ptr;
  }
  // This must come last, since the assignment above replaces all flags.
  symbol.flags.set(BSF_WEAK, entry.n_sclass == C_WEAKEXT);
}

void symbol_reader::classify(coff_symbol_type &symbol) const {
  const internal_syment &entry = symbol.native->syment;
  const uint8_t kind = entry.n_sclass;
  // Section and value are set before the branches, which correct them or subtract the section's
  // address.
  symbol.section = coff_section_from_orx_index(entry.n_scnum);
  symbol.value = entry.n_value;
  if (entry.is_external()) {
    classify_external(symbol);
  } else if (kind == C_STAT || kind == C_LABEL) {
    symbol.flags = entry.n_scnum == COFF_N_DEBUG ? BSF_DEBUGGING : BSF_LOCAL;
    symbol.value -= symbol.section->vma;
  } else if (kind == C_BLOCK || kind == C_FCN || kind == C_EFCN) {
    symbol.flags = BSF_LOCAL;
    symbol.value -= symbol.section->vma;
  } else if (kind == C_STATLAB) {
    // The value stays a load address here, so no `vma` is taken off.
    symbol.flags = BSF_GLOBAL;
  } else if (kind != C_NULL || entry.n_type != 0 || entry.n_value != 0 || entry.n_scnum != COFF_N_UNDEF) {
    if (std::ranges::count(debugging_classes, kind) == 0)
      orx_error_handler("%B: Unrecognized storage class %d for %s symbol `%s'", file_, kind, symbol.section->name,
                        symbol.name);
    symbol.flags = BSF_DEBUGGING;
  }
}

bool symbol_reader::read() {
  if (data_.raw_syment_count == 0) return true;
  const auto table = orx_read_at(file_, data_.sym_filepos, data_.raw_syment_count * coff_entry_size);
  if (!table) return false;
  std::vector<coff_symbol_type *> symbols;
  std::vector<uint32_t> conversion_table;
  for (byte_reader in(*table); !in.at_end();) {
    auto &symbol = static_cast<coff_symbol_type &>(*orx_make_empty_symbol(file_));
    const auto entry = internal_syment::decode(in);
    const auto auxents = file_.memory.make_array<internal_auxent>(entry.n_numaux);
    for (internal_auxent &aux : auxents) aux = internal_auxent::decode(in, entry);
    // An entry can announce more auxiliary entries than the table still holds. The check comes
    // before anything read past the end is used.
    if (!in.ok()) return orx_fail(orx_error_bad_value);
    // A file symbol keeps the source name in its first auxiliary entry; its own name is used when
    // there is none.
    const auto name = name_of(entry.n_sclass == C_FILE && !auxents.empty() ? auxents[0].x_fname : entry.n_name);
    if (!name) return false;
    symbol.name = *name;
    // `classify` reads the native entry, so it has to be in place first.
    symbol.native = {entry, auxents, static_cast<uint32_t>(conversion_table.size())};
    classify(symbol);
    // Maps every entry, auxiliary ones included, to its symbol. A first symbol with two auxiliary
    // entries and a second with none give 0, 0, 0, 1, and the second symbol has index 3. The
    // insertion must come before `push_back`, while `symbols.size()` is still this symbol's
    // position.
    conversion_table.insert(conversion_table.end(), 1 + auxents.size(), symbols.size());
    symbols.push_back(&symbol);
  }
  // The results are handed over at the very end, so a failed read leaves the file's data as it
  // was.
  data_.symbols = std::move(symbols);
  data_.conversion_table = std::move(conversion_table);
  return true;
}

/// The function that a line-number entry begins; null, with a warning, when its index names none.
coff_symbol_type *function_of(const orx &file, uint32_t index, size_t entry_number) {
  coff_symbol_type *const symbol = coff_data(file).symbol_at(index);
  if (!symbol)
    orx_error_handler("%B: warning: illegal symbol index 0x%lx in line number entry %d", file, index, entry_number);
  else if (!symbol->lineno.empty())
    orx_error_handler("%B: warning: duplicate line number information for `%s'", file, symbol->name);
  // A function met twice is still returned: its later run of lines replaces the earlier one in the
  // symbol.
  return symbol;
}

void coff_slurp_line_table(orx &file, coff_section &section) {
  if (section.lineno_count == 0) return;
  const auto table = orx_read_at(file, section.line_filepos, section.lineno_count * internal_lineno::file_size);
  // Damaged line numbers cost a warning, not the symbols.
  if (!table) return orx_error_handler("%B: warning: line number table read failed", file);

  const std::span<alent> lines = file.memory.make_array<alent>(section.lineno_count);
  byte_reader in(*table);
  coff_symbol_type *function = nullptr;
  for (size_t i = 0, first = 0; i < lines.size(); ++i) {
    const auto entry = internal_lineno::decode(in);
    // Line number 0 starts a function, and the address field then holds a symbol index. In a
    // section at 0x4000, the entries (0, 7), (1, 0x4008), (2, 0x4010) form one run for the symbol
    // at index 7, with the function's value, 8 and 0x10 as offsets.
    if (entry.l_lnno == 0) {
      first = i;
      function = function_of(file, entry.l_addr, i);
      if (function) section.functions.push_back({.symbol = function});
    }
    // After an index that names no function, the lines up to the next function are dropped.
    if (!function) continue;
    lines[i] = {.line_number = entry.l_lnno, .offset = i == first ? function->value : entry.l_addr - section.vma};
    // The run grows by one with each entry, so it is complete wherever the next function or the
    // table's end cuts it off.
    section.functions.back().lines = function->lineno = lines.subspan(first, i + 1 - first);
  }
  std::ranges::stable_sort(section.functions, {}, [](const auto &run) { return run.symbol->value; });
}

/// Notes, for each source file, its first symbol in each section. A file symbol's value is the index of the next one.
void find_source_files(const orx &file) {
  coff_tdata &data = coff_data(file);
  std::vector<const coff_symbol_type *> last_source(data.numbered_sections.size());
  const coff_symbol_type *source = nullptr;
  for (const coff_symbol_type *symbol : data.symbols) {
    const internal_syment &entry = symbol->native->syment;
    if (entry.n_sclass == C_FILE) {
      // The chain of file symbols is broken when the last one does not point here; the symbols
      // from here on are given to no source file.
      if (source && source->native->syment.n_value != symbol->native->index) break;
      if (!source) data.first_source_file = symbol->name;
      source = symbol;
    } else if (source && symbol->section->owner && std::exchange(last_source[entry.n_scnum - 1], source) != source) {
      coff_section_data(*symbol->section).source_files.push_back({entry.n_value - symbol->section->vma, source->name});
    }
  }
  for (asection *section : data.numbered_sections)
    std::ranges::stable_sort(coff_section_data(*section).source_files, {}, &coff_section::source_file::offset);
}

} // namespace

bool coff_slurp_symbol_table(orx &file) {
  coff_tdata &data = coff_data(file);
  if (data.symbols_are_read) return true;
  if (!symbol_reader(file).read()) return false;
  // The order matters: line entries name symbols by index and take over their values, so the
  // symbols have to be complete before the line tables are read.
  data.symbols_are_read = true;
  if (file.readable()) file.symcount = data.symbols.size();
  for (asection *section : data.numbered_sections) coff_slurp_line_table(file, coff_section_data(*section));
  find_source_files(file);
  return true;
}
