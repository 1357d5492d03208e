// A program space whose one object file has a unit over a source file written to a scratch directory: two
// functions with their lines, a global variable and a label, as a reader would record them.
#pragma once

#include "support/scratch_directory.h"
#include "symtab_fixture.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/languages/c_language_fixture.h"
#include "vesk/printing/print_commands.h"
#include "vesk/support/cli_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/values/command_evaluation.h"

#include <string>

namespace vesk::testing {

class source_test : public symtab_test {
protected:
  source_test() {
    [[maybe_unused]] static const bool registered =
        (register_prefix_commands(), _initialize_printcmd(), _initialize_linespec(), _initialize_source_files(),
         _initialize_source_listing(), true);
    install_command_evaluator();
    testing::use_c_language();
    saved_spaces_ = std::move(program_spaces());
    program_spaces().clear();
    program_spaces().emplace_back(&pspace_);
    saved_source_path_ = source_path();
    init_source_path();
    clear_current_source_symtab_and_line();
    saved_uiout_ = current_uiout();
    current_uiout() = &uiout_;
    hooks.terminal = false;
    run_unset("substitute-path", nullptr);
    hooks.terminal = true;
    std::string text;
    for (int line = 1; line <= 40; ++line) text += "line " + std::to_string(line) + (line == 22 ? " needle\n" : "\n");
    dir_.write("src/main.c", text);
    unit_ = build_unit();
  }
  ~source_test() override {
    clear_current_source_symtab_and_line();
    forget_last_source_visited();
    // The rules and directories a test gave would name other tests' files after it. The fixture's hooks answer
    // the question, whatever hooks the test installed.
    install_hooks(&hooks);
    hooks.terminal = false;
    run_unset("substitute-path", nullptr);
    source_path() = saved_source_path_;
    current_uiout() = saved_uiout_;
    [[maybe_unused]] program_space *ours = program_spaces().front().release();
    program_spaces() = std::move(saved_spaces_);
  }

  /// main over [0x1000, 0x1040) with lines 10 to 14 (line 12 has no code), helper over [0x1040, 0x1060) with lines
  /// 20 and 21, a global variable `counter` at line 5 and a label `again` at 0x1010 in main.
  symtab *build_unit() {
    builder_.start_symtab("main.c", dir_ / "src", 0x1000);
    const std::pair<int, CORE_ADDR> lines[] = {{10, 0x1000}, {11, 0x1008}, {13, 0x1010}, {14, 0x1020},
                                               {20, 0x1040}, {21, 0x1048}, {0, 0x1060}};
    for (auto [line, pc] : lines) builder_.record_line(*builder_.current_subfile(), line, pc);
    symbol *counter = add("counter", &builder_.global_symbols);
    counter->line = 5;
    counter->ginfo.value.address = 0x2000;
    symbol *fn = open_function("main", 0x1000);
    fn->line = 10;
    symbol *label = add("again", &builder_.local_symbols, LABEL_DOMAIN, LOC_LABEL);
    label->ginfo.value.address = 0x1010;
    label->line = 13;
    close_scope(0x1040);
    open_function("helper", 0x1040)->line = 20;
    close_scope(0x1060);
    symtab *s = builder_.end_symtab(0x1060, *record_, 0);
    for (symtab *each : record_->symtabs) each->objfile = record_;
    return s;
  }

  /// Runs the command and gives its output, or the error's message.
  std::string run(const std::string &command) {
    out.rewind();
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { execute_command(command.c_str(), 0); });
    std::string text = out.release();
    return caught ? text + caught->message : text;
  }

  /// What `$_` holds, as an integer.
  int64_t last_value() { return evaluator().parse_and_eval_long("$_"); }

  /// Runs a subcommand of "unset", whose prefix the execution commands register.
  std::string run_unset(std::string_view name, const char *args) {
    out.rewind();
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
      const char *text = name.data();
      cmd_func(lookup_cmd(text, tables().unsetlist, "unset ", 0, 0), args, 0);
    });
    std::string text = out.release();
    return caught ? text + caught->message : text;
  }

  cli_ui_out uiout_{out};
  ui_out *saved_uiout_ = nullptr;
  std::string saved_source_path_;
  scratch_directory dir_;
  symtab *unit_ = nullptr;
  std::vector<std::unique_ptr<program_space>> saved_spaces_;
};

} // namespace vesk::testing
