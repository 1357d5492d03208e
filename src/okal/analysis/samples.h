// From the histograms' bins to the symbols' times.
#pragma once

#include "okal/data/profile.h"

namespace okal {

/// Shares the ticks of each bin among the symbols that it overlaps, and sets the total time.
void hist_assign_samples(const settings &options, profile &data);

} // namespace okal
