// The annotation of breakpoint changes: front ends that drive the console learn that their breakpoint table is stale.
#pragma once

namespace vesk {

/// Attaches the "breakpoints-invalid" marker to the creation, deletion and change of breakpoints.
void _initialize_annotate();

} // namespace vesk
