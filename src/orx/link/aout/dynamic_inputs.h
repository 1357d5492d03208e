// How shared libraries take part in a SunOS link: they bring no sections, and their definitions give way to all others.
#pragma once

#include "orx/aout/symbol_table.h"
#include "orx/link/generic/needed_list.h"
#include "orx/link/generic/resolution.h"

/// Prepares the link for the input `file`, and returns the symbols to enter: for a shared library the dynamic ones.
std::optional<aout_symbol_table> sunos_add_dynamic_symbols(orx &file, orx_link_info &info);

/// As `orx_generic_link_add_one_symbol`, and notes which kinds of input define and use the symbol.
[[nodiscard]] orx_link_hash_entry *sunos_add_one_symbol(orx_link_info &info, orx &file, link_symbol symbol);

/// Says that the script assigns to `name`, which so counts as defined by an ordinary object.
void orx_sunos_record_link_assignment(orx_link_info &info, std::string_view name);

/// The libraries that the shared inputs need; none when the output is not a.out.
std::span<const orx_link_needed_list> orx_sunos_get_needed_list(const orx_link_info &info);
