#include "vesk/languages/type_printing.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/type_lookup.h"
#include "vesk/types/type_predicates.h"

#include <functional>

namespace vesk {

size_t typedef_hash_table::type_hash::operator()(type *t) const {
  const std::string_view name = check_typedef(t)->name();
  return std::hash<std::string_view>()(name.empty() ? std::string_view("<unnamed type>") : name);
}

bool typedef_hash_table::type_equal::operator()(type *a, type *b) const { return types_equal(a, b); }

namespace {

struct type_print_settings {
  bool print_methods = true;
  bool print_typedefs = true;
  type_print_options default_flags;
};

type_print_settings &settings() {
  static type_print_settings s;
  return s;
}

} // namespace

type_print_options &default_ptype_flags() { return settings().default_flags; }
const type_print_options type_print_raw_options{.raw = true};

void type_print(type *t, std::string_view varstring, ui_file &stream, int show) {
  current_language()->print_type(t, varstring, stream, show, 0, default_ptype_flags());
}

std::optional<std::string> type_to_string(type *t) {
  try {
    string_file stream;
    current_language()->print_type(t, "", stream, -1, 0, default_ptype_flags());
    return stream.string();
  } catch (const vesk_exception &) {
    return std::nullopt;
  }
}

void typedef_print(type *t, symbol *new_symbol, ui_file &stream) {
  current_language()->print_typedef(t, new_symbol, stream);
}

void print_enum_literals(type *t, ui_file &stream, std::string_view assign) {
  fputs_filtered("(", stream);
  int64_t expected = 0;
  bool first = true;
  for (const field &f : t->fields()) {
    if (!first) fputs_filtered(", ", stream);
    first = false;
    wrap_here("    ");
    fputs_filtered(f.name, stream);
    if (f.loc.enumval != expected) {
      fprintf_filtered(stream, " %s %lld", std::string(assign).c_str(), static_cast<long long>(f.loc.enumval));
      expected = f.loc.enumval;
    }
    ++expected;
  }
  fputs_filtered(")", stream);
}

void print_type_scalar(type *t, int64_t value, ui_file &stream) {
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_ENUM: {
    for (const field &f : t->fields())
      if (f.loc.enumval == value) {
        fputs_filtered(f.name, stream);
        stream.flush();
        return;
      }
    fprintf_filtered(stream, "%d", value);
    break;
  }
  case TYPE_CODE_INT:
    if (t->is_unsigned())
      fprintf_filtered(stream, "%u", uint64_t(value));
    else
      fprintf_filtered(stream, "%d", value);
    break;
  case TYPE_CODE_CHAR: current_language()->printchar(int(value & 0xff), t, stream); break;
  case TYPE_CODE_BOOL: fputs_filtered(value != 0 ? "TRUE" : "FALSE", stream); break;
  case TYPE_CODE_RANGE: print_type_scalar(t->target(), value, stream); return;
  case TYPE_CODE_UNDEF:
  case TYPE_CODE_PTR:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_FLT:
  case TYPE_CODE_VOID:
  case TYPE_CODE_SET:
  case TYPE_CODE_STRING:
  case TYPE_CODE_ERROR:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_METHODPTR:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_REF:
  case TYPE_CODE_NAMESPACE: error("internal error: unhandled type in print_type_scalar");
  default: error("Invalid type code in symbol table.");
  }
  stream.flush();
}

void recursively_update_typedef_hash(typedef_hash_table *table, type *t) {
  if (table == nullptr) return;
  const cplus_struct_type &cplus = *t->main_type->type_specific.cplus_stuff;
  for (const typedef_field &f : cplus.typedef_fields)
    table->table.try_emplace(f.type, std::make_shared<const std::string>(f.name));
  for (int i = 0; i < cplus.n_baseclasses && size_t(i) < t->fields().size(); ++i)
    recursively_update_typedef_hash(table, t->fields()[size_t(i)].type);
}

void add_template_parameters(typedef_hash_table *table, type *t) {
  if (table == nullptr) return;
  for (symbol *argument : t->main_type->type_specific.cplus_stuff->template_arguments)
    if (argument->aclass() == LOC_TYPEDEF)
      table->table.try_emplace(argument->type, std::make_shared<const std::string>(argument->ginfo.name));
}

namespace {

constexpr int qualifier_flags = TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE | TYPE_INSTANCE_FLAG_RESTRICT;

int qualifiers_of(type *t) {
  return (t->code() == TYPE_CODE_TYPEDEF ? check_typedef(t) : t)->instance_flags & qualifier_flags;
}

/// Whether the name of an entry for `entry` may stand for `t`, which the tables find for it without regard to
/// qualifiers: `t` may add qualifiers of its own, printed before the name as in "const T", but lack none, and below
/// its pointers and references the two must agree.
bool name_stands_for(type *entry, type *t) {
  if (qualifiers_of(entry) & ~qualifiers_of(t)) return false;
  for (;;) {
    entry = entry->code() == TYPE_CODE_TYPEDEF ? check_typedef(entry) : entry;
    t = t->code() == TYPE_CODE_TYPEDEF ? check_typedef(t) : t;
    if (entry == t || entry->code() != t->code() || (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF) ||
        entry->target() == nullptr || t->target() == nullptr)
      return true;
    entry = entry->target();
    t = t->target();
    if (qualifiers_of(entry) != qualifiers_of(t)) return false;
  }
}

} // namespace

std::optional<typedef_name> find_typedef_name(const type_print_options &flags, type *t) {
  if (flags.local_typedefs != nullptr) {
    const auto found = flags.local_typedefs->table.find(t);
    if (found != flags.local_typedefs->table.end())
      return name_stands_for(found->first, t) ? std::optional(typedef_name{found->second.get(), found->first})
                                              : std::nullopt;
  }
  typedef_hash_table *global = flags.global_typedefs;
  if (global == nullptr) return std::nullopt;
  // An entry, once asked for, keeps what the scripted type printers answered, a name or none.
  const auto [entry, made] = global->table.try_emplace(t, nullptr);
  if (made) {
    if (!global->printers_started) {
      global->printers_started = true;
      global->printers = extension().start_type_printers();
    }
    if (global->printers)
      if (std::optional<std::string> name = global->printers->apply(t))
        entry->second = std::make_shared<const std::string>(std::move(*name));
  }
  if (entry->second == nullptr || !name_stands_for(entry->first, t)) return std::nullopt;
  return typedef_name{entry->second.get(), entry->first};
}

const std::string *find_typedef_in_hash(const type_print_options &flags, type *t) {
  const std::optional<typedef_name> found = find_typedef_name(flags, t);
  return found ? found->name : nullptr;
}

void _initialize_typeprint() {
  type_print_settings &s = settings();
  command_tables &t = tables();
  static command_table setprinttypelist, showprinttypelist;
  add_prefix_cmd(
      "type", no_class,
      [](command_args, int) {
        printf_unfiltered("\"set print type\" must be followed by the name of a subcommand.\n");
        help_list(setprinttypelist, "set print type ", all_commands, *vesk_stdout());
      },
      "Generic command for setting how types print.", setprinttypelist, "set print type ", 0, t.setprintlist);
  add_prefix_cmd(
      "type", no_class, [](command_args, int from_tty) { cmd_show_list(showprinttypelist, from_tty, ""); },
      "Generic command for showing type-printing settings.", showprinttypelist, "show print type ", 0, t.showprintlist);
  add_setshow_boolean_cmd(
      "methods", no_class, &s.print_methods, "Set printing of methods defined in classes.",
      "Show printing of methods defined in classes.", {},
      [](command_args, int, cmd_list_element *) { settings().default_flags.print_methods = settings().print_methods; },
      show_sentence("Printing of methods defined in a class in %s\n"), setprinttypelist, showprinttypelist);
  add_setshow_boolean_cmd(
      "typedefs", no_class, &s.print_typedefs, "Set printing of typedefs defined in classes.",
      "Show printing of typedefs defined in classes.", {},
      [](command_args, int, cmd_list_element *) {
        settings().default_flags.print_typedefs = settings().print_typedefs;
      },
      show_sentence("Printing of typedefs defined in a class in %s\n"), setprinttypelist, showprinttypelist);
}

} // namespace vesk
