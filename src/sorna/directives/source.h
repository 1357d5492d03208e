// Directives about the source itself: file names and line numbers, inclusion, messages and modes.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

pseudo_table source_directives();

/// `.file` with just a name, or with `appfile` set, `.appfile`.
void s_app_file(assembly &as, int appfile);
/// `.linefile`, or with `appline` set, `.appline`.
void s_app_line(assembly &as, int appline);
void s_ignore(assembly &as, int);

} // namespace sorna
