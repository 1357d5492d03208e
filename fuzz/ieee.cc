// Any bytes, read as the IEEE-695 debugging records of a sound object; what they hold is printed both ways and written
// as records again, and those are read back.
#include "corvel/debuginfo/ieee/reader.h"
#include "corvel/debuginfo/ieee/writer.h"
#include "corvel/debuginfo/printers/printers.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/targets/targets.h"
#include "sample_object.h"

namespace {

/// The object whose sections the records' addresses and section numbers refer to.
struct sample {
  sample() : file(orx_openr(library, assemble_sample())) {
    if (!file || !orx_check_format(*file, orx_object)) std::abort();
    symbols = orx_canonicalize_symtab(*file).value_or(orx_symbol_table());
  }

  orx_library library = orx_init(rtems_configuration);
  std::unique_ptr<orx> file;
  orx_symbol_table symbols;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const sample object;
  const captured_output errors(standard_error());
  corvel::debug_handle model;
  if (!corvel::parse_ieee(model, *object.file, {data, size})) return 0;
  output_stream text;
  (void)corvel::print_debugging_info(text, model);
  (void)corvel::print_debugging_tags(text, model, *object.file, object.symbols, auto_demangling);
  if (const auto records = corvel::write_ieee_debugging_info(model, *object.file)) {
    corvel::debug_handle again;
    (void)corvel::parse_ieee(again, *object.file, *records);
  }
  return 0;
}
