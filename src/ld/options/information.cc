/*
 * Prints the linker's version and its help to standard output, joining fixed product strings with
 * lists gathered at run time, such as targets and emulations. Both functions return to their
 * caller, which decides whether the run ends there.
 */
#include "ld/options/information.h"

#include "ld/linker.h"
#include "ld/options/option_table.h"
#include "libquarn/product.h"

namespace ld {

void ldversion(linker &link, version_detail detail) {
  output_stream &out = standard_output();
  out.print("%s ld %s%s\n", product::maker, product::corvel_package, product::corvel_version);
  if (detail == version_detail::licence) out.print("%s%s", product::copyright_line, product::warranty_notice);
  if (detail == version_detail::emulations) {
    out.write("  Supported emulations:\n");
    for (const auto &emulation : ld_emulations(link)) out.print("   %s\n", emulation->emulation_name());
  }
  // Set for each level of detail, because after --verbose or the one-line version the caller does
  // not exit and the link goes on.
  link.options.version_printed = true;
}

void print_help(linker &link) {
  output_stream &out = standard_output();
  const std::string &program = link.options.program_name;
  out.print("Usage: %s [options] file...\nOptions:\n", program);
  print_option_help(out);
  out.print("%s: supported targets:", program);
  for (const std::string_view target : orx_target_list(link.library)) out.print(" %s", target);
  out.print("\n%s: supported emulations: %s\n", program, ldemul_list_emulations(link));
  out.print("%s: emulation specific options:\n", program);
  ldemul_list_emulation_options(link, out);
  out.print("\nReport bugs to %s\n", product::bug_address);
}

} // namespace ld
