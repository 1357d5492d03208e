// The check after each command of whether the current language is the selected frame's: it is told once for each
// language, a frame that cannot be read is of no known language, and an interrupt that comes while the frame is read
// is still heard after the check.
#include "vesk/languages/c_language_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/commands/top_level.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

enum language frame_is_cplus() { return language_cplus; }
enum language frame_is_c() { return language_c; }

enum language frame_read_interrupted() {
  set_quit_flag();
  quit_if_interrupted();
  return language_cplus;
}

enum language frame_unreadable() { error("No registers."); }

class FrameLanguageCheck : public testing::console_test {
protected:
  FrameLanguageCheck() : saved_(testing::use_c_language()), saved_hook_(frame_language_services().frame_language) {}
  ~FrameLanguageCheck() override {
    frame_language_services().frame_language = saved_hook_;
    clear_quit_flag();
    current_language() = saved_;
  }

  /// The check's output, with the frame of `frame`'s language selected.
  std::string check(enum language (*frame)()) {
    frame_language_services().frame_language = frame;
    (void)out.release();
    check_frame_language_change();
    return out.release();
  }

  const language_defn *saved_;
  enum language (*saved_hook_)();
};

constexpr const char mismatch[] = "Warning: the current language does not match this frame.\n";

TEST_F(FrameLanguageCheck, TellsOfAMismatchOnceForEachLanguage) {
  set_language(language_c);
  (void)check(frame_is_c);
  EXPECT_EQ(check(frame_is_cplus), mismatch);
  EXPECT_EQ(check(frame_is_cplus), "");
  // Back in a frame of the language and out again: the language has not changed, so nothing more is said.
  EXPECT_EQ(check(frame_is_c), "");
  EXPECT_EQ(check(frame_is_cplus), "");
  // Another language and then C again: the mismatch is told anew.
  set_language(language_asm);
  EXPECT_EQ(check(frame_is_cplus), mismatch);
  set_language(language_cplus);
  EXPECT_EQ(check(frame_is_cplus), "");
  set_language(language_c);
  EXPECT_EQ(check(frame_is_cplus), mismatch);
}

TEST_F(FrameLanguageCheck, AFrameThatCannotBeReadIsOfNoKnownLanguage) {
  set_language(language_asm);
  EXPECT_EQ(check(frame_unreadable), "");
  EXPECT_FALSE(quit_flag_pending());
}

TEST_F(FrameLanguageCheck, AnInterruptWhileTheFrameIsReadIsHeardAtTheNextCheck) {
  set_language(language_minimal);
  EXPECT_EQ(check(frame_read_interrupted), "");
  EXPECT_TRUE(quit_flag_pending());
  auto caught = catch_exception(RETURN_MASK_ALL, [] { quit_if_interrupted(); });
  ASSERT_TRUE(caught.has_value());
  EXPECT_EQ(caught->reason, RETURN_QUIT);
}

} // namespace
} // namespace vesk
