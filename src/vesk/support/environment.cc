#include "vesk/support/environment.h"

#include <unistd.h>

namespace vesk {

namespace {
bool names(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}
} // namespace

void vesk_environ::init_environ() {
  if (::environ == nullptr) return;
  for (char **entry = ::environ; *entry != nullptr; ++entry) entries_.emplace_back(*entry);
}

std::vector<std::string>::iterator vesk_environ::find(std::string_view name) {
  auto it = entries_.begin();
  while (it != entries_.end() && !names(*it, name)) ++it;
  return it;
}

std::optional<std::string_view> vesk_environ::get_in_environ(std::string_view name) const {
  for (const std::string &entry : entries_)
    if (names(entry, name)) return std::string_view(entry).substr(name.size() + 1);
  return std::nullopt;
}

void vesk_environ::set_in_environ(std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  if (auto it = find(name); it != entries_.end())
    *it = std::move(entry);
  else
    entries_.push_back(std::move(entry));
}

void vesk_environ::unset_in_environ(std::string_view name) {
  if (auto it = find(name); it != entries_.end()) entries_.erase(it);
}

std::vector<char *> vesk_environ::environ_vector() {
  std::vector<char *> vector;
  vector.reserve(entries_.size() + 1);
  for (std::string &entry : entries_) vector.push_back(entry.data());
  vector.push_back(nullptr);
  return vector;
}

} // namespace vesk
