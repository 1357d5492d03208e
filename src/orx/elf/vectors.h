// The ELF target vectors.
#pragma once

#include "orx/core/target.h"

/// "elf32-sparc".
const orx_target &sparc_elf32_vec();

/// "elf32-big" and "elf32-little", which take the files of any machine that no other vector claims.
const orx_target &elf32_be_vec();
const orx_target &elf32_le_vec();
