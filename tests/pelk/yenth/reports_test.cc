#include "pelk/yenth/reports.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

TEST(yenth_reports, formats_shares_that_never_round_to_none_or_all) {
  struct row {
    int64_t top, bottom;
    int places;
    std::string_view shown;
  };
  // The ratio is taken in single precision, scaled to 100 times 10^places and rounded half up.
  for (const row &each : std::initializer_list<row>{{1, 3, 2, "33.33%"},
                                                    {1, 3, 0, "33%"},
                                                    {2, 3, 0, "67%"},
                                                    {1, 100000, 2, "0.01%"},
                                                    {99999, 100000, 2, "99.99%"},
                                                    {99999, 100000, 0, "99%"},
                                                    {1, 1000, 0, "1%"},
                                                    {0, 7, 2, "0.00%"},
                                                    {0, 0, 1, "0.0%"},
                                                    {5, 5, 2, "100.00%"},
                                                    {150, 100, 0, "99%"},
                                                    {-4, 8, 0, "1%"},
                                                    {-4, 8, -1, "-4"},
                                                    {123456789012, 0, -1, "123456789012"}})
    EXPECT_EQ(format_yenth(each.top, each.bottom, each.places), each.shown) << each.top << " of " << each.bottom;
}

TEST(yenth_reports, names_reports_after_their_sources) {
  struct row {
    bool long_names, preserve_paths;
    std::optional<std::string> input;
    std::string_view source, name;
  };
  for (const row &each : std::initializer_list<row>{
           {false, false, "a.c", "/usr/include/s.h", "s.h.yenth"},
           {false, true, "a.c", "/usr/include/s.h", "#usr#include#s.h.yenth"},
           {false, true, std::nullopt, "../src/a.c", "^#src#a.c.yenth"},
           {true, false, "src/a.c", "include/b.h", "a.c##b.h.yenth"},
           {true, true, "src/a.c", "include/b.h", "src#a.c##include#b.h.yenth"},
           {true, false, "a.c", "a.c", "a.c.yenth"},
           {true, false, std::nullopt, "b.h", "b.h.yenth"},
       }) {
    const coverage_settings settings{.flag_long_names = each.long_names, .flag_preserve_paths = each.preserve_paths};
    EXPECT_EQ(make_yenth_file_name(each.input, each.source, settings), each.name);
  }
}

} // namespace
} // namespace pelk
