#include "pelk/options/option_state.h"

#include "pelk/options/option_table.h"

#include <bit>

namespace pelk {
namespace {

template <class T> const auto *named_variable(opt_code code) {
  return std::get_if<T pelk_options::*>(&cl_options[code].variable);
}

/// Reads a variable without making room for an unnamed one.
template <class T> T read(const pelk_options &options, const std::map<opt_code, T> &unnamed, opt_code code) {
  if (const auto *field = named_variable<T>(code)) return options.**field;
  const auto found = unnamed.find(code);
  return found == unnamed.end() ? T{} : found->second;
}

} // namespace

int &pelk_options::number_of(opt_code code) {
  const auto *field = named_variable<int>(code);
  return field ? this->**field : unnamed_numbers[code];
}

option_text &pelk_options::text_of(opt_code code) {
  const auto *field = named_variable<option_text>(code);
  return field ? this->**field : unnamed_texts[code];
}

std::optional<bool> pelk_options::option_enabled(opt_code code) const {
  const cl_option &option = cl_options[code];
  if (!option.has_variable()) return std::nullopt;
  const int value = read(*this, unnamed_numbers, code);
  switch (option.var_type) {
  case CLVC_BOOLEAN: return value != 0;
  case CLVC_EQUAL: return value == option.var_value;
  case CLVC_BIT_CLEAR: return (value & option.var_value) == 0;
  case CLVC_BIT_SET: return (value & option.var_value) != 0;
  default: return std::nullopt;
  }
}

std::optional<std::string> pelk_options::get_option_state(opt_code code) const {
  const cl_option &option = cl_options[code];
  if (!option.has_variable()) return std::nullopt;
  switch (option.var_type) {
  case CLVC_BIT_CLEAR:
  case CLVC_BIT_SET: return std::string(1, static_cast<char>(option_enabled(code) == true));
  case CLVC_STRING: return read(*this, unnamed_texts, code).value_or("") + '\0';
  case CLVC_DEFER: return std::nullopt;
  default:
    const auto bytes = std::bit_cast<std::array<char, sizeof(int)>>(read(*this, unnamed_numbers, code));
    return std::string(bytes.begin(), bytes.end());
  }
}

} // namespace pelk
