#include "vesk/values/expression_completion.h"

#include "vesk/commands/completion.h"

namespace vesk {

std::vector<std::string> expression_completer(cmd_list_element *command, const char *text, const char *word) {
  // The expressions of this floor have integers and convenience variables but no structures, so no member is ever
  // being completed (`add_struct_fields` serves that once they do): the last word is completed as a location.
  const char *p = word;
  while (p > text && p[-1] != ' ' && p[-1] != '\t') --p;
  return location_completer(command, p, word);
}

} // namespace vesk
