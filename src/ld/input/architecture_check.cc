#include "ld/input/architecture_check.h"

#include "ld/linker.h"
#include "orx/core/operations.h"

namespace ld {
namespace {

void merge_quietly(orx &input, orx &output) {
  orx_error_handler_type handler = orx_set_error_handler([](std::string_view) {});
  orx_merge_private_orx_data(input, output);
  orx_set_error_handler(std::move(handler));
}

void check_input(linker &link, orx &input) {
  orx &output = link.output_orx();
  const args_type &command_line = link.options.command_line;
  const bool compatible = orx_arch_get_compatible(input, output, command_line.accept_unknown_input_arch);
  const bool keeps_relocations = link.link_info.relocatable || link.link_info.emitrelocations;
  if (keeps_relocations && input.flags.any(HAS_RELOC) && (!compatible || input.flavour() != output.flavour()))
    link.report.fatal(
        "%P%F: Relocatable linking with relocations from format %s (%B) to format %s (%B) is not supported\n",
        input.xvec->name, input, output.xvec->name, output);

  if (!compatible) {
    if (command_line.warn_mismatch)
      link.report.einfo("%P%X: %s architecture of input file `%B' is incompatible with %s output\n",
                        input.printable_name(), input, output.printable_name());
  } else if (!input.sections.empty()) {
    if (!command_line.warn_mismatch)
      merge_quietly(input, output);
    else if (!orx_merge_private_orx_data(input, output))
      link.report.einfo("%P%X: failed to merge target specific data of file %B\n", input);
  }
}

} // namespace

void lang_check(linker &link) {
  for (const lang_input_statement_type *input : link.tree.file_chain)
    if (!input->claimed) check_input(link, *input->the_orx);
}

} // namespace ld
