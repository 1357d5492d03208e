// What directives leave behind for later ones, and for the object writer.
#pragma once

#include "sorna/model/symbol.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorna {

/// A relocation that `.reloc` asked for.
struct explicit_relocation {
  /// Its value is the place to relocate.
  symbol *offset_sym;
  const reloc_howto_type *howto;
  symbol *sym;
  int64_t addend;
  source_position where;
};

struct directive_state {
  struct pushed_section {
    section_choice current, previous;
  };

  /// What `.previous` returns to; it has no section at first.
  section_choice previous_section;
  std::vector<pushed_section> section_stack;
  segment *comment_section = nullptr;

  /// In the order of the source.
  std::vector<explicit_relocation> reloc_list;
  /// The start label of the `.func` that is open.
  std::optional<std::string> function_label;
  /// MRI mode: an odd number of bytes was laid down, and whatever is not more bytes must be aligned first.
  bool mri_pending_align = false;
  /// `.end` has been read in the current file.
  bool file_ended = false;
  /// The tags of the object attributes that the source set itself.
  std::set<uint32_t> attributes_set;
};

} // namespace sorna
