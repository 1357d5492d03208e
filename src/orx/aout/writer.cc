/*
 * Writes an a.out file in two stages. Section contents arrive first, through
 * aout_32_set_section_contents, and aout_32_sunos4_write_object_contents then adds the header,
 * relocations, symbols and strings. Both settle the layout with aout_32_adjust_sizes_and_vmas
 * before they use a file position. The header is completed from the sizes of the finished tables,
 * because the positions of the later parts are asked of it.
 */
#include "orx/aout/writer.h"

#include "orx/aout/file_data.h"
#include "orx/aout/layout.h"
#include "orx/aout/relocations.h"
#include "orx/aout/symbols.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"

namespace {

// Reports the section and sets the error; the result converts to an empty optional, so callers can
// return it directly.
orx_failure refuse_section(const orx &output, const asection &section) {
  orx_error_handler("%s: can not represent section `%s' in a.out object file format", output.filename, section.name);
  return orx_fail(orx_error_nonrepresentable_section);
}

// The reverse of machine_of, except that a SPARC machine without a code of its own is written as
// M_SPARC.
machine_type aout_32_machine_type(const orx &file) {
  if (file.arch() != orx_arch_sparc) return M_UNKNOWN;
  if (file.mach() == orx_mach_sparc_sparclet) return M_SPARCLET;
  return file.mach() == orx_mach_sparc_sparclite_le ? M_SPARCLITE_LE : M_SPARC;
}

std::optional<aout_tables> build_tables(orx &file) {
  // The header has relocation sizes for text and data only, so entries against any other section
  // cannot be stored.
  const aoutdata &data = aout_data(file);
  for (const asection &section : file.sections)
    if (&section != data.textsec && &section != data.datasec && !section.orelocation.empty())
      return refuse_section(file, section);

  aout_symbol_table_builder symbols(file);
  // Must come before the relocations, which need the output_index that this gives each symbol.
  if (!aout_32_write_syms(file, symbols)) return std::nullopt;
  auto text_relocations = aout_32_squirt_out_relocs(*data.textsec);
  auto data_relocations = text_relocations ? aout_32_squirt_out_relocs(*data.datasec) : std::nullopt;
  if (!data_relocations) return std::nullopt;
  // Taken before finish() empties the builder. Without symbols the string table is left out too,
  // even its length.
  const uint32_t count = symbols.size();
  return aout_tables{std::move(*text_relocations), std::move(*data_relocations), count,
                     count == 0 ? byte_vector() : std::move(symbols).finish()};
}

/// The header alone places the sections of a program, so one linked at other addresses would load where its code does
/// not expect to run. (The layout moves an object's sections to those addresses.) The bss may begin in the zeros that
/// pad the data.
bool check_placement(const orx &file, const internal_exec &header) {
  if (file.flags.any(HAS_RELOC)) return true;
  const aoutdata &data = aout_data(file);
  const auto refuse = [&](const asection &section, orx_vma address) -> bool {
    orx_error_handler("%s: can not represent the address 0x%lx of section `%s' in a.out file format, which places it "
                      "at 0x%lx",
                      file.filename, section.vma, section.name, address);
    return orx_fail(orx_error_nonrepresentable_section);
  };
  const asection &text = *data.textsec, &data_section = *data.datasec, &bss = *data.bsssec;
  // The text section may begin some way into the text of the header: with text at 0x2020 and
  // position 0x20, a filepos of 0x40 requires address 0x2040.
  const orx_vma text_address = header.text_address() + text.filepos - header.text_position();
  if (text.size != 0 && text.vma != text_address) return refuse(text, text_address);
  if (data_section.size != 0 && data_section.vma != header.data_address())
    return refuse(data_section, header.data_address());
  // The size is compared with the room left, so no sum can overflow. With data at 0x4000 and
  // memory ending at 0x6100, a bss at 0x5ff0 may have up to 0x110 bytes.
  const orx_vma memory_end = header.bss_address() + header.a_bss;
  if (bss.size != 0 && (bss.vma < header.data_address() || bss.vma > memory_end || memory_end - bss.vma < bss.size))
    return refuse(bss, header.bss_address());
  return true;
}

/// The padding of the contents must be in the file even when no table follows it.
bool extend_to(orx &file, ufile_ptr size) {
  // One zero byte at the last position lengthens the file. A size of 0 is met by the first test,
  // so size - 1 does not wrap.
  constexpr uint8_t zero[1] = {};
  return orx_get_size(file) >= size || orx_write_at(file, size - 1, zero);
}

} // namespace

std::optional<uint8_t> aout_output_section_code(const orx &output, const asection &section) {
  if (orx_is_abs_section(&section)) return N_ABS;
  // A code counts only in the file that owns the section, and 0 marks a section that is none of
  // the standard three.
  if (section.owner != &output || section.target_index == 0) return refuse_section(output, section);
  return section.target_index;
}

bool aout_32_set_section_contents(asection &section, byte_view data, ufile_ptr offset) {
  orx &file = *section.owner;
  // Fixes filepos, which the write below depends on. The section is checked even when there is no
  // data to write.
  if (!aout_32_adjust_sizes_and_vmas(file)) return false;
  if (&section == aout_data(file).bsssec) return orx_fail(orx_error_no_contents);
  if (!aout_output_section_code(file, section)) return false;
  return data.empty() || orx_write_at(file, section.filepos + offset, data);
}

bool aout_32_sunos4_write_object_contents(orx &file) {
  // A file opened for update keeps its tables; only its contents can have changed.
  if (file.direction == both_direction) return true;
  if (!aout_32_adjust_sizes_and_vmas(file)) return false;
  aoutdata &data = aout_data(file);
  // Tables that are already in linked_tables are taken over as they are, and the output symbols
  // are not visited.
  const auto tables = data.linked_tables ? std::move(data.linked_tables) : build_tables(file);
  if (!tables) return false;

  internal_exec &header = data.header;
  header.flags = internal_exec::tool_version | (file.flags.any(DYNAMIC) ? internal_exec::dynamic : 0);
  header.machine = aout_32_machine_type(file);
  // Counts the entries alone, although tables->symbols holds the strings behind them as well.
  header.a_syms = tables->symbol_count * stab_record::file_size;
  header.a_entry = file.start_address;
  header.a_trsize = tables->text_relocations.size();
  header.a_drsize = tables->data_relocations.size();
  // Needs the finished header, and comes before the first write here so that a refused layout
  // leaves the old header in place.
  if (!check_placement(file, header)) return false;
  byte_vector bytes;
  byte_writer out(bytes);
  header.encode(out);

  const auto write = [&](ufile_ptr position, byte_view part) {
    return part.empty() || orx_write_at(file, position, part);
  };
  // Stops at the first failure, which can leave the file partly written. Empty parts are skipped.
  return write(0, bytes) && extend_to(file, header.text_relocations_position()) &&
         write(header.text_relocations_position(), tables->text_relocations) &&
         write(header.data_relocations_position(), tables->data_relocations) &&
         write(header.symbols_position(), tables->symbols);
}
