/*
 * Redirects symbol lookups for wrapped names and maps a wrapper's entry back to the name it wraps.
 * Both directions split off an optional leading character first, and put it back in front of the
 * name they compose.
 */
#include "orx/link/generic/link_info.h"

#include "orx/core/handle.h"

namespace {

constexpr std::string_view wrap_prefix = "__wrap_";
constexpr std::string_view real_prefix = "__real_";

/// A name without the leading character that wrapping looks past, and that character.
struct split_name {
  split_name(std::string_view name, const orx &file, const orx_link_info &info) : rest(name) {
    if (name.empty() || (name[0] != file.xvec->symbol_leading_char && name[0] != info.wrap_char)) return;
    lead = name.substr(0, 1);
    rest.remove_prefix(1);
  }

  /// Whether the name is `prefix` and a wrapped name.
  bool is_wrapped_after(std::string_view prefix, const orx_link_info &info) const {
    return rest.starts_with(prefix) && info.wrap_hash.contains(rest.substr(prefix.size()));
  }

  // Only for a name that is_wrapped_after has accepted for `prefix`, since `substr` throws when
  // `rest` is shorter than that.
  std::string without(std::string_view prefix) const { return std::string(lead).append(rest.substr(prefix.size())); }

  std::string_view lead;
  std::string_view rest;
};

} // namespace

orx_link_hash_entry *orx_wrapped_link_hash_lookup(const orx &file, orx_link_info &info, std::string_view name,
                                                  link_lookup how) {
  if (info.wrap_hash.empty()) return info.hash->lookup(name, how);

  const split_name parts(name, file, info);
  // The composed names below are temporaries, so a new entry must take a copy whatever the caller
  // asked for.
  const link_lookup copying{.create = how.create, .copy = true, .follow = how.follow};
  // With "foo" wrapped and '_' as leading character, "_foo" splits into "_" and "foo" and is
  // looked up as "___wrap_foo".
  if (info.wrap_hash.contains(parts.rest))
    return info.hash->lookup(std::string(parts.lead).append(wrap_prefix).append(parts.rest), copying);
  // In the same setting, "___real_foo" becomes "_foo", which is looked up directly and not wrapped
  // again.
  if (parts.is_wrapped_after(real_prefix, info)) return info.hash->lookup(parts.without(real_prefix), copying);
  return info.hash->lookup(name, how);
}

orx_link_hash_entry *unwrap_hash_lookup(orx_link_info &info, const orx &file, orx_link_hash_entry &entry) {
  const split_name parts(entry.name(), file, info);
  return parts.is_wrapped_after(wrap_prefix, info) ? info.hash->lookup(parts.without(wrap_prefix)) : &entry;
}
