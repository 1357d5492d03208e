#include "vesk/values/value_history.h"

#include "libquarn/ascii.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/types/type_copy.h"
#include "vesk/values/internalvar.h"

#include <charconv>
#include <vector>

namespace vesk {

value_history &current_value_history() {
  static value_history history;
  return history;
}

int value_history::record_latest_value(const value_ref_ptr &v) {
  if (v->lazy) value_fetch_lazy(*v);
  // The value keeps its lvalue kind so that where it came from can still be shown.
  v->modifiable = false;
  entries_.push_back(v);
  return count();
}

value_ref_ptr value_history::access_value_history(int number) const {
  const int count = this->count();
  int absolute = number;
  if (number <= 0) {
    if (int64_t(number) + count <= 0) {
      if (number == 0) error("The history is empty.");
      error("History does not go back to $$%d.", -int64_t(number));
    }
    absolute = number + count;
  }
  if (absolute > count) error("History has not yet reached $%d.", absolute);
  // A copy, so that changes to the result never alter the history.
  return value_copy(*entries_[size_t(absolute - 1)]);
}

std::optional<history_reference> value_history::value_from_history_ref(std::string_view text) const {
  if (!text.starts_with('$')) return std::nullopt;
  size_t pos = 1;
  const bool relative = pos < text.size() && text[pos] == '$';
  if (relative) ++pos;
  const size_t digits = pos;
  while (pos < text.size() && ascii::is_digit(text[pos])) ++pos;
  if (pos < text.size() && (text[pos] == '_' || ascii::is_alpha(text[pos]))) return std::nullopt;
  int number = relative ? 1 : 0;
  if (pos > digits) {
    const auto [end, problem] = std::from_chars(text.data() + digits, text.data() + pos, number);
    // More digits than any history can have: the entry is as far out of reach as the number says.
    if (problem != std::errc{}) number = INT32_MAX;
  }
  return history_reference{.entry = access_value_history(relative ? -number : number), .rest = text.substr(pos)};
}

void preserve_one_value(value &v, objfile *owner, copied_types &table) {
  if (v.type != nullptr && v.type->owner_objfile() == owner) v.type = copy_type_recursive(owner, v.type, table);
  if (v.enclosing_type != nullptr && v.enclosing_type->owner_objfile() == owner)
    v.enclosing_type = copy_type_recursive(owner, v.enclosing_type, table);
  // A bit-field's parent is read again when the field is, so its type must outlive the object file too.
  if (v.parent) preserve_one_value(*v.parent, owner, table);
}

void preserve_values(objfile *owner) {
  copied_types table = create_copied_types_hash(owner);
  for (const value_ref_ptr &entry : current_value_history().entries())
    if (entry) preserve_one_value(*entry, owner, table);
  for (internalvar *variable : all_internalvars())
    if (auto *held = std::get_if<value_ref_ptr>(&variable->content); held != nullptr && *held)
      preserve_one_value(**held, owner, table);
    else if (auto *number = std::get_if<integer_content>(&variable->content);
             number != nullptr && number->type != nullptr && number->type->owner_objfile() == owner)
      number->type = copy_type_recursive(owner, number->type, table);
  extension().preserve_values(owner, table);
}

} // namespace vesk
