/*
 * Builds argument lists for commands out of text that arrives in pieces. Text gathers in one open
 * argument; ending it applies the marks and moves it to the finished list, which a taker hands out
 * flat or cut into commands at the pipes. Marks outlive end_argument but not separate or a taker.
 * A caller has to end the open argument before it takes the list, or that argument stays behind
 * for the next command.
 */
#include "pelk/specs/command_builder.h"

#include <utility>

namespace pelk {

void command_builder::append(std::string_view text) {
  if (!current_) current_ = argument{};
  current_->text += text;
  // An empty text leaves a pipe a pipe, whereas "|" followed by "x" becomes the ordinary word
  // "|x".
  current_->is_pipe &= text.empty();
}

void command_builder::end_argument() {
  std::optional<argument> finished = std::exchange(current_, std::nullopt);
  if (!finished || !resolve(finished->text)) return;
  apply_marks(finished->text);
  arguments_.push_back(std::move(*finished));
}

void command_builder::separate() {
  end_argument();
  marks = {};
}

void command_builder::add_argument(std::string_view text) {
  append(text);
  separate();
}

void command_builder::start_pipe() {
  end_argument();
  current_ = {.text = "|", .is_pipe = true};
}

/// Replaces a name by the file that it stands for; false when the argument is to be dropped.
bool command_builder::resolve(std::string &text) {
  if (marks.this_is_library_file) text = state_->paths.find_file(text);
  if (!marks.this_is_linker_script) return true;
  const std::optional<std::string> script = state_->paths.find_startfile(text);
  if (!script) {
    state_->diagnostics.error("unable to locate default linker script %qs in the library search paths", text);
    return false;
  }
  // The argument in hand is not in the list yet, so the option lands just before the script's
  // path.
  store("--script");
  text = *script;
  return true;
}

void command_builder::apply_marks(const std::string &text) {
  if (!marks.delete_this_arg && !marks.this_is_output_file) return;
  // "-o=a.s" gives "a.s". Without a "=", npos + 1 wraps to 0 and the whole option is kept.
  const std::string file = text.starts_with('-') ? text.substr(text.rfind('=') + 1) : text;
  if (marks.delete_this_arg) state_->temporaries.delete_always(file);
  if (!marks.this_is_output_file) return;
  state_->temporaries.delete_on_failure(file);
  if (const std::optional<size_t> number = state_->input.number) state_->infiles[*number].outfile = text;
}

argument_vector command_builder::take_arguments() {
  argument_vector texts;
  for (argument &finished : std::exchange(arguments_, {})) texts.push_back(std::move(finished.text));
  marks = {};
  return texts;
}

command_pipeline command_builder::take_pipeline() {
  command_pipeline commands(1);
  for (argument &finished : std::exchange(arguments_, {})) {
    if (finished.is_pipe)
      commands.emplace_back();
    else
      commands.back().push_back(std::move(finished.text));
  }
  // A pipe at the end leaves an empty command behind. Dropping it also makes the pipeline empty
  // when there were no arguments, which run_command tests for.
  std::erase(commands, argument_vector());
  marks = {};
  return commands;
}

} // namespace pelk
