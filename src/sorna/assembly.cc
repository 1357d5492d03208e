#include "sorna/assembly.h"

#include "libquarn/number_parsing.h"
#include "libquarn/product.h"
#include "libquarn/response_file.h"
#include "orx/core/error.h"
#include "sorna/debug/call_frames.h"
#include "sorna/debug/frame_optimizer.h"
#include "sorna/debug/line_table.h"
#include "sorna/debug/stabs_writer.h"
#include "sorna/directives/directive_state.h"
#include "sorna/listing/listing.h"
#include "sorna/macro/conditional_stack.h"
#include "sorna/macro/macro_processor.h"
#include "sorna/output/object_writer.h"
#include "sorna/output/statistics.h"
#include "sorna/source/statement_reader.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

/// "2.25.1" is 22501.
uint64_t version_number() {
  cursor in(product::corvel_version);
  uint64_t number = 0;
  for (int field = 0; field < 3; ++field, in.accept('.')) {
    const auto digits = scan_unsigned(in.rest(), 10);
    in.advance(digits.length);
    number = number * 100 + digits.value;
  }
  return number;
}

std::string counted(int count, std::string_view noun) { return format("%d %s%s", count, noun, count == 1 ? "" : "s"); }

} // namespace

assembly::assembly(const target_configuration &configuration, argument_vector arguments)
    : configuration(configuration), arguments(std::move(arguments)), output(*this), input(*this), sections(*this),
      symbols(*this), directives(std::make_unique<directive_table>()), state(std::make_unique<directive_state>()),
      sparc(std::make_unique<sparc_encoder>(*this)), macros(std::make_unique<macro_processor>(*this)),
      conditionals(std::make_unique<conditional_stack>(*this)), listing(std::make_unique<sorna::listing>(*this)),
      lines(std::make_unique<line_table>(*this)), frames(std::make_unique<call_frames>(*this)),
      frame_watch(std::make_unique<frame_optimizer>(*this)), stabs(std::make_unique<stabs_writer>(*this)) {}

assembly::~assembly() = default;

int assembly::run() {
  const statistics measured;
  orx_set_error_program_name(arguments[0]);
  expandargv(arguments);
  parse_args(*this);
  output.output_file_create();

  bool keep_it = false;
  try {
    keep_it = assemble();
  } catch (const program_exit &) {
    close_output(measured, false);
    throw;
  }
  close_output(measured, keep_it);
  if (messages.had_errors()) return 1;
  dependencies.print_dependencies(*this);
  return 0;
}

void assembly::close_output(const statistics &measured, bool keep_it) {
  if (options.flag_print_statistics) measured.print(*this);
  output.output_file_close(keep_it);
}

bool assembly::assemble() {
  macros->macro_init();
  define_initial_symbols();
  sections.begin();
  sparc->md_begin();
  for (const std::string_view name : options.input_files) read_a_source_file(*this, name);
  conditionals->cond_finish_check(-1);
  sparc->sparc_md_end();
  finish_sections();

  if (input.seen_at_least_1_file()) {
    write_object_file(*this);
    sum_up();
  }
  if (options.listing) listing->listing_print();
  return input.seen_at_least_1_file() && (!messages.had_errors() || options.flag_always_generate_output);
}

void assembly::define_initial_symbols() {
  segment &absolute = sections.absolute_section;
  symbols.symbol_table_insert(
      symbols.local_symbol_make(".sornaversion.", absolute, {&sections.predefined_address_frag, version_number()}));
  for (auto given = options.defsyms.rbegin(); given != options.defsyms.rend(); ++given) {
    symbol &defined = symbols.symbol_new(given->name, absolute, symbols.fixed_value(given->value));
    defined.sy_volatile = true;
    symbols.symbol_table_insert(defined);
  }
}

void assembly::finish_sections() {
  if (options.flag_execstack || options.flag_noexecstack)
    sections.subseg_new(".note.GNU-stack").set_flags(options.flag_execstack ? SEC_READONLY | SEC_CODE : SEC_READONLY);
  lines->dwarf2_finish();
  frames->cfi_finish();
}

void assembly::sum_up() {
  const int warnings = messages.had_warnings();
  const std::string warning_text = counted(warnings, "warning"), error_text = counted(messages.had_errors(), "error");
  if (options.flag_fatal_warnings && warnings != 0 && !messages.had_errors())
    as_bad(*this, "%s, treating warnings as errors", warning_text);
  if (messages.had_errors() && options.flag_always_generate_output)
    standard_error().print("%s, %s, generating bad object file\n", error_text, warning_text);
}

} // namespace sorna
