#include "vesk/values/internalvar.h"

#include <map>

namespace vesk {
namespace {

std::map<std::string, internalvar, std::less<>> &variables() {
  static std::map<std::string, internalvar, std::less<>> all;
  return all;
}

} // namespace

internalvar *lookup_internalvar(std::string_view name) {
  auto &all = variables();
  auto it = all.find(name);
  if (it == all.end()) it = all.emplace(std::string(name), internalvar{.name = std::string(name), .content = {}}).first;
  return &it->second;
}

internalvar *lookup_only_internalvar(std::string_view name) {
  auto &all = variables();
  const auto it = all.find(name);
  return it == all.end() ? nullptr : &it->second;
}

std::optional<int64_t> get_internalvar_integer(const internalvar *variable) {
  if (const auto *value = std::get_if<int64_t>(&variable->content)) return *value;
  return std::nullopt;
}

void set_internalvar_integer(internalvar *variable, int64_t value) { variable->content = value; }
void set_internalvar_string(internalvar *variable, std::string_view value) { variable->content = std::string(value); }
void clear_internalvar(internalvar *variable) { variable->content = std::monostate{}; }

} // namespace vesk
