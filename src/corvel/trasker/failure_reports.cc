#include "corvel/trasker/failure_reports.h"

#include "corvel/common/messages.h"
#include "orx/core/section.h"

namespace corvel {

bool report_failure(std::string_view filename, std::string_view text) {
  orx_nonfatal_message(filename, nullptr, nullptr, text);
  return false;
}

bool report_failure(const orx &file, std::string_view text) {
  orx_nonfatal_message({}, &file, nullptr, text);
  return false;
}

bool report_section_failure(const asection &section, std::string_view text) {
  orx_nonfatal_message({}, section.owner, &section, text);
  return false;
}

} // namespace corvel
