/*
 * Gives access to the COFF side of a general symbol: its table entry, its auxiliary entries and
 * its printed form. Callers hold an `asymbol`, and `coff_symbol_from` decides by the symbol's file
 * whether it may be treated as a `coff_symbol_type`. The accessors and the printer go through that
 * check first and then look at `native`, which can be empty even for a COFF symbol.
 */
#include "orx/coff/symbol.h"

#include "libquarn/output_stream.h"
#include "orx/coff/file_data.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"

namespace {

const coff_native_symbol *native_of(const asymbol &symbol) {
  const coff_symbol_type *const own = coff_symbol_from(symbol);
  return own && own->native ? &*own->native : nullptr;
}

void print_auxent(const coff_tdata &data, output_stream &out, const internal_syment &symbol,
                  const internal_auxent &aux) {
  // The tests run in the same order as in `internal_auxent::decode`, file before section before
  // function, because the class and type decide which fields were filled.
  const uint8_t kind = symbol.n_sclass;
  if (kind == C_FILE) {
    out.write("\nFile ");
  } else if (symbol.is_section()) {
    out.print("\nAUX scnlen 0x%x nreloc %d nlnno %d", aux.x_scnlen, aux.x_nreloc, aux.x_nlinno);
  } else if (symbol.is_function() && (kind == C_EXT || kind == C_AIX_WEAKEXT || kind == C_STAT)) {
    out.print("\nAUX tagndx %u ttlsiz 0x%x lnnos %u next %u", aux.x_tagndx, aux.x_fsize, aux.x_lnnoptr, aux.x_endndx);
  } else {
    out.print("\nAUX lnno %d size 0x%x tagndx %u", aux.x_lnno, aux.x_size, aux.x_tagndx);
    if (data.is_reference(aux.x_endndx)) out.print(" endndx %u", aux.x_endndx);
  }
}

void print_native(orx &file, output_stream &out, const coff_symbol_type &symbol) {
  const auto &[entry, auxents, index] = *symbol.native;
  // A symbol can have an entry without an index, for instance after `coff_orx_make_debug_symbol`
  // or `orx_coff_set_symbol_class`. There is no table position to show for it.
  if (!index) return out.print("[%3d]<corrupt info> %s", -1, symbol.name);
  // An entry has no flags on this processor.
  out.print("[%3u](sec %2d)(fl 0x00)(ty %3x)(scl %3d) (nx %d) 0x", *index, entry.n_scnum, entry.n_type, entry.n_sclass,
            entry.n_numaux);
  orx_fprintf_vma(file, out, entry.n_value);
  out.print(" %s", symbol.name);
  // The auxiliary indexes refer to the table of the symbol's own file, so that file's data is used
  // and not that of `file`.
  for (const internal_auxent &aux : auxents) print_auxent(coff_data(*symbol.the_orx), out, entry, aux);

  if (symbol.lineno.empty()) return;
  out.print("\n%s :", symbol.name);
  // The first element is the function's own entry, not a line, so it is skipped; the test above
  // makes sure that it exists. Offsets count from the section's start, hence the added `vma`.
  for (const alent &line : symbol.lineno.subspan(1)) {
    out.print("\n%4d : ", line.line_number);
    orx_fprintf_vma(file, out, line.offset + symbol.section->vma);
  }
}

} // namespace

const coff_symbol_type *coff_symbol_from(const asymbol &symbol) {
  const orx *const file = symbol.the_orx;
  // The downcast below rests on this test: symbols of a COFF file are made by the target's
  // `make_empty_symbol`, which allocates a `coff_symbol_type`.
  const bool is_coff = file && file->flavour() == orx_target_coff_flavour && file->tdata;
  return is_coff ? static_cast<const coff_symbol_type *>(&symbol) : nullptr;
}

coff_symbol_type *coff_symbol_from(asymbol &symbol) {
  return coff_symbol_from(std::as_const(symbol)) ? static_cast<coff_symbol_type *>(&symbol) : nullptr;
}

std::optional<internal_syment> orx_coff_get_syment(const asymbol &symbol) {
  const coff_native_symbol *const native = native_of(symbol);
  if (!native) return orx_fail(orx_error_invalid_operation);
  return native->syment;
}

std::optional<internal_auxent> orx_coff_get_auxent(const asymbol &symbol, unsigned index) {
  const coff_native_symbol *const native = native_of(symbol);
  // `index` counts from 0, so a symbol with two auxiliary entries accepts 0 and 1.
  if (!native || index >= native->auxents.size()) return orx_fail(orx_error_invalid_operation);
  return native->auxents[index];
}

bool orx_coff_set_symbol_class(asymbol &symbol, uint8_t storage_class) {
  coff_symbol_type *const own = coff_symbol_from(symbol);
  if (!own) return orx_fail(orx_error_invalid_operation);
  // The section number and the value are worked out when the symbol is written.
  if (!own->native) own->native = coff_native_symbol{};
  // Just the class changes; an entry that was read from a table keeps its other fields and its
  // index.
  own->native->syment.n_sclass = storage_class;
  return true;
}

coff_symbol_type *coff_orx_make_debug_symbol(orx &file) {
  // The cast needs `file` to be a COFF file, whose target makes symbols of this type.
  auto *const symbol = static_cast<coff_symbol_type *>(orx_make_empty_symbol(file));
  symbol->section = orx_abs_section_ptr;
  symbol->flags = BSF_DEBUGGING;
  symbol->native = coff_native_symbol{};
  return symbol;
}

void coff_print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) {
  if (how == orx_print_symbol_name) return out.write(symbol.name);
  const coff_symbol_type *const own = coff_symbol_from(symbol);
  const bool is_native = own && own->native;
  const std::string_view lines = own && !own->lineno.empty() ? "l" : " ";
  // "n" marks a symbol with a native entry, "g" one without; "l" says that it has line numbers.
  if (how == orx_print_symbol_more) return out.print("coff %s %s", is_native ? "n" : "g", lines);
  if (is_native) return print_native(file, out, *own);
  orx_print_symbol_vandf(file, out, symbol);
  out.print(" %-5s g %s %s", symbol.section->name, lines, symbol.name);
}
