/*
 * Appends operators, literals and variable references to the expression being built, and resolves
 * the names they need. The writers put an opcode on both sides of its operands, so a change at one
 * end has to be made at the other. Lookups start from the parser state's context block unless a
 * caller gives a scope, and a name that cannot be resolved ends in error() before anything is
 * written for it. Functions take two steps: m2_function finds the symbol, then its block or a
 * reference to it is taken from that symbol.
 */
#include "vesk/languages/modula2/m2_grammar_actions.h"

#include "vesk/languages/modula2/m2_language.h"
#include "vesk/languages/modula2/m2_lexer.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/variable_reading.h"

#include <string>

namespace vesk {
namespace {

/// A symbol whose reading needs a frame makes the innermost block of the expression at least as deep as its own.
void note_frame_block(parser_state &ps, const symbol &sym) {
  // The symbol is not passed on, so update_innermost_block works from what the last lookup left
  // behind. Call this straight after lookup_symbol, with no other lookup between.
  if (symbol_read_needs_frame(sym)) update_innermost_block(ps);
}

} // namespace

void write_m2_long(struct type *t, int64_t value) {
  write_exp_elt_opcode(OP_LONG);
  write_exp_elt_type(t);
  write_exp_elt_longcst(value);
  write_exp_elt_opcode(OP_LONG);
}

void write_m2_typed(exp_opcode opcode, struct type *t) {
  write_exp_elt_opcode(opcode);
  write_exp_elt_type(t);
  write_exp_elt_opcode(opcode);
}

void write_m2_member(std::string_view name) {
  write_exp_elt_opcode(STRUCTOP_STRUCT);
  write_exp_string(name);
  write_exp_elt_opcode(STRUCTOP_STRUCT);
}

// A count of 2 is written as OP_FUNCALL, 2, OP_FUNCALL.
void write_m2_call(int count) {
  write_exp_elt_opcode(OP_FUNCALL);
  write_exp_elt_longcst(count);
  write_exp_elt_opcode(OP_FUNCALL);
}

void write_m2_string(std::string_view text) {
  write_exp_elt_opcode(OP_M2_STRING);
  write_exp_string(text);
  write_exp_elt_opcode(OP_M2_STRING);
}

void write_m2_bool(bool value) {
  write_exp_elt_opcode(OP_BOOL);
  write_exp_elt_longcst(value ? 1 : 0);
  write_exp_elt_opcode(OP_BOOL);
}

struct type *m2_type_of(m2_parse_context &context, std::string_view name) {
  const expression &exp = *context.ps.expout;
  // The last argument is false because the result is returned untested; classify_name passes true
  // there and checks for null itself.
  return lookup_typename(exp.language_defn, exp.veskarch, name, context.ps.expression_context_block, false);
}

const builtin_m2_type &m2_types(m2_parse_context &context) { return get_builtin_m2_type(context.ps.expout->veskarch); }

struct type *c_int_type(m2_parse_context &context) { return get_builtin_type(context.ps.expout->veskarch).builtin_int; }

symbol *m2_function(m2_parse_context &context, const struct block *scope, std::string_view name) {
  const std::string copy(name);
  symbol *sym =
      lookup_symbol(copy, scope != nullptr ? scope : context.ps.expression_context_block, VAR_DOMAIN, nullptr);
  // A source file's name reads as a block name too, but no function stands behind it.
  if (sym == nullptr || sym->aclass() != LOC_BLOCK) error("No function \"%s\" in specified context.", copy);
  return sym;
}

// Meaningful for a LOC_BLOCK symbol, the class m2_function has already insisted on.
const struct block *m2_function_block(symbol *function) { return function->ginfo.value.block; }

void write_m2_function(symbol *function) { write_var_value(nullptr, function); }

void write_m2_block_variable(m2_parse_context &context, const struct block *b, std::string_view name) {
  const std::string copy(name);
  symbol *sym = lookup_symbol(copy, b, VAR_DOMAIN, nullptr);
  if (sym == nullptr) error("No symbol \"%s\" in specified context.", copy);
  note_frame_block(context.ps, *sym);
  // block_found() takes no argument: it reports on the lookup above, so it has to be read before
  // another one runs.
  write_var_value(block_found(), sym);
}

void write_m2_variable(m2_parse_context &context, std::string_view name) {
  const std::string copy(name);
  if (symbol *sym = lookup_symbol(copy, context.ps.expression_context_block, VAR_DOMAIN, nullptr)) {
    note_frame_block(context.ps, *sym);
    write_var_value(nullptr, sym);
    return;
  }
  // Minimal symbols come second, so a name with a full symbol is written as that symbol.
  if (const bound_minimal_symbol msymbol = lookup_bound_minimal_symbol(copy)) {
    write_exp_msymbol(msymbol);
    return;
  }
  // Two messages, so that a name missing from loaded symbols is told apart from a session that has
  // no symbols.
  if (have_full_symbols() || have_partial_symbols()) error("No symbol \"%s\" in current context.", copy);
  error("No symbol table is loaded.  Use the \"symbol-file\" command.");
}

void m2_sets_not_implemented() { error("Sets are not implemented."); }

} // namespace vesk
