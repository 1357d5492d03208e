// From the counts of blocks to the counts of lines, and to the figures of the summaries.
#pragma once

#include "pelk/yenth/settings.h"
#include "pelk/yenth/sources.h"

namespace pelk {

/// Enters a solved function in its sources' lines, and gives its summary.
coverage_info add_line_counts(function_info &function, const coverage_settings &settings);

/// Completes the lines of a source once all functions are in, and gives its summary.
coverage_info accumulate_line_counts(source_info &source, const coverage_settings &settings);

} // namespace pelk
