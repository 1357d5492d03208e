// The file header and the table of sections.
#include "corvel/feyl/displays.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

// Pairs a flag with its printed name, for file flags and section flags alike, so that `list_flags`
// can serve both.
template <class Flags> struct flag_name {
  Flags flag;
  std::string_view name;
};

// Names are printed in the order of this table, whatever the values of the flags.
constexpr flag_name<object_flags> file_flag_names[] = {
    {HAS_RELOC, "HAS_RELOC"},   {EXEC_P, "EXEC_P"},
    {HAS_LINENO, "HAS_LINENO"}, {HAS_DEBUG, "HAS_DEBUG"},
    {HAS_SYMS, "HAS_SYMS"},     {HAS_LOCALS, "HAS_LOCALS"},
    {DYNAMIC, "DYNAMIC"},       {WP_TEXT, "WP_TEXT"},
    {D_PAGED, "D_PAGED"},       {ORX_IS_RELAXABLE, "ORX_IS_RELAXABLE"},
};
/// The bits above these say how the library treats the file, not what it holds.
constexpr uint32_t shown_file_flags = 0x3ff;

constexpr flag_name<section_flags> section_flag_names[] = {
    {SEC_HAS_CONTENTS, "CONTENTS"},
    {SEC_ALLOC, "ALLOC"},
    {SEC_CONSTRUCTOR, "CONSTRUCTOR"},
    {SEC_LOAD, "LOAD"},
    {SEC_RELOC, "RELOC"},
    {SEC_READONLY, "READONLY"},
    {SEC_CODE, "CODE"},
    {SEC_DATA, "DATA"},
    {SEC_ROM, "ROM"},
    {SEC_DEBUGGING, "DEBUGGING"},
    {SEC_NEVER_LOAD, "NEVER_LOAD"},
    {SEC_EXCLUDE, "EXCLUDE"},
    {SEC_SORT_ENTRIES, "SORT_ENTRIES"},
    {SEC_SMALL_DATA, "SMALL_DATA"},
    {SEC_COFF_SHARED, "SHARED"},
    {SEC_THREAD_LOCAL, "THREAD_LOCAL"},
    {SEC_GROUP, "GROUP"},
};

// These are values of one field, not separate bits, so `describe_flags` compares the whole field
// and at most one distinct value matches.
constexpr flag_name<section_flags> duplicate_rule_names[] = {
    {SEC_LINK_DUPLICATES_DISCARD, "LINK_ONCE_DISCARD"},
    {SEC_LINK_DUPLICATES_ONE_ONLY, "LINK_ONCE_ONE_ONLY"},
    {SEC_LINK_DUPLICATES_SAME_SIZE, "LINK_ONCE_SAME_SIZE"},
    {SEC_LINK_DUPLICATES_SAME_CONTENTS, "LINK_ONCE_SAME_CONTENTS"},
};

// The separator goes before each name but the first, so the list never ends in a comma.
void add_to_list(std::string &list, std::string_view name) {
  if (!list.empty()) list += ", ";
  list += name;
}

// Flags that have no row are passed over in silence, and no match gives an empty string.
std::string list_flags(auto flags, const auto &names) {
  std::string list;
  for (const auto &[flag, name] : names)
    if (flags.any(flag)) add_to_list(list, name);
  return list;
}

std::string describe_flags(const asection &section) {
  const bool coff = section.owner->flavour() == orx_target_coff_flavour;
  // The SHARED bit counts only in COFF files. For other formats it is taken out first, so it is
  // never listed there.
  std::string list = list_flags(coff ? section.flags : section.flags.without(SEC_COFF_SHARED), section_flag_names);
  // The rule for duplicates is listed only for link-once sections.
  if (section.flags.any(SEC_LINK_ONCE))
    for (const auto &[rule, name] : duplicate_rule_names)
      if ((section.flags & SEC_LINK_DUPLICATES) == rule) add_to_list(list, name);
  return list;
}

} // namespace

void dump_orx_header(dumped_object &object) {
  const orx &file = object.file;
  // The mask affects only the number: 0x10112 is shown as 0x00000112. The names need no mask, as
  // the table limits them.
  object.out.print("architecture: %s, flags 0x%08x:\n%s\nstart address 0x%s\n",
                   orx_printable_arch_mach(file.arch(), file.mach()), file.flags.bits() & shown_file_flags,
                   list_flags(file.flags, file_flag_names), orx_sprintf_vma(file, file.start_address));
}

void dump_headers(dumped_object &object) {
  const orx &file = object.file;
  const bool wide = object.options.wide_output;
  // The printed length of a zero address sets the width of the VMA and LMA titles, so they line up
  // with the addresses below.
  const size_t address_width = orx_sprintf_vma(file, 0).size();
  object.out.print("Sections:\nIdx Name          Size      %-*s  %-*s  File off  Algn%s\n", address_width, "VMA",
                   address_width, "LMA", wide ? "  Flags" : "");
  for (const asection &section : file.sections) {
    // Skipped sections leave gaps in the first column, because each row shows the section's own
    // index and not a running count.
    if (section.flags.any(SEC_LINKER_CREATED) || !object.run.filter.process_section_p(section)) continue;
    // Flags stay on the row in wide output and otherwise go on a line of their own. The alignment
    // is a power, so 4 is shown as 2**4 and means 16 bytes.
    object.out.print("%3d %-13s %08lx  %s  %s  %08lx  2**%u%s  %s\n", section.index, section.name, section.size,
                     orx_sprintf_vma(file, section.vma), orx_sprintf_vma(file, section.lma), section.filepos,
                     section.alignment_power, wide ? "" : "\n                ", describe_flags(section));
  }
}

} // namespace corvel
