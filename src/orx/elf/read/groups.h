// Linking the sections of an input into their groups.
#pragma once

#include "orx/elf/file_data.h"

/// Follows the sections of a file as they are made. The group sections are only read once a member turns up.
class elf_group_reader {
public:
  /// Makes sure that the symbol table with this index has been taken note of.
  using symbol_table_loader = std::function<bool(uint32_t index)>;

  explicit elf_group_reader(orx &file) : file_(file) {}

  /// Whether a group section is a whole number of words, at least one.
  static bool is_well_formed(const elf_shdr &header);

  /// Puts the section just made from this header into the ring of the first group that lists it.
  [[nodiscard]] bool add_member(uint32_t index, const symbol_table_loader &load_symbol_table);
  /// Points the group section just made from this header at the members that came before it.
  void add_group_section(uint32_t index);
  /// After the last section: ties the members to their group sections. False when a group lists what is no section.
  [[nodiscard]] bool finish();

private:
  struct group {
    uint32_t index = 0; ///< Of its header.
    bool is_comdat = false;
    std::vector<uint32_t> members;
    size_t anchor = SIZE_MAX; ///< The first place in `members` that is in the ring; newcomers go in behind it.
  };
  struct membership {
    group *of = nullptr;
    size_t place = 0;
  };

  elf_internal_shdr &header(uint32_t index) const { return *elf_tdata(file_).elf_sect_ptr[index]; }
  void read_groups();
  std::optional<group> read_group(uint32_t index) const;
  std::optional<std::string_view> signature(const group &of, const symbol_table_loader &load_symbol_table) const;
  bool finish(const group &listed);

  orx &file_;
  std::vector<group> groups_;          ///< In index order.
  std::vector<membership> membership_; ///< By section index; empty until the groups have been read.
};
