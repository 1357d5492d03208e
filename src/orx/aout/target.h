// The a.out target vector.
#pragma once

#include "orx/core/target.h"

/// "a.out-sunos-big": the objects, programs and core files of SunOS 4.
const orx_target &sparc_aout_sunos_be_vec();
