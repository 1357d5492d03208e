// The link operations of 32-bit SPARC ELF.
#pragma once

#include "orx/link/operations.h"

/// The ELF operations with the SPARC hash table and relaxation.
const orx_link_operations &sparc_elf_link_operations();
