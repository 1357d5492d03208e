// Stabs as they are stored, a record to a line.
#include "corvel/common/messages.h"
#include "corvel/feyl/displays.h"
#include "formats/stab.h"
#include "libquarn/ascii.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"

#include <utility>

namespace corvel {
namespace {

struct stab_section_names {
  std::string_view section_name, string_section_name;

  /// A table that the linker has split goes on in sections with a number after the name.
  bool matches(std::string_view name) const {
    if (!name.starts_with(section_name)) return false;
    name.remove_prefix(section_name.size());
    return name.empty() || (name.size() > 1 && name[0] == '.' && ascii::is_digit(name[1]));
  }
};

constexpr stab_section_names stab_tables[] = {
    {".stab", ".stabstr"},
    {".stab.excl", ".stab.exclstr"},
    {".stab.index", ".stab.indexstr"},
    {"LC_SYMTAB.stabs", "LC_SYMTAB.stabstr"},
    {"$VESK_SYMBOLS$", "$VESK_STRINGS$"},
};

/// `section` is null when there is none of that name.
std::optional<byte_view> read_section_stabs(dumped_object &object, asection *section, std::string_view name) {
  // The library reads a section that the file holds nothing of as zeros, of whatever size its header says; stabs
  // that are not in the file are none, not empty entries.
  if (!section)
    object.out.print("No %s section present\n\n", name);
  else if (section->flags.none(SEC_HAS_CONTENTS))
    return byte_view{};
  else if (const auto contents = orx_get_full_section_contents(*section))
    return contents;
  else
    non_fatal("reading %s section of %s failed: %s", name, object.file.filename, orx_errmsg());
  object.run.failed = true;
  return std::nullopt;
}

std::string type_name(uint8_t type) {
  if (const auto name = orx_get_stab_name(type)) return std::string(*name);
  return type == N_UNDF ? "HdrSym" : std::to_string(type);
}

/// `next_unit` is where the strings of the first unit begin; gives where those of the unit behind the last begin.
uint64_t print_section_stabs(dumped_object &object, std::string_view name, byte_view stabs, byte_view strings,
                             uint64_t next_unit) {
  output_stream &out = object.out;
  out.print("Contents of %s section:\n\nSymnum n_type n_othr n_desc n_value  n_strx String\n", name);
  uint64_t unit = 0;
  byte_reader in(stabs, object.file.order());
  for (int number = -1; in.remaining() >= stab_record::file_size; ++number) {
    const auto stab = stab_record::decode(in);
    out.print("\n%-6d %-6s %-6d %-6d %s %-6lu", number, type_name(stab.type), stab.other, stab.desc,
              orx_sprintf_vma(object.file, stab.value), stab.strx);
    if (stab.type == N_UNDF)
      unit = std::exchange(next_unit, next_unit + stab.value);
    else
      out.print(" %s", string_at(strings, unit + stab.strx).value_or("*"));
  }
  out.write("\n\n");
  return next_unit;
}

void dump_stabs_section(dumped_object &object, const stab_section_names &names) {
  std::optional<byte_view> strings;
  uint64_t next_unit = 0;
  for (asection &section : object.file.sections) {
    if (!names.matches(section.name)) continue;
    if (!strings)
      strings = read_section_stabs(object, orx_get_section_by_name(object.file, names.string_section_name),
                                   names.string_section_name);
    if (const auto stabs = strings ? read_section_stabs(object, &section, section.name) : std::nullopt)
      next_unit = print_section_stabs(object, section.name, *stabs, *strings, next_unit);
  }
}

} // namespace

void dump_stabs(dumped_object &object) {
  for (const stab_section_names &names : stab_tables) dump_stabs_section(object, names);
}

} // namespace corvel
