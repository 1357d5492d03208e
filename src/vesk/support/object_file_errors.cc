#include "vesk/support/object_file_errors.h"

std::string vesk::vesk_orx_errmsg(orx_error_type error, const std::vector<std::string> &matching) {
  std::string message = orx_errmsg(error);
  if (error != orx_error_file_ambiguously_recognized || matching.empty()) return message;
  message += ".\nMatching formats:";
  for (const std::string &name : matching) message += " " + name;
  message += ".\nUse \"set ostreltarget format-name\" to specify the format.";
  return message;
}
