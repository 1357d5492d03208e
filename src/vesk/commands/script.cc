/*
 * Reads command scripts into trees of stored command lines and runs them. A reader turns each
 * input line into a command_line and recurses for those that own a body; the finished list is
 * either run at once, as for `while` and `if`, or kept in a command's user_commands by `define`.
 * Running walks the tree through execute_control_command, whose result tells the enclosing body
 * whether to go on, leave a loop or give up. Nesting depths, trace flags and the script name sit
 * in the shared scripts() state, while the arguments of running user commands lie on a stack whose
 * top insert_args reads. Both user commands and sourced files check the room left on the thread's
 * stack before they nest deeper.
 */
#include "vesk/commands/script.h"

#include "libquarn/ascii.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/malloced.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <readline/tilde.h>

#include <fcntl.h>
#include <pthread.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vesk {

// The mode is compared by address, not by text, so script_ext_mode must point at one of these
// arrays; a different string spelling "off" would not count as off.
const char script_ext_off[] = "off", script_ext_soft[] = "soft", script_ext_strict[] = "strict";
const char *const script_ext_enums[] = {script_ext_off, script_ext_soft, script_ext_strict, nullptr};

// Built on the first call, so it can be used during static initialisation. The mode is set here
// because script_ext_mode has no initialiser of its own.
script_state &scripts() {
  static script_state state{.script_ext_mode = script_ext_soft};
  return state;
}

// Callers here test a hook before calling it, since calling an empty std::function throws
// std::bad_function_call instead of giving a readable error.
script_extension_hooks &script_extensions() {
  static script_extension_hooks hooks;
  return hooks;
}

namespace {

// Reading.

enum misc_command_type { ok_command, end_command, else_command, nop_command };

// Tied to insert_args, which reads a single digit after `$arg`: ten arguments are exactly $arg0 to
// $arg9. With a higher limit, $arg10 would still be read as $arg1 followed by a 0.
constexpr int max_user_args = 10;

// Decides whether the readers recurse after storing a line. A new control type with a body must be
// listed here, or its lines and its "end" would be taken as belonging to the enclosing body.
bool has_body(command_control_type type) {
  return type == while_control || type == if_control || type == commands_control || type == python_control ||
         type == while_stepping_control;
}

// Copies the argument, so callers may pass the c_str() of a temporary. A null argument is refused
// for if and while, but an empty string passes.
command_line build_command_line(command_control_type type, const char *argument) {
  if (argument == nullptr && (type == if_control || type == while_control))
    error("if/while commands require arguments.");
  command_line line{.control_type = type, .line = argument != nullptr ? argument : "", .body_list = {}};
  // The first body exists from the start, even if no line follows, so running and printing can use
  // body_list[0] unchecked. A second one appears only when an "else" is read.
  line.body_list.emplace_back();
  return line;
}

/// The text after a control keyword and the white space that follows it.
std::string after_keyword(std::string_view text, size_t keyword) {
  text.remove_prefix(keyword);
  while (!text.empty() && ascii::is_space(text.front())) text.remove_prefix(1);
  return std::string(text);
}

/// Classifies one input line and makes its stored form. Keywords are recognised by their beginning, as scripts
/// written for this reader expect.
misc_command_type process_next_line(const std::optional<std::string> &input, command_line &line, bool parse_commands,
                                    const line_validator &validator) {
  // The end of input closes a body just as "end" does, so a file that stops inside nested bodies
  // closes them all.
  if (!input) return end_command;
  std::string_view text(*input);
  while (!text.empty() && ascii::is_blank(text.back())) text.remove_suffix(1);
  // The text without its leading blanks serves to recognise keywords, so an indented "end" closes
  // a body too, whether or not commands are being parsed.
  std::string_view command = text;
  while (!command.empty() && ascii::is_blank(command.front())) command.remove_prefix(1);
  if (command == "end") return end_command;

  // Raw lines, for documentation and Python blocks, keep their leading blanks and lose only the
  // trailing ones. Here "else", "#" and empty lines are ordinary content, and "end" is the one
  // word with a meaning.
  if (!parse_commands) {
    line = {.control_type = simple_control, .line = std::string(text), .body_list = {}};
  } else {
    if (command.empty() || command.front() == '#') return nop_command;
    if (command == "else") return else_command;
    const auto starts = [&](std::string_view keyword) { return command.starts_with(keyword); };
    // Must come before the test for "while", which "while-stepping 5" would also pass. The whole
    // text is stored, keyword included, and print_command_lines relies on that by adding no
    // keyword of its own. The other control types store what follows the keyword: "while $i < 3"
    // becomes "$i < 3", and "if$x" becomes "$x" without needing a blank.
    if ((command.size() >= 14 && starts("while-stepping")) || (command.size() >= 8 && starts("stepping")) ||
        (command.size() >= 2 && starts("ws")))
      line = build_command_line(while_stepping_control, std::string(command).c_str());
    else if (command.size() > 5 && starts("while"))
      line = build_command_line(while_control, after_keyword(command, 5).c_str());
    else if (command.size() > 2 && starts("if"))
      line = build_command_line(if_control, after_keyword(command, 2).c_str());
    else if (command.size() >= 8 && starts("commands"))
      line = build_command_line(commands_control, after_keyword(command, 8).c_str());
    else if (command == "python")
      line = build_command_line(python_control, "");
    else if (command == "loop_break")
      line = {.control_type = break_control, .line = {}, .body_list = {}};
    else if (command == "loop_continue")
      line = {.control_type = continue_control, .line = {}, .body_list = {}};
    else
      line = {.control_type = simple_control, .line = std::string(command), .body_list = {}};
  }
  // The validator sees the stored text, so for "if $x" it gets "$x", and for loop_break an empty
  // string. If it throws, the line is never added to a body.
  if (validator) validator(line.line);
  return ok_command;
}

// Fills the bodies of CURRENT up to its "end". Gives simple_control on success and invalid_control
// when an "else" stands where none may; the caller must then drop what was read so far.
command_control_type recurse_read_control_structure(const line_source &read_line, command_line &current,
                                                    const line_validator &validator) {
  if (current.control_type == simple_control) error("Recursed on a simple control type.");
  if (current.body_list.empty()) error("Allocated body is smaller than this command type needs.");
  size_t body = 0;
  script_state &s = scripts();
  for (;;) {
    dont_repeat();
    command_line next;
    const misc_command_type kind =
        process_next_line(read_line(), next, current.control_type != python_control, validator);
    if (kind == end_command) return simple_control;
    if (kind == else_command) {
      // An "else" is accepted once, directly in an if: body is 0 before it and 1 after, so a
      // second one fails here.
      if (current.control_type != if_control || body != 0) return invalid_control;
      current.body_list.emplace_back();
      body = 1;
      continue;
    }
    if (kind == nop_command) continue;
    command_lines &lines = current.body_list[body];
    lines.push_back(std::move(next));
    // Recursing into lines.back() is sound because the nested call appends only inside that
    // element. This list does not grow meanwhile, so the reference stays valid.
    if (has_body(lines.back().control_type)) {
      ++s.control_level;
      const command_control_type nested = recurse_read_control_structure(read_line, lines.back(), validator);
      --s.control_level;
      if (nested != simple_control) return nested;
    }
  }
}

/// The line reader of bodies typed at the terminal or read from a file.
std::optional<std::string> read_next_line() {
  // Each level adds one blank to the prompt: level 0 shows ">", level 2 shows "  >". Input that is
  // not stdin gets an empty prompt.
  const int level = scripts().control_level;
  // Bounds the recursion of the reader, which goes one call deeper per nested body, so input made
  // of endless "if 1" lines ends in an error.
  if (level >= 254) error("Control nesting too deep!");
  const bool from_stdin = instream_is_stdin();
  const std::string prompt = from_stdin ? std::string(size_t(level), ' ') + ">" : std::string();
  return command_line_input(prompt, from_stdin, "commands");
}

} // namespace

// The outermost body belongs to no control line, so an "else" at this level is invalid. "end" or
// the end of input finishes it.
command_lines read_command_lines_1(const line_source &read_line, bool parse_commands, const line_validator &validator) {
  script_state &s = scripts();
  // Starting from 0 also clears a level left behind when an earlier read was ended by an error
  // between the increment and the decrement.
  s.control_level = 0;
  command_lines lines;
  command_control_type result = simple_control;
  for (;;) {
    dont_repeat();
    command_line next;
    const misc_command_type kind = process_next_line(read_line(), next, parse_commands, validator);
    if (kind == end_command) break;
    if (kind == nop_command) continue;
    if (kind == else_command) {
      result = invalid_control;
      break;
    }
    lines.push_back(std::move(next));
    if (has_body(lines.back().control_type)) {
      ++s.control_level;
      result = recurse_read_control_structure(read_line, lines.back(), validator);
      --s.control_level;
      if (result == invalid_control) break;
    }
  }
  dont_repeat();
  // A misplaced "else" discards the whole body, so that a half-read one is never stored or run.
  if (result == invalid_control) return {};
  return lines;
}

command_lines read_command_lines(std::string_view prompt, int from_tty, bool parse_commands,
                                 const line_validator &validator) {
  // The hint is printed only when the command was typed and input really comes from a terminal; a
  // script that defines commands stays silent.
  if (from_tty != 0 && input_from_terminal_p()) {
    printf_unfiltered("%s\n%s\n", prompt, "End with a line saying just \"end\".");
    vesk_flush(*vesk_stdout());
  }
  if (current_interp_named_p("console")) return read_command_lines_1(read_next_line, parse_commands, validator);
  interp *previous = interp_set_temp("console");
  // The destructor puts the interpreter back on the normal return and also when the reader or the
  // validator throws.
  struct restore_interpreter {
    interp *previous;
    ~restore_interpreter() {
      // Back as it was, without resuming anything: the console was only lent its reading.
      if (previous != nullptr) interp_set_temp(previous->name());
    }
  } restore{previous};
  return read_command_lines_1(read_next_line, parse_commands, validator);
}

// Leaves control_level as it finds it, unlike read_command_lines_1, so the caller has to set it
// first. Passing no validator means that lines are stored unchecked.
std::optional<command_line> get_command_line(command_control_type type, const char *argument) {
  command_line line = build_command_line(type, argument);
  if (recurse_read_control_structure(read_next_line, line, nullptr) == invalid_control) {
    warning("Error reading in canned sequence of commands.");
    return std::nullopt;
  }
  return line;
}

// Running.

namespace {

/// The lowest address of this thread's stack, and how much of it nesting leaves free.
struct stack_bounds {
  uintptr_t low;
  size_t reserve;
};

// Gives nothing when the system cannot tell the bounds; nesting_has_room then answers yes, and
// user commands are held back by max_user_call_depth alone.
std::optional<stack_bounds> find_stack_bounds() {
  pthread_attr_t attributes;
  if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return std::nullopt;
  void *address = nullptr;
  size_t size = 0;
  // The result is kept and tested after the attributes are destroyed, so they are released on
  // failure too.
  const int got = ::pthread_attr_getstack(&attributes, &address, &size);
  ::pthread_attr_destroy(&attributes);
  if (got != 0 || size == 0) return std::nullopt;
  // An eighth of the stack, at most 1 MiB: enough for the deepest control structures one level can hold, and for
  // reporting the error.
  return stack_bounds{reinterpret_cast<uintptr_t>(address), std::min<size_t>(size / 8, size_t(1) << 20)};
}

/// Whether the stack has room for one more user command or command file. However the depth limit is set, a command
/// that calls itself or a file that sources itself must end in an error, not in running the stack out; one level's
/// share of the stack depends on the body, so no fixed depth would be safe.
bool nesting_has_room() {
  // Looked up once, on the first call, so the bounds describe the stack of the thread that made
  // that call.
  static const std::optional<stack_bounds> bounds = find_stack_bounds();
  if (!bounds) return true;
  // The stack grows downwards on every host this is built for.
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // With a stack of 8 MiB the reserve is 1 MiB, so this turns false after about 7 MiB are in use.
  // With 512 KiB the reserve is 64 KiB.
  return here >= bounds->low + bounds->reserve;
}

/// One running user command's arguments, each a copy: a frame moves when a nested command's frame is pushed, so
/// pieces of a text held in it would not stay valid.
struct user_args {
  std::vector<std::string> arguments;
};

// The last element belongs to the innermost running user command. An empty stack means that none
// is running, and insert_args then leaves its text alone.
std::vector<user_args> &user_args_stack() {
  static std::vector<user_args> stack;
  return stack;
}

/// Splits at blanks and tabs that stand outside quotes and not after a backslash; quotes and backslashes stay.
std::vector<std::string> split_user_args(std::string_view text) {
  std::vector<std::string> arguments;
  for (size_t p = 0; p < text.size();) {
    // Tested before a piece is stored, so ten pieces fit and text that still follows the tenth
    // raises the error.
    if (arguments.size() >= max_user_args) error("user defined function may only have %d arguments.", max_user_args);
    while (p < text.size() && ascii::is_blank(text[p])) ++p;
    const size_t start = p;
    bool squote = false, dquote = false, bsquote = false;
    for (; p < text.size(); ++p) {
      const char c = text[p];
      if (ascii::is_blank(c) && !squote && !dquote && !bsquote) break;
      // The backslash state is looked at before the quote states, so an escaped quote neither
      // opens nor closes a quotation, even inside one. A quote of the other kind inside a
      // quotation is plain text.
      if (bsquote)
        bsquote = false;
      else if (c == '\\')
        bsquote = true;
      else if (squote)
        squote = c != '\'';
      else if (dquote)
        dquote = c != '"';
      else if (c == '\'')
        squote = true;
      else if (c == '"')
        dquote = true;
    }
    arguments.emplace_back(text.substr(start, p - start));
  }
  return arguments;
}

// Stops at the first result other than simple_control and hands it up. That is how a loop_break
// inside an if reaches the while around it.
command_control_type run_body(const command_lines &body) {
  script_state &s = scripts();
  command_control_type result = simple_control;
  for (const command_line &line : body) {
    ++s.command_nest_depth;
    // Lowers the depth again at the end of each pass, also when the line throws, so later trace
    // output keeps its right number of plus signs.
    struct lower {
      int &depth;
      ~lower() { --depth; }
    } restore{s.command_nest_depth};
    result = execute_control_command(line);
    if (result != simple_control) break;
  }
  return result;
}

command_control_type execute_while(const command_line &line) {
  script_state &s = scripts();
  print_command_trace(("while " + line.line).c_str());
  // Arguments are substituted and the condition is parsed once, then evaluated before each pass.
  // With 3 as $arg0, "$i < $arg0" becomes "$i < 3", and $i is looked at anew each time.
  const auto condition = evaluator().parse_condition(insert_args(line.line));
  command_control_type result = simple_control;
  for (bool looping = true; looping;) {
    // Asked on each pass because a loop with an empty body or a condition that stays true has no
    // other point here at which the user could stop it.
    quit_if_interrupted();
    if (condition() == 0) break;
    for (const command_line &body_line : line.body_list[0]) {
      ++s.command_nest_depth;
      result = execute_control_command(body_line);
      --s.command_nest_depth;
      if (result == invalid_control || result == break_control) {
        looping = false;
        break;
      }
      // Leaves only the inner loop over the body, so the condition is evaluated again before the
      // next pass.
      if (result == continue_control) break;
    }
  }
  // Break and continue are used up by this loop and must not reach an outer one; only
  // invalid_control travels on and ends the enclosing bodies too.
  return result == invalid_control ? invalid_control : simple_control;
}

command_control_type execute_if(const command_line &line) {
  print_command_trace(("if " + line.line).c_str());
  const bool taken = evaluator().parse_condition(insert_args(line.line))() != 0;
  if (taken) return run_body(line.body_list[0]);
  // Without an "else" there is just one body, and a condition that is zero counts as success.
  if (line.body_list.size() > 1) return run_body(line.body_list[1]);
  return simple_control;
}

} // namespace

// Copies the line and replaces `$argc` and `$argN` wherever they stand, inside quotes too. For the
// arguments foo 'a b', "$argc $arg1" becomes "2 'a b'". Inserted text is not scanned again, so an
// argument that itself contains "$arg0" stays as it is.
std::string insert_args(std::string_view line) {
  const auto &stack = user_args_stack();
  // Outside user commands the text passes unchanged, so "$arg0" reaches the command or the
  // evaluator as written.
  if (stack.empty()) return std::string(line);
  const user_args &args = stack.back();
  std::string result;
  for (size_t p = 0; p < line.size();) {
    // The length test comes before line[p + 4] is read: a text ending in "$arg" is copied as it
    // stands, as is "$argx".
    if (line.substr(p).starts_with("$arg") && p + 4 < line.size() &&
        (line[p + 4] == 'c' || ascii::is_digit(line[p + 4]))) {
      const char which = line[p + 4];
      if (which == 'c') {
        result += std::to_string(args.arguments.size());
      } else {
        const size_t n = size_t(which - '0');
        if (n >= args.arguments.size()) error("Missing argument %d in user function.", n);
        result += args.arguments[n];
      }
      // Five characters are "$arg" and the one after it. What follows is copied on, so "$arg1x"
      // gives the second argument with an x attached.
      p += 5;
    } else {
      result += line[p++];
    }
  }
  return result;
}

// The result steers the caller: simple_control goes on to the next line, break_control and
// continue_control look for the enclosing loop, and invalid_control ends the bodies around it.
// Arguments are substituted at run time, never in the stored line, so one body serves many calls.
command_control_type execute_control_command(const command_line &line) {
  switch (line.control_type) {
  case simple_control: execute_command(insert_args(line.line).c_str(), 0); return simple_control;
  case break_control: print_command_trace("loop_break"); return break_control;
  case continue_control: print_command_trace("loop_continue"); return continue_control;
  case while_control: return execute_while(line);
  case if_control: return execute_if(line);
  case commands_control: {
    const std::string arguments = insert_args(line.line);
    auto &hooks = script_extensions();
    if (!hooks.commands_from_control_command) error("No breakpoints specified.");
    return hooks.commands_from_control_command(arguments.c_str(), line);
  }
  case python_control: {
    auto &hooks = script_extensions();
    if (!hooks.eval_python_from_control_command) error("Python scripting is not supported in this copy of VESK.");
    // The block is handed over as stored, without insert_args, so `$arg0` in it is not replaced.
    hooks.eval_python_from_control_command(line);
    return simple_control;
  }
  // while_stepping_control ends up here as well: such a block can be stored and printed, but
  // running it as an ordinary line gives the warning.
  default: warning("Invalid control type in canned commands structure."); return invalid_control;
  }
}

// The flag lasts for one trace. For a typed while, the "while ..." line itself is left out and the
// lines of its body are still traced.
command_control_type execute_control_command_untraced(const command_line &line) {
  scripts().suppress_next_print_command_trace = true;
  return execute_control_command(line);
}

void print_command_trace(const char *command) {
  script_state &s = scripts();
  if (s.suppress_next_print_command_trace) {
    s.suppress_next_print_command_trace = false;
    return;
  }
  if (!s.source_verbose && !s.trace_commands) return;
  // One plus sign per level: at depth 1 a loop prints "+while $i < 3" and a loop_break in its body
  // "++loop_break". The lower bound of 0 keeps a negative depth from turning into a huge string
  // length.
  printf_filtered("%s%s\n", std::string(size_t(std::max(s.command_nest_depth, 0)), '+'), command);
}

user_call_level::user_call_level() {
  int &depth = top_level().user_call_depth;
  // With the limit at 1024, a depth of 1024 passes and 1025 is refused. The stack test applies as
  // well, whatever the limit is set to.
  if (unsigned(++depth) > scripts().max_user_call_depth || !nesting_has_room()) {
    // Undone by hand, because the destructor does not run for an object whose constructor throws.
    --depth;
    error("Max user call depth exceeded -- command aborted.");
  }
}

user_call_level::~user_call_level() { --top_level().user_call_depth; }

// Runs a command's stored body with ARGS as its arguments. Null ARGS give an empty frame, so
// `$argc` is 0 instead of showing the caller's count. A command without a body returns before
// touching any state.
void execute_user_command(cmd_list_element *command, const char *args) {
  // Holding the body keeps it alive even when the command redefines itself.
  const std::shared_ptr<const command_lines> body = command->extras().user_commands;
  if (!body || body->empty()) return;

  auto &stack = user_args_stack();
  stack.push_back({.arguments = {}});
  // Set up right after the push, so the frame goes away even if splitting the arguments or
  // entering the new call level throws. A frame left behind would lend its arguments to later
  // commands.
  struct pop_frame {
    std::vector<user_args> &stack;
    ~pop_frame() { stack.pop_back(); }
  } pop{stack};
  if (args != nullptr) stack.back().arguments = split_user_args(args);

  const user_call_level level;
  top_level_state &t = top_level();

  // The previous stream, async setting and trace depth come back when the body ends, by an error
  // too. For the length of the body there is no command stream and execution is synchronous.
  scoped_restore<command_stream *> no_instream(t.instream, nullptr);
  scoped_restore<bool> synchronous(t.interpreter_async, false);
  script_state &s = scripts();
  scoped_restore<int> deeper(s.command_nest_depth, s.command_nest_depth + 1);

  for (const command_line &line : *body) {
    const command_control_type result = execute_control_command(line);
    // A loop_break outside a loop is let pass and the next line runs. A loop_continue there, or an
    // invalid line, ends the command with the warning.
    if (result != simple_control && result != break_control) {
      warning("Error executing canned sequence of commands.");
      break;
    }
  }
}

namespace {

// hook_in is set on the hooked command while its hook runs. A pre hook for echo may therefore call
// echo itself: the inner call finds the flag set and starts no hook, where it would otherwise
// recurse. Pre and post hooks share the flag.
void run_hook(cmd_list_element *command, cmd_list_element *hook) {
  if (hook == nullptr || command->extras().hook_in) return;
  scoped_restore<bool> running(command->extras_to_change().hook_in, true);
  execute_user_command(hook, nullptr);
}

} // namespace

void execute_cmd_pre_hook(cmd_list_element *command) { run_hook(command, command->extras().hook_pre); }
void execute_cmd_post_hook(cmd_list_element *command) { run_hook(command, command->extras().hook_post); }

// Writes a body in the form the reader accepts, putting back the keywords and "end" lines that are
// not stored. Depth 1 is indented by two blanks, depth 2 by four.
void print_command_lines(ui_out &out, const command_lines &lines, int depth) {
  const auto put = [&](int indent, std::string_view text) {
    out.spaces(2 * indent);
    out.field_string({}, text);
    out.text("\n");
  };
  for (const command_line &line : lines) {
    switch (line.control_type) {
    case simple_control: put(depth, line.line); break;
    case break_control: put(depth, "loop_break"); break;
    case continue_control: put(depth, "loop_continue"); break;
    case while_control:
    case while_stepping_control:
      put(depth, line.control_type == while_control ? "while " + line.line : line.line);
      print_command_lines(out, line.body_list[0], depth + 1);
      put(depth, "end");
      break;
    case if_control:
      put(depth, "if " + line.line);
      print_command_lines(out, line.body_list[0], depth + 1);
      if (line.body_list.size() > 1) {
        put(depth, "else");
        print_command_lines(out, line.body_list[1], depth + 1);
      }
      put(depth, "end");
      break;
    case commands_control:
      put(depth, line.line.empty() ? std::string("commands") : "commands " + line.line);
      print_command_lines(out, line.body_list[0], depth + 1);
      put(depth, "end");
      break;
    case python_control:
      put(depth, "python");
      // Printed without added indentation, since leading blanks are part of Python's syntax and
      // each stored line already has its own.
      print_command_lines(out, line.body_list[0], 0);
      put(depth, "end");
      break;
    default: break;
    }
  }
}

// Defining commands.

namespace {

/// The table that a definition goes into, and the name in it, from "PREFIX... NAME".
struct command_name {
  command_table *table;
  std::string name;
};

// Splits off the last word as the new name and looks up what stands before it as a prefix command.
// For "info foo", last ends up as 5, so words is "info" and name is "foo". With a single word,
// last is 0 and the top table is used.
command_name validate_comname(const char *argument) {
  if (argument == nullptr) error_no_arg("name of command to define");
  const std::string_view whole(argument);
  size_t last = whole.size();
  while (last > 0 && ascii::is_space(whole[last - 1])) --last;
  while (last > 0 && !ascii::is_space(whole[last - 1])) --last;
  command_table *table = &tables().cmdlist;
  if (last != 0) {
    const std::string words(whole.substr(0, last - 1));
    const char *text = words.c_str();
    cmd_list_element *prefix = lookup_cmd(text, tables().cmdlist, "", 0, true);
    if (prefix->prefixlist == nullptr) error("\"%s\" is not a prefix command.", words);
    table = prefix->prefixlist;
  }
  const std::string_view name = whole.substr(last);
  // Letters, digits, "-" and "_" are allowed; the error quotes the text from the first other
  // character on.
  for (size_t i = 0; i < name.size(); ++i)
    if (!ascii::is_alnum(name[i]) && name[i] != '-' && name[i] != '_')
      error("Junk in argument list: \"%s\"", name.substr(i));
  return {table, std::string(name)};
}

/// The element of TABLE named exactly NAME, case included.
cmd_list_element *lookup_exact(command_table &table, const std::string &name, bool ignore_help_classes) {
  const char *text = name.c_str();
  cmd_list_element *found = lookup_cmd(text, table, "", -1, ignore_help_classes);
  // The lookup can end at an element whose name differs from the one asked for; that counts as not
  // found, so defining a name does not touch such an element.
  return found != nullptr && found->name == name ? found : nullptr;
}

// Only fills the function slot that add_cmd takes. What a user command does lies in its
// user_commands and is run by execute_user_command.
void user_defined_command(command_args, int) {}

void define_command(command_args argument, int from_tty) {
  const command_name target = validate_comname(argument);
  // The questions come before the body is read, so a refusal leaves the existing command as it
  // was.
  if (cmd_list_element *existing = lookup_exact(*target.table, target.name, true)) {
    const bool user = existing->klass == class_user || existing->klass == class_alias;
    const bool yes = user ? query("Redefine command \"%s\"? ", existing->name)
                          : query("Really redefine built-in command \"%s\"? ", existing->name);
    if (!yes) error("Command \"%s\" not redefined.", existing->name);
  }

  enum { no_hook, pre_hook, post_hook } hook_type = no_hook;
  cmd_list_element *hooked = nullptr;
  if (target.name.starts_with("hook-"))
    hook_type = pre_hook;
  else if (target.name.starts_with("hookpost-"))
    hook_type = post_hook;
  if (hook_type != no_hook) {
    // The numbers are the lengths of the two beginnings: "hook-stop" and "hookpost-stop" both give
    // "stop". If no such command exists and the user goes on, the new command is made but linked
    // to nothing.
    const std::string hookee = target.name.substr(hook_type == pre_hook ? 5 : 9);
    hooked = lookup_exact(*target.table, hookee, false);
    if (hooked == nullptr) {
      warning("Your new `%s' command does not hook any existing command.", argument);
      if (!query("Proceed? ")) error("Not confirmed.");
    }
  }

  std::string name = target.name;
  for (char &c : name) c = ascii::to_lower(c);
  // The body is made as a new constant object and swapped in whole, so a call that is still
  // running the old body is not disturbed.
  auto body = std::make_shared<const command_lines>(
      read_command_lines(::format("Type commands for definition of \"%s\".", argument), from_tty, true, nullptr));

  // A redefined user command keeps its documentation.
  std::string doc = "User-defined.";
  // The old text is copied into a string before add_cmd puts a new element under the same name.
  if (cmd_list_element *old = lookup_exact(*target.table, name, true); old != nullptr && old->klass == class_user)
    doc = old->doc.view();
  cmd_list_element *made = add_cmd(name, class_user, user_defined_command, doc, *target.table);
  made->extras_to_change().user_commands = std::move(body);
  // Both directions are recorded: the hooked command finds its hook to run it, and the hook knows
  // the command it is attached to.
  if (hook_type == pre_hook && hooked != nullptr) {
    hooked->extras_to_change().hook_pre = made;
    made->extras_to_change().hookee_pre = hooked;
  } else if (hook_type == post_hook && hooked != nullptr) {
    hooked->extras_to_change().hook_post = made;
    made->extras_to_change().hookee_post = hooked;
  }
}

void document_command(command_args argument, int from_tty) {
  if (argument == nullptr) error_no_arg("name of command to define");
  const command_name target = validate_comname(argument);
  const char *text = target.name.c_str();
  cmd_list_element *command = lookup_cmd(text, *target.table, "", 0, true);
  if (command->klass != class_user) error("Command \"%s\" is built-in.", argument);
  // Read without parsing, so documentation may contain lines such as "if" or "else" and keeps its
  // indentation. A line "end" cannot be part of it.
  const command_lines lines =
      read_command_lines(::format("Type documentation for \"%s\".", argument), from_tty, false, nullptr);
  std::string doc;
  for (const command_line &line : lines) {
    // The newline goes between lines, not after the last: "a" and "b" give "a\nb", and no lines at
    // all give an empty text.
    if (&line != &lines.front()) doc += '\n';
    doc += line.line;
  }
  command->doc = std::move(doc);
}

void run_control_command(command_control_type type, command_args argument) {
  // The body of a typed while or if is already one level deep, so its first prompt is indented by
  // one blank.
  scripts().control_level = 1;
  const std::optional<command_line> line = get_command_line(type, argument);
  if (!line) return;
  scoped_restore<bool> synchronous(top_level().interpreter_async, false);
  execute_control_command_untraced(*line);
}

void while_command(command_args argument, int) { run_control_command(while_control, argument); }
void if_command(command_args argument, int) { run_control_command(if_control, argument); }

/// Whether `show user` prints the element: a user command, or a prefix command whose table may hold some. An alias
/// of a prefix shares the table of the command, which is listed through the command itself.
bool may_show_user(const cmd_list_element *element) {
  return element->klass == class_user || (element->prefixlist != nullptr && element->cmd_pointer == nullptr);
}

// For a prefix command it walks the table, recursing through nested prefixes, and passes the
// prefix's own name along so that the heading shows the full command. Elements without a stored
// body print nothing.
void show_user_1(cmd_list_element *command, std::string_view prefix, std::string_view name, ui_file &stream) {
  if (command->prefixlist != nullptr) {
    for (auto *element : command->prefixlist->elements())
      if (may_show_user(element)) show_user_1(element, command->extras().prefixname, element->name, stream);
    return;
  }
  if (!command->extras().user_commands) return;
  fprintf_filtered(stream, "User command \"%s%s\":\n", prefix, name);
  print_command_lines(*current_uiout(), *command->extras().user_commands, 1);
  fputs_filtered("\n", stream);
}

} // namespace

// With an argument it shows that one command, and anything without a user body is an error.
// Without one it goes through the whole top table.
void show_user(command_args args, int) {
  if (args != nullptr) {
    const char *text = args;
    cmd_list_element *command = lookup_cmd(text, tables().cmdlist, "", 0, true);
    if (command->klass != class_user || !command->extras().user_commands) error("Not a user command.");
    show_user_1(command, "", args, *vesk_stdout());
    return;
  }
  for (auto *element : tables().cmdlist.elements())
    if (may_show_user(element)) show_user_1(element, "", element->name, *vesk_stdout());
}

// Sourcing files.

void script_from_file(ui_file &stream, const std::string &name) {
  // Files have no depth setting of their own, so this test is what ends a file that sources
  // itself.
  if (!nesting_has_room()) error("Command files nest too deeply -- command aborted.");
  top_level_state &t = top_level();
  script_state &s = scripts();
  // Each file counts its lines from 0, and the outer file's name and count come back afterwards,
  // so an error later in the outer file is reported at its own line.
  scoped_restore<int> line(t.source_line_number, 0);
  scoped_restore<bool> sourcing(t.sourcing, true);
  scoped_restore<std::string> file(s.source_file_name, name);
  try {
    command_stream commands(stream, true);
    read_command_file(commands);
  } catch (vesk_exception &caught) {
    // Only errors get the file and line added; other exceptions, such as a quit, pass unchanged.
    // The restorers stand outside the try block, so the name and line here are still this file's.
    // With nested files each level adds its own line, outermost first.
    if (caught.reason != RETURN_ERROR) throw;
    throw_error(caught.error, "%s:%d: Error in sourced command file:\n%s", s.source_file_name, t.source_line_number,
                caught.message);
  }
}

// Gives nothing on failure and leaves the reason in errno for the caller to report.
std::optional<opened_script> find_and_open_script(const char *file, bool search) {
  unique_malloced_ptr<char> expanded(tilde_expand(file));
  std::string name = expanded ? expanded.get() : file;
  int fd = vesk_open_cloexec(name.c_str(), O_RDONLY, 0);
  // Only a missing file is looked for elsewhere; one that exists but may not be read is reported
  // as such. If "lib/setup" is missing, "setup" is tried in the current directory.
  if (fd < 0 && search && errno == ENOENT) {
    // The source path's default is the current directory: there a file given with directories is looked for by its
    // own name.
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      // When the second try fails too, the errno of the first is put back, so the message speaks
      // of the file that was asked for.
      const int saved = errno;
      fd = vesk_open_cloexec(name.c_str() + slash + 1, O_RDONLY, 0);
      if (fd >= 0)
        name = name.substr(slash + 1);
      else
        errno = saved;
    }
  }
  if (fd < 0) return std::nullopt;
  // realpath allocates the result, which is why a freeing pointer holds it. If it fails, the name
  // that was opened is used.
  unique_malloced_ptr<char> real(realpath(name.c_str(), nullptr));
  held_input hold = held_input::of_descriptor(fd);
  return opened_script{std::make_unique<stdio_file>(fd), real ? std::string(real.get()) : name, std::move(hold)};
}

namespace {

void source_script_with_search(const char *file, int from_tty, bool search) {
  if (file == nullptr || *file == '\0') error("source command requires file name of file to source.");
  std::optional<opened_script> opened = find_and_open_script(file, search);
  if (!opened) {
    // A file that cannot be opened is an error for a typed command, but only a warning otherwise,
    // so the caller carries on without that file.
    if (from_tty != 0) perror_with_name(file);
    perror_warning_with_name(file);
    return;
  }
  const std::string name = search ? opened->full_path : std::string(file);
  // "soft" and "strict" act alike here: both go by the ending, and only "off" reads a .py file as
  // plain commands. The length test keeps a file named just ".py" from counting as Python.
  if (scripts().script_ext_mode != script_ext_off && name.size() > 3 && name.ends_with(".py")) {
    auto &hooks = script_extensions();
    if (!hooks.source_python_script) error("Python scripting is not supported in this copy of VESK.");
    // A Python script that sources itself nests as command files do, within the stack.
    if (!nesting_has_room()) error("Command files nest too deeply -- command aborted.");
    hooks.source_python_script(*opened->stream, name);
    return;
  }
  script_from_file(*opened->stream, name);
}

} // namespace

void source_script(const char *file, int from_tty) { source_script_with_search(file, from_tty, false); }

void source_command(command_args args, int from_tty) {
  script_state &s = scripts();
  // Starts with the value it already has, so a nested source inherits -v from the outer one, and
  // the -v given here ends with this command.
  scoped_restore<bool> verbose(s.source_verbose, s.source_verbose);
  bool search = false;
  const char *file = args != nullptr ? args : "";
  // Options may come in either order and may repeat; the first text that is neither -v nor -s is
  // the file name. Without arguments the name is empty, which source_script_with_search refuses.
  for (;;) {
    file = skip_spaces_const(file);
    if (check_for_argument(file, "-v", 2))
      s.source_verbose = true;
    else if (check_for_argument(file, "-s", 2))
      search = true;
    else
      break;
  }
  source_script_with_search(file, from_tty, search);
}

void _initialize_cli_script() {
  add_com("document", class_support, document_command,
          "Document a user-defined command.\n"
          "Give command name as argument.  Give documentation on following lines.\n"
          "End with a line of just \"end\".");
  // The "ten" in this help text is max_user_args written out, so the two have to change together.
  add_com("define", class_support, define_command,
          "Define a new command name.  Command name is argument.\n"
          "Definition appears on following lines, one command per line.\n"
          "End with a line of just \"end\".\n"
          "Use the \"document\" command to give documentation for the new command.\n"
          "Commands defined in this way may have up to ten arguments.");
  add_com("while", class_support, while_command,
          "Execute nested commands WHILE the conditional expression is non zero.\n"
          "The conditional expression must follow the word `while' and must in turn be\n"
          "followed by a new line.  The nested commands must be entered one per line,\n"
          "and should be terminated by the word `end'.");
  add_com("if", class_support, if_command,
          "Execute nested commands once IF the conditional expression is non zero.\n"
          "The conditional expression must follow the word `if' and must in turn be\n"
          "followed by a new line.  The nested commands must be entered one per line,\n"
          "and should be terminated by the word 'else' or `end'.  If an else clause\n"
          "is used, the same rules apply to its nested commands as to the first ones.");
}

} // namespace vesk
