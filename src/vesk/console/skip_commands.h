// The skip commands: skip, skip function, skip file, skip enable, skip disable, skip delete and info skip.
#pragma once

namespace vesk {

void _initialize_step_skip();

} // namespace vesk
