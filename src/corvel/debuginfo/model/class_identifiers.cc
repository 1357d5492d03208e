/*
 * Gives class types their numbers, so that aggregates with the same tag and the same parts share
 * one. A hash of the tag and the fields narrows the earlier types down to a few candidates, and a
 * full comparison decides among those with an equal tag. The comparison walks both type graphs
 * with a list of pending pairs instead of recursion, and takes numbers given earlier as a
 * shortcut. A type that matches no candidate gets the model's next number and becomes a candidate
 * itself.
 */
#include "corvel/debuginfo/model/class_identifiers.h"

#include <algorithm>
#include <set>

namespace corvel {
namespace {

/// Two types are the same when no pair of their parts differs. Each pair is looked at once, which also ends cycles.
class type_comparison {
public:
  explicit type_comparison(const std::unordered_map<debug_type, unsigned> &ids) : ids_(ids) {}

  // Works through the pairs until one differs or none is left. An object serves one comparison,
  // since a negative result leaves pairs in pending_.
  bool debug_type_samep(debug_type first, debug_type second) {
    expect_same(first, second);
    while (!pending_.empty()) {
      const auto [a, b] = pending_.back();
      pending_.pop_back();
      if (!alike(a, b)) return false;
    }
    return true;
  }

private:
  /// Leaves the pair for later; true, so that it can stand in a condition.
  bool expect_same(debug_type a, debug_type b) {
    // A pair met again is taken as the same. A structure with a pointer to itself leads back to
    // its own pair, which is not queued twice, so the walk ends.
    if (seen_.emplace(a, b).second) pending_.emplace_back(a, b);
    return true;
  }

  // True means only that nothing differs at this level; the parts have been queued for later.
  bool alike(debug_type a, debug_type b) {
    if (!a || !b) return a == b;
    // Stands before the identity test, so an indirect type whose slot is empty matches nothing.
    if (const auto *indirect = a->find<debug_indirect_type>())
      return *indirect->slot && expect_same(*indirect->slot, b);
    if (const auto *indirect = b->find<debug_indirect_type>())
      return *indirect->slot && expect_same(a, *indirect->slot);
    if (a == b) return true;

    // A typedef matches the tag that it stands for.
    if (a->kind == DEBUG_KIND_NAMED && b->kind == DEBUG_KIND_TAGGED)
      return expect_same(a->as<debug_named_type>().type, b);
    if (a->kind == DEBUG_KIND_TAGGED && b->kind == DEBUG_KIND_NAMED)
      return expect_same(a, b->as<debug_named_type>().type);

    // Equal payload indexes are what allow as<Payload>() on `b` in the visit below.
    if (a->kind != b->kind || a->size != b->size || a->payload.index() != b->payload.index()) return false;
    return share_number(a, b) ||
           std::visit([&]<class Payload>(const Payload &parts) { return match(parts, b->as<Payload>()); }, a->payload);
  }

  bool share_number(debug_type a, debug_type b) const {
    // Only equal numbers settle the matter. Different or missing ones leave it to the comparison
    // of the parts.
    const auto first = ids_.find(a), second = ids_.find(b);
    return first != ids_.end() && second != ids_.end() && first->second == second->second;
  }

  template <class Item> bool match(const std::vector<Item> &a, const std::vector<Item> &b) {
    return std::ranges::equal(a, b, [this](const Item &x, const Item &y) { return this->match(x, y); });
  }

  // Queues the pair and gives true, so a chain of matches over types fails early only on plain
  // values such as names and bounds.
  bool match(debug_type a, debug_type b) { return expect_same(a, b); }
  static bool match(std::monostate, std::monostate) { return true; }
  bool match(const debug_indirect_type &a, const debug_indirect_type &b) { return match(*a.slot, *b.slot); }
  static bool match(const debug_int_type &a, const debug_int_type &b) { return a.unsignedp == b.unsignedp; }
  static bool match(const debug_enum_type &a, const debug_enum_type &b) { return a.members == b.members; }
  bool match(const debug_derived_type &a, const debug_derived_type &b) { return match(a.target, b.target); }
  bool match(const debug_named_type &a, const debug_named_type &b) { return a.name == b.name && match(a.type, b.type); }

  bool match(const debug_function_type &a, const debug_function_type &b) {
    if (a.arguments.has_value() != b.arguments.has_value()) return false;
    if (a.arguments && (a.arguments->varargs != b.arguments->varargs || !match(a.arguments->types, b.arguments->types)))
      return false;
    return match(a.return_type, b.return_type) && match(a.domain_type, b.domain_type);
  }

  bool match(const debug_range_type &a, const debug_range_type &b) {
    return a.lower == b.lower && a.upper == b.upper && match(a.type, b.type);
  }

  bool match(const debug_array_type &a, const debug_array_type &b) {
    return a.lower == b.lower && a.upper == b.upper && a.stringp == b.stringp && match(a.element_type, b.element_type);
  }

  bool match(const debug_set_type &a, const debug_set_type &b) {
    return a.bitstringp == b.bitstringp && match(a.type, b.type);
  }

  bool match(const debug_offset_type &a, const debug_offset_type &b) {
    return match(a.base_type, b.base_type) && match(a.target_type, b.target_type);
  }

  // Of the methods only the names and their order count, not their types or variants.
  bool match(const debug_class_type &a, const debug_class_type &b) {
    return match(a.fields, b.fields) && match(a.vptrbase, b.vptrbase) && match(a.baseclasses, b.baseclasses) &&
           std::ranges::equal(a.methods, b.methods, {}, &debug_method::name, &debug_method::name);
  }

  bool match(const debug_field &a, const debug_field &b) {
    return a.name == b.name && a.visibility == b.visibility && a.physname == b.physname && a.bitpos == b.bitpos &&
           a.bitsize == b.bitsize && match(debug_get_real_type(a.type), debug_get_real_type(b.type));
  }

  bool match(const debug_baseclass &a, const debug_baseclass &b) {
    return a.bitpos == b.bitpos && a.is_virtual == b.is_virtual && a.visibility == b.visibility &&
           match(a.type, b.type);
  }

  const std::unordered_map<debug_type, unsigned> &ids_;
  std::vector<std::pair<debug_type, debug_type>> pending_;
  std::set<std::pair<debug_type, debug_type>> seen_;
};

/// Equal for aggregates that are the same and have the same tag.
size_t outline_hash(std::string_view tag, const debug_class_type &members) {
  constexpr size_t multiplier = 31;
  const std::hash<std::string_view> hash;
  size_t outline = hash(tag);
  // Uses only values that match() also requires to be equal. Anything that match() lets differ,
  // such as a typedef in a field's type, would put equal classes into different lists.
  for (const debug_field &field : members.fields) outline = outline * multiplier + hash(field.name) + field.bitsize;
  return outline;
}

} // namespace

// Gives 0 for a type that is not an aggregate. A type seen before keeps its number without a new
// comparison.
unsigned class_identifiers::debug_set_class_id(std::string_view tag, debug_type type) {
  const auto *members = type->find<debug_class_type>();
  if (!members) return 0;
  if (const auto known = ids_.find(type); known != ids_.end()) return known->second;

  auto &candidates = numbered_[outline_hash(tag, *members)];
  const auto same = std::find_if(candidates.rbegin(), candidates.rend(), [&](const debug_class_id &other) {
    // The tag is compared as well, since different tags can have the same hash.
    return other.tag == tag && type_comparison(ids_).debug_type_samep(other.type, type);
  });
  // The type gets the number but does not join the candidates, so each number has one type there
  // to compare with.
  if (same != candidates.rend()) return ids_[type] = ids_.at(same->type);
  candidates.push_back({tag, type});
  return ids_[type] = model_.next_class_id();
}

} // namespace corvel
