// Plain text, references to other specs, and calls of functions.
#include "pelk/specs/spec_expander.h"

#include "libquarn/ascii.h"

#include <utility>

namespace pelk {
namespace {

// Bounds the nesting of do_spec_1. It stops loops that pass through no named spec, such as a
// function whose result calls that function again.
constexpr int max_depth = 200;

struct spec_letter {
  char letter;
  std::string_view name;
};

constexpr spec_letter spec_letters[] = {{'a', "asm"},       {'A', "asm_final"}, {'C', "cpp"}, {'1', "tevu"},
                                        {'2', "tevuplus"},  {'l', "link"},      {'L', "lib"}, {'G', "libpelk"},
                                        {'S', "startfile"}, {'E', "endfile"}};

/// Takes the text up to the parenthesis that closes one already open, and that parenthesis.
std::optional<std::string_view> take_parenthesised(std::string_view &text) {
  // In "a(b)c)" the inner pair raises and lowers the depth, and the last parenthesis finds it at
  // zero: the result is "a(b)c". The counter wraps on that last decrement, but the function
  // returns at once. Without a closing parenthesis the text is left untouched.
  for (size_t length = 0, depth = 0; length < text.size(); ++length) {
    if (text[length] == '(') ++depth;
    if (text[length] == ')' && depth-- == 0) return take_count(text, length + 1).substr(0, length);
  }
  return std::nullopt;
}

} // namespace

// The state and its runner are held by reference and must outlive the expander. Functions get a
// callback that turns a failed expansion into an empty list.
spec_expander::spec_expander(driver_state &state, executor execute)
    : state_(state), diagnostics_(state.diagnostics), execute_(std::move(execute)), temporary_names_(state),
      functions_(state, [this](std::string spec) { return do_spec_2(std::move(spec)).value_or(argument_vector()); }),
      current_{command_builder(state)} {
  if (!execute_) execute_ = std::bind_front(&stage_runner::execute, &state.runner);
}

// The two entries take a copy of the spec, because `%:include` may replace any spec while it is being expanded.

bool spec_expander::do_spec(std::string spec) {
  // Starting afresh discards whatever a failed spec left in the builder.
  current_ = {command_builder(state_)};
  if (!do_spec_1(spec)) return false;
  // The last line need not end in a newline, so what remains is run here. If nothing remains,
  // run_command finds no command and succeeds.
  command().end_argument();
  return run_command();
}

std::optional<argument_vector> spec_expander::do_spec_2(std::string spec) {
  // The surrounding expansion is put aside and put back even after a failure, so a half-built
  // argument and its marks survive. A "|" in the result is a plain word.
  expansion outer = std::exchange(current_, {command_builder(state_)});
  const bool expanded = do_spec_1(spec);
  command().end_argument();
  argument_vector arguments = command().take_arguments();
  current_ = std::move(outer);
  return expanded ? std::optional(std::move(arguments)) : std::nullopt;
}

bool spec_expander::do_spec_1(std::string_view spec, std::optional<std::string_view> soft_matched_part) {
  if (++depth_ > max_depth) diagnostics_.fatal_error("spec %qs is nested too deeply", spec);
  spec_cursor cursor{spec, spec, soft_matched_part};
  bool going = true;
  while (going && !cursor.rest.empty()) going = expand_next(cursor);
  // Within function arguments the end of any nested spec ends the argument too: "%(foo)bar" gives
  // two arguments there and one elsewhere.
  if (processing_spec_function_ > 0) command().end_argument();
  --depth_;
  return going;
}

bool spec_expander::expand_next(spec_cursor &cursor) {
  switch (const char c = take_character(cursor.rest)) {
  case '\n':
    // The argument has to be ended first, since a trailing "|" is still open and ends_in_pipe
    // looks at finished ones. With pipes on, such a line is joined to the next; otherwise it is
    // run by itself.
    command().end_argument();
    return (command().ends_in_pipe() && state_.options.opts.x_use_pipes) || run_command();
  case '%': return expand_directive(cursor);
  case '|': command().start_pipe(); break;
  case ' ':
  case '\t': command().separate(); break;
  case '\\':
    // The next character loses its meaning, be it "%", a blank or a newline. A backslash at the
    // very end is dropped.
    if (!cursor.rest.empty()) command().append(take_count(cursor.rest, 1));
    break;
  default: command().append({&c, 1});
  }
  return true;
}

bool spec_expander::run_command() {
  const command_pipeline commands = command().take_pipeline();
  // Exported anew for each command, as `%<` may have changed the switches since the last one.
  state_.runner.xputenv("AMBRAT_PELK_OPTIONS", state_.switches.exported_text());
  if (commands.empty()) return true;
  // Only a specs file of the user's can end a command inside the arguments of a function.
  if (processing_spec_function_ > 0) diagnostics_.fatal_error("malformed spec function arguments");
  return execute_(commands);
}

bool spec_expander::expand_directive(spec_cursor &cursor) {
  if (cursor.rest.empty()) diagnostics_.fatal_error("spec %qs invalid", cursor.whole);
  const char letter = take_character(cursor.rest);
  switch (letter) {
  case '%': command().append("%"); return true;
  case '{': return handle_braces(cursor.rest);
  case 'W': return handle_output_braces(cursor);
  case ':': return call_function(cursor.rest);
  case '(': {
    const std::string_view name = take_enclosed(cursor, ")");
    return expand_named(name, std::string(state_.specs.value_of(name)));
  }
  case 'e': diagnostics_.error("%s", take_until(cursor.rest, "\n")); return false;
  case 'n':
    diagnostics_.inform(unknown_location, "%s", take_until(cursor.rest, "\n"));
    // The newline belongs to the message. Left in place, it would end the command being built.
    take(cursor.rest, "\n");
    return true;
  default: break;
  }

  // These letters are looked up before the directive functions are asked, so a letter listed here
  // would hide a directive of the same name.
  if (const auto *named = std::ranges::find(spec_letters, letter, &spec_letter::letter);
      named != std::end(spec_letters)) {
    const compiler *entry = state_.input.incompiler;
    // A compiler's own preprocessor spec takes the place of the general one, yet it is expanded
    // under the name "cpp", so a reference to that name from inside it counts as a loop.
    const bool has_own = letter == 'C' && entry && entry->cpp_spec;
    return expand_named(named->name, std::string(has_own ? *entry->cpp_spec : state_.specs.value_of(named->name)));
  }
  // Each function declines a letter that is not its own. One that nobody claims is reported, but
  // the expansion goes on.
  if (!expand_file_directive(letter, cursor) && !expand_option_directive(letter, cursor) &&
      !expand_directory_directive(letter))
    diagnostics_.error("spec failure: unrecognized spec option %qc", letter);
  return true;
}

std::string_view spec_expander::take_enclosed(spec_cursor &cursor, std::string_view closer) {
  // The first closer ends the text; nesting is not counted here as it is in take_parenthesised.
  const std::string_view enclosed = take_until(cursor.rest, closer);
  if (!take(cursor.rest, closer)) diagnostics_.fatal_error("spec %qs invalid", cursor.whole);
  return enclosed;
}

bool spec_expander::expand_named(std::string_view name, std::string value) {
  // The active names form a stack, so an indirect loop is caught as well: if "a" uses "b" and "b"
  // uses "a", the second "a" is fatal. Using a spec twice in succession is fine.
  if (std::ranges::count(active_specs_, name) > 0) diagnostics_.fatal_error("spec %qs refers to itself", name);
  active_specs_.emplace_back(name);
  const bool expanded = do_spec_1(value);
  active_specs_.pop_back();
  return expanded;
}

bool spec_expander::call_function(std::string_view &text) {
  const std::string_view name = take_while(text, [](char c) { return ascii::is_idnum(c) || c == '-'; });
  if (text.empty()) diagnostics_.fatal_error("no arguments for spec function");
  if (!take(text, "(")) diagnostics_.fatal_error("malformed spec function name");
  const std::optional<std::string_view> argument_spec = take_parenthesised(text);
  if (!argument_spec) diagnostics_.fatal_error("malformed spec function arguments");
  const spec_functions::function function = spec_functions::find(name);
  if (!function) diagnostics_.fatal_error("unknown spec function %qs", name);

  // A count and not a flag, because arguments can contain calls: in "%:f(%:g(x))" it reaches 2
  // while the inner call is handled.
  ++processing_spec_function_;
  const std::optional<argument_vector> arguments = do_spec_2(std::string(*argument_spec));
  if (!arguments) diagnostics_.fatal_error("error in args to spec function %qs", name);
  const std::string result = (functions_.*function)(*arguments);
  // Lowered before the result is expanded, so that outside any other call the result can join the
  // text around it and may contain whole commands.
  --processing_spec_function_;
  return result.empty() || do_spec_1(result);
}

} // namespace pelk
