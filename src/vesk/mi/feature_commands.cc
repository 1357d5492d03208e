// What the debugger and the target support, as the machine interface reports it to a front end, and the target's
// operating-system data.

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/script.h"
#include "vesk/languages/ada/ada_exceptions.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/osdata.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

ui_out &out() { return *current_uiout(); }

bool scripting_initialised() {
  const auto &initialized = script_extensions().python_initialized;
  return initialized && initialized();
}

void mi_cmd_list_features(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-list-features should be passed no arguments");
  const ui_out_emit_list features(out(), "features");
  for (const char *feature : {"frozen-varobjs", "pending-breakpoints", "thread-info", "data-read-memory-bytes",
                              "breakpoint-notifications", "ada-task-info", "language-option", "info-vesk-mi-command",
                              "undefined-command-error-code", "exec-run-start-option"}) {
    out().field_string("", feature);
  }
  if (scripting_initialised()) out().field_string("", "python");
}

void mi_cmd_list_target_features(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-list-target-features should be passed no arguments");
  const ui_out_emit_list features(out(), "features");
  if (current_target().can_async_p()) out().field_string("", "async");
  if (current_target().can_execute_reverse()) out().field_string("", "reverse");
}

void mi_cmd_info_vesk_mi_command(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("Usage: -info-vesk-mi-command MI_COMMAND_NAME");
  std::string_view name = argv[0];
  if (name.starts_with('-')) name.remove_prefix(1);
  const ui_out_emit_tuple command(out(), "command");
  out().field_string("exists", mi_lookup(name) != nullptr ? "true" : "false");
}

void mi_cmd_info_ada_exceptions(std::string_view, const mi_arguments &argv) {
  if (argv.size() > 1) error("Usage: -info-ada-exceptions [REGEXP]");
  const std::vector<ada_exc_info> exceptions = ada_exceptions_list(argv.empty() ? std::string_view() : argv[0]);
  veskarch *arch = get_current_arch();
  const ui_out_emit_table table(out(), 2, int(exceptions.size()), "ada-exceptions");
  out().table_header(1, ui_left, "name", "Name");
  out().table_header(1, ui_left, "address", "Address");
  out().table_body();
  for (const ada_exc_info &info : exceptions) {
    const ui_out_emit_tuple row(out(), {});
    out().field_string("name", info.name);
    out().field_core_addr("address", arch, info.addr);
  }
}

void mi_cmd_info_os(std::string_view, const mi_arguments &argv) {
  if (argv.size() > 1) error("Usage: -info-os [INFOTYPE]");
  info_osdata(argv.empty() ? nullptr : argv[0].c_str(), out());
}

} // namespace

void _initialize_mi_cmd_info() {
  mi_add_command("list-features", mi_cmd_list_features);
  mi_add_command("list-target-features", mi_cmd_list_target_features);
  mi_add_command("info-ada-exceptions", mi_cmd_info_ada_exceptions);
  mi_add_command("info-vesk-mi-command", mi_cmd_info_vesk_mi_command);
  mi_add_command("info-os", mi_cmd_info_os);
}

} // namespace vesk
