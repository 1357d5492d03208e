/*
 * Turns directives that ask for relocations by name into records or fix-ups. .reloc adds to a list
 * in the directive state, with its place held as a symbol, so that the place need not be known
 * yet. The two virtual table directives make their fix-up at once and mark the symbol they refer
 * to as used.
 */
#include "sorna/directives/relocations.h"

#include "orx/core/operations.h"
#include "sorna/assembly.h"
#include "sorna/directives/directive_state.h"
#include "sorna/expr/parser.h"
#include "sorna/model/fixup.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

// An absent operand passes too, so a caller that must have one tests for O_absent itself.
bool is_address(const expression &value) { return value.X_op != O_register && value.X_op != O_big; }

void s_reloc(assembly &as, int) {
  expression place = read_expression(as, as.in);
  if (place.X_op == O_absent || !is_address(place)) return refuse_statement(as, "missing or bad offset expression");
  // A bare number is an offset in the current section: 8 becomes that section's symbol plus 8.
  if (place.is_constant())
    place = expression::of(as.sections.section_symbol(as.sections.now_seg()), place.X_add_number);
  if (!accept_comma(as.in)) return refuse_statement(as, "missing reloc type");
  const reloc_howto_type *howto = orx_reloc_name_lookup(as.output.stdoutput(), as.in.take_name());
  if (!howto) return refuse_statement(as, "unrecognized reloc type");

  expression value = accept_comma(as.in) ? read_expression(as, as.in) : expression{};
  if (!is_address(value)) return refuse_statement(as, "bad reloc expression");
  // The record has room for one symbol and one addend. A value that still has an operator is
  // wrapped in an expression symbol, which then serves as the record's symbol.
  if (is_unary(value.X_op) || is_binary(value.X_op)) value = expression::of(make_expr_symbol(as, value));
  as.state->reloc_list.push_back(
      {&make_expr_symbol(as, place), howto, value.X_add_symbol, value.X_add_number, as.input.as_where()});
  demand_empty_rest_of_line(as);
}

std::string_view read_table_name(cursor &in) {
  in.accept('#');
  return in.take_name();
}

/// Tells the linker's garbage collection that one virtual table derives from another, or with "0" from none.
void obj_elf_vtable_inherit(assembly &as, int) {
  section_table &sections = as.sections;
  const std::string_view child_name = read_table_name(as.in);
  const symbol *child = as.symbols.symbol_find(child_name);
  // The fix-up is placed at the child's own position, so the child must already be a label. If it
  // is not, the other operands are still read and checked before the return.
  const bool is_label = child && child->section->is_ordinary() && child->frag->storage;
  if (!is_label) as_bad(as, "expected `%s' to have already been set for .vtable_inherit", child_name);
  if (!accept_comma(as.in)) return refuse_statement(as, "expected comma after name in .vtable_inherit");

  as.in.accept('#');
  symbol &parent = as.in.accept('0') ? sections.section_symbol(sections.absolute_section)
                                     : as.symbols.symbol_find_or_make(as.in.take_name());
  parent.mark_used();
  demand_empty_rest_of_line(as);
  if (!is_label) return;

  const section_choice before = sections.now();
  // The fix-up belongs in the child's section, which is made current for fix_new; the choice saved
  // above is put back afterwards.
  if (before.section != child->section) sections.subseg_set(*child->section, 0);
  fix_new(as, child->position(), 0, &parent, 0, false, ORX_RELOC_VTABLE_INHERIT);
  sections.subseg_set(before);
}

/// Tells it that a slot of a virtual table is used.
void obj_elf_vtable_entry(assembly &as, int) {
  symbol &table = as.symbols.symbol_find_or_make(read_table_name(as.in));
  if (!accept_comma(as.in)) return refuse_statement(as, "expected comma after name in .vtable_entry");
  as.in.accept('#');
  table.mark_used();
  fix_new(as, as.sections.here(), 0, &table, get_absolute_expression(as), false, ORX_RELOC_VTABLE_ENTRY);
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op rows[] = {
    {"reloc", s_reloc},
    {"vtable_inherit", obj_elf_vtable_inherit},
    {"vtable_entry", obj_elf_vtable_entry},
};

} // namespace

pseudo_table relocation_directives() { return rows; }

} // namespace sorna
