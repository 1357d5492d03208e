// The "plugin" format: files that only a linker plug-in understands, such as those made for link-time optimisation.
// It presents the symbols that the plug-in reports. `plugin` and `program_path` of `orx_settings` choose the plug-ins.
#pragma once

#include "orx/core/target.h"

const orx_target &plugin_vec();
