/*
 * Answers address queries from DWARF 1 in two stages. The first query walks the entries of
 * `.debug` and files the compilation units by address range. Only a unit that a query hits has its
 * line table and functions decoded, and these are then kept in the unit. Units, lines and
 * functions are filed in range indexes under their position in a vector, so `pick` can settle
 * overlaps by their order in the file.
 */
#include "orx/lines/dwarf1.h"

#include "orx/core/handle.h"
#include "orx/lines/section_reading.h"

#include <functional>
#include <utility>

namespace {

enum dwarf1_form { FORM_ADDR = 1, FORM_REF, FORM_BLOCK2, FORM_BLOCK4, FORM_DATA2, FORM_DATA4, FORM_DATA8, FORM_STRING };

/// The low bits of an attribute's code are its form.
constexpr uint16_t form_mask = 0xf;
// Each code carries its form in the low four bits: 0x38 ends in 8, a string, and 0x111 in 1, an
// address. `parse_die` reads the values to match.
enum dwarf1_attribute {
  AT_sibling = 0x12,
  AT_name = 0x38,
  AT_stmt_list = 0x106,
  AT_low_pc = 0x111,
  AT_high_pc = 0x121
};

enum dwarf1_tag {
  TAG_entry_point = 0x03,
  TAG_global_subroutine = 0x06,
  TAG_compile_unit = 0x11,
  TAG_subroutine = 0x14,
  TAG_inlined_subroutine = 0x1d,
};

/// An entry too short for its length and a tag is padding.
constexpr uint32_t shortest_entry = 6;
constexpr size_t line_entry_size = 10;

void skip_value(byte_reader &in, uint16_t form) {
  switch (form) {
  case FORM_ADDR:
  case FORM_REF:
  case FORM_DATA4: in.u32(); break;
  case FORM_DATA2: in.u16(); break;
  case FORM_DATA8: in.u64(); break;
  case FORM_BLOCK2: in.skip(in.u16()); break;
  case FORM_BLOCK4: in.skip(in.u32()); break;
  case FORM_STRING: in.c_string(); break;
  default: break;
  }
}

/// Of the items that hold `address`, the number of the one that `comes_first`.
template <class Order>
std::optional<size_t> pick(const range_index<size_t> &index, uint64_t address, Order comes_first) {
  // The index visits in no fixed order, so the comparison alone decides. If items 2 and 5 both
  // hold the address, `std::less` gives 2 and `std::greater` gives 5.
  std::optional<size_t> best;
  index.for_each_holding(address, [&](dwarf_range, size_t item) {
    if (!best || comes_first(item, *best)) best = item;
  });
  return best;
}

std::optional<byte_view> read_section(orx &file, std::string_view name, std::span<asymbol *const> symbols) {
  asection *section = orx_get_section_by_name(file, name);
  return section ? read_debugging_section(*section, symbols) : std::nullopt;
}

} // namespace

std::optional<dwarf1_debug::die_info> dwarf1_debug::parse_die(uint64_t offset) const {
  const uint32_t length = dwarf_cursor(debug_section_, file_.order(), offset).u32();
  // An entry may end exactly where the section does: the last one of a section without padding always does, and
  // refusing it would lose the last unit of every such file.
  const auto bytes = slice(debug_section_, offset, length);
  if (length == 0 || !bytes) return std::nullopt;
  die_info die = {.end = offset + length};
  // Padding still has an `end`, so a walk can step over it; its tag stays 0 and matches nothing.
  if (length < shortest_entry) return die;

  byte_reader in(bytes->subspan(sizeof length), file_.order());
  die.tag = in.u16();
  while (!in.at_end()) {
    switch (const uint16_t attribute = in.u16()) {
    case AT_sibling: die.sibling = in.u32(); break;
    case AT_name: die.name = in.c_string(); break;
    case AT_stmt_list: die.stmt_list_offset = in.u32(); break;
    case AT_low_pc: die.code.low = in.u32(); break;
    case AT_high_pc: die.code.high = in.u32(); break;
    default: skip_value(in, attribute & form_mask); break;
    }
  }
  // A sibling that does not lie ahead would lead in circles.
  if (die.sibling < die.end) die.sibling = 0;
  return die;
}

void dwarf1_debug::list_units(std::span<asymbol *const> symbols) {
  debug_section_ = read_section(file_, ".debug", symbols).value_or(byte_view());
  // A sibling that was kept is not below `end`, and `end` lies beyond the entry's own offset, so
  // each step moves forward and the walk ends.
  for (auto die = parse_die(0); die; die = parse_die(die->sibling != 0 ? die->sibling : die->end)) {
    if (die->tag != TAG_compile_unit) continue;
    // The number filed is the one the unit is about to get, so this must precede the `push_back`.
    // A unit without a code range is listed but never found, since the index drops empty ranges.
    units_by_address_.add(die->code, units_.size());
    units_.push_back({.die = *die});
  }
}

// Needs a unit with a `stmt_list_offset`, which the caller checks. It fails before adding anything
// to the unit, so a later query can try again without doubling rows.
bool dwarf1_debug::parse_line_table(dwarf1_unit &unit, std::span<asymbol *const> symbols) {
  if (!line_section_) line_section_ = read_section(file_, ".line", symbols);
  if (!line_section_) return false;
  dwarf_cursor header(*line_section_, file_.order(), *unit.die.stmt_list_offset);
  // The length counts from the table's start and so includes its own field.
  const uint64_t end = uint64_t{*unit.die.stmt_list_offset} + header.u32();
  const uint64_t base = header.u32();

  std::vector<uint64_t> addresses;
  for (dwarf_cursor in = header.until(end); in.remaining() >= line_entry_size;) {
    unit.line_numbers.push_back(in.u32());
    in.u16(); // The position in the line.
    addresses.push_back(base + in.u32());
  }
  // A table ends with line 0 at the end of the code; where that is missing, the unit's end stands in.
  if (!addresses.empty() && unit.line_numbers.back() != 0) addresses.push_back(unit.die.code.high);
  for (size_t i = 0; i + 1 < addresses.size(); ++i) unit.lines.add({addresses[i], addresses[i + 1]}, i);
  return true;
}

// Follows sibling links from the first entry inside the unit until an entry has none. A unit whose
// own sibling is unknown or begins right at its end is taken to have nothing inside.
void dwarf1_debug::parse_functions_in_unit(dwarf1_unit &unit) const {
  if (unit.die.sibling == 0 || unit.die.sibling == unit.die.end) return;
  for (auto die = parse_die(unit.die.end); die; die = parse_die(die->sibling)) {
    if (die->tag == TAG_global_subroutine || die->tag == TAG_subroutine || die->tag == TAG_inlined_subroutine ||
        die->tag == TAG_entry_point) {
      unit.functions.add(die->code, unit.function_names.size());
      unit.function_names.push_back(die->name);
    }
    if (die->sibling == 0) break;
  }
}

std::optional<orx_source_line> dwarf1_debug::find_nearest_line(std::span<asymbol *const> symbols,
                                                               const asection &section, orx_vma offset) {
  if (!std::exchange(units_were_listed_, true)) list_units(symbols);
  const uint64_t address = section.vma + offset;
  const auto number = pick(units_by_address_, address, std::less());
  if (!number || !units_[*number].die.stmt_list_offset) return std::nullopt;

  dwarf1_unit &unit = units_[*number];
  if (!unit.is_decoded) {
    if (!parse_line_table(unit, symbols)) return std::nullopt;
    parse_functions_in_unit(unit);
    unit.is_decoded = true;
  }

  const auto line = pick(unit.lines, address, std::less());
  const auto function = pick(unit.functions, address, std::greater());
  if (!line && !function) return std::nullopt;
  orx_source_line place;
  if (line) place = {.filename = unit.die.name, .line = unit.line_numbers[*line]};
  if (function) place.function = unit.function_names[*function];
  return place;
}
