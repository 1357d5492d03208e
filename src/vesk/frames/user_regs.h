// User registers: names such as "$pc" or "$fp" whose value a function computes from a frame. They are numbered after
// an architecture's raw and pseudo registers, so that expressions, register listings and trace collection treat them
// as registers; an architecture's own register of the same name wins over a user register.
#pragma once

#include "vesk/values/value.h"

#include <functional>
#include <string_view>

namespace vesk {

class frame_info;
class veskarch;

/// Computes a user register's value in a frame.
using user_reg_read_ftype = std::function<value_ref_ptr(frame_info *frame)>;

/// Adds a standard user register, which every architecture made afterwards has; only during start-up.
void user_reg_add_builtin(std::string_view name, user_reg_read_ftype read);
/// Adds a user register to one architecture, after the standard ones.
void user_reg_add(veskarch *arch, std::string_view name, user_reg_read_ftype read);
/// The number of the raw, pseudo or user register with exactly that name, or -1.
int user_reg_map_name_to_regnum(veskarch *arch, std::string_view name);
/// The name of a register number, or null for a negative or unknown one.
const char *user_reg_map_regnum_to_name(veskarch *arch, int regnum);
/// The value of a user register in the frame, read with the frame's architecture.
value_ref_ptr value_of_user_reg(int regnum, frame_info *frame);

/// Makes the architecture data key; before the first architecture.
void _initialize_user_regs();
/// Registers "fp", "pc", "sp" and "ps".
void _initialize_frame_reg();

} // namespace vesk
