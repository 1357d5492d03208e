// Checks a table of mangled names against their texts.
#pragma once

#include "libquarn/demangle/demangle.h"

#include <gtest/gtest.h>

inline constexpr std::string_view refused = "(refused)";
inline constexpr demangle_options usual_options = DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI;

struct example {
  std::string_view mangled;
  std::string_view text;
};

inline void expect_texts(demangling_styles style, demangle_options options, std::initializer_list<example> examples) {
  for (const auto &[mangled, text] : examples) {
    EXPECT_EQ(cplus_demangle(mangled, options, style).value_or(std::string(refused)), text) << mangled;
    // Wherever a name is cut off, nothing beyond the cut may be read; the sanitizers watch each copy.
    for (size_t length = 1; length < mangled.size(); ++length) {
      const std::vector<char> cut(mangled.begin(), mangled.begin() + length);
      (void)cplus_demangle({cut.data(), length}, options, style);
    }
  }
}
