// Taking an architecture's registers from a target description: a back end numbers the described registers it
// knows, the rest are appended after its own, and the architecture then asks the description for their names,
// value types, stub numbers and register groups.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace vesk {

class veskarch;
struct reggroup;
struct target_desc;
struct tdesc_feature;
struct tdesc_reg;
struct type;

/// A back end's own answers for its pseudo registers.
using tdesc_pseudo_register_name_ftype = const char *(veskarch *arch, int regnum);
using tdesc_pseudo_register_type_ftype = type *(veskarch *arch, int regnum);
using tdesc_pseudo_register_reggroup_p_ftype = int(veskarch *arch, int regnum, const reggroup *group);

struct tdesc_arch_reg {
  /// Null for a number that the description does not cover.
  tdesc_reg *reg = nullptr;
  /// Built on first use.
  type *type = nullptr;
};

/// What an architecture keeps of its description, indexed by the debugger's register number.
struct tdesc_arch_data {
  std::vector<tdesc_arch_reg> arch_regs;
  tdesc_pseudo_register_name_ftype *pseudo_register_name = nullptr;
  tdesc_pseudo_register_type_ftype *pseudo_register_type = nullptr;
  tdesc_pseudo_register_reggroup_p_ftype *pseudo_register_reggroup_p = nullptr;
};

/// The architecture's record.
tdesc_arch_data &tdesc_data(veskarch *arch);

/// A record for a back end to number registers in while it checks a description.
std::unique_ptr<tdesc_arch_data> tdesc_data_alloc();
/// Gives the feature's register of that name (without regard to case) number REGNO; false when there is none.
bool tdesc_numbered_register(const tdesc_feature &feature, tdesc_arch_data &data, int regno, std::string_view name);
bool tdesc_numbered_register_choices(const tdesc_feature &feature, tdesc_arch_data &data, int regno,
                                     const std::vector<std::string_view> &names);
bool tdesc_unnumbered_register(const tdesc_feature &feature, std::string_view name);
/// The register's size in bits; an internal error when the feature has no such register.
int tdesc_register_size(const tdesc_feature &feature, std::string_view name);
/// The name or group of the feature's INDEX-th register; null past the end or without a group.
const char *tdesc_find_register_name(const tdesc_feature &feature, int index);
const char *tdesc_find_register_group_name(const tdesc_feature &feature, int index);

/// Numbers what the back end left unnumbered after its own registers and answers the register questions from the
/// description from now on; EARLY_DATA is taken over.
void tdesc_use_registers(veskarch *arch, const target_desc *desc, std::unique_ptr<tdesc_arch_data> early_data);
void set_tdesc_pseudo_register_name(veskarch *arch, tdesc_pseudo_register_name_ftype *hook);
void set_tdesc_pseudo_register_type(veskarch *arch, tdesc_pseudo_register_type_ftype *hook);
void set_tdesc_pseudo_register_reggroup_p(veskarch *arch, tdesc_pseudo_register_reggroup_p_ftype *hook);

/// A value type already built for a register whose description type is named ID, or null.
type *tdesc_find_type(veskarch *arch, std::string_view id);
/// The register's number in the target's numbering; -1 when no described register has that number.
int tdesc_remote_register_number(veskarch *arch, int regno);
const char *tdesc_register_name(veskarch *arch, int regno);
type *tdesc_register_type(veskarch *arch, int regno);
/// 1 or 0 when the description decides, -1 when it has no opinion.
int tdesc_register_in_reggroup_p(veskarch *arch, int regno, const reggroup *group);
int tdesc_register_reggroup_p(veskarch *arch, int regno, const reggroup *group);

void _initialize_target_description_registers();

} // namespace vesk
