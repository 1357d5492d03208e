// Ada exception catchpoints: "catch exception", "catch exception unhandled" and "catch assert" stop the program in
// the Ada run time's hooks, optionally only for one named exception.
#pragma once

#include "vesk/languages/ada/ada_exceptions.h"

#include <string>

namespace vesk {

class veskarch;

/// Creates and installs a catchpoint of the kind; an empty EXCEP_STRING catches every exception and an empty
/// COND_STRING sets no condition.
void create_ada_exception_catchpoint(veskarch *arch, ada_exception_catchpoint_kind ex_kind, std::string excep_string,
                                     std::string cond_string, bool tempflag, bool enabled, bool from_tty);

void _initialize_ada_catchpoints();

} // namespace vesk
