// A console for the tests of the ground: standard output and error collected in strings, input from a string, and
// hooks that say whether the console is paged and at a terminal.
#pragma once

#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vesk::testing {

/// Hands out its text to readers, a byte at a time if they ask for one.
class string_input : public ui_file {
public:
  std::string text;
  int64_t read(char *buffer, size_t length) override {
    const size_t count = std::min(length, text.size());
    std::memcpy(buffer, text.data(), count);
    text.erase(0, count);
    return int64_t(count);
  }
};

class test_hooks : public ground_hooks {
public:
  bool paged = true, terminal = true;
  int address_width = 64;
  /// The lines that the page prompt reads, and the prompts it showed.
  std::deque<std::string> lines;
  std::vector<std::string> prompts;
  int dont_repeats = 0;
  /// Called as each line is read.
  std::function<void()> on_read;

  bool top_level_is_paged() override { return paged; }
  bool input_from_terminal() override { return terminal; }
  void dont_repeat() override { ++dont_repeats; }
  int address_bits(const veskarch *) override { return address_width; }
  std::optional<std::string> read_line(std::string_view prompt) override {
    prompts.emplace_back(prompt);
    if (on_read) on_read();
    if (lines.empty()) return std::nullopt;
    std::string line = lines.front();
    lines.pop_front();
    return line;
  }
};

class console_test : public ::testing::Test {
protected:
  console_test() {
    install_hooks(&hooks);
    pager() = pager_state{};
    batch_flag() = false;
    confirm() = true;
  }
  ~console_test() override {
    install_hooks(nullptr);
    pager() = pager_state{};
  }

  /// A screen of `width` columns and `height` lines.
  void screen(unsigned width, unsigned height) {
    pager().chars_per_line = width;
    pager().lines_per_page = height;
  }

  test_hooks hooks;
  string_file out, err;
  string_input in;
  scoped_restore_ui_file restore_out{vesk_stdout(), &out}, restore_err{vesk_stderr(), &err},
      restore_in{vesk_stdin(), &in};
};

} // namespace vesk::testing
