// Line lookup by DWARF 2 to 4, for any object format that has its sections.
#pragma once

#include "orx/lines/line_lookup.h"

#include <memory>

/// What has been read of one file's DWARF. Units are read only until a query is answered.
class dwarf2_debug {
public:
  explicit dwarf2_debug(orx &file);
  ~dwarf2_debug();

  std::optional<orx_source_line> find_nearest_line(std::span<asymbol *const> symbols, const asection &section,
                                                   orx_vma offset);
  std::optional<orx_source_line> find_line(std::span<asymbol *const> symbols, const asymbol &symbol);
  std::optional<orx_source_line> find_inliner_info();

private:
  struct source;
  class unit_search;

  unit_search *slurp_debug_info(std::span<asymbol *const> symbols, const asection &section);

  orx &file_;
  bool source_was_sought_ = false;
  std::unique_ptr<source> source_;      ///< It stays open, since answers point into it.
  std::unique_ptr<unit_search> search_; ///< It is begun anew when the sections move.
};
