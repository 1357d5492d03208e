// Choosing the section that what follows goes into.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/model/segment.h"

namespace sorna {

pseudo_table section_directives();

/// These take an optional subsection number, and leave what `.previous` returns to as it is.
void s_text(assembly &as, int);
void s_data(assembly &as, int);

} // namespace sorna
