// The record's table of stabs as every part of the reader reads it: the reader data that each record keeps, one
// entry decoded from the table's bytes, and an entry's text in the string table.
#include "orx/core/error.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"

namespace vesk {
namespace {

// Registered with the program's start, before any record is made.
registry_key<objfile, dbx_symfile_info> dbx_objfile_data_key_instance;

} // namespace

registry_key<objfile, dbx_symfile_info> &dbx_objfile_data_key() { return dbx_objfile_data_key_instance; }

dbx_symfile_info *dbx_symfile_info_of(objfile &record) { return record.registry_data.get(dbx_objfile_data_key()); }

dbx_symfile_info &dbx_symfile_info_make(objfile &record) {
  return record.registry_data.emplace(dbx_objfile_data_key());
}

internal_nlist decode_nlist(const dbx_symfile_info &info, size_t index) {
  // Every entry is read here, so the fields are taken straight from the bytes.
  const uint8_t *e = info.entries.data() + index * size_t(info.symbol_size);
  const bool big = info.order == byte_order::big;
  const auto u32 = [big](const uint8_t *p) {
    return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
               : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  internal_nlist n;
  n.n_strx = u32(e);
  n.n_type = e[4];
  n.n_desc = uint16_t(big ? e[6] << 8 | e[7] : e[7] << 8 | e[6]);
  n.n_value = u32(e + 8);
  return n;
}

const char *set_namestring(objfile &record, const internal_nlist &nlist) {
  (void)record;
  stabs_state &state = stabs();
  const size_t offset = size_t(nlist.n_strx) + state.file_string_table_offset;
  if (offset < nlist.n_strx || offset >= state.stringtab_size || !state.stringtab) {
    complaint(symfile_complaints(), "bad string table offset in symbol %d", state.symnum);
    return "<bad string table offset>";
  }
  return state.stringtab + offset;
}

const char *terminated_strings(objfile &record, byte_view bytes) {
  return record.objfile_obstack.copy(as_text(bytes)).data();
}

void unreadable_stabs(objfile &record) { error("%s: %s.", std::string(objfile_name(record)), orx_errmsg()); }

} // namespace vesk
