// SunOS core files: a header with the registers, then the data segment, then the stack.
#pragma once

#include "orx/aout/exec_header.h"
#include "orx/core/handle.h"

struct internal_sunos_core : orx_private_data {
  std::optional<internal_exec> c_aouthdr; ///< The header of the program; Solaris does not record it.
  int c_signo = 0;
  std::string_view c_cmdname;
  uint32_t c_ucode = 0; ///< Tells more about the signal.
};

bool sunos4_core_file_p(orx &file);
bool sunos4_core_file_matches_executable_p(const orx &core, const orx &executable);
