/*
 * Checks the text that annotation calls write at each level, how repeated invalidation markers are
 * held back until the next prompt, and that the signal hooks run even at level 0. The level is
 * global, so the fixture resets it after each test.
 */
#include "console_fixture.h"

#include "vesk/support/annotations.h"

namespace vesk {
namespace {

class Annotations : public testing::console_test {
protected:
  ~Annotations() override { annotation_level() = 0; }
};

TEST_F(Annotations, EachLevelEmitsItsMarkers) {
  // With 32-bit addresses, 0xffffffff00001000 is printed as 0x1000.
  hooks.address_width = 32;
  struct expectation {
    int level;
    const char *printed;
  };
  const expectation cases[] = {
      {0, ""},
      {1, "\032\032/src/a.c:12:340:beg:0x1000\n"},
      {2, "\n\032\032source /src/a.c:12:340:beg:0x1000\n\n\032\032breakpoint 1\n\n\032\032field 3\n"
          "\n\032\032value-begin *\n\n\032\032elt-rep 4\n"},
      {3, "\n\032\032source /src/a.c:12:340:beg:0x1000\n\n\032\032breakpoint 1\n"},
  };
  for (const auto &c : cases) {
    // Clears the previous level's output, so each case is compared alone.
    out.rewind();
    annotation_level() = c.level;
    if (c.level > 0) annotate_source("/src/a.c", 12, 340, false, nullptr, 0xffffffff00001000);
    annotate_breakpoint(1);
    annotate_field(3);
    annotate_value_begin(true);
    annotate_elt_rep(4);
    EXPECT_EQ(out.string(), c.printed) << c.level;
  }
}

TEST_F(Annotations, BreakpointsAreInvalidOnceBetweenPrompts) {
  annotation_level() = 2;
  annotate_display_prompt();
  annotate_breakpoint_changed(1);
  annotate_breakpoint_changed(2);
  annotate_breakpoint_changed(-1);
  EXPECT_EQ(out.string(), "\n\032\032breakpoints-invalid\n");
  // A new prompt lets the breakpoint marker through once more; the frames marker is held back
  // separately.
  annotate_display_prompt();
  annotate_breakpoint_changed(3);
  annotate_frames_invalid();
  annotate_frames_invalid();
  EXPECT_EQ(out.string(), "\n\032\032breakpoints-invalid\n\n\032\032breakpoints-invalid\n\n\032\032frames-invalid\n");
}

TEST_F(Annotations, TheSignalHooksRunAtEveryLevel) {
  int calls = 0;
  // The steps of 1 and 10 differ so that a total of 11 shows each hook ran once.
  set_annotate_signal_hooks([&] { ++calls; }, [&] { calls += 10; });
  annotate_signalled();
  annotate_signal();
  set_annotate_signal_hooks({}, {});
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(out.string(), "");
}

} // namespace
} // namespace vesk
