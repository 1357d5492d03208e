/*
 * Turns a prefix-order expression back into source text and dumps its elements for debugging.
 * Printing and dumping both recurse through the expression language's descriptor, so a language
 * with its own opcodes takes part at any depth, while the standard functions handle the common
 * opcodes. Printing carries a shared position that each operator moves past its own block before
 * its subexpressions are printed; dumping returns the next index instead. Both rely on the block
 * layouts that operator_length_standard measures, so a changed layout has to be changed in all
 * three places.
 */
#include "vesk/values/expression_print.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/literal_printing.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace vesk {

void print_type_plain(struct type *t, ui_file &stream) {
  // A parameter list that takes more arguments ends with a type of none: written as C writes it.
  if (t == nullptr) {
    fputs_filtered("...", stream);
    return;
  }
  // The current language spells the type, which need not be the language that parsed the
  // expression.
  current_language()->print_type(t, "", stream, 0, 0, default_ptype_flags());
}

namespace {

int narrowed(int64_t count) {
  if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max()) error("Value out of range.");
  return int(count);
}

/// Elements of a text run's bytes and terminator.
int text_elements(int64_t length) { return bytes_to_exp_elem(length + 1); }

/// The subexpressions of a list, at `PREC_ABOVE_COMMA`, separated as given.
void print_list(const expression &exp, int *pos, ui_file &stream, int count, std::string_view separator) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) fputs_filtered(separator, stream);
    // An item is printed above comma level, so an operator of PREC_COMMA inside it gets
    // parentheses and cannot be mistaken for a separator between items.
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
  }
}

/// Whether the elements of the array at `pos` (its block's start) are all `OP_LONG` of the architecture's char.
bool char_array_elements(const expression &exp, int pos, int count) {
  struct type *char_type = get_builtin_type(exp.veskarch).builtin_char;
  int at = pos;
  for (int i = 0; i < count; ++i) {
    // An OP_LONG block takes 4 elements, so its last one, at + 3, must exist before its type is
    // read. Types are compared by address: another type that is also named char does not match.
    if (at + 3 >= exp.nelts() || exp.opcode(at) != OP_LONG || exp.elts[size_t(at) + 1].type != char_type) return false;
    at += 4;
  }
  return true;
}

/// The general rule: the operator from the expression language's table.
void print_by_table(const expression &exp, int *pos, ui_file &stream, precedence prec, exp_opcode opcode,
                    bool assign_modify) {
  // The table is searched in order up to its OP_NULL row, so an opcode without a row ends in the
  // error below.
  const op_print *row = exp.language_defn->la_op_print_tab;
  while (row != nullptr && row->opcode != OP_NULL && row->opcode != opcode) ++row;
  if (row == nullptr || row->opcode == OP_NULL) error("Invalid expression");
  precedence own = row->prec;
  bool right = row->right_assoc;
  if (assign_modify) {
    // A compound assignment takes its spelling from the inner operator's row but binds as an
    // assignment, whatever that row says.
    own = PREC_ASSIGN;
    right = true;
  }
  // Parentheses are needed only when the surrounding text binds tighter: an operator of PREC_ADD
  // inside a PREC_MUL operand gets them, but not the other way round.
  const bool parens = own < prec;
  if (parens) fputs_filtered("(", stream);
  // Opcodes past BINOP_END are taken as unary here, and for them the right_assoc flag means
  // postfix.
  if (int(opcode) > int(BINOP_END) && !assign_modify) {
    if (right) {
      print_subexp(exp, pos, stream, PREC_SUFFIX);
      fputs_filtered(row->string, stream);
    } else {
      fputs_filtered(row->string, stream);
      // A builtin function's operand is wrapped in a call's parentheses, which stand apart from
      // the precedence ones: PREC_BUILTIN_FUNCTION is the highest level, so the latter never
      // appear around it.
      if (own == PREC_BUILTIN_FUNCTION) fputs_filtered("(", stream);
      print_subexp(exp, pos, stream, PREC_PREFIX);
      if (own == PREC_BUILTIN_FUNCTION) fputs_filtered(")", stream);
    }
  } else {
    // The side that doesn't associate is asked for one level more, which forces parentheses there.
    // For a left-associative operator at PREC_ADD (12) the left side gets 12 and the right 13, so
    // a - b - c stays bare while a - (b - c) keeps its parentheses. A right-associative one swaps
    // the two: an assignment gives 4 to the left and 3 to the right.
    print_subexp(exp, pos, stream, precedence(own + right));
    if (assign_modify)
      fprintf_filtered(stream, " %s= ", row->string);
    else if (row->string[0] == ',')
      fprintf_filtered(stream, "%s ", row->string);
    else
      fprintf_filtered(stream, " %s ", row->string);
    print_subexp(exp, pos, stream, precedence(own + 1 - right));
  }
  if (parens) fputs_filtered(")", stream);
}

} // namespace

void print_expression(const expression &exp, ui_file &stream) {
  // PREC_NULL is the loosest level, so the outermost operator is never parenthesized for
  // precedence.
  int pos = 0;
  print_subexp(exp, &pos, stream, PREC_NULL);
}

void print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) {
  // Recursion is as deep as the expression is nested, so the room on the stack is checked at every
  // level before going on.
  check_expression_stack_room();
  // The standard printer comes back through here for its subexpressions instead of calling itself,
  // so that the language's override sees each of them.
  exp.language_defn->la_exp_desc().print_subexp(exp, pos, stream, prec);
}

void print_subexp_standard(const expression &exp, int *pos, ui_file &stream, precedence prec) {
  // The block's start is kept because the shared position moves on; operands are read relative to
  // it.
  const int pc = *pos;
  if (pc < 0 || pc >= exp.nelts()) error("Invalid expression");
  const exp_element *elts = exp.elts.data();
  const exp_opcode opcode = elts[pc].opcode;
  *pos += 1;
  const auto own_text = [&](int count_at) {
    // Reads the text after the count at this index and moves the position past the whole block:
    // count, text, repeated count and closing opcode. With the count at 1 and 5 characters, the
    // next block starts at 1 + 3 + 1 = 5.
    const std::string_view text = exp.text(count_at);
    *pos = count_at + 3 + text_elements(int64_t(text.size()));
    return text;
  };
  switch (opcode) {
  case BINOP_SUBSCRIPT:
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("[", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    fputs_filtered("]", stream);
    return;
  case STRUCTOP_MEMBER:
  case STRUCTOP_MPTR: {
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    // A qualified name on the right is a member written after the object (obj.Class::member).
    const bool qualified = *pos < exp.nelts() && elts[*pos].opcode == OP_SCOPE;
    fputs_filtered(opcode == STRUCTOP_MEMBER ? (qualified ? "." : ".*") : (qualified ? "->" : "->*"), stream);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    return;
  }
  case TYPE_INSTANCE: {
    // The qualifiers are at offset 1 and the count at offset 2. With 2 types they lie at offsets 3
    // and 4, the repeated count and the opcode follow, and the subexpression starts at offset 7.
    const int count = narrowed(elts[pc + 2].longconst);
    fputs_filtered("TypesInstance(", stream);
    for (int i = 0; i < count; ++i) {
      if (i > 0) fputs_filtered(",", stream);
      print_type_plain(elts[pc + 3 + i].type, stream);
    }
    *pos = pc + 5 + count;
    fputs_filtered(",", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  }
  case BINOP_VAL:
    *pos += 2;
    fputs_filtered("VAL(", stream);
    print_type_plain(elts[pc + 1].type, stream);
    fputs_filtered(",", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  case TERNOP_COND:
    // Anything tighter than a comma around a conditional gets it parenthesized. Its three parts
    // are printed at PREC_HYPER, so a conditional nested in one of them has parentheses too, as
    // does an operator of PREC_ADD.
    if (prec > PREC_COMMA) fputs_filtered("(", stream);
    print_subexp(exp, pos, stream, PREC_HYPER);
    fputs_filtered(" ? ", stream);
    print_subexp(exp, pos, stream, PREC_HYPER);
    fputs_filtered(" : ", stream);
    print_subexp(exp, pos, stream, PREC_HYPER);
    if (prec > PREC_COMMA) fputs_filtered(")", stream);
    return;
  case TERNOP_SLICE:
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("(", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    fputs_filtered(" : ", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    fputs_filtered(")", stream);
    return;
  case MULTI_SUBSCRIPT:
  case OP_FUNCALL: {
    const int count = narrowed(elts[pc + 1].longconst);
    *pos += 2;
    // The called or subscripted expression comes first among the subexpressions and isn't part of
    // the count.
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(opcode == OP_FUNCALL ? " (" : " [", stream);
    print_list(exp, pos, stream, count, ", ");
    fputs_filtered(opcode == OP_FUNCALL ? ")" : "]", stream);
    return;
  }
  case OP_NAME: fputs_filtered(own_text(pc + 1), stream); return;
  case OP_LONG:
  case OP_DOUBLE:
    *pos += 3;
    print_literal(exp, pc, stream);
    return;
  case OP_VAR_VALUE: {
    *pos += 3;
    const struct block *b = elts[pc + 1].block;
    // A variable is qualified only when its block is directly a function's block with a printable
    // name, as in main::x; for other blocks the bare name is printed.
    if (b != nullptr && b->function != nullptr && !symbol_print_name(*b->function).empty())
      fprintf_filtered(stream, "%s::", symbol_print_name(*b->function));
    fputs_filtered(symbol_print_name(*elts[pc + 2].symbol), stream);
    return;
  }
  case OP_VAR_ENTRY_VALUE:
    *pos += 2;
    fprintf_filtered(stream, "%s@entry", symbol_print_name(*elts[pc + 1].symbol));
    return;
  case OP_LAST:
    *pos += 2;
    fprintf_filtered(stream, "$%d", narrowed(elts[pc + 1].longconst));
    return;
  case OP_REGISTER: fprintf_filtered(stream, "$%s", own_text(pc + 1)); return;
  case OP_BOOL:
    *pos += 2;
    fputs_filtered(elts[pc + 1].longconst != 0 ? "TRUE" : "FALSE", stream);
    return;
  case OP_INTERNALVAR:
    *pos += 2;
    fprintf_filtered(stream, "$%s", elts[pc + 1].internalvar->name);
    return;
  case OP_OBJC_MSGCALL: {
    // The selector is the address of its name in the program.
    const CORE_ADDR selector = CORE_ADDR(elts[pc + 1].longconst);
    const int nargs = narrowed(elts[pc + 2].longconst);
    *pos = pc + 4;
    std::string name;
    int read_error = 0;
    target_read_string(selector, name, 1024, read_error);
    // Without the name the message can't be written, so a failed read ends the printing with an
    // error.
    if (read_error != 0) error("bad selector");
    // Bytes from the first NUL on are not part of the selector and must not reach the split below.
    if (const size_t nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
    fputs_filtered("[", stream);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    if (nargs == 0) {
      fprintf_filtered(stream, " %s", name);
    } else {
      size_t at = 0;
      // The pieces of the selector are dealt out between the arguments. With setX:y: and arguments
      // 1 and 2 the result is [obj setX: 1 y: 2]; with sum: and three arguments the pieces run out
      // after the first, giving [obj sum: 1, 2, 3].
      for (int i = 0; i < nargs; ++i) {
        // A piece of the selector before each argument; arguments beyond its pieces were written after commas.
        while (at < name.size() && name[at] == ':') ++at;
        if (at < name.size()) {
          // A last piece without a colon runs to the end of the name, since find then returns npos
          // and the minimum picks the size.
          const size_t colon = std::min(name.find(':', at), name.size());
          fprintf_filtered(stream, " %s: ", name.substr(at, colon - at));
          at = colon;
        } else {
          fputs_filtered(", ", stream);
        }
        print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
      }
    }
    fputs_filtered("]", stream);
    return;
  }
  case OP_STRING: {
    const std::string_view text = own_text(pc + 1);
    print_literal_string(exp, text, stream);
    return;
  }
  case OP_OBJC_NSSTRING: {
    const std::string_view text = own_text(pc + 1);
    fputs_filtered("@\"", stream);
    print_literal_string(exp, text, stream);
    fputs_filtered("\"", stream);
    return;
  }
  case OP_OBJC_SELECTOR: fprintf_filtered(stream, "@selector(%s)", own_text(pc + 1)); return;
  case OP_ARRAY: {
    const int low = narrowed(elts[pc + 1].longconst), high = narrowed(elts[pc + 2].longconst);
    *pos += 3;
    const int count = high - low + 1;
    // The position already stands at the first element's block, which is what the test expects. An
    // empty array fails the count test and prints as braces with nothing between.
    if (exp.language_defn->la_language == language_c && count > 0 && char_array_elements(exp, *pos, count)) {
      std::string text;
      for (int i = 0; i + 1 < count; ++i) text += char(elts[*pos + 4 * i + 2].longconst);
      *pos += 4 * count;
      print_literal_string(exp, text, stream);
      return;
    }
    fputs_filtered(" {", stream);
    print_list(exp, pos, stream, count, ", ");
    fputs_filtered("}", stream);
    return;
  }
  case UNOP_CAST:
  case UNOP_CAST_TYPE:
    // A cast binds at prefix level, so a suffix after it needs parentheses: ((T) p)->m would
    // otherwise apply the cast to p->m.
    if (prec > PREC_PREFIX) fputs_filtered("(", stream);
    fputs_filtered("(", stream);
    // UNOP_CAST holds its type inside the block, so the position skips the type and the closing
    // opcode; for UNOP_CAST_TYPE the type is the next subexpression and nothing is skipped.
    if (opcode == UNOP_CAST) {
      *pos += 2;
      print_type_plain(elts[pc + 1].type, stream);
    } else {
      print_subexp(exp, pos, stream, PREC_PREFIX);
    }
    fputs_filtered(") ", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    if (prec > PREC_PREFIX) fputs_filtered(")", stream);
    return;
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
    fputs_filtered(opcode == UNOP_DYNAMIC_CAST ? "dynamic_cast" : "reinterpret_cast", stream);
    fputs_filtered("<", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered("> (", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  case UNOP_MEMVAL:
  case UNOP_MEMVAL_TLS:
  case UNOP_MEMVAL_TYPE: {
    if (prec > PREC_PREFIX) fputs_filtered("(", stream);
    fputs_filtered("{", stream);
    if (opcode == UNOP_MEMVAL_TYPE) {
      print_subexp(exp, pos, stream, PREC_PREFIX);
    } else {
      // The thread-local form has an object file ahead of the type, which shifts the type by one;
      // two elements past the type is the operand in both forms.
      const int type_at = opcode == UNOP_MEMVAL ? pc + 1 : pc + 2;
      *pos = type_at + 2;
      struct type *t = elts[type_at].type;
      // A function seen at a constant address prints as the function found there.
      if (opcode == UNOP_MEMVAL && t != nullptr && t->code() == TYPE_CODE_FUNC && *pos < exp.nelts() &&
          exp.opcode(*pos) == OP_LONG && print_function_at(exp, t, *pos, stream)) {
        *pos += 4;
        if (prec > PREC_PREFIX) fputs_filtered(")", stream);
        return;
      }
      if (opcode == UNOP_MEMVAL_TLS) {
        const objfile *owner = elts[pc + 1].objfile;
        fprintf_filtered(stream, "__thread /* \"%s\" */ ", owner != nullptr ? owner->original_name : "(null)");
      }
      print_type_plain(t, stream);
    }
    fputs_filtered("} ", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    if (prec > PREC_PREFIX) fputs_filtered(")", stream);
    return;
  }
  case BINOP_ASSIGN_MODIFY: {
    // The operator being combined with the assignment is stored as an operand, an opcode in the
    // middle of the block.
    const exp_opcode inner = elts[pc + 1].opcode;
    *pos += 2;
    print_by_table(exp, pos, stream, prec, inner, true);
    return;
  }
  case UNOP_POSTINCREMENT:
  case UNOP_POSTDECREMENT:
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(opcode == UNOP_POSTINCREMENT ? "++" : "--", stream);
    return;
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    // The name is in the block and so comes before the object in the array, yet it is written
    // after it; it is fetched first because this also moves the position to the object.
    const std::string_view name = own_text(pc + 1);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(opcode == STRUCTOP_STRUCT ? "." : "->", stream);
    fputs_filtered(name, stream);
    return;
  }
  case OP_THIS:
    *pos += 1;
    if (!exp.language_defn->la_name_of_this.empty())
      fputs_filtered(exp.language_defn->la_name_of_this, stream);
    else
      fprintf_filtered(stream, "<language %s has no 'this'>", exp.language_defn->la_name);
    return;
  case OP_SCOPE: {
    struct type *t = elts[pc + 1].type;
    const std::string_view name = own_text(pc + 2);
    fputs_filtered(type_name_no_tag(t), stream);
    fputs_filtered("::", stream);
    fputs_filtered(name, stream);
    return;
  }
  case OP_TYPE:
    *pos += 2;
    print_type_plain(elts[pc + 1].type, stream);
    return;
  case UNOP_MAX:
  case UNOP_MIN:
    // They hold a type and no operand: the builtin function's spelling and its type.
    *pos += 2;
    fputs_filtered(opcode == UNOP_MAX ? "MAX(" : "MIN(", stream);
    print_type_plain(elts[pc + 1].type, stream);
    fputs_filtered(")", stream);
    return;
  default: print_by_table(exp, pos, stream, prec, opcode, false); return;
  }
}

const char *op_name(const expression &exp, exp_opcode opcode) {
  return exp.language_defn->la_exp_desc().op_name(opcode);
}

const char *op_string(exp_opcode opcode) {
  // Unlike the printer, this looks in the current language's table, and gives null for an opcode
  // that has no row there.
  for (const op_print *row = current_language()->la_op_print_tab; row != nullptr && row->opcode != OP_NULL; ++row)
    if (row->opcode == opcode) return row->string;
  return nullptr;
}

// Walks the elements one by one without following the block structure, so it works in either
// order, prefix or postfix.
void dump_raw_expression(const expression &exp, ui_file &stream, std::string_view note) {
  fprintf_filtered(stream, "Dump of expression @ %s", host_address_to_string(&exp));
  if (!note.empty()) fprintf_filtered(stream, ", %s:", note);
  fprintf_filtered(stream, "\n\tLanguage %s, %d elements, %ld bytes each.\n", exp.language_defn->la_name, exp.nelts(),
                   long(sizeof(exp_element)));
  fprintf_filtered(stream, "\t%5s  %20s  %16s  %s\n", "Index", "Opcode", "Hex Value", "String Value");
  for (int i = 0; i < exp.nelts(); ++i) {
    const exp_element &e = exp.elts[size_t(i)];
    fprintf_filtered(stream, "\t%5d  ", i);
    // Each element is shown as if it were an opcode, whatever it holds: on a little-endian host a
    // stored integer 3 appears as the name of opcode 3, BINOP_MUL. The names mean something only
    // at the ends of blocks.
    fprintf_filtered(stream, "%20s  ", op_name(exp, e.opcode));
    // Only the 8 bytes of longconst are shown in hex, half of the element; the text column covers
    // all 16.
    fprintf_filtered(stream, "%016llx  ", static_cast<unsigned long long>(e.longconst));
    const char *bytes = &e.string;
    std::string text;
    for (size_t j = 0; j < sizeof(exp_element); ++j)
      text += std::isprint(static_cast<unsigned char>(bytes[j])) ? bytes[j] : '.';
    fputs_filtered(text, stream);
    fputs_filtered("\n", stream);
  }
}

namespace {

int &dump_indent() {
  // One indent is shared by all dumps, since the recursion passes through the language's
  // descriptor, whose signature has no place for it. Two dumps must not run at the same time.
  static int indent = 0;
  return indent;
}

void dump_type_ref(struct type *t, ui_file &stream) {
  fputs_filtered("Type @", stream);
  vesk_print_host_address(t, stream);
  fputs_filtered(" (", stream);
  print_type_plain(t, stream);
  fputs_filtered(")", stream);
}

} // namespace

// Prints the opening line of one subexpression and leaves its operands to the descriptor. The
// result is the index after the block and its subexpressions, which the caller passes on to dump
// the next one.
int dump_subexp(const expression &exp, ui_file &stream, int elt) {
  // An index outside the array yields the end, so a caller still waiting for subexpressions
  // finishes without reading any element.
  if (elt < 0 || elt >= exp.nelts()) return exp.nelts();
  check_expression_stack_room();
  fputs_filtered("\n", stream);
  fprintf_filtered(stream, "\t%5d  ", elt);
  fputs_filtered(std::string(size_t(dump_indent()), ' '), stream);
  dump_indent() += 2;
  // The destructor takes the indent back however the function is left. An error raised deeper down
  // would otherwise leave the later dumps shifted to the right.
  struct indent_back {
    ~indent_back() { dump_indent() -= 2; }
  } back;
  fprintf_filtered(stream, "%-20s  ", op_name(exp, exp.opcode(elt)));
  return exp.language_defn->la_exp_desc().dump_subexp_body(exp, stream, elt);
}

int dump_subexp_body_standard(const expression &exp, ui_file &stream, int elt) {
  const exp_element *elts = exp.elts.data();
  const exp_opcode opcode = elts[elt].opcode;
  // The operands of a block lie between its opening opcode and its closing one; none may lie past the end.
  const auto need = [&](int count) {
    if (elt + count > exp.nelts()) error("Invalid expression");
  };
  const auto subexps = [&](int from, int count) {
    // Each subexpression starts where the one before ended, so they must be dumped in order; a
    // count of zero or less returns the start unchanged.
    for (int i = 0; i < count; ++i) from = dump_subexp(exp, stream, from);
    return from;
  };
  const auto text_run = [&](int count_at) {
    // The count element has to exist before text reads it; text then checks the characters
    // themselves.
    need(count_at - elt + 1);
    const std::string_view text = exp.text(count_at);
    return std::pair{text, count_at + 3 + text_elements(int64_t(text.size()))};
  };
  switch (opcode) {
  case TERNOP_COND:
  case TERNOP_SLICE: return subexps(elt + 1, 3);
  case BINOP_ASSIGN_MODIFY: return subexps(elt + 3, 2);
  case BINOP_VAL: return subexps(elt + 3, 1);
  case UNOP_MAX:
  case UNOP_MIN: return elt + 3;
  case TYPE_INSTANCE: {
    // Two checks are needed: the first lets the count be read, the second uses it to cover the
    // types, the repeated count and the closing opcode.
    need(3);
    const int count = narrowed(elts[elt + 2].longconst);
    need(count + 5);
    fprintf_filtered(stream, "%d TypeInstance: ", count);
    for (int i = 0; i < count; ++i) {
      if (i > 0) fputs_filtered(", ", stream);
      dump_type_ref(elts[elt + 3 + i].type, stream);
    }
    const int64_t qualifiers = elts[elt + 1].longconst;
    if (qualifiers & TYPE_INSTANCE_FLAG_CONST) fputs_filtered(" const", stream);
    if (qualifiers & TYPE_INSTANCE_FLAG_VOLATILE) fputs_filtered(" volatile", stream);
    return subexps(elt + count + 5, 1);
  }
  case OP_LONG:
    need(4);
    dump_type_ref(elts[elt + 1].type, stream);
    fprintf_filtered(stream, ", value %ld (0x%lx)", long(elts[elt + 2].longconst), long(elts[elt + 2].longconst));
    return elt + 4;
  case OP_DOUBLE:
    need(4);
    dump_type_ref(elts[elt + 1].type, stream);
    // The stored long double is narrowed to double for the format, so digits beyond double
    // precision don't show.
    fprintf_filtered(stream, ", value %g", double(elts[elt + 2].doubleconst));
    return elt + 4;
  case OP_VAR_VALUE:
    need(4);
    fputs_filtered("Block @", stream);
    vesk_print_host_address(elts[elt + 1].block, stream);
    fputs_filtered(", symbol @", stream);
    vesk_print_host_address(elts[elt + 2].symbol, stream);
    fprintf_filtered(stream, " (%s)", symbol_print_name(*elts[elt + 2].symbol));
    return elt + 4;
  case OP_VAR_ENTRY_VALUE:
    need(3);
    fputs_filtered("Entry value of symbol @", stream);
    vesk_print_host_address(elts[elt + 1].symbol, stream);
    fprintf_filtered(stream, " (%s)", symbol_print_name(*elts[elt + 1].symbol));
    return elt + 3;
  case OP_LAST:
    need(3);
    fprintf_filtered(stream, "History element %ld", long(elts[elt + 1].longconst));
    return elt + 3;
  case OP_REGISTER: {
    const auto [name, next] = text_run(elt + 1);
    fprintf_filtered(stream, "Register $%s", name);
    return next;
  }
  case OP_INTERNALVAR:
    need(3);
    fputs_filtered("Internal var @", stream);
    vesk_print_host_address(elts[elt + 1].internalvar, stream);
    fprintf_filtered(stream, " (%s)", elts[elt + 1].internalvar->name);
    return elt + 3;
  case OP_FUNCALL: {
    need(3);
    const int count = narrowed(elts[elt + 1].longconst);
    fprintf_filtered(stream, "Number of args: %d", count);
    // One more than the stated number is dumped, because the function itself comes before its
    // arguments.
    return subexps(elt + 3, count + 1);
  }
  case OP_ARRAY: {
    need(4);
    const int low = narrowed(elts[elt + 1].longconst), high = narrowed(elts[elt + 2].longconst);
    fprintf_filtered(stream, "Bounds [%d:%d]", low, high);
    // A lower bound of 1 and an upper one of 3 give three subexpressions, starting right after the
    // 4-element block.
    return subexps(elt + 4, high - low + 1);
  }
  case UNOP_CAST:
  case UNOP_MEMVAL:
    need(3);
    dump_type_ref(elts[elt + 1].type, stream);
    return subexps(elt + 3, 1);
  case UNOP_CAST_TYPE:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
  case UNOP_MEMVAL_TYPE: {
    fputs_filtered(" (", stream);
    // The type comes first as a subexpression of any length, so the operand's index is known only
    // once the type has been dumped.
    const int next = dump_subexp(exp, stream, elt + 1);
    fputs_filtered(")", stream);
    return subexps(next, 1);
  }
  case UNOP_MEMVAL_TLS: {
    need(4);
    const objfile *owner = elts[elt + 1].objfile;
    fputs_filtered("TLS type @", stream);
    vesk_print_host_address(elts[elt + 2].type, stream);
    fprintf_filtered(stream, " (__thread /* \"%s\" */ ", owner != nullptr ? owner->original_name : "(null)");
    print_type_plain(elts[elt + 2].type, stream);
    fputs_filtered(")", stream);
    return subexps(elt + 4, 1);
  }
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    // The name's block ends at next, which is where the object expression starts.
    const auto [name, next] = text_run(elt + 1);
    fprintf_filtered(stream, "Element name: `%s'", name);
    return subexps(next, 1);
  }
  case OP_SCOPE: {
    need(2);
    dump_type_ref(elts[elt + 1].type, stream);
    const auto [name, next] = text_run(elt + 2);
    fprintf_filtered(stream, " Field name: `%s'", name);
    return next;
  }
  case OP_TYPE:
    need(3);
    dump_type_ref(elts[elt + 1].type, stream);
    return elt + 3;
  case OP_TYPEOF:
  case OP_DECLTYPE:
  case OP_TYPEID: {
    fputs_filtered(opcode == OP_TYPEID ? "typeid (" : "Typeof (", stream);
    const int next = dump_subexp(exp, stream, elt + 1);
    fputs_filtered(")", stream);
    return next;
  }
  default:
    // Plain binary operators are lone opcodes, so the first of their two subexpressions is the
    // very next element.
    if (opcode >= BINOP_ADD && opcode <= BINOP_END && opcode != BINOP_ASSIGN_MODIFY && opcode != BINOP_VAL &&
        opcode != TYPE_INSTANCE)
      return subexps(elt + 1, 2);
    // The range takes in every opcode from UNOP_NEG to UNOP_TRUNC; UNOP_MAX and UNOP_MIN also lie
    // in it but hold a type and no subexpression, so they have returned above.
    if (opcode >= UNOP_NEG && opcode <= UNOP_TRUNC) return subexps(elt + 1, 1);
    // The operands of the other opcodes cannot be told apart from the elements that follow: reading them as
    // opcodes would take a literal's bytes for a count, so the dump ends here.
    fputs_filtered("Unknown format", stream);
    // Returning the end stops the enclosing levels too: their remaining subexpressions start there
    // and are skipped.
    return exp.nelts();
  }
}

// Expects prefix order, as the source text printed in the heading is built by the same walk. If
// that printing raises an error, the element dump below is not reached.
void dump_prefix_expression(const expression &exp, ui_file &stream) {
  fprintf_filtered(stream, "Dump of expression @ %s, after conversion to prefix form:\nExpression: `",
                   host_address_to_string(&exp));
  print_expression(exp, stream);
  fprintf_filtered(stream, "'\n\tLanguage %s, %d elements, %ld bytes each.\n", exp.language_defn->la_name, exp.nelts(),
                   long(sizeof(exp_element)));
  fputs_filtered("\n", stream);
  // One call covers an operator with all its subexpressions, so a well-formed expression is done
  // after the first pass; a second starts only if elements are left over.
  for (int elt = 0; elt < exp.nelts();) elt = dump_subexp(exp, stream, elt);
  fputs_filtered("\n", stream);
}

} // namespace vesk
