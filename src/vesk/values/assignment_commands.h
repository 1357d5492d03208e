// The set command's own work, assigning to convenience variables, and `set variable`.
#pragma once

namespace vesk {

void _initialize_assignment_commands();

} // namespace vesk
