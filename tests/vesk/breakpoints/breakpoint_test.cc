/*
 * Exercises breakpoint objects directly, without a process. It checks the location type and
 * condition state derived from a breakpoint's kind, the internal errors raised by the base kind,
 * and the annotations sent to a front end when breakpoints change. The fixture turns internal
 * errors into recorded questions, so a test can read their text and still carry on. The settings
 * it touches are global, and its destructor puts them back for the next test.
 */
#include "vesk/support/console_fixture.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_annotations.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"

namespace vesk {
namespace {

class Breakpoints : public testing::console_test {
protected:
  Breakpoints() {
    // The hook answers 0 to each question, which declines to quit. Together with the ask setting
    // below, an internal error then ends as an ordinary error, "Command aborted.", that
    // catch_exception can take.
    set_query_hook([&](std::string_view question, char) {
      questions.emplace_back(question);
      return 0;
    });
    internal_error_problem().should_quit = internal_problem_ask;
    internal_error_problem().should_dump_core = internal_problem_no;
  }
  ~Breakpoints() override {
    set_query_hook({});
    internal_error_problem() = saved;
    annotation_level() = 0;
  }
  std::vector<std::string> questions;
  // A copy, made by the member initialiser before the constructor body changes the settings, so
  // the destructor can restore the original values.
  const internal_problem saved = internal_error_problem();
};

TEST_F(Breakpoints, ALocationsTypeFollowsItsOwnersKind) {
  const struct {
    bptype kind;
    bp_loc_type location;
  } cases[] = {
      {bp_breakpoint, bp_loc_software_breakpoint},
      {bp_until, bp_loc_software_breakpoint},
      {bp_hardware_breakpoint, bp_loc_hardware_breakpoint},
      {bp_hardware_watchpoint, bp_loc_hardware_watchpoint},
      {bp_read_watchpoint, bp_loc_hardware_watchpoint},
      {bp_access_watchpoint, bp_loc_hardware_watchpoint},
      {bp_watchpoint, bp_loc_other},
      {bp_catchpoint, bp_loc_other},
      {bp_static_tracepoint, bp_loc_other},
      {bp_gnu_ifunc_resolver_return, bp_loc_software_breakpoint},
  };
  for (const auto &c : cases) {
    breakpoint b;
    b.type = c.kind;
    const auto location = b.allocate_location();
    EXPECT_EQ(location->owner, &b);
    EXPECT_EQ(location->loc_type, c.location) << c.kind;
    EXPECT_TRUE(location->enabled);
    // Code locations carry their condition to a target that evaluates conditions.
    EXPECT_EQ(location->condition_changed,
              c.location == bp_loc_software_breakpoint || c.location == bp_loc_hardware_breakpoint
                  ? condition_modified
                  : condition_unchanged);
  }
}

TEST_F(Breakpoints, TheBaseKindHasNoCodeOfItsOwn) {
  breakpoint b;
  b.type = bp_breakpoint;
  EXPECT_TRUE(b.explains_signal(VESK_SIGNAL_TRAP));
  EXPECT_FALSE(b.print_one(nullptr));
  auto caught = catch_exception(RETURN_MASK_ALL, [&] { b.print_mention(); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Command aborted.");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("internal-error: base_breakpoint_print_mention: pure virtual function called"),
            std::string::npos)
      << questions[0];

  // The type is left unset here, so no location type can be chosen and allocation ends in an
  // internal error.
  breakpoint none;
  ASSERT_TRUE(catch_exception(RETURN_MASK_ALL, [&] { none.allocate_location(); }));
  EXPECT_NE(questions.back().find("internal-error: unknown breakpoint type"), std::string::npos);
}

TEST_F(Breakpoints, ChangesMarkTheFrontEndsTableStaleOncePerPrompt) {
  _initialize_annotate();
  annotate_display_prompt();
  // Negative numbers mark internal breakpoints, which a front end is not told about. For the
  // user's breakpoint, the first change after a prompt prints the annotation and later ones stay
  // silent until the next prompt; at level 0 nothing is printed.
  breakpoint user, internal;
  user.number = 3;
  internal.number = -1;
  observers().breakpoint_created.notify(&user);
  EXPECT_EQ(out.string(), "");
  annotation_level() = 2;
  observers().breakpoint_created.notify(&internal);
  EXPECT_EQ(out.string(), "");
  observers().breakpoint_modified.notify(&user);
  observers().breakpoint_deleted.notify(&user);
  EXPECT_EQ(out.string(), "\n\032\032breakpoints-invalid\n");
  annotate_display_prompt();
  observers().breakpoint_deleted.notify(&user);
  EXPECT_EQ(out.string(), "\n\032\032breakpoints-invalid\n\n\032\032breakpoints-invalid\n");
}

} // namespace
} // namespace vesk
