/*
 * Turns the registers of a target description into an architecture's numbered registers with
 * debugger value types. A back end first numbers the registers it knows in a separate record;
 * tdesc_use_registers then takes that record over, appends the other described registers and
 * installs the lookup functions here as the architecture's methods. These find a register by its
 * number in the architecture's table, turn to the back end's hooks for pseudo registers, and build
 * a value type at the first request. The table holds plain pointers into the description, which
 * must therefore outlive its use by the architecture.
 */
#include "vesk/arch/target_description_registers.h"

#include "libquarn/floatformat.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/target_descriptions.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <strings.h>

namespace vesk {
namespace {

const veskarch_data_key<tdesc_arch_data> &data_key() {
  static const auto key = veskarch_data_key<tdesc_arch_data>::pre([](objalloc &) { return tdesc_arch_data{}; });
  return key;
}

[[noreturn]] void assertion_failed(const char *function, const char *condition) {
  internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", function, condition);
}

// Null for a number outside the table. After tdesc_use_registers the table is as long as the raw
// register count set there, so pseudo registers get null here and are handled by the callers.
tdesc_arch_reg *arch_reg(veskarch *arch, int regno) {
  tdesc_arch_data &data = tdesc_data(arch);
  if (regno < 0 || size_t(regno) >= data.arch_regs.size()) return nullptr;
  return &data.arch_regs[size_t(regno)];
}

tdesc_reg *find_register(const tdesc_feature &feature, std::string_view name) {
  // The lengths are compared first because strncasecmp looks only at the given number of
  // characters: "r1" would otherwise match "r10".
  for (const auto &reg : feature.registers)
    if (reg->name.size() == name.size() && strncasecmp(reg->name.data(), name.data(), name.size()) == 0)
      return reg.get();
  return nullptr;
}

const floatformat *const floatformats_arm_ext[2] = {&floatformat_arm_ext_big, &floatformat_arm_ext_littlebyte_bigword};
const floatformat *const floatformats_i387_ext[2] = {&floatformat_i387_ext, &floatformat_i387_ext};

// Declared ahead because the two functions call each other: a field of a struct or union can
// itself be of any described type.
type *make_type(veskarch *arch, const tdesc_type &tdesc);

type *make_composite(veskarch *arch, const tdesc_type &tdesc) {
  const bool is_struct = tdesc.kind == TDESC_TYPE_STRUCT;
  type *t = arch_composite_type(arch, tdesc.name.c_str(), is_struct ? TYPE_CODE_STRUCT : TYPE_CODE_UNION);
  t->main_type->tag_name = tdesc.name;
  const builtin_type &builtins = get_builtin_type(arch);
  for (const tdesc_type_field &field : tdesc.fields) {
    if (field.type != nullptr) {
      type *field_type = make_type(arch, *field.type);
      append_composite_type_field(t, field.name.c_str(), field_type);
      // A union with a vector member counts as a vector itself, which is what the default group
      // test looks at. A struct does not take the flag over from its members.
      if (!is_struct && field_type->main_type->flag_vector) t->main_type->flag_vector = true;
      continue;
    }
    // A field without a type is a bitfield, and its storage type is picked from the size of the
    // whole, so that size must be known.
    if (tdesc.size == 0) assertion_failed("tdesc_gdb_type", "f->type != NULL || e->size > 0");
    type *field_type = tdesc.size > 4 ? builtins.builtin_uint64 : builtins.builtin_uint32;
    append_composite_type_field(t, field.name.c_str(), field_type);
    vesk::field &member = t->main_type->fields.back();
    // Both ends are part of the field: bits 4 to 7 make a width of 4, and a field that starts and
    // ends at 0 is one bit wide.
    member.bitsize = uint32_t(field.end - field.start + 1);
    // Where bits are numbered from the most significant end, the position is counted from the
    // other side. Bits 4 to 7 of a 32-bit field type lie at 32 - 1 - 7 = 24 there, and at 4
    // otherwise.
    member.loc.bitpos = veskarch_bits_big_endian(arch) ? int32_t(field_type->length * 8 - 1 - unsigned(field.end))
                                                       : int32_t(field.start);
  }
  // Stored after the fields are appended, so that an explicit size is the one that stands.
  if (tdesc.size != 0) t->length = uint32_t(tdesc.size);
  return t;
}

type *make_type(veskarch *arch, const tdesc_type &tdesc) {
  const builtin_type &b = get_builtin_type(arch);
  switch (tdesc.kind) {
  case TDESC_TYPE_INT8: return b.builtin_int8;
  case TDESC_TYPE_INT16: return b.builtin_int16;
  case TDESC_TYPE_INT32: return b.builtin_int32;
  case TDESC_TYPE_INT64: return b.builtin_int64;
  case TDESC_TYPE_INT128: return b.builtin_int128;
  case TDESC_TYPE_UINT8: return b.builtin_uint8;
  case TDESC_TYPE_UINT16: return b.builtin_uint16;
  case TDESC_TYPE_UINT32: return b.builtin_uint32;
  case TDESC_TYPE_UINT64: return b.builtin_uint64;
  case TDESC_TYPE_UINT128: return b.builtin_uint128;
  case TDESC_TYPE_CODE_PTR: return b.builtin_func_ptr;
  case TDESC_TYPE_DATA_PTR: return b.builtin_data_ptr;
  default: break;
  }
  // The kinds below would be built anew on each call, so a type already cached for a register with
  // the same description type is used again. Only the registers' own types are searched; an
  // element or field type is found only if some register has it directly.
  if (type *known = tdesc_find_type(arch, tdesc.name)) return known;
  switch (tdesc.kind) {
  case TDESC_TYPE_IEEE_SINGLE: return arch_float_type(arch, -1, "builtin_type_ieee_single", floatformats_ieee_single);
  case TDESC_TYPE_IEEE_DOUBLE: return arch_float_type(arch, -1, "builtin_type_ieee_double", floatformats_ieee_double);
  case TDESC_TYPE_ARM_FPA_EXT: return arch_float_type(arch, -1, "builtin_type_arm_ext", floatformats_arm_ext);
  case TDESC_TYPE_I387_EXT: return arch_float_type(arch, -1, "builtin_type_i387_ext", floatformats_i387_ext);
  case TDESC_TYPE_VECTOR: {
    // The element type is built first, by recursion. Elements refer to types made earlier, so this
    // ends at a scalar.
    type *t = init_vector_type(make_type(arch, *tdesc.element_type), tdesc.count);
    t->main_type->name = tdesc.name;
    return t;
  }
  case TDESC_TYPE_STRUCT:
  case TDESC_TYPE_UNION: return make_composite(arch, tdesc);
  case TDESC_TYPE_FLAGS: {
    type *t = arch_flags_type(arch, tdesc.name.c_str(), unsigned(tdesc.size));
    for (const tdesc_type_flag &flag : tdesc.flags)
      append_flags_type_flag(t, flag.start, flag.name.empty() ? nullptr : flag.name.c_str());
    return t;
  }
  default: break;
  }
  internal_error(__FILE__, __LINE__, "Type \"%s\" has an unknown kind %d", tdesc.name, int(tdesc.kind));
}

/// The first of CANDIDATES whose size in bits is BITS.
type *sized(std::initializer_list<type *> candidates, int bits) {
  // Lengths are in bytes and BITS in bits, hence the factor 8. The order of the candidates decides
  // between types of equal size, and null candidates are passed over.
  for (type *candidate : candidates)
    if (candidate != nullptr && int(candidate->length) * 8 == bits) return candidate;
  return nullptr;
}

} // namespace

tdesc_arch_data &tdesc_data(veskarch *arch) { return *data_key().get(arch); }

std::unique_ptr<tdesc_arch_data> tdesc_data_alloc() { return std::make_unique<tdesc_arch_data>(); }

bool tdesc_numbered_register(const tdesc_feature &feature, tdesc_arch_data &data, int regno, std::string_view name) {
  tdesc_reg *reg = find_register(feature, name);
  if (reg == nullptr) return false;
  // The table grows on demand, so registers can be numbered in any order. Number 5 in an empty
  // table makes six entries, of which 0 to 4 stay without a register.
  if (data.arch_regs.size() <= size_t(regno)) data.arch_regs.resize(size_t(regno) + 1);
  data.arch_regs[size_t(regno)].reg = reg;
  return true;
}

bool tdesc_numbered_register_choices(const tdesc_feature &feature, tdesc_arch_data &data, int regno,
                                     const std::vector<std::string_view> &names) {
  // Stops at the first name that the feature has, so the names stand in order of preference and at
  // most one of them is given the number.
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return tdesc_numbered_register(feature, data, regno, name); });
}

bool tdesc_unnumbered_register(const tdesc_feature &feature, std::string_view name) {
  return find_register(feature, name) != nullptr;
}

int tdesc_register_size(const tdesc_feature &feature, std::string_view name) {
  tdesc_reg *reg = find_register(feature, name);
  if (reg == nullptr) assertion_failed("tdesc_register_size", "reg != NULL");
  return reg->bitsize;
}

const char *tdesc_find_register_name(const tdesc_feature &feature, int index) {
  if (index < 0 || size_t(index) >= feature.registers.size()) return nullptr;
  return feature.registers[size_t(index)]->name.c_str();
}

const char *tdesc_find_register_group_name(const tdesc_feature &feature, int index) {
  if (index < 0 || size_t(index) >= feature.registers.size()) return nullptr;
  const auto &group = feature.registers[size_t(index)]->group;
  return group ? group->c_str() : nullptr;
}

void tdesc_use_registers(veskarch *arch, const target_desc *desc, std::unique_ptr<tdesc_arch_data> early_data) {
  if (!tdesc_has_registers(desc)) assertion_failed("tdesc_use_registers", "tdesc_has_registers (target_desc)");
  tdesc_arch_data &data = tdesc_data(arch);
  // Only the register table is taken over. Pseudo register hooks already set on the architecture's
  // own record stay, and any in the early record are dropped with it.
  data.arch_regs = std::move(early_data->arch_regs);
  early_data.reset();

  std::set<const tdesc_reg *> unnumbered;
  for (const auto &feature : desc->features)
    for (const auto &reg : feature->registers) unnumbered.insert(reg.get());
  // What remains are the registers the back end did not number. Gaps in the table try to erase a
  // null pointer, which the set does not hold.
  for (const tdesc_arch_reg &entry : data.arch_regs) unnumbered.erase(entry.reg);

  // The back end must have set its register count before this call, and may not have numbered a
  // register at or beyond it.
  int num_regs = veskarch_num_regs(arch);
  if (data.arch_regs.size() > size_t(std::max(num_regs, 0)))
    assertion_failed("tdesc_use_registers", "VEC_length (tdesc_arch_reg, data->arch_regs) <= num_regs");
  // Filled up to the back end's count so that an appended register's index is its number. With a
  // count of 40 and 33 as the highest number used, the table grows from 34 to 40 entries and the
  // first appended register becomes 40.
  data.arch_regs.resize(size_t(std::max(num_regs, 0)));
  // The description is walked again instead of the set, which is ordered by address, so that the
  // new numbers follow the order of the description.
  for (const auto &feature : desc->features)
    for (const auto &reg : feature->registers)
      if (unnumbered.count(reg.get()) != 0) {
        data.arch_regs.push_back({reg.get(), nullptr});
        ++num_regs;
      }
  set_veskarch_num_regs(arch, num_regs);
  // These replace the methods set before, so a back end that wants its own version of one must
  // install it after this call.
  set_veskarch_register_name(arch, tdesc_register_name);
  set_veskarch_register_type(arch, tdesc_register_type);
  set_veskarch_remote_register_number(arch, tdesc_remote_register_number);
  set_veskarch_register_reggroup_p(arch, tdesc_register_reggroup_p);
}

// An architecture with pseudo registers needs the name and type hooks, since asking for either
// without its hook is an internal error. The group hook may be left out.
void set_tdesc_pseudo_register_name(veskarch *arch, tdesc_pseudo_register_name_ftype *hook) {
  tdesc_data(arch).pseudo_register_name = hook;
}
void set_tdesc_pseudo_register_type(veskarch *arch, tdesc_pseudo_register_type_ftype *hook) {
  tdesc_data(arch).pseudo_register_type = hook;
}
void set_tdesc_pseudo_register_reggroup_p(veskarch *arch, tdesc_pseudo_register_reggroup_p_ftype *hook) {
  tdesc_data(arch).pseudo_register_reggroup_p = hook;
}

type *tdesc_find_type(veskarch *arch, std::string_view id) {
  for (const tdesc_arch_reg &entry : tdesc_data(arch).arch_regs)
    if (entry.reg != nullptr && entry.reg->tdesc_type != nullptr && entry.type != nullptr &&
        entry.reg->tdesc_type->name == id)
      return entry.type;
  return nullptr;
}

int tdesc_remote_register_number(veskarch *arch, int regno) {
  const tdesc_arch_reg *entry = arch_reg(arch, regno);
  return entry != nullptr && entry->reg != nullptr ? int(entry->reg->target_regnum) : -1;
}

const char *tdesc_register_name(veskarch *arch, int regno) {
  if (const tdesc_arch_reg *entry = arch_reg(arch, regno); entry != nullptr && entry->reg != nullptr)
    return entry->reg->name.c_str();
  const int num_regs = veskarch_num_regs(arch);
  // Pseudo registers are numbered straight after the raw ones: with 40 raw and 4 pseudo registers,
  // 40 to 43 go to the hook. Other numbers without a described register get an empty name, which
  // the default group test takes to mean no group.
  if (regno >= num_regs && regno < num_regs + veskarch_num_pseudo_regs(arch)) {
    tdesc_pseudo_register_name_ftype *hook = tdesc_data(arch).pseudo_register_name;
    if (hook == nullptr) assertion_failed("tdesc_register_name", "data->pseudo_register_name != NULL");
    return hook(arch, regno);
  }
  return "";
}

type *tdesc_register_type(veskarch *arch, int regno) {
  tdesc_arch_reg *entry = arch_reg(arch, regno);
  tdesc_reg *reg = entry != nullptr ? entry->reg : nullptr;
  const int num_regs = veskarch_num_regs(arch);
  if (reg == nullptr && regno >= num_regs && regno < num_regs + veskarch_num_pseudo_regs(arch)) {
    tdesc_pseudo_register_type_ftype *hook = tdesc_data(arch).pseudo_register_type;
    if (hook == nullptr) assertion_failed("tdesc_register_type", "data->pseudo_register_type != NULL");
    return hook(arch, regno);
  }
  const builtin_type &b = get_builtin_type(arch);
  // A number that the description does not cover still gets a type, not null, so callers can look
  // into the result.
  if (reg == nullptr) return b.builtin_int0;
  if (entry->type != nullptr) return entry->type;
  type *result = nullptr;
  // The plain names "int" and "float" are not predefined description types. Unless the feature
  // defines types with those names they leave this pointer null and are resolved by size below.
  if (reg->tdesc_type != nullptr) {
    result = make_type(arch, *reg->tdesc_type);
  } else if (reg->type == "float") {
    result = sized({b.builtin_float, b.builtin_double, b.builtin_long_double}, reg->bitsize);
    if (result == nullptr) {
      warning("Register \"%s\" has an unsupported size (%d bits)", reg->name, reg->bitsize);
      result = b.builtin_double;
    }
  } else if (reg->type == "int") {
    // Where long is 64 bits wide, a 64-bit register becomes long, since it stands before long long
    // and the data pointer.
    result =
        sized({b.builtin_long, b.builtin_char, b.builtin_short, b.builtin_int, b.builtin_long_long, b.builtin_data_ptr},
              reg->bitsize);
    if (result == nullptr) {
      warning("Register \"%s\" has an unsupported size (%d bits)", reg->name, reg->bitsize);
      result = b.builtin_long;
    }
  } else {
    internal_error(__FILE__, __LINE__, "Register \"%s\" has an unknown type \"%s\"", reg->name, reg->type);
  }
  // Kept also after a warning, so an unsupported size is reported once for a register and not at
  // each request. The entry is also what tdesc_find_type searches.
  entry->type = result;
  return result;
}

int tdesc_register_in_reggroup_p(veskarch *arch, int regno, const reggroup *group) {
  const tdesc_arch_reg *entry = arch_reg(arch, regno);
  const tdesc_reg *reg = entry != nullptr ? entry->reg : nullptr;
  if (reg != nullptr && reg->group) {
    const std::string &name = *reg->group;
    if (group == general_reggroup) return name == "general";
    if (group == float_reggroup) return name == "float";
    if (group == vector_reggroup) return name == "vector";
    return name == reggroup_name(group);
  }
  if (reg != nullptr && (group == save_reggroup || group == restore_reggroup)) return reg->save_restore;
  return -1;
}

int tdesc_register_reggroup_p(veskarch *arch, int regno, const reggroup *group) {
  const int num_regs = veskarch_num_regs(arch);
  tdesc_pseudo_register_reggroup_p_ftype *hook = tdesc_data(arch).pseudo_register_reggroup_p;
  // Without a hook a pseudo register goes on to the general path, where it has no table entry, so
  // the default rule decides.
  if (regno >= num_regs && regno < num_regs + veskarch_num_pseudo_regs(arch) && hook != nullptr)
    return hook(arch, regno, group);
  // The answer -1 means that the description has no opinion; the default rule then goes by the
  // register's name, type and number.
  const int answer = tdesc_register_in_reggroup_p(arch, regno, group);
  if (answer != -1) return answer;
  return default_register_reggroup_p(arch, regno, group);
}

// Creates the key at startup rather than at the first lookup.
void _initialize_target_description_registers() { (void)data_key(); }

} // namespace vesk
