// From an address or a symbol to its place in the source, by whatever debugging information the file has.
#pragma once

#include "orx/core/types.h"

#include <optional>
#include <span>
#include <string_view>

/// What is known of a place. The names live as long as the file's handle.
struct orx_source_line {
  std::optional<std::string_view> filename;
  std::optional<std::string_view> function;
  unsigned line = 0; ///< 0 when it is not known.
  unsigned discriminator = 0;
};

/// The place of the code at `offset` of `section`; `symbols` is the symbol table of the section's file.
std::optional<orx_source_line> orx_find_nearest_line(asection &section, std::span<asymbol *const> symbols,
                                                     orx_vma offset);

/// Where `symbol` is defined.
std::optional<orx_source_line> orx_find_line(orx &file, std::span<asymbol *const> symbols, const asymbol &symbol);

/// After `orx_find_nearest_line`: the call that the code was inlined for, then, call by call, those further out.
std::optional<orx_source_line> orx_find_inliner_info(orx &file);
