// The call-frame tables of the object files, built on first use, the search for the entry of a pc across them, and
// the architecture's part in running their programs.
#include "vesk/readers/dwarf/frame_tables.h"

#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <memory>

namespace vesk {

namespace {

// Builds one table of call-frame entries for each object file on first request, keeps it in that
// file's registry data, and searches those tables for the entry that covers a pc. Tables hold
// addresses as the file records them, so the search takes the text section's load offset off the
// pc and puts it back on the result. Beside them, each architecture has a record of three optional
// hooks, filled by the setters and consulted by the query functions, which fall back to a default
// when a hook is null. The code that runs call-frame programs gets the architecture's part through
// the view built at the end.
struct dwarf2_frame_ops {
  dwarf2_frame_init_reg_ftype *init_reg = nullptr;
  dwarf2_frame_signal_frame_p_ftype *signal_frame_p = nullptr;
  dwarf2_frame_adjust_regnum_ftype *adjust_regnum = nullptr;
};

// Made with each vector, before its initialiser sets any of them.
const veskarch_data_key<dwarf2_frame_ops> frame_ops_key =
    veskarch_data_key<dwarf2_frame_ops>::pre([](objalloc &) { return dwarf2_frame_ops{}; });

// An object file without call-frame information keeps an empty table, so that it is not read again.
const registry_key<objfile, std::unique_ptr<dwarf2_fde_table>> fde_table_key;

// Returns null when the section's contents cannot be had, and the caller then adds nothing for
// that section.
std::unique_ptr<dwarf2_frame_unit> unit_for(objfile &record, asection &section) {
  const std::optional<byte_view> contents = orx_get_full_section_contents(section);
  if (!contents) return nullptr;
  veskarch *arch = get_objfile_arch(record);
  auto unit = std::make_unique<dwarf2_frame_unit>();
  unit->contents = *contents;
  unit->section_address = section.vma;
  unit->file_name = std::string(objfile_name(record));
  unit->section_name = std::string(section.name);
  unit->big_endian = record.oorx->big_endian();
  // Without an architecture both sizes keep the unit's own defaults. The pointer width comes in
  // bits, so 64 becomes 8 bytes.
  if (arch != nullptr) {
    unit->addr_size = uint8_t(veskarch_dwarf2_addr_size(arch));
    unit->ptr_size = uint8_t(veskarch_ptr_bit(arch) / 8);
  }
  // Both bases are the sections' addresses in the file, without the load offset; a file that lacks
  // the section leaves the base at its default.
  if (asection *got = orx_get_section_by_name(*record.oorx, ".got")) unit->dbase = got->vma;
  if (asection *text = orx_get_section_by_name(*record.oorx, ".text")) unit->tbase = text->vma;
  return unit;
}

void read_section(objfile &record, dwarf2_fde_table &table, std::string_view name, bool eh_frame_p) {
  asection *section = orx_get_section_by_name(*record.oorx, name);
  if (section == nullptr) return;
  // An error while one section is read becomes a warning, so the other section is still tried and
  // the table is still finished and kept.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        if (std::unique_ptr<dwarf2_frame_unit> unit = unit_for(record, *section))
          table.add_section(std::move(unit), eh_frame_p);
      }))
    warning("skipping %s info of %s: %s", std::string(name), std::string(objfile_name(record)), caught->message);
}

} // namespace

// The registry owns the table through a pointer, so later calls return the same object and the
// reference is good only while the object file's registry data lives.
const dwarf2_fde_table &dwarf2_frame_table(objfile &record) {
  if (std::unique_ptr<dwarf2_fde_table> *kept = record.registry_data.get(fde_table_key)) return **kept;
  auto table = std::make_unique<dwarf2_fde_table>();
  if (record.oorx != nullptr) {
    // A separate debug file's .eh_frame is the stripped file's, which that file reads itself.
    if (record.separate_debug_objfile_backlink == nullptr) read_section(record, *table, ".eh_frame", true);
    read_section(record, *table, ".debug_frame", false);
  }
  // Runs once both sections are in, and also for a table that got no entries.
  table->finish();
  return *record.registry_data.set(fde_table_key, std::move(table));
}

// `pc` is both input and output: on success it becomes the relocated start of the entry, and on
// failure it and `out_offset` are untouched. With a text offset of 0x1000, a pc of 0x1450 is
// looked up as 0x450; an entry starting at 0x400 sets `pc` to 0x1400.
const dwarf2_fde *dwarf2_frame_find_fde(CORE_ADDR &pc, CORE_ADDR *out_offset) {
  for (const std::unique_ptr<objfile> &record : current_program_space()->objfiles) {
    const dwarf2_fde_table &table = dwarf2_frame_table(*record);
    // Must come before the use of `front()` below, which needs at least one entry.
    if (table.entries().empty()) continue;
    if (record->sect_index_text < 0 || record->sect_index_text >= record->num_sections()) continue;
    const CORE_ADDR offset = record->section_offset(record->sect_index_text);
    // Takes the first entry as the lowest. Besides saving a search, this keeps the unsigned `pc -
    // offset` below from wrapping to a huge address when the file is loaded above the pc.
    if (pc < offset + table.entries().front().initial_location) continue;
    if (const dwarf2_fde *fde = table.find(pc - offset)) {
      pc = fde->initial_location + offset;
      if (out_offset != nullptr) *out_offset = offset;
      return fde;
    }
  }
  return nullptr;
}

// A second call replaces the earlier hook, and null brings back the default behaviour.
void dwarf2_frame_set_init_reg(veskarch *arch, dwarf2_frame_init_reg_ftype *init_reg) {
  frame_ops_key.get(arch)->init_reg = init_reg;
}
void dwarf2_frame_set_signal_frame_p(veskarch *arch, dwarf2_frame_signal_frame_p_ftype *signal_frame_p) {
  frame_ops_key.get(arch)->signal_frame_p = signal_frame_p;
}
void dwarf2_frame_set_adjust_regnum(veskarch *arch, dwarf2_frame_adjust_regnum_ftype *adjust_regnum) {
  frame_ops_key.get(arch)->adjust_regnum = adjust_regnum;
}

void dwarf2_frame_init_reg(veskarch *arch, int regnum, dwarf2_frame_state_reg &reg, frame_info *this_frame) {
  // An installed hook replaces the defaults entirely: the pc and stack pointer rules below are
  // then not applied, so the hook has to supply them.
  if (dwarf2_frame_init_reg_ftype *init_reg = frame_ops_key.get(arch)->init_reg) {
    init_reg(arch, regnum, reg, this_frame);
    return;
  }
  if (regnum == veskarch_pc_regnum(arch))
    reg.how = DWARF2_FRAME_REG_RA;
  else if (regnum == veskarch_sp_regnum(arch))
    reg.how = DWARF2_FRAME_REG_CFA;
}

bool dwarf2_frame_signal_frame_p(veskarch *arch, frame_info *this_frame) {
  dwarf2_frame_signal_frame_p_ftype *signal_frame_p = frame_ops_key.get(arch)->signal_frame_p;
  // Without a hook the architecture marks no frame as a signal frame; the entry's own mark is
  // tested separately by the unwinder.
  return signal_frame_p != nullptr && signal_frame_p(arch, this_frame);
}

int dwarf2_frame_adjust_regnum(veskarch *arch, int regnum, bool eh_frame_p) {
  dwarf2_frame_adjust_regnum_ftype *adjust = frame_ops_key.get(arch)->adjust_regnum;
  return adjust != nullptr ? adjust(arch, regnum, eh_frame_p) : regnum;
}

// The callables capture the bare `arch` pointer, so the view must not outlive the architecture.
cfa_arch_view cfa_arch_view_of(veskarch *arch) {
  cfa_arch_view view;
  view.adjust_regnum = [arch](uint64_t column, bool eh_frame_p) {
    return uint64_t(dwarf2_frame_adjust_regnum(arch, int(column), eh_frame_p));
  };
  view.register_name = [arch](uint64_t column) -> std::string {
    const int regnum = veskarch_dwarf2_reg_to_regnum(arch, int(column));
    // A column without a debugger register, or whose register has no name, is shown by its number,
    // so column 17 reads "17".
    const char *name = regnum >= 0 ? veskarch_register_name(arch, regnum) : nullptr;
    return name != nullptr ? name : std::to_string(column);
  };
  view.register0_size = unsigned(register_size(arch, 0));
  return view;
}

} // namespace vesk
