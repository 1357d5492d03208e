#include "vesk/values/expression_completion.h"

#include "vesk/commands/completion.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/types/field_completion.h"
#include "vesk/types/type.h"
#include "vesk/values/parse.h"

namespace vesk {

std::vector<std::string> expression_completer(cmd_list_element *command, const char *text, const char *word) {
  // A member after "." or "->" completes from the type of what comes before, evaluated for its type only; a tag
  // after "struct", "union" or "enum" from the tags of that kind.
  completion_parse parsed;
  (void)catch_exception(RETURN_MASK_ERROR, [&] { parsed = parse_expression_for_completion(text); });
  if (parsed.type != nullptr) {
    type *t = check_typedef(parsed.type);
    while (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
    if (t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_STRUCT) {
      std::vector<std::string> result;
      add_struct_fields(t, result, parsed.name);
      return result;
    }
  } else if (parsed.tag != TYPE_CODE_UNDEF) {
    return default_make_symbol_completion_list(parsed.name, parsed.name, parsed.tag);
  }
  const char *p = word;
  while (p > text && p[-1] != ' ' && p[-1] != '\t') --p;
  return location_completer(command, p, word);
}

} // namespace vesk
