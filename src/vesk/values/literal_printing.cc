#include "vesk/values/literal_printing.h"

#include "vesk/support/pager.h"
#include "vesk/types/type.h"

#include <cstdio>

namespace vesk {

void print_literal(const expression &exp, int pc, ui_file &stream) {
  const exp_element &value = exp.elts[size_t(pc) + 2];
  struct type *t = exp.elts[size_t(pc) + 1].type;
  if (exp.opcode(pc) == OP_DOUBLE) {
    char text[64];
    std::snprintf(text, sizeof text, "%Lg", value.doubleconst);
    fputs_filtered(text, stream);
    return;
  }
  if (t != nullptr && t->is_unsigned())
    fprintf_filtered(stream, "%u", uint64_t(value.longconst));
  else
    fprintf_filtered(stream, "%d", value.longconst);
}

void print_literal_string(const expression &, std::string_view text, ui_file &stream) {
  fputs_filtered("\"", stream);
  for (char c : text) {
    if (c == '"' || c == '\\') fputs_filtered("\\", stream);
    fputs_filtered(std::string_view(&c, 1), stream);
  }
  fputs_filtered("\"", stream);
}

bool print_function_at(const expression &, struct type *, int, ui_file &) { return false; }

} // namespace vesk
