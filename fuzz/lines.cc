// Any file, asked for the source line of every word of its first bytes in each section, for the place of each
// symbol, and for the calls that code was inlined into.
#include "in_process.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/lines/line_lookup.h"
#include "orx/targets/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static orx_library library = orx_init(rtems_configuration);
  const captured_output errors(standard_error());
  const std::unique_ptr<orx> file = orx_openr_memory(library, "lines", byte_vector(data, data + size));
  if (!file || !orx_check_format(*file, orx_object)) return 0;
  const orx_symbol_table symbols = orx_canonicalize_symtab(*file).value_or(orx_symbol_table{});
  for (asection &section : file->sections) {
    for (orx_vma offset = 0; offset < 64; offset += 4) {
      if (orx_find_nearest_line(section, symbols, offset))
        while (orx_find_inliner_info(*file)) {
        }
    }
  }
  for (const asymbol *symbol : symbols) (void)orx_find_line(*file, symbols, *symbol);
  return 0;
}
