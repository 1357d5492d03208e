/*
 * Runs the debugger commands that evaluate an expression and show its value or its type, and holds
 * the /FMT decoder and the single-value printer behind them. A value command reads its format
 * through leading_format, evaluates the rest of its text and passes the value to print_formatted,
 * which either lets the value printer show it whole or formats it as one scalar. print and call
 * also record the value in the history and keep the last format letter in one static state. Type
 * commands go through whatis_exp, which has flags of its own. _initialize_printcmd registers the
 * commands and installs the services through which the parser learns of the selected frame and the
 * listed file.
 */
#include "vesk/printing/print_commands.h"
#include "vesk/printing/examine.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/disassembly.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/macro_scope.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/macro_expansion.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_copy.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_completion.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/members.h"
#include "vesk/values/parse.h"
#include "vesk/values/string_print.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_history.h"
#include "vesk/values/value_services.h"

#include <cctype>
#include <limits>
#include <optional>

namespace vesk {
namespace {

// The letter stays 0, the natural format, until a print or call with a valid /FMT replaces it or
// something writes through last_format().
struct print_state {
  char last_format = 0;
};

print_state &state() {
  static print_state s;
  return s;
}

bool is_size_letter(char c) { return c == 'b' || c == 'h' || c == 'w' || c == 'g'; }

/// The /FMT at the start of `*text`, validated for `command`.
format_data leading_format(const char **text, char default_format, const char *command) {
  // Without a '/', this is the result as it stands: the natural format, not default_format. So
  // after "print/x 5", a plain "print 6" is decimal again, while "print/ 6" is still in hex.
  format_data fmt{.count = 1, .format = 0, .size = 0, .raw = false};
  if (*text != nullptr && **text == '/') {
    ++*text;
    // The default size of 0 lets validate_format tell whether a size letter was typed: "/x" and
    // "/c" come back with size 0 and pass, "/xb" comes back with 'b' and is refused. The caller's
    // pointer ends up past the format and the blanks after it.
    fmt = decode_format(text, default_format, 0);
    validate_format(fmt, command);
  }
  return fmt;
}

/// The expression text left, or null when there is none.
const char *expression_text_or_null(const char *text) {
  if (text == nullptr) return nullptr;
  while (*text == ' ' || *text == '\t') ++text;
  // Text of nothing but blanks counts as no expression, so "print/x" and "print/x " both fall back
  // to the newest history value.
  return *text != '\0' ? text : nullptr;
}

void print_value_formatted(value_ref_ptr v, const format_data &fmt, ui_file &stream) {
  value_print_options options = get_formatted_print_options(fmt.format);
  // The raw flag is not part of the format letter, so it has to be carried over into the options
  // separately.
  options.raw = fmt.raw;
  print_formatted(*v, fmt.size, options, stream);
}

/// Whether the value printer shows a value of type T whole, FORMAT applying to each of its elements; anything else
/// is one scalar under the format.
bool printed_whole(const struct type *t, char format) {
  // Callers strip typedefs first; a typedef's own code would fall to the default case and an
  // aggregate behind it would be taken for a scalar. References count as whole because the value
  // printer follows them.
  switch (t->code()) {
  case TYPE_CODE_REF:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRING:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_NAMESPACE: return true;
  default: return format == 0 || format == 's';
  }
}

// The common body of print and call. It takes the format, evaluates the expression or fetches the
// newest history value, records the result and prints "$N = VALUE" between annotations. With
// voidprint false, a void result ends the command early.
void print_command_1(const char *args, bool voidprint) {
  print_state &s = state();
  const char *text = args;
  const format_data fmt = leading_format(&text, s.last_format, "print");
  // Stored only when a '/' was typed, so a plain print does not reset the remembered letter. It is
  // stored before the expression is evaluated and stays even if that fails; a format that
  // validate_format refuses never gets here.
  if (args != nullptr && *args == '/') s.last_format = fmt.format;
  text = expression_text_or_null(text);

  value_ref_ptr result = text != nullptr ? evaluate_expression(*parse_expression(text)) : access_value_history(0);
  // Returning before record_latest_value keeps the void result of a call out of the history, so it
  // uses up no $N.
  if (!voidprint && check_typedef(result->type)->code() == TYPE_CODE_VOID) return;

  // A scalar is formatted before it is recorded: where the format does not fit it, the error stands alone and the
  // history has no entry for it.
  std::optional<string_file> scalar;
  if (!printed_whole(check_typedef(result->type), fmt.format)) {
    scalar.emplace();
    print_value_formatted(result, fmt, *scalar);
  }
  // A negative index means that the value has no history number. It is then shown without "$N = "
  // and between the plain value annotations instead of the history ones; the begin and end calls
  // must take the same branch.
  const int histindex = record_latest_value(result);
  const bool dereferenceable = can_dereference(result->type);
  if (histindex >= 0)
    annotate_value_history_begin(histindex, dereferenceable);
  else
    annotate_value_begin(dereferenceable);
  if (histindex >= 0) printf_filtered("$%d = ", histindex);
  if (histindex >= 0) annotate_value_history_value();
  // Prints the text made before recording, if there is any, rather than formatting the value a
  // second time. Aggregates and naturally formatted values are printed only now, so an error in
  // them comes after the history entry and the "$N = ".
  if (scalar)
    fputs_filtered(scalar->string(), *vesk_stdout());
  else
    print_value_formatted(result, fmt, *vesk_stdout());
  printf_filtered("\n");
  if (histindex >= 0)
    annotate_value_history_end();
  else
    annotate_value_end();
}

void print_command(command_args args, int) { print_command_1(args, true); }

void call_command(command_args args, int) { print_command_1(args, false); }

// Like print, but with nothing recorded, no "$N = " and no newline. It passes 0 as the default
// format, so it neither uses nor changes the letter that print remembers.
void output_command(command_args args, int) {
  const char *text = args;
  const format_data fmt = leading_format(&text, 0, "output");
  // The parser is given an empty string in place of null, so a missing expression is left for it
  // to judge; there is no fallback to the history here.
  const expression_up exp = parse_expression(text != nullptr ? text : "");
  value_ref_ptr v = evaluate_expression(*exp);
  annotate_value_begin(can_dereference(v->type));
  print_value_formatted(v, fmt, *vesk_stdout());
  annotate_value_end();
  wrap_here("");
  // No newline ends the text, so it is flushed explicitly to appear at once.
  vesk_flush(*vesk_stdout());
}

/// Whether the outermost operator of an expression changes something.
bool is_assignment(const expression &exp) {
  // An empty expression has no opcode to look at, so this test must come before opcode(0).
  // Answering true keeps the warning in set_command quiet for it.
  if (exp.nelts() == 0) return true;
  switch (exp.opcode(0)) {
  case BINOP_ASSIGN:
  // A comma expression counts without a look at its operands, since any of them may assign.
  case BINOP_COMMA:
  case BINOP_ASSIGN_MODIFY:
  case UNOP_PREINCREMENT:
  case UNOP_POSTINCREMENT:
  case UNOP_PREDECREMENT:
  case UNOP_POSTDECREMENT: return true;
  default: return false;
  }
}

void set_command(command_args args, int) {
  const expression_up exp = parse_expression(args != nullptr ? args : "");
  // Only a warning: the expression is evaluated all the same. "set x == 3" warns and then
  // compares, and a bare function call warns and is still made.
  if (!is_assignment(*exp)) warning("Expression is not an assignment (and might have no effect)");
  evaluate_expression(*exp);
}

// Expressions are stored operator first, so for "$v = 5" element 0 is the assignment, element 1
// the opcode of its left side and element 2 the variable. The checks go in that order, and the
// length test comes first because the later ones index into the elements.
void init_if_undefined_command(command_args args, int) {
  const expression_up exp = parse_expression(args != nullptr ? args : "");
  // The left side must be a convenience variable, and it is assigned only while it holds nothing.
  if (exp->nelts() < 4 || exp->opcode(0) != BINOP_ASSIGN) error("Init-if-undefined requires an assignment expression.");
  if (exp->opcode(1) != OP_INTERNALVAR) error("The first parameter to init-if-undefined should be a VESK variable.");
  const internalvar *variable = exp->elts[2].internalvar;
  // Evaluating the whole expression performs the assignment. When the variable already has a value
  // nothing is evaluated, so side effects of the right side do not happen either.
  if (std::holds_alternative<std::monostate>(variable->content)) evaluate_expression(*exp);
}

/// The flags of ptype and whatis at the start of `*text`.
type_print_options leading_type_flags(const char **text) {
  type_print_options flags = default_ptype_flags();
  const char *p = *text;
  // Without a '/', the defaults are returned and the caller's pointer stays where it was; it moves
  // only after the flags have been read without error.
  if (p == nullptr || *p != '/') return flags;
  ++p;
  if (*p == '\0') error("flag expected");
  // Flags may be run together, and a later one overrides an earlier opposite: "/mM" prints
  // methods. The loop stops at a blank, so "ptype/ foo" is accepted and simply changes nothing.
  for (; *p != '\0' && *p != ' ' && *p != '\t'; ++p) {
    switch (*p) {
    case 'r': flags.raw = true; break;
    case 'm': flags.print_methods = false; break;
    case 'M': flags.print_methods = true; break;
    case 't': flags.print_typedefs = false; break;
    case 'T': flags.print_typedefs = true; break;
    default: error("unrecognized flag '%c'", *p);
    }
  }
  // Flags that run to the end of the text are an error, so "ptype/m" alone does not show the
  // newest history value as "ptype" alone does.
  if (*p == '\0') error("expected space after format");
  while (*p == ' ' || *p == '\t') ++p;
  *text = p;
  return flags;
}

} // namespace

void whatis_exp(const char *text, int show) {
  type_print_options flags = leading_type_flags(&text);
  value_ref_ptr v;
  text = expression_text_or_null(text);
  if (text != nullptr) {
    const expression_up exp = parse_expression(text);
    v = evaluate_type(*exp);
  } else {
    v = access_value_history(0);
  }
  // With "print object" on, a pointer or reference to a class, or a class itself, may name its run-time type.
  struct type *real_type = nullptr;
  // Stays false unless the lookup finds the complete object; a run-time type found without it is
  // printed with "(incomplete object)".
  bool full = false;
  if (user_print_options().objectprint) {
    // Typedefs are stripped only for this test. The type printed at the end is v->type itself, so
    // the name the user gave is kept.
    struct type *t = check_typedef(v->type);
    int top = 0;
    bool using_enclosing = false;
    if ((t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) &&
        check_typedef(t->target())->code() == TYPE_CODE_STRUCT) {
      // The call also reports an offset and whether the enclosing type was used; both are required
      // outputs that nothing here reads.
      real_type = value_rtti_indirect_type(*v, &full, &top, &using_enclosing);
    } else if (t->code() == TYPE_CODE_STRUCT) {
      const value_cplus_abi::rtti found = cplus_abi().value_rtti_type(*v);
      real_type = found.type;
      full = found.full;
    }
  }
  printf_filtered("type = ");
  typedef_hash_table global;
  // The table is a local that the flags only point to, so it has to live until print_type below
  // returns. With /r the pointer is not set, and the printer gets no table to substitute typedefs
  // from.
  if (!flags.raw) flags.global_typedefs = &global;
  if (real_type != nullptr) {
    printf_filtered("/* real type = ");
    type_print(real_type, "", *vesk_stdout(), -1);
    if (!full) printf_filtered(" (incomplete object)");
    printf_filtered(" */\n");
  }
  current_language()->print_type(v->type, "", *vesk_stdout(), show, 0, flags);
  printf_filtered("\n");
}

namespace {

void whatis_command(command_args args, int) { whatis_exp(args, -1); }

void ptype_command(command_args args, int) { whatis_exp(args, 1); }

void maintenance_print_type_command(command_args args, int) {
  if (args == nullptr || *args == '\0') return;
  const expression_up exp = parse_expression(args);
  // When the expression is itself a type name, the type is read straight from the element after
  // the opcode; otherwise the type of the expression is worked out.
  struct type *t = exp->opcode(0) == OP_TYPE ? exp->elts[1].type : evaluate_type(*exp)->type;
  if (t != nullptr) recursive_dump_type(t, 0, *vesk_stdout());
}

/// Parsing asks for the current architecture, the selected frame's scope and the register names.
class frame_parse_services final : public parse_context_services {
public:
  veskarch *current_arch() const override { return get_current_arch(); }
  // No selected frame gives no scope at all. A frame whose pc is unavailable still gives its
  // block, paired with address 0, so a caller must not take 0 for a known pc.
  std::optional<std::pair<const struct block *, CORE_ADDR>> selected_frame_scope() const override {
    frame_info *frame = frame_services().selected_frame();
    if (frame == nullptr) return std::nullopt;
    const std::optional<CORE_ADDR> pc = get_frame_address_in_block_if_available(frame);
    return std::pair{frame_services().frame_block(frame), pc.value_or(0)};
  }
  // The qualification is needed: unqualified, the name would find this member and call itself
  // without end.
  std::unique_ptr<macro_scope> default_macro_scope() const override { return vesk::default_macro_scope(); }
  /// The file being listed; before any listing, the one that a listing would start from, where main is.
  const struct block *current_source_static_block() const override {
    symtab_and_line position = get_current_source_symtab_and_line();
    if (position.symtab == nullptr) position = default_source_position().value_or(symtab_and_line{});
    const symtab *file = position.symtab;
    // Each link is tested before it is followed, and the block count before STATIC_BLOCK is used
    // as an index. A file without blocks gives null rather than a read past the end.
    if (file == nullptr || file->blockvector == nullptr || file->blockvector->blocks.size() <= STATIC_BLOCK)
      return nullptr;
    return file->blockvector->blocks[STATIC_BLOCK];
  }
  int user_reg_map_name_to_regnum(veskarch *arch, std::string_view name) const override {
    return frame_services().user_reg_map_name_to_regnum(arch, name);
  }
};

} // namespace

// Reads an optional count and then letters in any order, and fills in what was not typed. '?'
// marks a letter not given, since 0 is a proper value for both fields. For "8xb buf" the result is
// count 8, format 'x', size 'b', with the pointer left at "buf".
format_data decode_format(const char **string_ptr, char oformat, char osize) {
  format_data val{.count = 1, .format = '?', .size = '?', .raw = false};
  const char *p = *string_ptr;
  if (*p >= '0' && *p <= '9') {
    // A count beyond an int is refused rather than wrapped.
    int64_t count = 0;
    while (*p >= '0' && *p <= '9') {
      count = count * 10 + (*p++ - '0');
      // Tested after each digit, so the count is at most 2147483647 before it is multiplied and
      // the 64-bit product cannot overflow. The conversion to int below therefore loses nothing.
      if (count > std::numeric_limits<int>::max()) error("Item count too large.");
    }
    val.count = int(count);
  }
  // The last letter of a kind wins. Only lower-case letters are taken; the first other character
  // ends the format and, blanks aside, is left for the caller as the start of the expression.
  for (; *p >= 'a' && *p <= 'z'; ++p) {
    if (is_size_letter(*p))
      val.size = *p;
    else if (*p == 'r')
      val.raw = true;
    else
      val.format = *p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  *string_ptr = p;

  if (val.format == '?') {
    if (val.size == '?') {
      val.format = oformat;
      val.size = osize;
    } else {
      // A size says nothing about an instruction, so a size letter typed over a default of 'i'
      // changes to hex: with that default, "/b" means bytes in 'x'.
      val.format = oformat == 'i' ? 'x' : oformat;
    }
  } else if (val.size == '?') {
    // The format was typed but not the size, so the size is chosen to suit the format. A default
    // size of 0 comes from commands that take no size and stays 0 in every case, which is what
    // lets their formats pass validate_format.
    switch (val.format) {
    // The size becomes the letter 'a' itself, which is none of the four size letters; code that
    // reads the size has to expect it.
    case 'a': val.size = osize ? 'a' : osize; break;
    // Keeps a default of 'w' or 'g' and turns any other nonzero one into 'g': after 'b', a typed
    // 'f' reads 'g' units.
    case 'f': val.size = osize == 'w' || osize == 'g' ? osize : osize ? 'g' : osize; break;
    case 'c': val.size = osize ? 'b' : osize; break;
    case 's': val.size = '\0'; break;
    default: val.size = osize; break;
    }
  }
  return val;
}

// Works only on a format decoded with a default size of 0, as leading_format does; any other
// default would look like a typed size letter. A count of 1 is accepted even when typed, so "/1x"
// passes and "/2x" does not.
void validate_format(const format_data &fmt, const char *command) {
  if (fmt.size != 0) error("Size letters are meaningless in \"%s\" command.", command);
  if (fmt.count != 1) error("Item count other than 1 is meaningless in \"%s\" command.", command);
  if (fmt.format == 'i') error("Format letter \"%c\" is meaningless in \"%s\" command.", fmt.format, command);
}

void print_formatted(value &v, char size, const value_print_options &options, ui_file &stream) {
  struct type *t = check_typedef(v.type);
  const unsigned len = t->length;
  examine_state &examined = examination();
  // Set before anything is printed, so the position moves on even if printing fails. A 4-byte
  // value at 0x1000 leaves 0x1004; a value that is not in memory leaves the old position.
  if (v.lval == lval_memory) examined.next_address = value_address(v) + len;
  // With a size, these two formats work from the value's address and not from its contents,
  // because the length of a string or an instruction is known only once it has been read. Each
  // then replaces the next address set above.
  if (size != 0 && (options.format == 's' || options.format == 'i')) {
    const CORE_ADDR address = value_address(v);
    if (options.format == 's') {
      const int chars = val_print_string(v.type, "", address, -1, stream, options);
      // The result counts characters, so it is scaled by the element's length: 6 characters of 2
      // bytes move the address on by 12.
      examined.next_address = address + CORE_ADDR(chars) * len;
    } else {
      wrap_here("    ");
      // The type's own architecture decides how to decode the bytes; the current one serves only
      // for a type that has none.
      const int length = vesk_print_insn(get_type_arch(v.type) != nullptr ? get_type_arch(v.type) : get_current_arch(),
                                         address, stream, &examined.branch_delay_insns);
      examined.next_address = address + CORE_ADDR(length);
    }
    return;
  }
  if (printed_whole(t, options.format)) {
    value_print(&v, stream, options);
    return;
  }
  // The scalar formatter works on the value's contents, so a value not yet read is fetched first.
  if (v.lazy) value_fetch_lazy(v);
  val_print_scalar_formatted(v.type, v.embedded_offset, v, options, size, stream);
}

// Returns the stored letter itself, not a copy: writing to it changes what the next "print/"
// without a letter will use.
char &last_format() { return state().last_format; }

void print_variable_and_value(const char *name, struct symbol &var, frame_info *frame, ui_file &stream, int indent) {
  const std::string shown(name != nullptr ? std::string_view(name) : symbol_print_name(var));
  print_spaces_filtered(2 * indent, stream);
  fprintf_filtered(stream, "%s = ", shown);
  // The name is already out, so a failure reads "x = <error reading variable x (...)>", after
  // whatever part of the value was printed before it. The newline below follows in both cases, and
  // a frame's remaining variables can still be shown.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        value_ref_ptr v = current_language()->read_var_value(&var, frame);
        value_print_options options = get_user_print_options();
        // Shows what a reference refers to as well as the reference itself.
        options.deref_ref = true;
        common_val_print(v.get(), stream, indent, options, current_language());
      }))
    fprintf_filtered(stream, "<error reading variable %s (%s)>", shown, caught->message);
  fputs_filtered("\n", stream);
}

void _initialize_printcmd() {
  // Static because the parser keeps using the object after this function has returned.
  static frame_parse_services parse_services;
  set_parse_services(parse_services);
  command_tables &t = tables();
  cmd_list_element *c = add_com("print", class_vars, print_command,
                                "Print value of expression EXP.\n"
                                "Variables accessible are those of the lexical environment of the selected\n"
                                "stack frame, plus all those whose scope is global or an entire file.\n\n"
                                "$NUM gets previous value number NUM.  $ and $$ are the last two values.\n"
                                "$$NUM refers to the NUM'th value back from the last one.\n"
                                "Names starting with $ refer to registers (with the values they would have\n"
                                "if the program were to return to the stack frame now selected, restoring\n"
                                "all registers saved by frames farther in) or else to debugger\n"
                                "\"convenience\" variables (any such name not a known register).\n"
                                "Use assignment expressions to give values to convenience variables.\n\n"
                                "{TYPE}ADREXP refers to a datum of data type TYPE, located at address ADREXP.\n"
                                "@ is a binary operator for treating consecutive data objects\n"
                                "anywhere in memory as an array.  FOO@NUM gives an array whose first\n"
                                "element is FOO, whose second element is stored in the space following\n"
                                "where FOO is stored, etc.  FOO must be an expression whose value\n"
                                "resides in memory.\n\n"
                                "EXP may be preceded with /FMT, where FMT is a format letter\n"
                                "but no count or size letter (see \"x\" command).");
  set_cmd_completer(c, expression_completer);
  add_com_alias("p", "print", class_vars, true);
  add_com_alias("inspect", "print", class_vars, false);
  c = add_com("call", class_vars, call_command,
              "Call a function in the program.\n"
              "The argument is the function name and arguments, in the notation of the\n"
              "current working language.  The result is printed and saved in the value\n"
              "history, if it is not void.");
  set_cmd_completer(c, expression_completer);
  add_com("output", class_vars, output_command,
          "Like \"print\" but don't put in value history and don't print newline.\n"
          "This is useful in user-defined commands.");
  // "set" evaluates its argument when no subcommand is meant, and "variable", added to its list
  // below, runs the same function. That gives a way to reach a program variable named like a
  // subcommand.
  add_prefix_cmd("set", class_vars, set_command,
                 "Evaluate expression EXP and assign result to variable VAR, using assignment\n"
                 "syntax appropriate for the current language (VAR = EXP or VAR := EXP for\n"
                 "example).  VAR may be a debugger \"convenience\" variable (names starting\n"
                 "with $), a register (a few standard names starting with $), or an actual\n"
                 "variable in the program being debugged.  EXP is any valid expression.\n"
                 "Use \"set variable\" for variables with names identical to set subcommands.\n\n"
                 "With a subcommand, this command modifies parts of the debugger environment.\n"
                 "You can see these environment settings with the \"show\" command.",
                 t.setlist, "set ", 1, t.cmdlist);
  // Tested once, at start-up: changing the option later neither adds nor removes "assign".
  if (compatibility().dbx_commands)
    add_com("assign", class_vars, set_command,
            "Evaluate expression EXP and assign result to variable VAR, using assignment\n"
            "syntax appropriate for the current language (VAR = EXP or VAR := EXP for\n"
            "example).  VAR may be a debugger \"convenience\" variable (names starting\n"
            "with $), a register (a few standard names starting with $), or an actual\n"
            "variable in the program being debugged.  EXP is any valid expression.\n"
            "Use \"set variable\" for variables with names identical to set subcommands.\n\n"
            "With a subcommand, this command modifies parts of the debugger environment.\n"
            "You can see these environment settings with the \"show\" command.");
  c = add_cmd("variable", class_vars, set_command,
              "Evaluate expression EXP and assign result to variable VAR, using assignment\n"
              "syntax appropriate for the current language (VAR = EXP or VAR := EXP for\n"
              "example).  VAR may be a debugger \"convenience\" variable (names starting\n"
              "with $), a register (a few standard names starting with $), or an actual\n"
              "variable in the program being debugged.  EXP is any valid expression.\n"
              "This may usually be abbreviated to simply \"set\".",
              t.setlist);
  set_cmd_completer(c, expression_completer);
  add_alias_cmd("var", "variable", class_vars, false, t.setlist);
  add_com("init-if-undefined", class_vars, init_if_undefined_command,
          "Initialize a convenience variable if necessary.\n"
          "init-if-undefined VARIABLE = EXPRESSION\n"
          "Set an internal VARIABLE to the result of the EXPRESSION if it does not\n"
          "exist or does not contain a value.  The EXPRESSION is not evaluated if the\n"
          "VARIABLE is already initialized.");
  c = add_com("ptype", class_vars, ptype_command,
              "Print definition of type TYPE.\n"
              "Usage: ptype[/FLAGS] TYPE | EXPRESSION\n"
              "Argument may be any type (for example a type name defined by typedef,\n"
              "or \"struct STRUCT-TAG\" or \"class CLASS-NAME\" or \"union UNION-TAG\"\n"
              "or \"enum ENUM-TAG\") or an expression.\n"
              "The selected stack frame's lexical context is used to look up the name.\n"
              "Contrary to \"whatis\", \"ptype\" always unrolls any typedefs.\n\n"
              "Available FLAGS are:\n"
              "  /r    print in \"raw\" form; do not substitute typedefs\n"
              "  /m    do not print methods defined in a class\n"
              "  /M    print methods defined in a class\n"
              "  /t    do not print typedefs defined in a class\n"
              "  /T    print typedefs defined in a class");
  set_cmd_completer(c, expression_completer);
  c = add_com("whatis", class_vars, whatis_command,
              "Print data type of expression EXP.\n"
              "Only one level of typedefs is unrolled.  See also \"ptype\".");
  set_cmd_completer(c, expression_completer);
  add_cmd("type", class_maintenance, maintenance_print_type_command,
          "Print a type chain for a given symbol.\n"
          "For each node in a type chain, print the raw data for each member of\n"
          "the type structure, and the interpretation of the data.",
          t.maintenanceprintlist);
}

} // namespace vesk
