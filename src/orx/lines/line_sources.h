// All the kinds of line information that one file may have. Each is read when it is first asked.
#pragma once

#include "orx/core/handle.h"
#include "orx/lines/dwarf/queries.h"
#include "orx/lines/dwarf1.h"
#include "orx/lines/function_symbols.h"
#include "orx/lines/stabs.h"

struct line_sources : orx_private_data {
  explicit line_sources(orx &file) : dwarf2(file), dwarf1(file), stabs(file) {}

  /// Those of `file`, which live as long as it does.
  static line_sources &of(orx &file) {
    if (!file.line_data) file.line_data = std::make_unique<line_sources>(file);
    return static_cast<line_sources &>(*file.line_data);
  }

  dwarf2_debug dwarf2;
  dwarf1_debug dwarf1;
  stab_find_info stabs;
  function_symbols functions;
};
