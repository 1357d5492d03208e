// The maintenance listing of the program spaces, with the inferiors bound to each.
#pragma once

namespace vesk {

/// Registers maintenance info program-spaces.
void _initialize_program_space_listing();

} // namespace vesk
