/*
 * Walks the test program's own stack with backtrace_full, looks up single addresses, and gives the
 * library executables that it cannot use. Frames and messages arrive through frame_log, which can
 * also stop the walk. Three small functions provide known frames: caller calls callee, into which
 * inlined is expanded, and their lines are counted from first_line.
 */
#include "backtrace/backtrace.h"
#include "backtrace/frame_log.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each of the three functions must stay on one line.
constexpr int first_line = __LINE__ + 1;
[[gnu::always_inline]] inline int inlined(backtrace_state &s, int n, frame_log &l) { return backtrace_full(s, n, l); }
[[gnu::noinline]] int callee(backtrace_state &state, int skip, frame_log &log) { return inlined(state, skip, log); }
[[gnu::noinline]] int caller(backtrace_state &state, int skip, frame_log &log) { return callee(state, skip, log); }

void expect_frame(const backtrace_frame &frame, std::string_view function, int line) {
  EXPECT_NE(frame.function.find(function), frame.function.npos) << frame.function;
  EXPECT_TRUE(frame.filename.ends_with("stack_walk_test.cc")) << frame.filename;
  EXPECT_EQ(frame.lineno, line);
}

TEST(stack_walk, names_the_callers_until_it_is_stopped) {
  backtrace_state state("/no/such/file");
  frame_log log;
  log.frames_wanted = 3;
  // With frames_wanted at 3, the third frame returns stop, which ends the walk and comes back
  // through the three functions.
  ASSERT_EQ(caller(state, 0, log), frame_log::stop) << log.text;
  expect_frame(log.frames[0], "inlined", first_line);
  expect_frame(log.frames[1], "callee", first_line + 1);
  expect_frame(log.frames[2], "caller", first_line + 2);

  const backtrace_symbol symbol = backtrace_syminfo(state, log.frames[2].pc, log).value();
  EXPECT_EQ(symbol.address, reinterpret_cast<uintptr_t>(&caller));
  // Address 1 belongs to no symbol, yet the lookup still yields a value, with an empty name.
  EXPECT_EQ(backtrace_syminfo(state, 1, log).value().name, "");

  frame_log outside;
  backtrace_pcinfo(state, 1, outside);
  EXPECT_EQ(outside.text, " :0\n");
}

TEST(stack_walk, threads_share_a_state_and_skip_frames) {
  backtrace_state state;
  std::vector<frame_log> logs(4);
  {
    std::vector<std::jthread> threads;
    // The threads share state but fill separate logs, and the enclosing braces join them before
    // the logs are read. inlined has no stack frame of its own, so skipping one frame passes over
    // both it and callee, leaving caller first.
    for (frame_log &log : logs) threads.emplace_back([&] { caller(state, 1, log); });
  }
  for (const frame_log &log : logs) expect_frame(log.frames.at(0), "caller", first_line + 2);
}

TEST(stack_walk, an_unusable_executable_is_reported_once) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"#!/bin/sh", "executable file is not ELF"},
      {"\177ELF\2\1\2", "executable file is unrecognized ELF version"},
      {"\177ELF\1\1\1", "executable file is unexpected ELF class"},
      {"\177ELF\2\3\1", "executable file has unknown endianness"},
  };
  const scratch_directory directory;
  for (const auto &[start, message] : cases) {
    // The zero bytes make the file long enough for a whole 64-byte ELF header, so the complaint is
    // about its contents.
    const std::string path = directory.write("program", start + std::string(64, '\0'));
    backtrace_state state(path.c_str());
    frame_log log;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(backtrace_pcinfo(state, 1, log), 0);
    EXPECT_EQ(log.text, format("%s (0)\nfailed to read executable information (-1)\n", message));
  }
}

TEST(stack_walk, goes_on_without_debugging_information) {
  const scratch_directory directory;
  const std::string path = directory.write("program", "\177ELF\2\1\1" + std::string(64, '\0'));
  backtrace_state state(path.c_str());
  frame_log log;
  EXPECT_EQ(caller(state, 0, log), 0);
  const std::string report = "no debug info in ELF executable (-1)\n";
  EXPECT_TRUE(log.text.starts_with(report + report)) << log.text;
}

TEST(backtrace_allocator, carves_up_a_page_and_reuses_what_is_freed) {
  backtrace_allocator memory;
  char *first = static_cast<char *>(memory.allocate(72));
  // 72 is rounded up to 80, a multiple of 16. The freed block then serves a smaller request.
  EXPECT_EQ(memory.allocate(16), first + 80);
  memory.deallocate(first, 72);
  EXPECT_EQ(memory.allocate(40), first);
  EXPECT_THROW((void)memory.allocate(size_t{1} << 60), backtrace_mapping_failure);
}

} // namespace
