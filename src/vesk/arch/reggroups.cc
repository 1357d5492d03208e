/*
 * Keeps an ordered list of register groups for each architecture and gives the default answer to
 * whether a register belongs to a group. The per-architecture list starts empty, and while it is
 * empty a walk runs over the built-in groups instead. Groups are told apart by address, not by
 * name, so the exported pointers into the built-in table are the identities that the membership
 * test compares against.
 */
#include "vesk/arch/reggroups.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/dump_file.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/type.h"

#include <deque>
#include <vector>

namespace vesk {
namespace {

// The order matters: the exported group pointers further down index this table by position, so an
// entry inserted or moved here would make them point at the wrong group.
constexpr reggroup builtin_groups[] = {
    {"general", USER_REGGROUP}, {"float", USER_REGGROUP},    {"system", USER_REGGROUP},      {"vector", USER_REGGROUP},
    {"all", USER_REGGROUP},     {"save", INTERNAL_REGGROUP}, {"restore", INTERNAL_REGGROUP},
};

/// An architecture's own groups, in the order it added them.
using group_list = std::vector<const reggroup *>;

const veskarch_data_key<group_list> &groups_key() {
  static const auto key = veskarch_data_key<group_list>::pre([](objalloc &) { return group_list{}; });
  return key;
}

const group_list &default_groups() {
  static const group_list list = [] {
    group_list groups;
    for (const reggroup &group : builtin_groups) groups.push_back(&group);
    return groups;
  }();
  return list;
}

void print_reggroups(veskarch *arch, ui_file &file) {
  fprintf_unfiltered(file, " %-10s %-10s\n", "Group", "Type");
  for (const reggroup *group = reggroup_next(arch, nullptr); group != nullptr; group = reggroup_next(arch, group)) {
    const char *kind = nullptr;
    switch (group->type) {
    case USER_REGGROUP: kind = "user"; break;
    case INTERNAL_REGGROUP: kind = "internal"; break;
    default: internal_error(__FILE__, __LINE__, "bad switch");
    }
    fprintf_unfiltered(file, " %-10s %-10s\n", group->name, kind);
  }
}

} // namespace

const reggroup *const general_reggroup = &builtin_groups[0];
const reggroup *const float_reggroup = &builtin_groups[1];
const reggroup *const system_reggroup = &builtin_groups[2];
const reggroup *const vector_reggroup = &builtin_groups[3];
const reggroup *const all_reggroup = &builtin_groups[4];
const reggroup *const save_reggroup = &builtin_groups[5];
const reggroup *const restore_reggroup = &builtin_groups[6];

const reggroup *reggroup_new(const char *name, reggroup_type type) {
  // A deque, because appending to it leaves the existing elements where they are. Groups are known
  // by address, and a vector would move them when it grows.
  static std::deque<reggroup> made;
  return &made.emplace_back(reggroup{name, type});
}

const char *reggroup_name(const reggroup *group) { return group->name; }
reggroup_type reggroup_type_of(const reggroup *group) { return group->type; }

void reggroup_add(veskarch *arch, const reggroup *group) {
  vesk_assert(group != nullptr);
  groups_key().get(arch)->push_back(group);
}

const reggroup *reggroup_next(veskarch *arch, const reggroup *last) {
  const group_list *own = groups_key().get(arch);
  vesk_assert(own != nullptr);
  // Chosen afresh on each call. An architecture that wants the built-in groups beside its own has
  // to add them too.
  const group_list &groups = own->empty() ? default_groups() : *own;
  if (last == nullptr) return groups.empty() ? nullptr : groups.front();
  // The last group and a group that is not listed both end in null. The first match counts, so a
  // group must be listed only once or a walk would circle.
  for (size_t i = 0; i + 1 < groups.size(); ++i)
    if (groups[i] == last) return groups[i + 1];
  return nullptr;
}

int default_register_reggroup_p(veskarch *arch, int regnum, const reggroup *group) {
  const char *name = veskarch_register_name(arch, regnum);
  // A register without a name is in no group, not even "all".
  if (name == nullptr || *name == '\0') return 0;
  if (group == all_reggroup) return 1;
  const type *t = register_type(arch, regnum);
  const bool vector_p = t->main_type->flag_vector;
  const bool float_p = t->main_type->code == TYPE_CODE_FLT;
  const bool raw_p = regnum < veskarch_num_regs(arch);
  if (group == float_reggroup) return float_p;
  if (group == vector_reggroup) return vector_p;
  if (group == general_reggroup) return !vector_p && !float_p;
  // Only raw registers are saved and restored. With 16 of them, register 15 is in and 16, the
  // first pseudo register, is out.
  if (group == save_reggroup || group == restore_reggroup) return raw_p;
  return 0;
}

const regset *regset_alloc(veskarch *arch, decltype(regset::supply_regset) supply,
                           decltype(regset::collect_regset) collect) {
  return arch->obstack.make<regset>(regset{std::move(supply), std::move(collect), arch});
}

void _initialize_reggroup() {
  // Creates the key at startup rather than at the first lookup.
  groups_key();
  add_cmd(
      "reggroups", class_maintenance,
      [](command_args args, int) {
        with_dump_file(args, "maintenance print reggroups",
                       [](ui_file &file) { print_reggroups(get_current_arch(), file); });
      },
      "Print the internal register group names.\nTakes an optional file parameter.", tables().maintenanceprintlist);
}

} // namespace vesk
