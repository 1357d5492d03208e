/*
 * Reads one DWARF unit in two steps. The first, parse(), takes the address ranges, the directory
 * and the place of the line table from the unit's own entry. The rest waits for
 * maybe_decode_line_info(), which remembers its outcome, so a failure is not tried again. It
 * decodes the line table before it walks the entries for functions and variables, because their
 * file names are looked up in that table. The ranges of each function go into an index that
 * lookup_address_in_function_table() searches.
 */
#include "orx/lines/dwarf/compilation_unit.h"

#include <algorithm>

struct code_extent {
  uint64_t low_pc = 0;
  uint64_t high_pc = 0;
  bool high_is_relative = false;
  std::vector<dwarf_range> listed;

  /// All the ranges, with those that touch made one: their sizes decide which function is the innermost.
  std::vector<dwarf_range> finish() {
    // A relative high_pc is a size: low 0x1000 and high 0x20 end at 0x1020. Either attribute may
    // come first, so the sum waits until all have been read.
    const uint64_t high = high_is_relative ? low_pc + high_pc : high_pc;
    // Without the pair this adds an empty range, which the loop below drops, as it does any whose
    // end is not above its start.
    listed.push_back({low_pc, high});
    std::ranges::stable_sort(listed, {}, &dwarf_range::low);
    std::vector<dwarf_range> ranges;
    for (const dwarf_range range : listed) {
      if (range.low >= range.high) continue;
      // Just ranges that meet exactly are joined: 0x10 to 0x20 and 0x20 to 0x30 become one of size
      // 0x20, while overlapping ones stay apart.
      if (!ranges.empty() && ranges.back().high == range.low)
        ranges.back().high = range.high;
      else
        ranges.push_back(range);
    }
    return ranges;
  }
};

namespace {

/// Some compilers put "host.:" before the directory.
std::string_view without_host(std::string_view directory) {
  const size_t colon = directory.find(':');
  // The directory "host.:/src" becomes "/src". The test for a colon at 0 has to come before
  // substr, whose start would wrap around.
  const bool has_host = colon != directory.npos && colon > 0 && directory.substr(colon - 1).starts_with(".:/");
  return has_host ? directory.substr(colon + 1) : directory;
}

bool is_function(uint64_t tag) {
  return tag == DW_TAG_subprogram || tag == DW_TAG_entry_point || tag == DW_TAG_inlined_subroutine;
}

} // namespace

template <class Visitor>
bool comp_unit::read_attributes(dwarf_cursor &in, const dwarf_abbreviation &abbrev, Visitor visit) {
  // Each value has to be read even if nobody wants it, as only that moves the cursor to the next
  // one; scan_unit_for_symbols passes an idle visitor to get past an entry.
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    const auto attribute = reader_.read_attribute(layout_, in, spec);
    if (!attribute || !visit(*attribute)) return false;
  }
  return true;
}

bool comp_unit::note_extent(code_extent &extent, const entry_attribute &attribute) {
  if (attribute.name == DW_AT_low_pc) {
    extent.low_pc = attribute.number;
  } else if (attribute.name == DW_AT_high_pc) {
    extent.high_pc = attribute.number;
    extent.high_is_relative = attribute.kind != dwarf_value_kind::address;
  } else if (attribute.name == DW_AT_ranges) {
    auto in = layout_.sections->read_section(debug_ranges, attribute.number);
    if (!in) return false;
    in->encoding = layout_.header.encoding;
    // A list that the end of the section cuts short still tells what it got to.
    read_dwarf_range_list(*in, base_address_, [&](dwarf_range range) { extent.listed.push_back(range); });
  }
  return true;
}

bool comp_unit::parse() {
  dwarf_cursor in = layout_.entries;
  const uint64_t number = in.uleb128();
  if (number == 0) return dwarf_error("Bad abbrev number: %u.", 0u);
  const dwarf_abbreviation *abbrev = entry_reader::lookup_abbrev(layout_, number);
  if (!abbrev) return false;

  code_extent extent;
  std::optional<entry_attribute> range_list; // Its base may come after it.
  const bool is_read = read_attributes(in, *abbrev, [&](const entry_attribute &attribute) {
    if (attribute.name == DW_AT_stmt_list) line_offset_ = attribute.number;
    if (attribute.name == DW_AT_comp_dir && attribute.text) comp_dir_ = without_host(*attribute.text);
    if (attribute.name != DW_AT_ranges) return note_extent(extent, attribute);
    range_list = attribute;
    return true;
  });
  // Range lists count from this base, so the one held back is read only after it is set.
  if (abbrev->tag == DW_TAG_compile_unit) base_address_ = extent.low_pc;
  if (!is_read || (range_list && !note_extent(extent, *range_list))) return false;
  ranges_ = extent.finish();
  if (!in.at_end()) first_child_ = in.offset();
  return true;
}

bool comp_unit::maybe_decode_line_info() {
  if (state_ == state::pending) state_ = decode_line_info() && scan_unit_for_symbols() ? state::decoded : state::error;
  return state_ == state::decoded;
}

bool comp_unit::decode_line_info() {
  auto in = line_offset_ ? layout_.sections->read_section(debug_line, *line_offset_) : std::nullopt;
  if (!in) return false;
  in->encoding = layout_.header.encoding;
  return lines_.emplace(names_, comp_dir_).decode_line_info(*in);
}

bool comp_unit::scan_unit_for_symbols() {
  if (!first_child_) return true;
  dwarf_cursor in = layout_.entries.at(*first_child_);
  std::vector<const funcinfo *> enclosing = {nullptr}; // For each open list of children, the nearest function.
  while (!enclosing.empty() && !in.at_end()) {
    const uint64_t number = in.uleb128();
    if (number == 0) {
      enclosing.pop_back();
      continue;
    }
    const dwarf_abbreviation *abbrev = entry_reader::lookup_abbrev(layout_, number);
    if (!abbrev) return false;
    const funcinfo *nearest = enclosing.back();
    if (is_function(abbrev->tag)) {
      if (!read_function(in, *abbrev, nearest)) return false;
      nearest = &functions_.back();
    } else if (abbrev->tag == DW_TAG_variable) {
      if (!read_variable(in, *abbrev)) return false;
    } else if (!read_attributes(in, *abbrev, [](const entry_attribute &) { return true; })) {
      return false;
    }
    // An entry that is no function hands on the function around it, so an inlined call inside a
    // lexical block still finds its caller.
    if (abbrev->has_children) enclosing.push_back(nearest);
  }
  return true;
}

std::string_view comp_unit::file_name(const entry_attribute &attribute) {
  return lines_->concat_filename(lines_->check_file_number(attribute.number));
}

void comp_unit::note_declaration(declaration &item, const entry_attribute &attribute) {
  // A linkage name wins over this one in either order: found first, it is kept here; found later,
  // read_function overwrites with it.
  if (attribute.name == DW_AT_name && !item.name) item.name = attribute.text;
  if (attribute.name == DW_AT_decl_file) item.file = file_name(attribute);
  if (attribute.name == DW_AT_decl_line) item.line = static_cast<unsigned>(attribute.number);
}

bool comp_unit::read_function(dwarf_cursor &in, const dwarf_abbreviation &abbrev, const funcinfo *enclosing) {
  funcinfo &function = functions_.emplace_back();
  // Counts up from 1 in the order of reading, so a nested function has a higher number than the
  // one around it.
  function.number = functions_.size();
  if (abbrev.tag == DW_TAG_inlined_subroutine) function.caller_func = enclosing;

  code_extent extent;
  const bool is_read = read_attributes(in, abbrev, [&](const entry_attribute &attribute) {
    switch (attribute.name) {
    case DW_AT_call_file: function.caller_file = file_name(attribute); break;
    case DW_AT_call_line: function.caller_line = static_cast<unsigned>(attribute.number); break;
    case DW_AT_abstract_origin:
    case DW_AT_specification: function.name = reader_.find_abstract_instance_name(layout_, attribute); break;
    case DW_AT_linkage_name:
    case DW_AT_MIPS_linkage_name:
      if (attribute.is_string) function.name = attribute.text;
      break;
    default: note_declaration(function, attribute); break;
    }
    return note_extent(extent, attribute);
  });
  function.ranges = extent.finish();
  for (const dwarf_range range : function.ranges) function_index_.add(range, &function);
  return is_read;
}

bool comp_unit::read_variable(dwarf_cursor &in, const dwarf_abbreviation &abbrev) {
  varinfo variable;
  const bool is_read = read_attributes(in, abbrev, [&](const entry_attribute &attribute) {
    note_declaration(variable, attribute);
    if (attribute.name == DW_AT_external && attribute.number != 0) variable.stack = false;
    const byte_view location = attribute.name == DW_AT_location && attribute.is_block() ? attribute.bytes : byte_view();
    if (!location.empty() && location.front() == DW_OP_addr) {
      variable.stack = false;
      // Only a lone address behind the opcode is taken, nine bytes in all when addresses have
      // eight.
      if (location.size() - 1 == in.encoding.address_size)
        variable.addr = load_unsigned(location.subspan(1), in.order());
    }
    return true;
  });
  if (!variable.stack && variable.name && variable.file) variables_.push_back(variable);
  return is_read;
}

const funcinfo *comp_unit::lookup_address_in_function_table(uint64_t address) const {
  const funcinfo *best = nullptr;
  uint64_t best_size = 0;
  function_index_.for_each_holding(address, [&](dwarf_range range, const funcinfo *function) {
    // The smaller range wins, and among equal ones the function read later, which is the inner one
    // if they are nested. With f at 0x1000 to 0x1100 and g inlined at 0x1010 to 0x1020, address
    // 0x1014 gives g, 16 bytes against 256.
    if (best && std::pair(range.size(), best->number) >= std::pair(best_size, function->number)) return;
    best = function;
    best_size = range.size();
  });
  return best;
}
