/*
 * Prints constants by making a value of them for the value printer, or by passing the bytes to the
 * current language's string printer.
 */
#include "vesk/values/literal_printing.h"

#include "vesk/languages/language.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

namespace vesk {

void print_literal(const expression &exp, int pc, ui_file &stream) {
  // The block has its opcode at `pc`, the type at `pc` + 1 and the constant at `pc` + 2.
  const exp_element &constant = exp.elts[size_t(pc) + 2];
  struct type *t = exp.elts[size_t(pc) + 1].type;
  // An opcode other than OP_DOUBLE is taken to hold an integer.
  value_ref_ptr v = exp.opcode(pc) == OP_DOUBLE ? value_from_double(t, constant.doubleconst)
                                                : value_from_longest(t, constant.longconst);
  value_print(v.get(), stream, get_no_prettyformat_print_options());
}

void print_literal_string(const expression &exp, std::string_view text, ui_file &stream) {
  struct type *char_type = get_builtin_type(exp.veskarch).builtin_char;
  current_language()->printstr(stream, char_type, reinterpret_cast<const uint8_t *>(text.data()), unsigned(text.size()),
                               "", false, get_user_print_options());
}

bool print_function_at(const expression &exp, struct type *t, int pc, ui_file &stream) {
  const CORE_ADDR address = CORE_ADDR(exp.elts[size_t(pc) + 2].longconst);
  // The value is lazy: making it takes the type and address and reads no memory yet.
  value_ref_ptr v = value_at_lazy(t, address);
  value_print(v.get(), stream, get_no_prettyformat_print_options());
  return true;
}

} // namespace vesk
