// Architecture records: the processor family and variant of a file, with its word and address sizes.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "orx/core/types.h"

/// Only the unknown, SPARC and plug-in families have records; the others are named by shared format code.
enum orx_architecture {
  orx_arch_unknown = 0,
  orx_arch_obscure = 1, ///< A known processor that is none of ours.
  orx_arch_m68k = 2,
  orx_arch_i960 = 4,
  orx_arch_sparc = 6,
  orx_arch_mips = 8,
  orx_arch_i386 = 9,
  orx_arch_plugin = 23,
  orx_arch_tic54x = 44,
};

// Machine numbers of the SPARC family. In a lookup, 0 asks for the family's default.
inline constexpr unsigned long orx_mach_sparc = 1;
inline constexpr unsigned long orx_mach_sparc_sparclet = 2;
inline constexpr unsigned long orx_mach_sparc_sparclite = 3;
inline constexpr unsigned long orx_mach_sparc_v8plus = 4;
inline constexpr unsigned long orx_mach_sparc_v8plusa = 5;
inline constexpr unsigned long orx_mach_sparc_sparclite_le = 6;
inline constexpr unsigned long orx_mach_sparc_v9 = 7;
inline constexpr unsigned long orx_mach_sparc_v9a = 8;
inline constexpr unsigned long orx_mach_sparc_v8plusb = 9;
inline constexpr unsigned long orx_mach_sparc_v9b = 10;

/// One machine of one family. Bytes have eight bits on all of them, and gaps are filled with zeros.
struct orx_arch_info {
  unsigned bits_per_word;
  unsigned bits_per_address;
  orx_architecture arch;
  unsigned long mach;
  std::string_view arch_name;      ///< The family.
  std::string_view printable_name; ///< The family, or the family, a colon and the variant.
  unsigned section_align_power;
  bool the_default; ///< This is the family's default machine.

  /// The record that can serve both this one and `other`; null when there is none.
  const orx_arch_info *compatible(const orx_arch_info &other) const;

  /// Whether `text` names this record.
  bool scan(std::string_view text) const;
};

/// The record of a file whose architecture is not known.
inline constexpr orx_arch_info orx_default_arch_struct{32, 32, orx_arch_unknown, 0, "unknown", "unknown", 2, true};

/// Every known record, in search order.
std::span<const orx_arch_info> orx_archures_list();

/// The printable names of all records.
std::vector<std::string_view> orx_arch_list();

/// The first record that `text` names, or null.
const orx_arch_info *orx_scan_arch(std::string_view text);

/// The record of that machine, or null.
const orx_arch_info *orx_lookup_arch(orx_architecture arch, unsigned long machine);

/// The printable name of that machine, or "UNKNOWN!".
std::string_view orx_printable_arch_mach(orx_architecture arch, unsigned long machine);

/// The record that serves both files, or null. A file of unknown architecture goes with any other when
/// `accept_unknowns` is set, and a raw binary always does.
const orx_arch_info *orx_arch_get_compatible(const orx &a, const orx &b, bool accept_unknowns);

/// Gives `file` the record of that machine; when there is none, the unknown record and `orx_error_bad_value`.
bool orx_default_set_arch_mach(orx &file, orx_architecture arch, unsigned long machine);
