// The machine interface's variable-object commands: a front end creates objects by name, lists their children,
// changes their formats and values, freezes them, and asks after each stop which of them changed. The objects
// themselves, their children and their change detection are the variable-object floor's.

#include "vesk/languages/language.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/output.h"
#include "vesk/mi/parse.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/types/type.h"
#include "vesk/varobj/varobj.h"
#include "vesk/varobj/varobj_printer.h"

#include "libquarn/ascii.h"

#include <cstdlib>
#include <optional>

namespace vesk {
namespace {

ui_out &out() { return *current_uiout(); }

/// The command's name as its option errors give it.
std::string dashed(std::string_view command) { return "-" + std::string(command); }

constexpr const char *format_names[] = {"natural", "binary", "decimal", "hexadecimal", "octal"};

/// Any leading part of a format's name, the names tried in order (so "" is natural and "h" hexadecimal).
varobj_display_formats parse_format(const char *arg) {
  if (arg != nullptr) {
    const std::string_view text(arg);
    for (int format = FORMAT_NATURAL; format <= FORMAT_OCTAL; ++format)
      if (std::string_view(format_names[format]).starts_with(text)) return varobj_display_formats(format);
  }
  error("Must specify the format as: \"natural\", \"binary\", \"decimal\", \"hexadecimal\", or \"octal\"");
}

/// Whether a value is shown: simple values leave out arrays, structures and unions unless a printer shows them.
bool print_value_p(const varobj &var, print_values values) {
  if (values == PRINT_NO_VALUES) return false;
  if (values == PRINT_ALL_VALUES || varobj_pretty_printed_p(var)) return true;
  struct type *t = varobj_get_vesk_type(var);
  if (t == nullptr) return true;
  t = check_typedef(t);
  return t->code() != TYPE_CODE_ARRAY && t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION;
}

void field_optional(std::string_view name, const std::optional<std::string> &text) {
  out().field_string(name, text ? *text : std::string());
}

void print_varobj(varobj &var, print_values values, bool print_expression) {
  out().field_string("name", varobj_get_objname(var).value_or(""));
  if (print_expression) out().field_string("exp", varobj_get_expression(var));
  out().field_int("numchild", varobj_get_num_children(var));
  if (print_value_p(var, values)) {
    if (std::optional<std::string> value = varobj_get_value(var)) out().field_string("value", *value);
  }
  if (std::optional<std::string> type = varobj_get_type(var)) out().field_string("type", *type);
  if (const int thread = varobj_get_thread_id(var); thread > 0) out().field_int("thread-id", thread);
  if (varobj_get_frozen(var)) out().field_int("frozen", 1);
  if (std::optional<std::string> hint = varobj_get_display_hint(var)) out().field_string("displayhint", *hint);
  if (varobj_pretty_printed_p(var)) out().field_int("dynamic", 1);
}

/// Updates one root and reports every object that changed.
void varobj_update_one(varobj *var, print_values values, bool is_explicit) {
  const bool bare = mi_version(out()) <= 1;
  for (const varobj_update_result &change : varobj_update(var, is_explicit)) {
    std::optional<ui_out_emit_tuple> tuple;
    if (!bare) tuple.emplace(out(), "");
    varobj &changed = *change.var;
    out().field_string("name", varobj_get_objname(changed).value_or(""));
    switch (change.status) {
    case VAROBJ_IN_SCOPE:
      if (print_value_p(changed, values)) field_optional("value", varobj_get_value(changed));
      out().field_string("in_scope", "true");
      break;
    case VAROBJ_NOT_IN_SCOPE: out().field_string("in_scope", "false"); break;
    case VAROBJ_INVALID: out().field_string("in_scope", "invalid"); break;
    }
    if (change.status != VAROBJ_INVALID) out().field_string("type_changed", change.type_changed ? "true" : "false");
    if (change.type_changed) field_optional("new_type", varobj_get_type(changed));
    if (change.type_changed || change.children_changed)
      out().field_int("new_num_children", varobj_get_num_children(changed));
    if (std::optional<std::string> hint = varobj_get_display_hint(changed)) out().field_string("displayhint", *hint);
    if (varobj_pretty_printed_p(changed)) out().field_int("dynamic", 1);
    int from = -1, to = -1;
    varobj_get_child_range(changed, from, to);
    out().field_int("has_more", varobj_has_more(changed, to));
    if (!change.newobj.empty()) {
      const ui_out_emit_list list(out(), "new_children");
      for (varobj *child : change.newobj) {
        const ui_out_emit_tuple one(out(), "");
        print_varobj(*child, values, true);
      }
    }
  }
}

int number(const std::string &text) { return std::atoi(text.c_str()); }

void mi_cmd_var_create(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 3) error("-var-create: Usage: NAME FRAME EXPRESSION.");
  std::string name = argv[0];
  const std::string &frame = argv[1];
  const std::string &expression = argv[2];
  if (name == "-")
    name = varobj_gen_name();
  else if (name.empty() || !ascii::is_alpha(name[0]))
    error("-var-create: name of object must begin with a letter");
  CORE_ADDR frame_address = 0;
  varobj_type type = USE_SPECIFIED_FRAME;
  if (frame == "*")
    type = USE_CURRENT_FRAME;
  else if (frame == "@")
    type = USE_SELECTED_FRAME;
  else
    frame_address = string_to_core_addr(frame);
  if (varobjdebug() != 0)
    vesk_stdlog()->puts(format("Name=\"%s\", Frame=\"%s\" (%s), Expression=\"%s\"\n", name, frame,
                               hex_string(frame_address), expression));
  varobj *var = varobj_create(name.c_str(), expression.c_str(), frame_address, type);
  if (var == nullptr) error("-var-create: unable to create variable object");
  print_varobj(*var, PRINT_ALL_VALUES, false);
  out().field_int("has_more", varobj_has_more(*var, 0));
}

void mi_cmd_var_delete(std::string_view, const mi_arguments &argv) {
  if (argv.empty() || argv.size() > 2) error("-var-delete: Usage: [-c] EXPRESSION.");
  const std::string *name = &argv[0];
  bool children_only = false;
  if (argv.size() == 1) {
    if (*name == "-c") error("-var-delete: Missing required argument after '-c': variable object name");
    if ((*name)[0] == '-') error("-var-delete: Illegal variable object name");
  } else {
    if (*name != "-c") error("-var-delete: Invalid option.");
    children_only = true;
    name = &argv[1];
  }
  varobj *var = varobj_get_handle(name->c_str());
  out().field_int("ndeleted", varobj_delete(var, nullptr, children_only));
}

void mi_cmd_var_set_format(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 2) error("-var-set-format: Usage: NAME FORMAT.");
  varobj *var = varobj_get_handle(argv[0].c_str());
  const varobj_display_formats format = varobj_set_display_format(*var, parse_format(argv[1].c_str()));
  out().field_string("format", format_names[format]);
  field_optional("value", varobj_get_value(*var));
}

void mi_cmd_var_set_visualizer(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 2) error("Usage: NAME VISUALIZER_FUNCTION.");
  varobj *var = varobj_get_handle(argv[0].c_str());
  if (var == nullptr) error("Variable object not found");
  varobj_set_visualizer(*var, argv[1].c_str());
}

void mi_cmd_var_set_frozen(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 2) error("-var-set-frozen: Usage: NAME FROZEN_FLAG.");
  varobj *var = varobj_get_handle(argv[0].c_str());
  bool frozen = false;
  if (argv[1] == "0")
    frozen = false;
  else if (argv[1] == "1")
    frozen = true;
  else
    error("Invalid flag value");
  varobj_set_frozen(*var, frozen);
}

void mi_cmd_var_show_format(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-var-show-format: Usage: NAME.");
  out().field_string("format", format_names[varobj_get_display_format(*varobj_get_handle(argv[0].c_str()))]);
}

void mi_cmd_var_info_num_children(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-var-info-num-children: Usage: NAME.");
  out().field_int("numchild", varobj_get_num_children(*varobj_get_handle(argv[0].c_str())));
}

void mi_cmd_var_list_children(std::string_view, const mi_arguments &argv) {
  if (argv.empty() || argv.size() > 4) error("-var-list-children: Usage: [PRINT_VALUES] NAME [FROM TO]");
  const bool values_given = argv.size() == 2 || argv.size() == 4;
  varobj *var = varobj_get_handle(argv[values_given ? 1 : 0].c_str());
  int from = -1, to = -1;
  if (argv.size() > 2) {
    from = number(argv[argv.size() - 2]);
    to = number(argv[argv.size() - 1]);
  }
  const auto &children = varobj_list_children(*var, from, to);
  out().field_int("numchild", to - from);
  const print_values values = values_given ? mi_parse_print_values(argv[0]) : PRINT_NO_VALUES;
  if (std::optional<std::string> hint = varobj_get_display_hint(*var)) out().field_string("displayhint", *hint);
  if (from < to) {
    std::optional<ui_out_emit_tuple> tuple;
    std::optional<ui_out_emit_list> list;
    if (mi_version(out()) == 1)
      tuple.emplace(out(), "children");
    else
      list.emplace(out(), "children");
    for (int index = from; index < to && index < int(children.size()); ++index) {
      if (children[index] == nullptr) continue;
      const ui_out_emit_tuple child(out(), "child");
      print_varobj(*children[index], values, true);
    }
  }
  out().field_int("has_more", varobj_has_more(*var, to));
}

void mi_cmd_var_info_type(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-var-info-type: Usage: NAME.");
  field_optional("type", varobj_get_type(*varobj_get_handle(argv[0].c_str())));
}

void mi_cmd_var_info_path_expression(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("Usage: NAME.");
  out().field_string("path_expr", varobj_get_path_expr(*varobj_get_handle(argv[0].c_str())));
}

void mi_cmd_var_info_expression(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-var-info-expression: Usage: NAME.");
  varobj *var = varobj_get_handle(argv[0].c_str());
  const language_defn *language = varobj_get_language(*var);
  out().field_string("lang", language != nullptr ? language->la_natural_name : std::string_view());
  out().field_string("exp", varobj_get_expression(*var));
}

void mi_cmd_var_show_attributes(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-var-show-attributes: Usage: NAME.");
  const int attributes = varobj_get_attributes(*varobj_get_handle(argv[0].c_str()));
  out().field_string("attr", (attributes & 1) != 0 ? "editable" : "noneditable");
}

void mi_cmd_var_evaluate_expression(std::string_view command, const mi_arguments &argv) {
  enum { OP_FORMAT };
  static constexpr mi_opt opts[] = {{"f", OP_FORMAT, true}};
  std::optional<varobj_display_formats> format;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    if (opt != OP_FORMAT) continue;
    if (format) error("Cannot specify format more than once");
    format = parse_format(oarg);
  }
  if (oind >= int(argv.size())) error("Usage: [-f FORMAT] NAME");
  if (oind < int(argv.size()) - 1) error("Garbage at end of command");
  varobj *var = varobj_get_handle(argv[oind].c_str());
  field_optional("value", format ? varobj_get_formatted_value(*var, *format) : varobj_get_value(*var));
}

void mi_cmd_var_assign(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 2) error("-var-assign: Usage: NAME EXPRESSION.");
  varobj *var = varobj_get_handle(argv[0].c_str());
  if (!varobj_editable_p(*var)) error("-var-assign: Variable object is not editable");
  {
    // The command reports the new value itself; the memory it wrote is not announced again.
    const scoped_restore quiet(mi_suppressed().memory, true);
    if (!varobj_set_value(*var, argv[1].c_str())) error("-var-assign: Could not assign expression to variable object");
  }
  field_optional("value", varobj_get_value(*var));
}

void mi_cmd_var_update(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1 && argv.size() != 2) error("-var-update: Usage: [PRINT_VALUES] NAME.");
  const std::string &name = argv.size() == 1 ? argv[0] : argv[1];
  const print_values values = argv.size() == 2 ? mi_parse_print_values(argv[0]) : PRINT_NO_VALUES;
  std::optional<ui_out_emit_tuple> tuple;
  std::optional<ui_out_emit_list> list;
  if (mi_version(out()) <= 1)
    tuple.emplace(out(), "changelist");
  else
    list.emplace(out(), "changelist");
  if (name == "*" || name == "@") {
    const bool only_floating = name == "@";
    all_root_varobjs([&](varobj &var) {
      // An object of a thread that is running now cannot be read; one whose thread is gone is reported.
      if (const int thread = varobj_get_thread_id(var); thread > 0) {
        thread_info *tp = find_thread_id(thread);
        if (tp != nullptr && is_running(tp->ptid)) return;
      }
      if (!only_floating || varobj_floating_p(var)) varobj_update_one(&var, values, false);
    });
  } else {
    varobj_update_one(varobj_get_handle(name.c_str()), values, true);
  }
}

void mi_cmd_var_set_update_range(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 3) error("-var-set-update-range: Usage: VAROBJ FROM TO");
  varobj_set_child_range(*varobj_get_handle(argv[0].c_str()), number(argv[1]), number(argv[2]));
}

void mi_cmd_enable_pretty_printing(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-enable-pretty-printing: no arguments allowed");
  varobj_enable_pretty_printing();
}

} // namespace

void _initialize_mi_cmd_var() {
  mi_add_command("var-create", mi_cmd_var_create);
  mi_add_command("var-delete", mi_cmd_var_delete);
  mi_add_command("var-set-format", mi_cmd_var_set_format);
  mi_add_command("var-set-visualizer", mi_cmd_var_set_visualizer);
  mi_add_command("var-set-frozen", mi_cmd_var_set_frozen);
  mi_add_command("var-show-format", mi_cmd_var_show_format);
  mi_add_command("var-info-num-children", mi_cmd_var_info_num_children);
  mi_add_command("var-list-children", mi_cmd_var_list_children);
  mi_add_command("var-info-type", mi_cmd_var_info_type);
  mi_add_command("var-info-path-expression", mi_cmd_var_info_path_expression);
  mi_add_command("var-info-expression", mi_cmd_var_info_expression);
  mi_add_command("var-show-attributes", mi_cmd_var_show_attributes);
  mi_add_command("var-evaluate-expression", mi_cmd_var_evaluate_expression);
  mi_add_command("var-assign", mi_cmd_var_assign);
  mi_add_command("var-update", mi_cmd_var_update);
  mi_add_command("var-set-update-range", mi_cmd_var_set_update_range);
  mi_add_command("enable-pretty-printing", mi_cmd_enable_pretty_printing);
}

} // namespace vesk
