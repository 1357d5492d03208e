// The scripting floor's entries for the debugger: the commands that run Python code, `python` blocks, sourcing
// Python files and the scripts that come with object files, the prompt hook, pretty-printing a value and the type
// printers.
#pragma once

#include "vesk/commands/command.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/extension.h"

#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class language_defn;
class objfile;
class ui_file;
class value;
struct command_line;
struct copied_types;
struct type;
struct value_print_options;

void python_command(command_args args, int from_tty);
void python_interactive_command(command_args args, int from_tty);
/// Runs a stored `python` block.
void eval_python_from_control_command(const command_line &line);
/// Runs a Python script that STREAM reads.
void source_python_script(ui_file &stream, const std::string &file);
void source_python_script_for_objfile(objfile *record, ui_file &stream, const std::string &file);
bool auto_load_python_scripts_enabled();
/// Lets the package's `prompt_hook` change the prompt.
void before_prompt_hook(std::string_view current_prompt);

/// 1 when a scripted pretty-printer printed the value (also when it failed after being found).
bool apply_val_pretty_printer(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                              value &v, const value_print_options &options, const language_defn *language);
/// Keeps every value that scripts hold usable when the object file that owns its type goes.
void preserve_python_values(objfile *owner, copied_types &table);
std::unique_ptr<extension_language::type_printers> start_type_printers();

} // namespace vesk
