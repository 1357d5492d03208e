/*
 * Maps ECOFF storage classes to sections and load offsets, and registers how register symbols get
 * their numbers. Start-up registers one shared operations object under two symbol classes and
 * keeps the returned indices in function statics, which later readers fetch through
 * register_index() and regparm_index().
 */
#include "vesk/readers/mdebug/mdebug_tables.h"

#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/objfile.h"

namespace vesk {
namespace mdebug {
namespace {

registry_key<objfile, mdebug_objfile_data> mdebug_key;

/// Symbols in registers: the tables number registers as the ECOFF convention does, which the architecture maps.
class mdebug_register_funcs final : public symbol_register_ops {
public:
  // The symbol's value holds the register number in the tables' numbering; the conversion waits
  // until an architecture is at hand.
  int register_number(const symbol *sym, veskarch *arch) const override {
    return veskarch_ecoff_reg_to_regnum(arch, int(sym->ginfo.value.ivalue));
  }
};
const mdebug_register_funcs register_funcs;
} // namespace

// Holds plain LOC_REGISTER until _initialize_mdebugread stores the registered index, so symbols
// read before that would not go through register_funcs.
int &register_index() {
  static int index = LOC_REGISTER;
  return index;
}
int &regparm_index() {
  static int index = LOC_REGISTER;
  return index;
}

mdebug_objfile_data &data_of(objfile &record) { return record.registry_data.emplace(mdebug_key); }

/// The record's architecture; the current one for a record without a file.
veskarch *arch_of(const objfile &record) {
  veskarch *arch = get_objfile_arch(record);
  return arch ? arch : get_current_arch();
}

/// The offset a symbol of storage class SC moves by.
CORE_ADDR offset_of_class(const objfile &record, uint8_t sc) {
  // An index of -1 means the record has no such section; stopping here keeps it from being used as
  // a section number.
  const auto offset = [&](int index, const char *what) {
    if (index == -1) internal_error(__FILE__, __LINE__, "%s", what);
    return record.section_offset(index);
  };
  // Small and read-only data move with .data, and scRConst with .text, although section_of_class
  // looks those sections up by their own names. Classes outside the three groups do not move.
  switch (sc) {
  case scText:
  case scRConst: return offset(record.sect_index_text, "sect_index_text not initialized");
  case scData:
  case scSData:
  case scRData:
  case scXData:
  case scPData: return offset(record.sect_index_data, "sect_index_data not initialized");
  case scBss:
  case scSBss: return offset(record.sect_index_bss, "Section index is uninitialized");
  default: return 0;
  }
}

/// The section of a minimal symbol of class SC, or -1.
int section_of_class(objfile &record, uint8_t sc) {
  const char *name = nullptr;
  switch (sc) {
  case scText: return record.sect_index_text;
  case scData: return record.sect_index_data;
  case scBss: return record.sect_index_bss;
  case scSData: name = ".sdata"; break;
  case scSBss: name = ".sbss"; break;
  case scRData: name = ".rdata"; break;
  case scInit: name = ".init"; break;
  case scXData: name = ".xdata"; break;
  case scPData: name = ".pdata"; break;
  case scFini: name = ".fini"; break;
  case scRConst: name = ".rconst"; break;
  default: return -1;
  }
  // Only the classes looked up by name need the file; text, data and bss have returned above from
  // the indices in the record.
  if (record.oorx == nullptr) return -1;
  const asection *section = orx_get_section_by_name(*record.oorx, name);
  return section ? vesk_orx_section_index(*record.oorx, section) : -1;
}

} // namespace mdebug

void _initialize_mdebugread() {
  using namespace mdebug;
  register_index() = register_symbol_register_impl(LOC_REGISTER, &register_funcs);
  regparm_index() = register_symbol_register_impl(LOC_REGPARM_ADDR, &register_funcs);
}

} // namespace vesk
