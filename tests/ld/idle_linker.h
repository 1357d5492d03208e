// A linker that is not run, for tests that drive its parts directly.
#pragma once

#include "ld/linker.h"
#include "ld/script/parser.h"

#include <gtest/gtest.h>

struct idle_linker : ld::linker {
  idle_linker() : linker(bare_metal_configuration, {"ld"}) {
    emulation = ld::ldemul_choose_mode(*this, ld::default_emulation);
    options.default_target = emulation->target_name();
    emulation->before_parse();
  }

  /// What `action` writes to standard error, followed by "[exit]" if it ends the link.
  template <class Action> std::string errors_of(Action action) {
    captured_output errors(standard_error());
    const int status = run_to_exit([&] { return action(), 0; });
    return errors.take() + (status == 0 ? "" : "[exit]");
  }

  std::string read_script(const std::string &text) {
    scanner.lex_redirect(text, "t", 1);
    return errors_of([this] { ld::parse_script(*this); });
  }
};
