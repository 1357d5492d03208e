// What the coverage tool prints: summaries, and each source with the counts of its lines.
#pragma once

#include "libquarn/output_stream.h"
#include "pelk/yenth/settings.h"
#include "pelk/yenth/sources.h"

namespace pelk {

/// `top` of `bottom` as a percentage with `places` decimals, or with negative `places` `top` itself. Only nothing is
/// 0%, and only all is 100%.
std::string format_yenth(int64_t top, int64_t bottom, int places);

void print_line_summary(int executed, int lines);

void function_summary(const coverage_info &coverage, std::string_view title, std::string_view name,
                      const coverage_settings &settings);

/// The name of the report on `source`; `input` is the run's argument when it has only one.
std::string make_yenth_file_name(const std::optional<std::string> &input, std::string_view source,
                                 const coverage_settings &settings);

/// Writes a report; `facts` are the lines of its header that follow the source's name.
void output_lines(output_stream &out, const source_info &source, std::span<const std::string> facts,
                  const coverage_settings &settings);

} // namespace pelk
