// Stabs at link time: one string table, each header file once, and nothing about discarded code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "libquarn/bytes.h"
#include "orx/core/section.h"
#include "orx/core/string_table.h"
#include "orx/link/edit/edited_offset.h"

/// Appends `string` without the file numbers of its type references, which differ from unit to unit. What is left is
/// what two descriptions of one header file have in common.
void stab_append_without_file_numbers(std::string &text, std::string_view string);

/// The sum of the characters of `text`, taken as signed, by which a debugger matches an excluded header file to the
/// unit that describes it.
uint32_t stab_character_sum(std::string_view text);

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

private:
  class input_reader;

  /// What becomes of one input entry.
  struct entry_edit {
    uint32_t string_index = 0;   ///< In the merged strings.
    uint32_t dropped_before = 0; ///< How many of the section's earlier entries are dropped.
    uint32_t include_sum = 0;    ///< For the entry that opens a header file: the sum of that file's characters.
    bool is_repeat = false;      ///< It opens a header file that an earlier unit has described in the same words.
    bool dropped = false;
  };
  using section_edits = std::vector<entry_edit>;

  bool create_string_section(orx &file);
  bool link_include(const input_reader &input, size_t index, std::string_view name, section_edits &edits);
  static void resize(asection &stabs, section_edits &edits);

  std::optional<orx_strtab_hash> strings_;   ///< Made with `stabstr`.
  std::unordered_set<std::string> includes_; ///< Each header file seen: its name, a NUL and its text.
  std::unordered_map<const asection *, section_edits> sections_;
};
