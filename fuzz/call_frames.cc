// A call-frame section read in process: the first byte says whether it is `.eh_frame` or `.debug_frame` and how wide
// pointers are; the rest is the section. Every entry that is read then has its programs run to several places.
#include "vesk/readers/dwarf/call_frame_info.h"
#include "vesk/support/errors.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  auto unit = std::make_unique<vesk::dwarf2_frame_unit>();
  unit->contents = byte_view(data + 1, size - 1);
  unit->section_address = 0x40000000;
  unit->file_name = "fuzz";
  unit->section_name = mode & 1 ? ".eh_frame" : ".debug_frame";
  unit->addr_size = unit->ptr_size = mode & 2 ? 8 : 4;
  unit->big_endian = (mode & 4) == 0;
  unit->dbase = 0x40100000;
  unit->tbase = 0x40000000;
  vesk::dwarf2_fde_table table;
  try {
    table.add_section(std::move(unit), mode & 1);
  } catch (const vesk::vesk_exception &) {
  }
  table.finish();
  vesk::cfa_arch_view arch;
  arch.register_name = [](uint64_t column) { return std::to_string(column); };
  for (const vesk::dwarf2_fde &fde : table.entries()) {
    for (const CORE_ADDR pc : {fde.initial_location, fde.initial_location + fde.address_range / 2,
                               fde.initial_location + fde.address_range - 1}) {
      vesk::dwarf2_frame_state fs;
      try {
        vesk::run_cfa_programs(fde, arch, pc, fs, 0);
      } catch (const vesk::vesk_exception &) {
      }
    }
  }
  return 0;
}
