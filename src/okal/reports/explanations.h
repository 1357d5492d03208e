// The texts that say what the reports' columns mean. Each ends its page.
#pragma once

#include <string_view>

namespace okal {

extern const std::string_view flat_blurb;
/// For the call graph in the traditional layout, and in the default one.
extern const std::string_view bsd_callg_blurb;
extern const std::string_view tarn_callg_blurb;

} // namespace okal
