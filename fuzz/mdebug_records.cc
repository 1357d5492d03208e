// ECOFF symbolic tables ("mdebug") read in process: the first byte chooses the byte order, the rest holds the header
// and the tables its offsets locate. Tables that fit become a record's minimal symbols and partial symbol tables, and
// every table is expanded into symbols, types and lines.
#include "in_process_debugger.h"
#include "vesk/readers/mdebug/mdebug_reader.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace vesk;
  if (size == 0) return 0;
  const ecoff_debug_swap &swap = mips_ecoff_debug_swap((data[0] & 1) ? byte_order::little : byte_order::big);
  const std::span<const uint8_t> image(data + 1, size - 1);
  ecoff_debug_read read = read_ecoff_debug_info(image, 0, swap);
  if (!read.info) return 0;
  objfile *record = allocate_objfile(nullptr, "fuzz", OBJF_NOT_FILENAME);
  objfile_guard free_record(record);
  // Text, data and bss, where the reader moves symbols by their storage class.
  record->section_offsets = {0, 0, 0};
  record->sect_index_text = 0;
  record->sect_index_data = 1;
  record->sect_index_bss = 2;
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    minimal_symbol_reader reader(*record);
    mdebug_build_psymtabs(reader, *record, swap, *read.info);
    reader.install();
    for (partial_symtab *pst : psymtabs_of(*record)) (void)psymtab_to_symtab(*record, pst);
  });
  return 0;
}
