/*
 * Keeps a fixed table of machine records and answers questions by searching it from the top, so
 * the first match wins. Lookups hand out pointers into that table, which stay valid for the whole
 * run, and a file handle stores one of them as its architecture. Two files can be combined only
 * when one record can stand for both.
 */
#include "orx/core/architecture.h"

#include "libquarn/ascii.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"

namespace {

constexpr orx_arch_info sparc(unsigned long mach, std::string_view name, unsigned bits = 32) {
  return {bits, bits, orx_arch_sparc, mach, "sparc", name, 3, mach == orx_mach_sparc};
}

constexpr orx_arch_info architectures[] = {
    sparc(orx_mach_sparc, "sparc"),
    sparc(orx_mach_sparc_sparclet, "sparc:sparclet"),
    sparc(orx_mach_sparc_sparclite, "sparc:sparclite"),
    sparc(orx_mach_sparc_v8plus, "sparc:v8plus"),
    sparc(orx_mach_sparc_v8plusa, "sparc:v8plusa"),
    sparc(orx_mach_sparc_sparclite_le, "sparc:sparclite_le"),
    sparc(orx_mach_sparc_v9, "sparc:v9", 64),
    sparc(orx_mach_sparc_v9a, "sparc:v9a", 64),
    sparc(orx_mach_sparc_v8plusb, "sparc:v8plusb"),
    sparc(orx_mach_sparc_v9b, "sparc:v9b", 64),
    {32, 32, orx_arch_plugin, 0, "plugin", "plugin", 3, true},
};

} // namespace

const orx_arch_info *orx_arch_info::compatible(const orx_arch_info &other) const {
  if (arch != other.arch || bits_per_word != other.bits_per_word) return nullptr;
  // The higher machine number wins: v8plus (4) against v8plusb (9) gives v8plusb from either side.
  // Plain SPARC and v9 differ in word size, so the line above has already refused them.
  return other.mach > mach ? &other : this;
}

bool orx_arch_info::scan(std::string_view text) const {
  if (ascii::equal_ignoring_case(text, printable_name)) return true;

  // The family and the variant, with or without a colon between them.
  if (ascii::equal_ignoring_case(text.substr(0, arch_name.size()), arch_name)) {
    std::string_view variant = text.substr(arch_name.size());
    if (variant.starts_with(':')) variant.remove_prefix(1);
    // The plain record's name has no colon, so find gives npos, adding 1 wraps to 0 and the whole
    // name is compared. Thus "sparcv9" finds v9, and "sparc:sparc" finds the default.
    if (ascii::equal_ignoring_case(variant, printable_name.substr(printable_name.find(':') + 1))) return true;
  }

  // Any beginning of the family's name stands for its default machine.
  if (text.ends_with(':')) text.remove_suffix(1);
  // Unlike the comparisons above, this one heeds case: "sp" and "sparc:" match, "SP" does not.
  return the_default && arch_name.starts_with(text);
}

std::span<const orx_arch_info> orx_archures_list() { return architectures; }

std::vector<std::string_view> orx_arch_list() {
  std::vector<std::string_view> names;
  for (const orx_arch_info &info : architectures) names.push_back(info.printable_name);
  return names;
}

const orx_arch_info *orx_scan_arch(std::string_view text) {
  for (const orx_arch_info &info : architectures)
    if (info.scan(text)) return &info;
  return nullptr;
}

const orx_arch_info *orx_lookup_arch(orx_architecture arch, unsigned long machine) {
  for (const orx_arch_info &info : architectures)
    if (info.arch == arch && (info.mach == machine || (machine == 0 && info.the_default))) return &info;
  return nullptr;
}

std::string_view orx_printable_arch_mach(orx_architecture arch, unsigned long machine) {
  const orx_arch_info *info = orx_lookup_arch(arch, machine);
  return info ? info->printable_name : "UNKNOWN!";
}

const orx_arch_info *orx_arch_get_compatible(const orx &a, const orx &b, bool accept_unknowns) {
  if (a.arch() != orx_arch_unknown && b.arch() != orx_arch_unknown) return a.arch_info->compatible(*b.arch_info);
  const orx &unknown = a.arch() == orx_arch_unknown ? a : b;
  const orx &other = &unknown == &a ? b : a;
  // When both files are unknown, `a` counts as the unknown one and the result is the record of
  // `b`.
  return accept_unknowns || unknown.xvec->is_raw_binary() ? other.arch_info : nullptr;
}

bool orx_default_set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) {
  const orx_arch_info *info = orx_lookup_arch(arch, machine);
  // The record is set even on failure, so the handle is never left with a null one.
  file.arch_info = info ? info : &orx_default_arch_struct;
  if (!info) return orx_fail(orx_error_bad_value);
  return true;
}
