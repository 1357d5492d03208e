#include "pelk/wrappers/archiver_wrapper.h"

#include "libquarn/pipeline.h"
#include "libquarn/relative_prefix.h"
#include "libquarn/response_file.h"
#include "pelk/search/installation.h"

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace pelk {
namespace {

constexpr std::string_view plugin_name = "libmervo_plugin.so";

/// Runs the tool at `tool` with `command`, and gives the status to pass on.
int run_tool(const std::string &tool, const argument_vector &command) {
  const auto [error, status] = pex_one(PEX_LAST | PEX_SEARCH, tool, command, "pelk-" + tool);
  if (!error && WIFEXITED(status)) return WEXITSTATUS(status);
  if (error)
    standard_error().print("Error running %s: %s\n", tool, error->text);
  else if (WIFSIGNALED(status))
    standard_error().print("%s terminated with signal %d [%s]%s\n", tool, WTERMSIG(status), strsignal(WTERMSIG(status)),
                           WCOREDUMP(status) ? ", core dumped" : "");
  return 1;
}

/// Whether the command line holds an argument past the program's name once its response files are read.
bool given_anything(argument_vector arguments) {
  expandargv(arguments);
  return arguments.size() > 1;
}

} // namespace

int archiver_wrapper::run() {
  const file_search installed = installed_directories();
  const std::optional<std::string> plugin = installed.find_a_file(plugin_name, R_OK);
  if (!plugin) fail_to_find("plugin", plugin_name);

  argument_vector own = arguments_;
  // The archiver's key letters may come without a dash only as its very first argument, which may also come from a
  // response file: the archiver would read that first, so the key is looked for among what it holds.
  if (tool_ == "ar") {
    expandargv(own);
    if (own.size() > 1 && !own[1].starts_with('-')) own[1].insert(0, "-");
  }
  // The tool names itself in its messages and usage as the user called the wrapper, not by the path it was found at.
  const std::string tool = find_tool(installed);
  argument_vector command{arguments_.front()};
  // Given nothing, the index builder says how it is used; the plug-in's option alone would count as an argument.
  // Response files that hold nothing give it nothing as well.
  if (tool_ != "ranlib" || given_anything(own)) command.insert(command.end(), {"--plugin", *plugin});
  command.insert(command.end(), own.begin() + 1, own.end());
  return run_tool(tool, command);
}

file_search archiver_wrapper::installed_directories() const {
  const std::optional<std::string> exec_prefix = environment_value("PELK_EXEC_PREFIX");
  const std::string program = exec_prefix ? concat(*exec_prefix, "pelk-", tool_) : arguments_.front();
  file_search directories;
  const auto add_installation = [&](const std::string &configured_place) {
    const auto relocated = [&](const std::string &directory) {
      return make_relative_prefix(program, configured_place, directory).value_or(directory);
    };
    directories.add_prefix(tool_directory(relocated(configured_library_directory()), triple_) + "bin/");
    directories.add_prefix(relocated(configured_program_directory()) + machine_suffix(triple_));
  };
  add_installation(configured_bin_directory());
  // As the drivers read and export it, the variable names the compiler's libraries.
  if (exec_prefix) add_installation(configured_library_directory());
  return directories;
}

std::string archiver_wrapper::find_tool(const file_search &installed) const {
  if (std::optional<std::string> tool = installed.find_a_file(tool_, X_OK)) return *tool;
  file_search path;
  path.prefix_from_env("PATH");
  const std::string full_name = concat(triple_, "-", tool_);
  if (std::optional<std::string> tool = path.find_a_file(full_name, X_OK)) return *tool;
  fail_to_find("binary", full_name);
}

void archiver_wrapper::fail_to_find(std::string_view kind, std::string_view name) const {
  standard_error().print("%s: Cannot find %s '%s'\n", arguments_.front(), kind, name);
  xexit(1);
}

} // namespace pelk
