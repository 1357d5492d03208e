/*
 * Turns the symbols of one object into text in the bsd, sysv or posix layout. The constructor
 * settles what stays the same for the whole object: the width of a value and the name put before
 * each line. For a symbol, append_line gathers type, value, name and size in a row and passes it
 * to the method for the layout. Numbers in symbol lines go through append_number, which applies
 * the radix. Lines are added to the caller's string, while headings go straight to standard
 * output.
 */
#include "corvel/nm/symbol_printer.h"

#include "libquarn/output_stream.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

// Types 0 to 6 have names. Of the rest, 7 to 9 are unknown, 10 to 12 belong to the system and 13
// upwards to the processor, so 10 gives "<OS specific>: 10".
std::string elf_type_name(unsigned type) {
  constexpr std::string_view names[] = {"NOTYPE", "OBJECT", "FUNC", "SECTION", "FILE", "COMMON", "TLS"};
  constexpr unsigned first_os_type = 10, first_processor_type = 13;
  if (type < std::size(names)) return std::string(names[type]);
  return format("<%s>: %d",
                type >= first_processor_type ? "processor specific"
                : type >= first_os_type      ? "OS specific"
                                             : "unknown",
                type);
}

} // namespace

struct symbol_printer::row {
  symbol_info info;
  std::string_view name;
  orx_vma size;
  /// Null in other formats.
  const elf_symbol_type *elf;

  bool defined() const { return !orx_is_undefined_symclass(info.type); }
  bool is_stab() const { return info.type == '-'; }
};

// One hexadecimal digit holds four bits, so values get 64 / 4 = 16 digits or 32 / 4 = 8. The width
// stays the same in the other radixes.
symbol_printer::symbol_printer(lister_settings &settings, orx &file, const orx *archive)
    : settings_(settings), file_(file), archive_(archive), value_digits_(orx_get_arch_size(file) / 4),
      full_name_(archive ? format("%s[%s]", archive->filename, file.filename) : file.filename) {
  if (!settings.filename_per_symbol) return;
  // For member m.o of l.a the prefix is "l.a[m.o]: " in posix and "l.a:m.o:" in the other layouts.
  if (settings.layout == symbol_layout::posix)
    line_prefix_ = full_name_ + ": ";
  else
    line_prefix_ = (archive ? archive->filename + ':' : "") + file.filename + ':';
}

void symbol_printer::print_heading() const {
  output_stream &out = standard_output();
  if (settings_.layout == symbol_layout::sysv) {
    out.print("\n\n%s from %s:\n\n", settings_.undefined_only ? "Undefined symbols" : "Symbols", full_name_);
    out.print("Name                  %-*sClass        Type         %-*sLine  Section\n\n", value_digits_, "Value",
              value_digits_ + 1, "Size");
  } else if ((archive_ || settings_.filename_per_file) && !settings_.filename_per_symbol) {
    if (settings_.layout == symbol_layout::bsd)
      out.print("\n%s:\n", file_.filename);
    else
      out.print("%s:\n", full_name_);
  }
}

void symbol_printer::append_line(std::string &line, const listed_symbol &listed) const {
  row symbol{.info = orx_get_symbol_info(file_, *listed.symbol), .size = listed.size};
  symbol.name = settings_.names.shown(&file_, symbol.info.name);
  symbol.elf = stored_elf_symbol(*listed.symbol);
  // An ELF symbol's stored size replaces the one from the selection, which is filled in only when
  // sorting by size. In other formats the size is otherwise 0, which the layouts treat as unknown.
  if (symbol.elf) symbol.size = symbol.elf->internal_elf_sym.st_size;

  line += line_prefix_;
  switch (settings_.layout) {
  case symbol_layout::bsd: return append_bsd(line, symbol);
  case symbol_layout::sysv: return append_sysv(line, symbol);
  case symbol_layout::posix: return append_posix(line, symbol);
  }
}

void symbol_printer::append_bsd(std::string &line, const row &symbol) const {
  // Sorting by size without --print-size puts the size where the value would stand, so the column
  // shows what the lines are sorted by.
  const bool size_for_value = settings_.order == symbol_order::by_size && !settings_.print_size;
  append_value(line, size_for_value ? symbol.size : symbol.info.value, symbol.defined());
  if (symbol.defined() && settings_.print_size && symbol.size != 0) append_value(line += ' ', symbol.size);
  line += ' ';
  line += symbol.info.type;
  if (symbol.is_stab()) {
    append_number(line += ' ', static_cast<uint8_t>(symbol.info.stab_other), 2);
    // The cast drops the sign before the number is widened to 64 bits: -1 is written as ffff, not
    // as sixteen digits.
    append_number(line += ' ', static_cast<uint16_t>(symbol.info.stab_desc), 4);
    format_to(line, " %5s", symbol.info.stab_name);
  }
  line += ' ';
  line += symbol.name;
}

void symbol_printer::append_sysv(std::string &line, const row &symbol) const {
  format_to(line, "%-20s|", symbol.name);
  append_value(line, symbol.info.value, symbol.defined());
  format_to(line, "|   %c  |", symbol.info.type);
  if (symbol.is_stab()) {
    format_to(line, "%18s|  ", symbol.info.stab_name);
    append_number(line, static_cast<uint16_t>(symbol.info.stab_desc), 4);
  } else {
    format_to(line, "%18s|", symbol.elf ? elf_type_name(symbol.elf->internal_elf_sym.type()) : "");
    // A size of 0 leaves the column blank but keeps its width.
    append_value(line, symbol.size, symbol.size != 0);
  }
  line += "|     |";
  if (symbol.elf) line += symbol.elf->section->name;
}

void symbol_printer::append_posix(std::string &line, const row &symbol) const {
  format_to(line, "%s %c ", symbol.name, symbol.info.type);
  // An undefined symbol has neither value nor size, and its line ends in blanks.
  if (!symbol.defined()) {
    line += "        ";
    return;
  }
  append_value(line, symbol.info.value);
  line += ' ';
  if (symbol.size != 0) append_value(line, symbol.size);
}

void symbol_printer::append_number(std::string &line, uint64_t value, int digits) const {
  if (settings_.print_radix == 'x')
    append_hex(line, value, digits);
  else if (settings_.print_radix == 'o')
    format_to(line, "%0*lo", digits, value);
  else
    format_to(line, "%0*ld", digits, value);
}

// An unknown value becomes as many blanks as it would have digits, which keeps the columns after
// it in line.
void symbol_printer::append_value(std::string &line, uint64_t value, bool known) const {
  if (known)
    append_number(line, value, value_digits_);
  else
    line.append(value_digits_, ' ');
}

} // namespace corvel
