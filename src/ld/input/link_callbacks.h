// The linker's answers to what the library meets while it resolves symbols and applies relocations.
#pragma once

#include "orx/link/generic/callbacks.h"

#include <string>

namespace ld {

class linker;

class link_callbacks final : public orx_link_callbacks {
public:
  explicit link_callbacks(linker &link) : link_(link) {}

  orx &add_archive_element(orx &member, std::string_view name) override;
  void multiple_definition(orx_link_hash_entry &entry, const link_place &place) override;
  void multiple_common(orx_link_hash_entry &entry, orx &file, orx_link_hash_type type, orx_vma size) override;
  void add_to_set(orx_link_hash_entry &entry, orx_reloc_code_real_type code, const link_place &place) override;
  void constructor(bool is_constructor, std::string_view name, const link_place &place) override;
  void warning(std::string_view text, std::string_view symbol, const link_place &place) override;
  void undefined_symbol(std::string_view name, const link_place &place, bool is_error) override;
  void reloc_overflow(orx_link_hash_entry *entry, std::string_view name, std::string_view reloc_name, orx_vma addend,
                      const link_place &place) override;
  void reloc_dangerous(std::string_view message, const link_place &place) override;
  void unattached_reloc(std::string_view name, const link_place &place) override;
  void notice(orx_link_hash_entry &entry, orx_link_hash_entry *target, const link_place &place,
              symbol_flags flags) override;
  void notice_as_needed(orx &file, notice_asneeded_action action) override;
  void note_needed_library(std::string_view soname, orx *referrer, std::string_view symbol) override;
  void einfo(link_outcome outcome, std::string_view text) override;
  void info(std::string_view text) override;
  void minfo(std::string_view text) override;
  bool override_segment_assignment(asection &current, asection &previous, bool new_segment) override;

private:
  /// Gives the warning for --warn-constructors, and tells whether sets are being built.
  bool wants_set_element(std::string_view name);
  std::optional<link_place> find_reference(orx &file, std::string_view symbol);

  linker &link_;
  /// The undefined symbol last reported, and how often it has come up again since.
  std::optional<std::string> last_undefined_;
  unsigned repeats_ = 0;
  int overflows_ = 0;
};

} // namespace ld
