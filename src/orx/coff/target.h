// The COFF target vector.
#pragma once

#include "orx/core/target.h"

/// "coff-sparc".
const orx_target &sparc_coff_vec();
