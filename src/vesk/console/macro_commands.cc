#include "vesk/console/macro_commands.h"

#include "vesk/commands/command.h"
#include "vesk/frames/macro_scope.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/macro_expansion.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"

#include <string>
#include <vector>

namespace vesk {
namespace {

command_table &macro_cmdlist() {
  static command_table table;
  return table;
}

void skip_ws(const char *&text) {
  while (*text && macro_is_whitespace(*text)) ++text;
}

/// Reads an identifier; for a parameter, "..." alone or after the name belongs to it. Empty when there is none.
std::string extract_identifier(const char *&text, bool is_parameter) {
  const char *start = text;
  if (is_parameter && std::string_view(text).starts_with("...")) {
    text += 3;
    return "...";
  }
  if (!macro_is_identifier_nondigit(*text)) return {};
  while (macro_is_identifier_nondigit(*text) || macro_is_digit(*text)) ++text;
  if (is_parameter && std::string_view(text).starts_with("...")) text += 3;
  return std::string(start, size_t(text - start));
}

macro_lookup_ftype lookup_in(const macro_scope &scope) {
  return [&scope](std::string_view name) { return standard_macro_lookup(name, scope); };
}

void macro_command(command_args, int) {
  printf_unfiltered("\"macro\" must be followed by the name of a macro command.\n");
  help_list(macro_cmdlist(), "macro ", all_commands, *vesk_stdout());
}

void macro_expand_command(command_args args, int) {
  if (!args || !*args) error("You must follow the `macro expand' command with the expression you\nwant to expand.");
  const auto scope = default_macro_scope();
  const std::string expansion = macro_expand(args, lookup_in(*scope));
  fputs_filtered("expands to: ", *vesk_stdout());
  fputs_filtered(expansion, *vesk_stdout());
  fputs_filtered("\n", *vesk_stdout());
}

void macro_expand_once_command(command_args args, int) {
  if (!args || !*args)
    error("You must follow the `macro expand-once' command with the expression\nyou want to expand.");
  const auto scope = default_macro_scope();
  macro_expand_once(args, lookup_in(*scope));
}

/// The parameters after the "(", up to and past the ")".
std::vector<std::string> read_parameters(const char *&text) {
  std::vector<std::string> parameters;
  parameters.reserve(5);
  while (*text != ')') {
    skip_ws(text);
    std::string parameter = extract_identifier(text, true);
    if (parameter.empty()) error("Macro is missing an argument.");
    for (const std::string &earlier : parameters)
      if (earlier == parameter) error("Two macro arguments with identical names.");
    parameters.push_back(std::move(parameter));
    skip_ws(text);
    if (*text == ',') {
      ++text;
      skip_ws(text);
    } else if (*text != ')') {
      error("',' or ')' expected at end of macro arguments.");
    }
  }
  ++text;
  return parameters;
}

void macro_define_command(command_args args, int) {
  if (!args) error("usage: macro define NAME[(ARGUMENT-LIST)] [REPLACEMENT-LIST]");
  const char *text = args;
  skip_ws(text);
  const std::string name = extract_identifier(text, false);
  if (name.empty()) error("Invalid macro name.");
  macro_source_file *main = macro_main(macro_user_macros());
  if (*text == '(') {
    ++text;
    const std::vector<std::string> parameters = read_parameters(text);
    skip_ws(text);
    const std::vector<std::string_view> views(parameters.begin(), parameters.end());
    macro_define_function(main, -1, name, views, text);
    return;
  }
  skip_ws(text);
  macro_define_object(main, -1, name, text);
}

void macro_undef_command(command_args args, int) {
  if (!args) error("usage: macro undef NAME");
  const char *text = args;
  skip_ws(text);
  const std::string name = extract_identifier(text, false);
  if (name.empty()) error("Invalid macro name.");
  macro_undef(macro_main(macro_user_macros()), -1, name);
}

std::string parameter_list(const macro_definition &definition) {
  if (definition.kind != macro_function_like) return {};
  std::string list = "(";
  for (size_t i = 0; i < definition.argv.size(); ++i) {
    if (i) list += ", ";
    list += definition.argv[i];
  }
  return list + ")";
}

void macro_list_command(command_args, int) {
  macro_for_each(macro_user_macros(),
                 [](std::string_view name, const macro_definition &definition, macro_source_file *, int) {
                   fprintf_filtered(*vesk_stdout(), "macro define %s", std::string(name));
                   fputs_filtered(parameter_list(definition), *vesk_stdout());
                   fprintf_filtered(*vesk_stdout(), " %s\n", std::string(definition.replacement));
                 });
}

void show_pp_source_pos(ui_file &stream, macro_source_file *file, int line) {
  fprintf_filtered(stream, "%s:%d\n", macro_source_fullname(file), line);
  for (; file->included_by; file = file->included_by)
    fprintf_filtered(stream, "  included at %s:%d\n", macro_source_fullname(file->included_by), file->included_at_line);
}

void print_macro_definition(std::string_view name, const macro_definition &definition, macro_source_file *file,
                            int line) {
  ui_file &out = *vesk_stdout();
  fputs_filtered("Defined at ", out);
  show_pp_source_pos(out, file, line);
  if (line == 0)
    fprintf_filtered(out, "-D%s", std::string(name));
  else
    fprintf_filtered(out, "#define %s", std::string(name));
  fputs_filtered(parameter_list(definition), out);
  if (line == 0)
    fprintf_filtered(out, "=%s\n", std::string(definition.replacement));
  else
    fprintf_filtered(out, " %s\n", std::string(definition.replacement));
}

void info_macro_command(command_args args, int) {
  const char *text = args ? args : "";
  bool show_all = false;
  while (*text == '-') {
    const char *end = text;
    while (*end && !macro_is_whitespace(*end)) ++end;
    const std::string_view word(text, size_t(end - text));
    auto is = [&](std::string_view option) { return option.starts_with(word); };
    if (word == "--") {
      text = end;
      skip_ws(text);
      break;
    }
    if (is("-a") || is("-all"))
      show_all = true;
    else
      error("Unrecognized option '%s' to info macro command.  Try \"help info macro\".", std::string(word));
    text = end;
    skip_ws(text);
  }
  if (!*text)
    error("You must follow the `info macro' command with the name of the macro\nwhose definition you want to see.");
  const std::string name = text;
  const auto scope = default_macro_scope();
  if (show_all) {
    macro_for_each(*scope->file->table, [&](std::string_view defined, const macro_definition &definition,
                                            macro_source_file *file, int line) {
      if (defined == name) print_macro_definition(defined, definition, file, line);
    });
    return;
  }
  if (const macro_definition *definition = macro_lookup_definition(scope->file, scope->line, name)) {
    int line = 0;
    macro_source_file *file = macro_definition_location(scope->file, scope->line, name, &line);
    print_macro_definition(name, *definition, file, line);
    return;
  }
  fprintf_filtered(*vesk_stdout(), "The symbol `%s' has no definition as a C/C++ preprocessor macro\nat ", name);
  show_pp_source_pos(*vesk_stdout(), scope->file, scope->line);
}

void info_macros_command(command_args args, int) {
  std::unique_ptr<macro_scope> scope;
  if (args && *args) {
    const symtabs_and_lines sals = decode_line_with_current_source(args, 0);
    if (!sals.empty()) scope = sal_macro_scope(sals.front());
  } else {
    scope = default_macro_scope();
  }
  if (!scope || !scope->file) {
    fputs_filtered("VESK has no preprocessor macro information for that code.\n", *vesk_stdout());
    return;
  }
  macro_for_each_in_scope(scope->file, scope->line, print_macro_definition);
}

} // namespace

void _initialize_macrocmd() {
  command_table &macros = macro_cmdlist();
  add_prefix_cmd("macro", class_info, macro_command, "Prefix for commands dealing with C preprocessor macros.", macros,
                 "macro ", 0, tables().cmdlist);
  add_cmd("expand", no_class, macro_expand_command,
          "Fully expand any C/C++ preprocessor macro invocations in EXPRESSION.\nShow the expanded expression.",
          macros);
  add_alias_cmd("exp", "expand", no_class, true, macros);
  add_cmd("expand-once", no_class, macro_expand_once_command,
          "Expand C/C++ preprocessor macro invocations appearing directly in EXPRESSION.\nShow the expanded "
          "expression.\n\nThis command differs from `macro expand' in that it only expands macro\ninvocations that "
          "appear directly in EXPRESSION; if expanding a macro\nintroduces further macro invocations, those are left "
          "unexpanded.\n\n`macro expand-once' helps you see how a particular macro expands,\nwhereas `macro expand' "
          "shows you how all the macros involved in an\nexpression work together to yield a pre-processed "
          "expression.",
          macros);
  add_alias_cmd("exp1", "expand-once", no_class, true, macros);
  add_cmd("define", no_class, macro_define_command,
          "Define a new C/C++ preprocessor macro.\nThe VESK command `macro define DEFINITION' is equivalent to placing "
          "a\npreprocessor directive of the form `#define DEFINITION' such that the\ndefinition is visible in all "
          "the inferior's source files.\nFor example:\n  (vesk) macro define PI (3.1415926)\n  (vesk) macro define "
          "MIN(x,y) ((x) < (y) ? (x) : (y))",
          macros);
  add_cmd("undef", no_class, macro_undef_command,
          "Remove the definition of the C/C++ preprocessor macro with the given name.", macros);
  add_cmd("list", no_class, macro_list_command, "List all the macros defined using the `macro define' command.",
          macros);
  add_info("macro", info_macro_command,
           "Show the definition of MACRO, and it's source location.\nUsage: info macro [-a|-all] [--] "
           "MACRO\nOptions: \n  -a, --all    Output all definitions of MACRO in the current compilation unit.\n  "
           "--           Specify the end of arguments and the beginning of the MACRO.");
  add_info("macros", info_macros_command,
           "Show the definitions of all macros at LINESPEC, or the current source location.\nUsage: info macros "
           "[LINESPEC]");
}

} // namespace vesk
