// Each program's current target description: found when a target is connected or a program starts (from the file
// the user named, the target's "target.xml", or the target's built-in description), handed to the architecture
// selection, and dropped when the target goes away; with "set/show/unset tdesc filename" and
// "maintenance print c-tdesc".
#pragma once

#include <optional>
#include <string>

namespace vesk {

class inferior;
struct target_desc;

/// One program's record.
struct target_desc_info {
  /// A search has been made for the current target.
  bool fetched = false;
  const target_desc *tdesc = nullptr;
  /// The file to read the description from; none or empty asks the target.
  std::optional<std::string> filename;
};

/// The current program's record, made on first use.
target_desc_info &current_target_desc_info();

/// Finds the current program's description, unless a search was made already, and updates the architecture.
void target_find_description();
/// Forgets the description, so that the next search reads again, and updates the architecture without it.
void target_clear_description();
/// The current program's description when a search was made, else null.
const target_desc *target_current_description_of_inferior();

void copy_inferior_target_desc_info(inferior &dest, inferior &src);
bool target_desc_info_from_user_p(const target_desc_info *info);

void _initialize_target_descriptions();

} // namespace vesk
