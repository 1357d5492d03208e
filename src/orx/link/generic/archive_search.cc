/*
 * Links the archive members that satisfy undefined or common symbols. run() takes the whole symbol
 * map through consider(), which leaves the decision to the subclass's check(); link_member() is
 * there to add a chosen member's symbols. If that lengthens the list of undefined symbols,
 * run_later_passes() looks only at map entries for the new names. `included_` runs parallel to the
 * map and is shared by all passes.
 */
#include "orx/link/generic/archive_search.h"

#include <set>
#include <unordered_map>

#include "orx/archive/archive.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/link/operations.h"

namespace {

/// The map entries that can satisfy each name.
class map_index {
public:
  void add(std::string_view name, size_t position) { positions_.emplace(name, position); }

  void collect(std::string_view name, std::set<size_t> &into) const {
    const auto [first, last] = positions_.equal_range(name);
    for (auto found = first; found != last; ++found) into.insert(found->second);
  }

private:
  std::unordered_multimap<std::string_view, size_t> positions_;
};

} // namespace

bool archive_search::run() {
  // Without a map the search succeeds only if no first member can be opened, as in an empty
  // archive.
  if (!archive_.has_armap) return orx_openr_next_archived_file(archive_, nullptr) ? orx_fail(orx_error_no_armap) : true;

  included_.assign(orx_archive_map(archive_).size(), false);
  // Taken before the first pass, because a name that this pass adds may be offered by an entry it
  // has already gone by.
  const size_t first_new_undef = info_.hash->undefs().size();
  for (size_t position = 0; position < included_.size(); ++position)
    if (!consider(position)) return false;
  return !another_pass_ || run_later_passes(first_new_undef);
}

bool archive_search::run_later_passes(size_t first_new_undef) {
  const std::span<const carsym> map = orx_archive_map(archive_);
  map_index index;
  for (size_t position = 0; position < map.size(); ++position) {
    if (included_[position]) continue;
    index.add(map[position].name, position);
    // The index holds only views, and the strings from other_names() die with this loop, so the
    // hash table has to keep the characters.
    for (const std::string &name : other_names(map[position].name)) index.add(info_.hash->save(name), position);
  }

  // What becomes wanted behind the place that a pass has reached waits for the next pass.
  const std::vector<orx_link_hash_entry *> &undefs = info_.hash->undefs();
  std::set<size_t> waiting;
  // The exchange clears the request before the pass starts, so only a member linked during this
  // pass can ask for another.
  for (++pass_; std::exchange(another_pass_, false); ++pass_)
    for (size_t position = 0;; ++position) {
      for (; first_new_undef < undefs.size(); ++first_new_undef)
        index.collect(undefs[first_new_undef]->name(), waiting);
      // If the member at 5 brings names offered at 3 and 9, the search from 6 finds 9 now, while 3
      // stays in `waiting` until the next pass starts again from 0.
      const auto next = waiting.lower_bound(position);
      if (next == waiting.end()) break;
      position = *next;
      waiting.erase(next);
      if (!consider(position)) return false;
    }
  return true;
}

// False means that the search must end in failure; an entry that is merely not needed gives true.
bool archive_search::consider(size_t position) {
  if (included_[position]) return true;
  const carsym &offer = orx_archive_map(archive_)[position];
  orx_link_hash_entry *const entry = lookup(offer.name);
  // The flag stays false here, since a member linked later may still refer to this name.
  if (!entry) return true;
  if (entry->type != orx_link_hash_undefined && entry->type != orx_link_hash_common) {
    // A weak reference pulls no member, but a strong one may still come.
    included_[position] = entry->type != orx_link_hash_undefweak;
    return true;
  }

  orx *const member = orx_get_elt_at_filepos(archive_, offer.file_offset);
  if (!member || !orx_check_format(*member, orx_object)) return ignores_unreadable_member(*entry);
  // A member that an earlier search has linked may have lost the definition with a discarded group.
  if (member->archive_pass != 0) return true;
  const size_t undefs_before = info_.hash->undefs_tail();
  const member_outcome outcome = check(*member, *entry, offer.name);
  if (outcome == member_outcome::linked) {
    mark_member(position);
    // A member that adds no undefined symbol cannot make an earlier entry wanted, so it asks for
    // no further pass.
    another_pass_ |= info_.hash->undefs_tail() != undefs_before;
  }
  return outcome != member_outcome::failed;
}

/// A member's entries stand together in the map.
void archive_search::mark_member(size_t position) {
  const std::span<const carsym> map = orx_archive_map(archive_);
  const ufile_ptr member = map[position].file_offset;
  while (position > 0 && map[position - 1].file_offset == member) --position;
  // With file offsets 100, 200, 200, 300 and position 2, the walk back stops at 1, and entries 1
  // and 2 are marked.
  for (; position < map.size() && map[position].file_offset == member; ++position) included_[position] = true;
}

orx_link_hash_entry *archive_search::lookup(std::string_view name) {
  // The map's own name takes precedence; the other names are tried only when it has no entry at
  // all.
  if (orx_link_hash_entry *const entry = info_.hash->lookup(name, {.follow = true})) return entry;
  for (const std::string &other : other_names(name))
    if (orx_link_hash_entry *const entry = info_.hash->lookup(other, {.follow = true})) return entry;
  return nullptr;
}

std::vector<std::string> archive_search::other_names(std::string_view name) const {
  constexpr std::string_view import_prefix = "__imp_";
  if (info_.pei386_auto_import == 0 || !name.starts_with(import_prefix)) return {};
  return {std::string(name.substr(import_prefix.size()))};
}

member_outcome archive_search::link_member(orx &member, std::string_view name) {
  orx &linked = info_.callbacks->add_archive_element(member, name);
  // `pass_` starts at 1, so the stamp is never 0, which consider() takes to mean not yet linked. A
  // substitute leaves the member unstamped.
  if (&linked == &member) member.archive_pass = pass_;
  return add_symbols(linked) ? member_outcome::linked : member_outcome::failed;
}

bool archive_search::add_symbols(orx &member) { return orx_link_operations_of(member).link_add_symbols(member, info_); }
