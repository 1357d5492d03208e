#include "corvel/ar/member_list.h"

namespace corvel {

std::span<const member_list::iterator> member_list::alike(std::string_view name) {
  const auto found = index_.find(key_(name));
  if (found == index_.end()) return {};
  namesakes &group = found->second;
  if (!group.in_order) {
    group = {};
    for (auto member = begin(); member != end(); ++member)
      if (key_((*member)->filename) == found->first) group.members.push_back(member);
  }
  return group.members;
}

std::vector<member_list::iterator> member_list::named(std::string_view name) {
  std::vector<iterator> found;
  for (const iterator member : alike(name))
    if ((*member)->filename == name) found.push_back(member);
  return found;
}

void member_list::insert(iterator before, orx &member) {
  namesakes &group = index_[key_(member.filename)];
  if (!group.members.empty() && before != end()) group.in_order = false;
  group.members.push_back(members_.insert(before, &member));
}

void member_list::erase(iterator member) {
  std::erase(index_[key_((*member)->filename)].members, member);
  members_.erase(member);
}

void member_list::clear() {
  index_.clear();
  members_.clear();
}

} // namespace corvel
