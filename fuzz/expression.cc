// Any text as an expression, in process: each line is parsed in the current language (C, until a line "set language
// NAME" chooses another), its prefix form dumped and printed back, then evaluated and its value printed, with and
// without side effects.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/console/initialisers.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"

namespace {

using namespace vesk;

void exercise(const std::string &text) {
  expression_up exp;
  if (catch_exception(RETURN_MASK_ALL, [&] { exp = parse_expression(text); })) return;
  // The dump names host addresses, which differ from run to run; the rest is kept when transcripts are. The dump
  // prints the expression back itself, so it is printed a second time only to be kept.
  static ui_file dump;
  (void)catch_exception(RETURN_MASK_ALL, [&] { dump_prefix_expression(*exp, dump); });
  fuzz_output &discard = debugger_output();
  if (discard.keeping()) (void)catch_exception(RETURN_MASK_ALL, [&] { print_expression(*exp, discard); });
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    value_ref_ptr v = evaluate_type(*exp);
    value_print(v.get(), discard, get_user_print_options());
  });
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    value_ref_ptr v = evaluate_expression(*exp);
    value_print(v.get(), discard, get_user_print_options());
  });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  check_leaks_at_the_end(argc, argv);
  start_debugger(rtems_configuration);
  begin_fuzzing(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view input = as_text(data, size);
  set_language(language_c);
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string line(input.substr(start, end - start));
    start = end + 1;
    if (line.find('\0') != std::string::npos) continue;
    if (line.starts_with("set language ")) {
      const enum language chosen = language_enum(std::string_view(line).substr(13));
      if (chosen != language_unknown && chosen != language_auto) set_language(chosen);
      continue;
    }
    exercise(line);
  }
  reset_debugger(input);
  return 0;
}
