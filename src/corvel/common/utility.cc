/*
 * Takes a utility from its command line to its exit. The constructor sets up the library; `run`
 * then prepares names, arguments and the default target before it hands over to the derived
 * class's `execute`. The other functions print shared texts and exit, or turn an option's text
 * into a number.
 */
#include "corvel/common/utility.h"

#include "corvel/common/messages.h"
#include "corvel/common/target_display.h"
#include "libquarn/number_parsing.h"
#include "libquarn/output_stream.h"
#include "libquarn/product.h"
#include "libquarn/response_file.h"
#include "orx/core/error.h"
#include "orx/targets/targets.h"

namespace corvel {

utility::utility(const target_configuration &configuration, argument_vector arguments)
    : configuration(configuration), arguments(std::move(arguments)), library(orx_init(configuration)) {}

int utility::run() {
  xmalloc_set_program_name(arguments[0]);
  orx_set_error_program_name(arguments[0]);
  // Done before `execute`, so derived classes see the arguments from response files as if they had
  // been typed.
  expandargv(arguments);
  if (!orx_set_default_target(library, configuration.triple))
    fatal("can't set ORX default target to `%s': %s", configuration.triple, orx_errmsg());
  return execute();
}

void utility::exit_with_usage(std::string_view text, int status, std::string_view bug_line_end) const {
  output_stream &out = status == 0 ? standard_output() : standard_error();
  out.print("Usage: %s %s", program_name(), text);
  list_supported_targets(library, program_name(), out);
  if (status == 0) out.print("Report bugs to %s%s\n", product::bug_address, bug_line_end);
  xexit(status);
}

void print_version(std::string_view name) {
  standard_output().print("%s %s %s%s\n%s%s", product::maker, name, product::corvel_package, product::corvel_version,
                          product::copyright_line, product::warranty_notice);
  xexit(0);
}

orx_vma parse_vma(std::string_view text, std::string_view option) {
  const auto number = scan_unsigned(text);
  // The number must fill the text: "12z" ends after two of three characters and is refused, as is
  // a value that overflows.
  if (number.length != text.size() || number.overflow) fatal("%s: bad number: %s", option, text);
  return number.value;
}

} // namespace corvel
