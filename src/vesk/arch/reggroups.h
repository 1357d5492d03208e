// Register groups name sets of registers by purpose ("general", "float", "all", ...), for the register listings and
// for what the register cache saves and restores; register sets describe how a block of registers, such as a core
// file's section, is laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vesk {

class regcache;
class veskarch;

enum reggroup_type : int { USER_REGGROUP, INTERNAL_REGGROUP };

struct reggroup {
  const char *name;
  reggroup_type type;
};

/// A new group; `name` is not copied. Groups are never freed.
const reggroup *reggroup_new(const char *name, reggroup_type type);
const char *reggroup_name(const reggroup *group);
reggroup_type reggroup_type_of(const reggroup *group);

/// Appends a group to the architecture's own list, which replaces the built-in list once it has one.
void reggroup_add(veskarch *arch, const reggroup *group);
/// The group after `last` (the first when null) of the architecture's list; null after the last.
const reggroup *reggroup_next(veskarch *arch, const reggroup *last);

/// The built-in groups.
extern const reggroup *const general_reggroup,
    *const float_reggroup, *const system_reggroup, *const vector_reggroup, *const all_reggroup,
                                                                               *const save_reggroup,
                                                                                   *const restore_reggroup;

/// How registers lie in a buffer: the routines move the register `regnum` (-1: all) between it and a cache.
struct regset {
  std::function<void(const regset &set, regcache &cache, int regnum, std::span<const uint8_t> buffer)> supply_regset;
  std::function<void(const regset &set, const regcache &cache, int regnum, std::span<uint8_t> buffer)> collect_regset;
  veskarch *arch = nullptr;
};

/// A register set on the architecture's arena, with no description data.
const regset *regset_alloc(veskarch *arch, decltype(regset::supply_regset) supply,
                           decltype(regset::collect_regset) collect);

/// A register section of core files.
struct core_regset_section {
  const char *sect_name;
  int size;
  const char *human_name;
};

void _initialize_reggroup();

} // namespace vesk
