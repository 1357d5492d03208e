// The expressions and convenience variables that settings, scripts and number lists use.
#pragma once

#include <cstdint>
#include <functional>

namespace vesk {

class veskarch;

/// Where the commands that report code addresses leave the next address to examine: the examining commands install
/// their own, which also sets "$_"; until then only "$_" is set.
std::function<void(veskarch *arch, uint64_t address)> &next_address_receiver();

/// Makes the command machinery evaluate through this floor.
void install_command_evaluator();

} // namespace vesk
