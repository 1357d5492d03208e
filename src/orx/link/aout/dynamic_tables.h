// What the sizing and the filling of the SunOS dynamic sections agree on.
#pragma once

#include "orx/aout/dynamic.h"
#include "orx/link/aout/hash_table.h"

inline constexpr std::string_view sunos_dynamic_symbol = "__DYNAMIC";
inline constexpr std::string_view sunos_got_symbol = "__GLOBAL_OFFSET_TABLE_";

inline constexpr uint32_t sunos_got_entry_size = 4;
inline constexpr uint32_t sunos_plt_entry_size = 12;
inline constexpr uint32_t sunos_link_record_offset =
    external_sun4_dynamic::file_size + external_sun4_dynamic::debugger_area_size;

/// The first word of the global offset table is kept for the address of `__DYNAMIC`.
inline void sunos_begin_got(sunos_link_hash_table &table) {
  if (table.sections.got->size == 0) table.sections.got->size = sunos_got_entry_size;
}

/// Whether the loader, not the linker, settles what `entry` stands for; null is a local symbol.
inline bool sunos_is_bound_late(const orx_link_info &info, const sunos_link_hash_entry *entry) {
  return info.shared || (entry && entry->is_only_dynamic());
}

/// Whether calls through the PLT entry of a symbol go by way of the loader.
inline bool sunos_has_lazy_plt_entry(const orx_link_info &info, const sunos_link_hash_entry &entry) {
  return entry.plt_offset != 0 && (info.shared || !entry.def_regular);
}
