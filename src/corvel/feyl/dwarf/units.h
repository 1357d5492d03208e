// The walk over the units of ".debug_info" and its kin.
#pragma once

#include "corvel/feyl/dwarf/dwarf_object.h"

namespace corvel {

/// Sets the object's `debug_information` without showing anything, unless the section is too damaged.
void gather_unit_records(dwarf_object &dwarf, const dwarf_section &section);

} // namespace corvel
