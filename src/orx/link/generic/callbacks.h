// What the library asks of the program that drives a link: its judgement and its voice.
#pragma once

#include <string_view>

#include "orx/core/relocation_code.h"
#include "orx/link/generic/hash_entry.h"

/// What a message means for the link.
enum class link_outcome {
  proceed, ///< A warning or a note.
  fail,    ///< The link goes on, to find further faults, and fails at its end.
  stop,    ///< The link ends at once: `einfo` does not return.
};

/// The three moments in the reading of an as-needed shared object.
enum notice_asneeded_action { notice_as_needed, notice_not_needed, notice_needed };

/// A place in an input that a message points at. File and section are null where they are not known.
struct link_place {
  orx *file = nullptr;
  asection *section = nullptr;
  orx_vma offset = 0;
};

/// The reports of the library. None of them can refuse: one that must end the link throws.
class orx_link_callbacks {
public:
  virtual ~orx_link_callbacks() = default;

  /// `member` is to be linked because it defines `name`. Returns the file whose symbols are to be added: the member,
  /// or a plug-in's substitute for it.
  virtual orx &add_archive_element(orx &member, std::string_view name) = 0;

  /// `entry` is defined a second time, at `place`. The first definition stays.
  virtual void multiple_definition(orx_link_hash_entry &entry, const link_place &place) = 0;

  /// A common symbol meets another one or a definition. `type` is that of the new symbol (defined, common or
  /// indirect) and `size` its size, 0 unless it is common.
  virtual void multiple_common(orx_link_hash_entry &entry, orx &file, orx_link_hash_type type, orx_vma size) = 0;

  /// The set named by `entry` has an element at `place`.
  virtual void add_to_set(orx_link_hash_entry &entry, orx_reloc_code_real_type code, const link_place &place) = 0;

  /// A global constructor or destructor was recognised by its name.
  virtual void constructor(bool is_constructor, std::string_view name, const link_place &place) = 0;

  /// Gives the warning attached to `symbol`, which is empty when the warning is about no symbol.
  virtual void warning(std::string_view text, std::string_view symbol, const link_place &place) = 0;

  /// A reference to `name` cannot be resolved.
  virtual void undefined_symbol(std::string_view name, const link_place &place, bool is_error) = 0;

  /// A relocated value does not fit its field. The target is `entry`, or `name` when that is null.
  virtual void reloc_overflow(orx_link_hash_entry *entry, std::string_view name, std::string_view reloc_name,
                              orx_vma addend, const link_place &place) = 0;

  /// A relocation is questionable.
  virtual void reloc_dangerous(std::string_view message, const link_place &place) = 0;

  /// A relocation refers to a symbol that is not output.
  virtual void unattached_reloc(std::string_view name, const link_place &place) = 0;

  /// A symbol of `notice_hash` (any symbol under `notice_all`) is about to be added; the offset of `place` is its
  /// value. `target` is what an indirect symbol stands for, else null.
  virtual void notice(orx_link_hash_entry &entry, orx_link_hash_entry *target, const link_place &place,
                      symbol_flags flags) = 0;

  /// An as-needed shared object is about to be read, or has turned out to be needed or not.
  virtual void notice_as_needed(orx &file, notice_asneeded_action action) = 0;

  /// For the map: the as-needed library `soname` is kept because `referrer` (which may be null) uses `symbol`.
  virtual void note_needed_library(std::string_view soname, orx *referrer, std::string_view symbol) = 0;

  /// Prints an error or warning. The text is complete, with its program name and its newline.
  virtual void einfo(link_outcome outcome, std::string_view text) = 0;

  /// Prints to standard output.
  virtual void info(std::string_view text) = 0;

  /// Prints to the map file, if there is one.
  virtual void minfo(std::string_view text) = 0;

  /// Whether `current` starts a new segment after `previous`; `new_segment` is what the layout would choose.
  virtual bool override_segment_assignment(asection &current, asection &previous, bool new_segment) = 0;
};
