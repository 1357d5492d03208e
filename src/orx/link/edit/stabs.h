// Stabs at link time: one string table, each header file once, and nothing about discarded code.
#pragma once

#include <functional>
#include <optional>

#include "libquarn/bytes.h"
#include "orx/core/section.h"
#include "orx/link/edit/edited_offset.h"

/// The stabs of one link.
class stab_info {
public:
  /// Takes over one input's stabs section; when it does, its `sec_info_type` says so. `string_offset` carries the start
  /// of the next unit's strings from one section of the file to the next. False when it is damaged.
  [[nodiscard]] bool link_section_stabs(asection &stabs, asection &strings, orx_vma &string_offset);

  /// Drops the entries whose values, at the offsets asked for, refer to discarded symbols. Tells whether any went;
  /// nothing when the section cannot be read.
  [[nodiscard]] std::optional<bool> discard_section_stabs(asection &stabs,
                                                          const std::function<bool(orx_vma)> &reloc_symbol_deleted_p);

  /// Where the byte at `offset` of an edited section has gone.
  edited_offset stab_section_offset(const asection &stabs, orx_vma offset) const;

  /// Edits the relocated `contents` of a section and writes them to its place in the output.
  [[nodiscard]] bool write_section_stabs(const asection &stabs, byte_span contents) const;

  /// Writes the merged strings, if there are any.
  [[nodiscard]] bool write_stab_strings() const;

  asection *stabstr = nullptr; ///< The linker-created section for the merged strings, once there are stabs.
};
