#include "sorna/model/local_labels.h"

#include "libquarn/ascii.h"
#include "libquarn/format.h"
#include "sorna/source/cursor.h"

namespace sorna {
namespace {

constexpr char dollar_label_mark = '\001', fb_label_mark = '\002';

/// ".L", the label's number, the mark and the instance's number. A 0 has no digits.
std::string label_name(uint64_t number, char mark, uint64_t instance) {
  std::string name = ".L";
  if (number != 0) name += std::to_string(number);
  name += mark;
  if (instance != 0) name += std::to_string(instance);
  return name;
}

std::string_view take_number(cursor &in) {
  const std::string_view digits = in.take_while(ascii::is_digit);
  return digits.empty() ? "0" : digits;
}

} // namespace

std::string local_labels::fb_label_name(uint64_t number, instance which) const {
  const auto known = fb_instances_.find(number);
  return label_name(number, fb_label_mark, (known == fb_instances_.end() ? 0 : known->second) + which);
}

bool local_labels::dollar_label_defined(uint64_t number) const {
  const auto known = dollar_labels_.find(number);
  return known != dollar_labels_.end() && known->second.scope == scope_;
}

void local_labels::define_dollar_label(uint64_t number) {
  dollar_label &label = dollar_labels_[number];
  label = {label.instances + 1, scope_};
}

std::string local_labels::dollar_label_name(uint64_t number, instance which) const {
  const auto known = dollar_labels_.find(number);
  return label_name(number, dollar_label_mark, (known == dollar_labels_.end() ? 0 : known->second.instances) + which);
}

std::optional<std::string> decode_local_label_name(std::string_view name) {
  cursor in(name);
  in.accept('.');
  if (!in.accept('L')) return std::nullopt;
  const std::string_view number = take_number(in);
  const char mark = in.take();
  if (mark != dollar_label_mark && mark != fb_label_mark) return std::nullopt;
  return format("\"%s\" (instance number %s of a %s label)", number, take_number(in),
                mark == dollar_label_mark ? "dollar" : "fb");
}

} // namespace sorna
