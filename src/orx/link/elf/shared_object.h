// What the reading of a shared object involves beyond its symbols: its name, its needs, its versions, and the trial
// that an as-needed one stands.
#pragma once

#include <optional>

#include "orx/link/elf/hash_table.h"
#include "orx/link/elf/input.h"
#include "orx/link/generic/hash_trial.h"

/// A symbol's name in the link, and the definition of its version.
struct elf_versioned_name {
  std::string_view name;
  elf_internal_verdef *verdef = nullptr;
};

/// One shared object while its symbols are being added.
class elf_shared_object {
public:
  enum class admission { failed, already_linked, admitted };

  elf_shared_object(elf_link_input &input, orx_link_info &info);

  /// Records what the file needs and, unless it has yet to prove useful, that it is needed. Its sections are dropped.
  [[nodiscard]] admission admit();

  /// "name@version" for a reference or a hidden version, "name@@version" for a default version, else the plain `name`
  /// of the symbol at `index`, which lies in `section`. Nothing, after a report, when its version does not exist.
  std::optional<elf_versioned_name> versioned_name(size_t index, const elf_internal_sym &symbol, std::string_view name,
                                                   const asection &section);

  /// Must be told of an entry that is about to change without having been looked up.
  void remember(elf_link_hash_entry &entry) {
    if (trial_) trial_->remember(entry);
  }

  /// The file defines `entry`, which `referrer` had mentioned before: it becomes needed if that is a real use.
  [[nodiscard]] bool note_definition(const elf_link_hash_entry &entry, bool is_dynamic, orx *referrer);

  /// After the last symbol. False when the file was not needed, and the table is as if it had never been read.
  bool conclude();

private:
  [[nodiscard]] bool read_dynamic_section();
  [[nodiscard]] bool read_versions();
  bool has_dt_needed_tag();
  [[nodiscard]] bool add_dt_needed_tag();
  bool is_needed_by_needed_library() const;
  std::optional<std::string_view> defined_version(std::string_view name, unsigned number) const;
  std::optional<std::string_view> needed_version(std::string_view name, unsigned number) const;
  void roll_back();

  elf_link_input &input_;
  orx &file_;
  orx_link_info &info_;
  elf_link_hash_table &table_;
  bool add_needed_; ///< It has, or is to get, its DT_NEEDED entry.
  std::optional<byte_view> version_words_;

  std::optional<orx_link_hash_trial> trial_;
  size_t dynsymcount_before_ = 0;
  size_t dynstr_size_before_ = 0;
};
