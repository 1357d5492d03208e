#include "corvel/ar/index_builder.h"

#include "corvel/ar/archive_files.h"
#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "libquarn/option_parser.h"
#include "orx/archive/archive.h"
#include "orx/core/open.h"

namespace corvel {
namespace {

constexpr std::string_view usage_text = R"([options] archive
 Generate an index to speed access to archives
 The options are:
  @<file>                      Read options from <file>
  --plugin <name>              Load the specified plugin
  -D                           Use zero for symbol map timestamp (default)
  -U                           Use an actual symbol map timestamp
  -t                           Update the archive's symbol map timestamp
  -h --help                    Print this help message
  -v --version                 Print version information
)";

enum class option_id { deterministic, actual_dates, touch, help, version, plugin, target };
using enum option_id;

constexpr option_row<option_id> options[] = {
    {deterministic, 'D'},
    {actual_dates, 'U'},
    {touch, 't'},
    {help, 'h', "help"},
    {help, 'H'},
    {version, 'v', "version"},
    {version, 'V'},
    {plugin, no_letter, "plugin", option_argument::required},
    {target, no_letter, "target", option_argument::required},
};

} // namespace

int index_builder::execute() {
  library.settings.program_path = arguments[0];
  if (arguments.size() < 2) exit_with_usage(usage_text, 1);

  bool touch_only = false, show_help = false, show_version = false;
  option_parser parser(arguments, options);
  while (const auto option = parser.next()) {
    // The parser has said what was wrong; no archive is touched under a command line that was not understood.
    if (option->kind == option_kind::invalid) exit_with_usage(usage_text, 1);
    switch (option->id) {
    case deterministic: settings_.deterministic = true; break;
    case actual_dates: settings_.deterministic = false; break;
    case touch: touch_only = true; break;
    case help: show_help = true; break;
    case version: show_version = true; break;
    case plugin: library.settings.plugin = option->text(); break;
    case target: settings_.target = option->text(); break;
    }
  }
  if (show_help) exit_with_usage(usage_text, 0);
  if (show_version) print_version("ranlib");

  int status = 0;
  for (const std::string_view name : parser.operands())
    status |= touch_only ? ranlib_touch(name) : ranlib_only(library, name, settings_);
  return status;
}

int index_builder::ranlib_touch(std::string_view name) {
  if (!is_usable_input(name)) return 1;
  auto archive = orx_fopen(library, name, {}, both_direction);
  if (!archive) orx_fatal(name);
  if (!is_recognised_as(*archive, orx_archive, name)) xexit(1);
  if (!archive->has_armap) fatal("%s: no archive map to update", name);

  archive->flags.set(ORX_DETERMINISTIC_OUTPUT, settings_.deterministic.value_or(true));
  orx_update_armap_timestamp(*archive);
  if (!orx_close_all_done(std::move(archive))) orx_fatal(name);
  return 0;
}

} // namespace corvel
