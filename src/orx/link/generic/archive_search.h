// The search of an archive for the members that a link needs.
#pragma once

#include <string>
#include <vector>

#include "orx/link/generic/link_info.h"

/// What became of a member that the symbol map offered for a symbol.
enum class member_outcome { linked, not_needed, failed };

/// Goes through an archive's symbol map again and again, until a pass brings no new undefined symbol. Members are
/// linked in the order that such passes give, but a later pass looks only at the names that have become wanted.
class archive_search {
public:
  archive_search(orx &archive, orx_link_info &info) : archive_(archive), info_(info) {}
  virtual ~archive_search() = default;

  /// False when the archive has no map, a member cannot be read or its symbols cannot be added.
  [[nodiscard]] bool run();

protected:
  /// The other names, best first, whose references the map's `name` satisfies. By default N for "__imp_N".
  virtual std::vector<std::string> other_names(std::string_view name) const;

  /// Decides about `member`, which the map lists for `name`; `entry` is undefined or common.
  virtual member_outcome check(orx &member, orx_link_hash_entry &entry, std::string_view name) = 0;

  /// Whether the search goes on when the member offered for `entry` is no object.
  virtual bool ignores_unreadable_member(const orx_link_hash_entry &) const { return false; }

  /// Makes `member` an input of the link because it defines `name`, and adds its symbols.
  member_outcome link_member(orx &member, std::string_view name);

  /// Adds the symbols of a member, or of a plug-in's substitute for it. By default as its own format does.
  [[nodiscard]] virtual bool add_symbols(orx &member);

  orx &archive_;
  orx_link_info &info_;

private:
  orx_link_hash_entry *lookup(std::string_view name);
  [[nodiscard]] bool consider(size_t position);
  void mark_member(size_t position);
  [[nodiscard]] bool run_later_passes(size_t first_new_undef);

  std::vector<bool> included_; ///< The map entries that need no further look.
  int pass_ = 1;
  bool another_pass_ = false;
};
