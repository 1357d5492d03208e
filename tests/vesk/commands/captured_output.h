// What commands print, captured: the standard output stream and the current structured output write to one string
// for as long as the object lives. Questions are answered yes, as in batch mode.
#pragma once

#include "../support/error_message.h"
#include "vesk/languages/c_language_fixture.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/values/command_evaluation.h"

#include <string>

namespace vesk {

class captured_output {
public:
  captured_output()
      : out_(text_), stdout_(vesk_stdout(), &text_), stderr_(vesk_stderr(), &text_), uiout_(current_uiout()),
        batch_(batch_flag()) {
    current_uiout() = &out_;
    batch_flag() = true;
    install_command_evaluator();
    testing::use_c_language();
  }
  ~captured_output() {
    current_uiout() = uiout_;
    batch_flag() = batch_;
  }
  captured_output(const captured_output &) = delete;
  captured_output &operator=(const captured_output &) = delete;

  /// What was printed since the last call.
  std::string take() { return text_.release(); }

private:
  string_file text_;
  cli_ui_out out_;
  scoped_restore_ui_file stdout_, stderr_;
  ui_out *uiout_;
  bool batch_;
};

} // namespace vesk
