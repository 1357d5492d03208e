/*
 * Keeps one list of standard registers and, for each architecture, a list of its own that starts
 * from the standard ones. Both the list and the data key live in function-local statics, so
 * standard registers can be added before the key exists, whereas adding to one architecture needs
 * the key. A register's number is its place in the architecture's list plus the count of raw and
 * pseudo registers. Name lookup, number lookup and reading all rely on that sum. The readers for
 * "fp", "pc", "sp" and "ps" prefer a real register where the architecture names one.
 */
#include "vesk/frames/user_regs.h"

#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/register_values.h"

#include <deque>
#include <optional>
#include <string>

namespace vesk {
namespace {

struct user_reg {
  std::string name;
  user_reg_read_ftype read;
};

/// A deque keeps entries in place as the list grows, so a name handed out stays valid.
using user_reg_list = std::deque<user_reg>;

user_reg_list &builtin_user_regs() {
  static user_reg_list list;
  return list;
}

struct user_regs_state {
  // Empty until _initialize_user_regs runs; arch_user_regs and user_reg_add both test for that.
  std::optional<veskarch_data_key<user_reg_list>> key;
};

user_regs_state &state() {
  static user_regs_state s;
  return s;
}

/// The architecture's list; made from the standard ones when first asked for, also while the architecture is built.
/// Before the module is initialised there are none.
user_reg_list &arch_user_regs(veskarch *arch) {
  // Shared by all architectures, so nothing may be added to it; user_reg_add checks the key before
  // it asks for a list.
  static user_reg_list none;
  if (!state().key) return none;
  const veskarch_data_key<user_reg_list> &key = *state().key;
  if (user_reg_list *list = key.get(arch)) return *list;
  key.deprecated_set(arch, builtin_user_regs());
  // Fetched again so that callers append to the stored list itself.
  return *key.get(arch);
}

int raw_and_pseudo_count(veskarch *arch) { return veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch); }

} // namespace

void user_reg_add_builtin(std::string_view name, user_reg_read_ftype read) {
  builtin_user_regs().push_back(user_reg{std::string(name), std::move(read)});
}

void user_reg_add(veskarch *arch, std::string_view name, user_reg_read_ftype read) {
  if (!state().key) internal_error(__FILE__, __LINE__, "%s", "user_regs_data != NULL");
  arch_user_regs(arch).push_back(user_reg{std::string(name), std::move(read)});
}

// The architecture's own names are searched first, then the list in order, so of two user
// registers with one name the earlier is found. With 20 raw and pseudo registers, none called
// "pc", the second list entry "pc" gets 20 + 1 = 21.
int user_reg_map_name_to_regnum(veskarch *arch, std::string_view name) {
  if (arch == nullptr) return -1;
  const int count = raw_and_pseudo_count(arch);
  for (int i = 0; i < count; ++i)
    if (const char *own = veskarch_register_name(arch, i); own != nullptr && name == own) return i;
  const user_reg_list &list = arch_user_regs(arch);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return count + int(i);
  return -1;
}

const char *user_reg_map_regnum_to_name(veskarch *arch, int regnum) {
  if (arch == nullptr || regnum < 0) return nullptr;
  const int count = raw_and_pseudo_count(arch);
  if (regnum < count) return veskarch_register_name(arch, regnum);
  const user_reg_list &list = arch_user_regs(arch);
  // The inverse of the sum in user_reg_map_name_to_regnum: with 20 own registers, 21 gives index
  // 1.
  const size_t index = size_t(regnum - count);
  return index < list.size() ? list[index].name.c_str() : nullptr;
}

value_ref_ptr value_of_user_reg(int regnum, frame_info *frame) {
  veskarch *arch = get_frame_arch(frame);
  const int index = regnum - raw_and_pseudo_count(arch);
  const user_reg_list &list = arch_user_regs(arch);
  // The sign is tested before the conversion to size_t. A raw or pseudo number gives a negative
  // index and ends here too, as this reads user registers only.
  if (index < 0 || size_t(index) >= list.size()) internal_error(__FILE__, __LINE__, "%s", "reg != NULL");
  return list[size_t(index)].read(frame);
}

void _initialize_user_regs() {
  // The callback returns a fresh copy for each architecture, so later additions to one leave the
  // standard list and the others alone.
  state().key.emplace(
      veskarch_data_key<user_reg_list>::post([](veskarch &) { return user_reg_list(builtin_user_regs()); }));
}

namespace {

// Without a frame pointer register the value is built from the frame's base address, converted to
// the architecture's pointer form, and so is not tied to a register.
value_ref_ptr value_of_builtin_frame_fp_reg(frame_info *frame) {
  veskarch *arch = get_frame_arch(frame);
  if (veskarch_deprecated_fp_regnum(arch) >= 0) return value_of_register(veskarch_deprecated_fp_regnum(arch), frame);
  struct type *data_ptr = get_builtin_type(arch).builtin_data_ptr;
  value_ref_ptr v = allocate_value(data_ptr);
  veskarch_address_to_pointer(arch, data_ptr, value_contents_raw(*v).data(), get_frame_base_address(frame));
  return v;
}

value_ref_ptr value_of_builtin_frame_pc_reg(frame_info *frame) {
  veskarch *arch = get_frame_arch(frame);
  if (veskarch_pc_regnum(arch) >= 0) return value_of_register(veskarch_pc_regnum(arch), frame);
  struct type *func_ptr = get_builtin_type(arch).builtin_func_ptr;
  value_ref_ptr v = allocate_value(func_ptr);
  veskarch_address_to_pointer(arch, func_ptr, value_contents_raw(*v).data(), get_frame_pc(frame));
  return v;
}

// Unlike "fp" and "pc" there is no address to fall back on, so a missing register is an error.
value_ref_ptr value_of_builtin_frame_sp_reg(frame_info *frame) {
  veskarch *arch = get_frame_arch(frame);
  if (veskarch_sp_regnum(arch) >= 0) return value_of_register(veskarch_sp_regnum(arch), frame);
  error("Standard register ``$sp'' is not available for this target");
}

value_ref_ptr value_of_builtin_frame_ps_reg(frame_info *frame) {
  veskarch *arch = get_frame_arch(frame);
  if (veskarch_ps_regnum(arch) >= 0) return value_of_register(veskarch_ps_regnum(arch), frame);
  error("Standard register ``$ps'' is not available for this target");
}

} // namespace

// The order fixes the numbers: "fp" comes directly after the architecture's own registers and "ps"
// three later.
void _initialize_frame_reg() {
  user_reg_add_builtin("fp", value_of_builtin_frame_fp_reg);
  user_reg_add_builtin("pc", value_of_builtin_frame_pc_reg);
  user_reg_add_builtin("sp", value_of_builtin_frame_sp_reg);
  user_reg_add_builtin("ps", value_of_builtin_frame_ps_reg);
}

} // namespace vesk
