// Which sections of an input a copy leaves out.
#pragma once

#include "corvel/trasker/settings.h"
#include "orx/core/symbol.h"

namespace corvel {

/// `symbols` are all those of the section's file, in their order.
bool is_strip_section(const copy_settings &settings, const asection &section, std::span<asymbol *const> symbols);

/// The symbol that gives an ELF group its name, or null.
asymbol *group_signature(const asection &group, std::span<asymbol *const> symbols);

} // namespace corvel
