/*
 * Finds the DWP package that belongs to an objfile and looks up single DWO units in it by their
 * 64-bit signature. get_dwp_file opens the package once per objfile, records its sections and has
 * create_dwp_hash_table check the CU and TU indexes. lookup_dwo_unit_in_dwp then probes one of
 * those indexes and passes the unit number to the V1 or V2 builder, which differ in how the index
 * names a unit's sections. Both builders attach the unit to a virtual DWO file that units with the
 * same name key share, and cache it in the dwp_file, which owns the units and their section
 * records.
 */
#include "vesk/readers/dwarf/package_files.h"

#include "libquarn/file_name.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"

namespace vesk {

namespace {

// Column ids of a version 2 section table. They run without gaps from 1 to 8, which the range test
// and the `seen` array in create_dwp_hash_table rely on.
enum dwarf_sect : int {
  DW_SECT_INFO = 1,
  DW_SECT_TYPES = 2,
  DW_SECT_ABBREV = 3,
  DW_SECT_LINE = 4,
  DW_SECT_LOC = 5,
  DW_SECT_STR_OFFSETS = 6,
  DW_SECT_MACINFO = 7,
  DW_SECT_MACRO = 8,
};
// Upper limit on the columns of a version 2 table, checked before the ids are written to
// `section_ids`.
constexpr int max_nr_v2_dwo_sections = 6;

std::string_view module_of(const dwp_file &dwp) { return dwp.name; }

// Reads in the byte order of the package's handle, or big-endian when there is none. Nothing is
// checked against the end of the section here, so the caller must know that four bytes are there.
uint32_t read_u32(const dwp_file &dwp, const uint8_t *at) {
  const byte_order order = dwp.dbfd ? dwp.dbfd->order() : byte_order::big;
  return uint32_t(load_unsigned(byte_view(at, 4), order));
}

uint64_t read_u64(const dwp_file &dwp, const uint8_t *at) {
  const byte_order order = dwp.dbfd ? dwp.dbfd->order() : byte_order::big;
  return load_unsigned(byte_view(at, 8), order);
}

// Records where a section is and how long it is, without reading its contents.
void take(dwarf2_section_info &info, asection &section) {
  info.the_asection = &section;
  info.size = section.size;
}

/// The section of a package that a name stands for, in either form of the name.
dwarf2_section_info *named_section(dwp_sections &sections, std::string_view name, bool v2) {
  // The compressed form differs by one letter more: ".zdebug_str.dwo" without its first 7
  // characters and ".debug_str.dwo" without its first 6 both leave "_str.dwo".
  const auto is = [&](std::string_view plain) {
    return name == plain || (name.starts_with(".zdebug") && name.substr(7) == plain.substr(6));
  };
  if (is(".debug_str.dwo")) return &sections.str;
  if (is(".debug_cu_index")) return &sections.cu_index;
  if (is(".debug_tu_index")) return &sections.tu_index;
  // The sections below are shared by many units in version 2 and so are looked for by name. In
  // version 1 each unit lists its own by number, and a single slot per name could not hold them.
  if (!v2) return nullptr;
  if (is(".debug_abbrev.dwo")) return &sections.abbrev;
  if (is(".debug_info.dwo")) return &sections.info;
  if (is(".debug_line.dwo")) return &sections.line;
  if (is(".debug_loc.dwo")) return &sections.loc;
  if (is(".debug_macinfo.dwo")) return &sections.macinfo;
  if (is(".debug_macro.dwo")) return &sections.macro;
  if (is(".debug_str_offsets.dwo")) return &sections.str_offsets;
  if (is(".debug_types.dwo")) return &sections.types;
  return nullptr;
}

// Tries the name as given, then, if a debug file directory is set, its last component alone:
// "/build/app.dwp" is tried again as "app.dwp". Gives an empty handle when neither opens.
orx_ref open_dwp_file(objfile &record, const std::string &name) {
  if (orx_ref found = try_open_dwop_file(record, name, true, true)) return found;
  if (!debug_file_directory().empty()) return try_open_dwop_file(record, std::string(lbasename(name)), true, false);
  return {};
}

} // namespace

// Checks the header of one index and sets pointers into its mapped bytes; nothing is copied but
// the counts and the column ids, so the table is usable only while the section stays mapped. Null
// means that the package has no such index, while a malformed one raises an error. The version
// must be known before the rest is laid out, since what follows the unit table differs between
// versions.
std::unique_ptr<dwp_hash_table> create_dwp_hash_table(dwp_file &dwp, bool is_debug_types) {
  objfile *record = nullptr;
  (void)record;
  dwarf2_section_info &index = is_debug_types ? dwp.sections.tu_index : dwp.sections.cu_index;
  if (index.the_asection == nullptr || index.size == 0) return nullptr;
  // The size becomes that of the mapped contents, which may be empty, so buffer and size are
  // tested again below before the header is read.
  if (!index.readin) {
    index.readin = true;
    const byte_view contents = vesk_orx_map_section(*index.the_asection);
    index.buffer = contents.empty() ? nullptr : contents.data();
    index.size = contents.size();
  }
  if (index.buffer == nullptr || index.size == 0) return nullptr;
  const uint8_t *start = index.buffer, *end = index.buffer + index.size;
  if (index.size < 16) error("Dwarf Error: DWP index section is corrupt (too small) [in module %s]", module_of(dwp));
  auto table = std::make_unique<dwp_hash_table>();
  table->version = read_u32(dwp, start);
  // A version 1 table has no columns, so its count is kept as 0 whatever the header word holds.
  table->nr_columns = table->version == 2 ? read_u32(dwp, start + 4) : 0;
  table->nr_units = read_u32(dwp, start + 8);
  table->nr_slots = read_u32(dwp, start + 12);
  // Kept for create_dwo_unit_in_dwp_v1, which walks lists whose length is not known here and must
  // stop at the end of the section.
  table->end = end;
  if (table->version != 1 && table->version != 2)
    error("Dwarf Error: unsupported DWP file version (%s) [in module %s]", format("%u", table->version),
          module_of(dwp));
  // The lookup masks with nr_slots - 1, which reaches every slot only for a power of two: 8 & 7 is
  // 0 and passes, 6 & 5 is 4 and is refused. Zero passes too.
  if (table->nr_slots & (table->nr_slots - 1))
    error("Dwarf Error: number of slots in DWP hash table (%s) is not power of 2 [in module %s]",
          format("%u", table->nr_slots), module_of(dwp));
  // The hash and unit tables must lie inside the section before anything reads them.
  const uint64_t after_tables = 16 + uint64_t(table->nr_slots) * 12;
  if (after_tables > index.size)
    error("Dwarf Error: DWP index section is corrupt (too small) [in module %s]", module_of(dwp));
  // Each slot takes 8 bytes of signature in the first table and 4 bytes of unit number in the
  // second. With 4 slots the signatures start at byte 16, the unit numbers at 48 and the pool at
  // 64.
  table->hash_table = start + 16;
  table->unit_table = table->hash_table + uint64_t(table->nr_slots) * 8;
  const uint8_t *pool = table->unit_table + uint64_t(table->nr_slots) * 4;

  if (table->nr_slots != 0 && table->nr_units != 0 && (table->version == 1 || table->nr_columns != 0)) {
    // The version 1 pool is a run of section lists, checked entry by entry when a unit is built.
    if (table->version == 1) {
      table->indices = pool;
      return table;
    }
    if (table->nr_columns < 2)
      error("Dwarf Error: bad DWP hash table, too few columns in section table [in module %s]", module_of(dwp));
    if (table->nr_columns > max_nr_v2_dwo_sections)
      error("Dwarf Error: bad DWP hash table, too many columns in section table [in module %s]", module_of(dwp));
    if (pool + uint64_t(table->nr_columns) * 4 > end)
      error("Dwarf Error: DWP index section is corrupt (too small) [in module %s]", module_of(dwp));
    bool seen[9] = {};
    for (uint32_t column = 0; column < table->nr_columns; ++column) {
      const int id = int(read_u32(dwp, pool + column * 4));
      if (id < DW_SECT_INFO || id > DW_SECT_MACRO)
        error("Dwarf Error: bad DWP hash table, bad section id %d in section table [in module %s]", id, module_of(dwp));
      if (seen[id])
        error("Dwarf Error: bad DWP hash table, duplicate section id %d in section table [in module %s]", id,
              module_of(dwp));
      seen[id] = true;
      table->section_ids[column] = id;
    }
    // Equal flags mean that both columns are there or neither is; a table must have exactly one,
    // since both feed the same contribution of a unit.
    if (seen[DW_SECT_INFO] == seen[DW_SECT_TYPES])
      error("Dwarf Error: bad DWP hash table, missing/duplicate DWO info/types section [in module %s]", module_of(dwp));
    if (!seen[DW_SECT_ABBREV])
      error("Dwarf Error: bad DWP hash table, missing DWO abbrev section [in module %s]", module_of(dwp));
    // After the row of column ids come two grids of 4-byte cells, offsets and then sizes, with a
    // row for each unit. For 3 units and 4 columns each grid takes 48 bytes.
    table->offsets = pool + uint64_t(table->nr_columns) * 4;
    table->sizes = table->offsets + uint64_t(table->nr_units) * table->nr_columns * 4;
    if (table->sizes + uint64_t(table->nr_units) * table->nr_columns * 4 > end)
      error("Dwarf Error: DWP index section is corrupt (too small) [in module %s]", module_of(dwp));
    return table;
  }
  // A table without slots, units or, in version 2, columns is still returned, with no pool
  // pointers set; counts that disagree about its being empty earn a complaint and no error.
  if (table->nr_slots || table->nr_units || table->nr_columns)
    complaint(symfile_complaints(), "Empty DWP but nr_slots,nr_units,nr_columns not all zero [in modules %s]",
              module_of(dwp));
  return table;
}

// The package of an objfile, or null. The search is made once and its outcome kept, a failure
// included.
dwp_file *get_dwp_file(dwarf2_per_objfile &state) {
  if (state.dwp_checked) return state.dwp.get();
  // Set before the search, so that a missing package, or an error while reading one, is not met
  // again on each lookup. `state.dwp` is assigned at the very end and never holds a half-read
  // package.
  state.dwp_checked = true;
  objfile &record = *state.objfile;
  std::string name = record.original_name + ".dwp";
  orx_ref handle = open_dwp_file(record, name);
  // The second name is worth a search only when it differs from the first.
  if (!handle && std::string_view(record.original_name) != objfile_name(record)) {
    name = std::string(objfile_name(record)) + ".dwp";
    handle = open_dwp_file(record, name);
  }
  if (!handle) {
    if (dwarf2_read_debug()) fprintf_unfiltered(*vesk_stdlog(), "DWP file not found: %s\n", name);
    return nullptr;
  }
  auto dwp = std::make_unique<dwp_file>();
  dwp->name = handle->filename;
  // Must be set before the indexes are read, as read_u32 takes the byte order from it.
  dwp->dbfd = handle;
  // Indexed by the section's own number, because version 1 lists refer to sections that way.
  // Number 0 ends such a list, hence one slot more than there are sections.
  dwp->elf_sections.resize(handle->sections.size() + 1);
  for (asection &section : handle->sections) {
    if (size_t(section.index) >= dwp->elf_sections.size())
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                     "elf_section_nr < dwp_file->num_sections");
    take(dwp->elf_sections[size_t(section.index)], section);
    // This pass picks up the strings and the two indexes; the version, which decides whether the
    // other names matter, is known once the indexes have been read.
    if (dwarf2_section_info *info = named_section(dwp->sections, section.name, false)) take(*info, section);
  }
  dwp->cus = create_dwp_hash_table(*dwp, false);
  dwp->tus = create_dwp_hash_table(*dwp, true);
  // One version is kept for the whole package and chooses the builder for CUs and TUs alike, so
  // the two indexes must agree.
  if (dwp->cus && dwp->tus && dwp->cus->version != dwp->tus->version)
    error("Dwarf Error: DWP file CU version %s doesn't match TU version %s [in DWP file %s]",
          format("%u", dwp->cus->version), format("%u", dwp->tus->version), dwp->name);
  dwp->version = dwp->cus ? dwp->cus->version : dwp->tus ? dwp->tus->version : 1;
  if (dwp->version == 2)
    for (asection &section : handle->sections)
      if (dwarf2_section_info *info = named_section(dwp->sections, section.name, true)) take(*info, section);
  if (dwarf2_read_debug()) {
    fprintf_unfiltered(*vesk_stdlog(), "DWP file found: %s\n", dwp->name);
    fprintf_unfiltered(*vesk_stdlog(), "    %s CUs, %s TUs\n", format("%u", dwp->cus ? dwp->cus->nr_units : 0),
                       format("%u", dwp->tus ? dwp->tus->nr_units : 0));
  }
  state.dwp = std::move(dwp);
  return state.dwp.get();
}

namespace {

/// The contents of a package section, read once.
void read_dwp_section(objfile &record, dwarf2_section_info &info) { dwarf2_read_section(record, info); }

// Builds a unit from a version 1 index, where `unit_index` is the position in the pool of a list
// of section numbers ended by 0. Every section listed belongs to the unit as a whole.
dwo_unit *create_dwo_unit_in_dwp_v1(dwarf2_per_objfile &state, dwp_file &dwp, uint32_t unit_index, const char *comp_dir,
                                    uint64_t signature, bool is_debug_types) {
  const dwp_hash_table &table = is_debug_types ? *dwp.tus : *dwp.cus;
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading %s %s/%s in DWP V1 file: %s\n", is_debug_types ? "TU" : "CU",
                       format("%u", unit_index), format("0x%lx", signature), dwp.name);
  dwo_sections sections;
  dwarf2_section_info *info_or_types = nullptr;
  int found = 0;
  const std::string_view module = module_of(dwp);
  const uint8_t *at = table.indices + uint64_t(unit_index) * 4;
  for (int i = 0;; ++i, at += 4) {
    // Tested before the number is read, so the 0 must come by the seventh word: a unit can have
    // six sections at most.
    if (i >= 7) error("Dwarf Error: bad DWP hash table, too many DWO sections [in module %s]", module);
    if (at + 4 > table.end) error("Dwarf Error: DWP index section is corrupt (too small) [in module %s]", module);
    const uint32_t number = read_u32(dwp, at);
    if (number == 0) break;
    if (number >= dwp.elf_sections.size())
      error("Dwarf Error: bad DWP hash table, section number too large [in module %s]", module);
    dwarf2_section_info &source = dwp.elf_sections[number];
    // A number that no section of the package has gives an empty name, which matches nothing below
    // and is refused.
    const std::string_view name = source.the_asection ? source.the_asection->name : std::string_view();
    dwarf2_section_info *slot = nullptr;
    if (name == ".debug_abbrev.dwo")
      slot = &sections.abbrev;
    else if (name == ".debug_info.dwo" || name == ".debug_types.dwo")
      slot = info_or_types = &sections.info;
    else if (name == ".debug_line.dwo")
      slot = &sections.line;
    else if (name == ".debug_loc.dwo")
      slot = &sections.loc;
    else if (name == ".debug_macinfo.dwo")
      slot = &sections.macinfo;
    else if (name == ".debug_macro.dwo")
      slot = &sections.macro;
    else if (name == ".debug_str_offsets.dwo")
      slot = &sections.str_offsets;
    // A slot already taken means the same section kind twice. Info and types share a slot, so a
    // list with both is refused as well.
    if (slot == nullptr || slot->the_asection != nullptr)
      error("Dwarf Error: bad DWP hash table, invalid section found [in module %s]", module);
    *slot = source;
    ++found;
  }
  if (found < 2 || info_or_types == nullptr || sections.abbrev.the_asection == nullptr)
    error("Dwarf Error: bad DWP hash table, missing DWO sections [in module %s]", module);
  const auto id = [](const dwarf2_section_info &s) { return s.the_asection ? s.the_asection->id : 0; };
  // Units with the same four sections get the same name and so share one DWO file. With abbrev id
  // 3, str_offsets id 7 and no line or loc, it is "virtual-dwo/3-0-0-7".
  const std::string virtual_name = format("virtual-dwo/%d-%d-%d-%d", id(sections.abbrev), id(sections.line),
                                          id(sections.loc), id(sections.str_offsets));
  bool created = false;
  dwo_file *file = add_virtual_dwo_file(state, virtual_name, comp_dir, created);
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "%s%s\n",
                       created ? "Creating virtual DWO: " : "Using existing virtual DWO: ", virtual_name);
  if (created) {
    file->sections = sections;
    // The file is shared by several units, each with its own info section, so that one is kept in
    // the unit and not in the file.
    file->sections.info = dwarf2_section_info{};
    file->sections.str = dwp.sections.str;
  }
  auto unit = std::make_unique<dwo_unit>();
  unit->dwo_file = file;
  unit->signature = signature;
  // `info_or_types` points into the local `sections`, which ends with this call. The copy is owned
  // by the package, and its address stays the same as the list grows.
  auto section = std::make_unique<dwarf2_section_info>(*info_or_types);
  unit->section = section.get();
  dwp.virtual_sections.push_back(std::move(section));
  auto &loaded = is_debug_types ? dwp.loaded_tus : dwp.loaded_cus;
  return (loaded[signature] = std::move(unit)).get();
}

// Describes a piece of a package section by its offset and a pointer to the whole, without copying
// bytes. The package owns the result. A size of 0 gives null, meaning that the unit has no such
// section.
dwarf2_section_info *create_dwp_v2_section(dwp_file &dwp, dwarf2_section_info &section, uint64_t offset,
                                           uint64_t size) {
  if (size == 0) return nullptr;
  // Subtracting after the offset is known to fit avoids a sum that could wrap. In a section of 100
  // bytes, offset 90 with size 20 fails because 20 is more than the 10 left.
  if (section.the_asection == nullptr || offset > section.size || size > section.size - offset)
    error("Dwarf Error: Bad DWP V2 section info, doesn't fit in section %s [in module %s]",
          section.the_asection ? section.the_asection->name : std::string_view("<unknown>"), module_of(dwp));
  auto made = std::make_unique<dwarf2_section_info>();
  made->containing_section = &section;
  made->virtual_offset = offset;
  made->size = size;
  made->is_virtual = true;
  dwarf2_section_info *result = made.get();
  dwp.virtual_sections.push_back(std::move(made));
  return result;
}

// Builds a unit from a version 2 index, where `unit_index` is a row, counted from 1, in the grids
// of offsets and sizes. The unit's sections are pieces of sections that the whole package shares.
dwo_unit *create_dwo_unit_in_dwp_v2(dwarf2_per_objfile &state, dwp_file &dwp, uint32_t unit_index, const char *comp_dir,
                                    uint64_t signature, bool is_debug_types) {
  const dwp_hash_table &table = is_debug_types ? *dwp.tus : *dwp.cus;
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading %s %s/%s in DWP V2 file: %s\n", is_debug_types ? "TU" : "CU",
                       format("%u", unit_index), format("0x%lx", signature), dwp.name);
  if (unit_index == 0 || unit_index > table.nr_units)
    error("Dwarf Error: bad DWP hash table, unit index out of range [in module %s]", module_of(dwp));
  struct contribution {
    uint64_t offset = 0, size = 0;
  } info_or_types, abbrev, line, loc, str_offsets, macinfo, macro;
  for (uint32_t column = 0; column < table.nr_columns; ++column) {
    // Row and column to bytes: unit 3 in a table of 4 columns has its column 1 at (2 * 4 + 1) * 4
    // = 36, in both grids.
    const uint64_t cell = (uint64_t(unit_index - 1) * table.nr_columns + column) * 4;
    const contribution value{read_u32(dwp, table.offsets + cell), read_u32(dwp, table.sizes + cell)};
    switch (table.section_ids[column]) {
    case DW_SECT_INFO:
    case DW_SECT_TYPES: info_or_types = value; break;
    case DW_SECT_ABBREV: abbrev = value; break;
    case DW_SECT_LINE: line = value; break;
    case DW_SECT_LOC: loc = value; break;
    case DW_SECT_STR_OFFSETS: str_offsets = value; break;
    case DW_SECT_MACINFO: macinfo = value; break;
    case DW_SECT_MACRO: macro = value; break;
    default: break;
    }
  }
  // An empty contribution counts as offset 0 whatever its cell says, so that units lacking a
  // section still agree on the name.
  const auto offset_if = [](const contribution &c) { return c.size ? c.offset : 0; };
  const std::string virtual_name =
      format("virtual-dwo/%ld-%ld-%ld-%ld", offset_if(abbrev), offset_if(line), offset_if(loc), offset_if(str_offsets));
  bool created = false;
  dwo_file *file = add_virtual_dwo_file(state, virtual_name, comp_dir, created);
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "%s%s\n",
                       created ? "Creating virtual DWO: " : "Using existing virtual DWO: ", virtual_name);
  objfile &record = *state.objfile;
  // Reads the whole section before cutting the unit's piece from it; an empty contribution leaves
  // the target as it was.
  const auto place = [&](dwarf2_section_info &target, dwarf2_section_info &whole, const contribution &c) {
    read_dwp_section(record, whole);
    if (dwarf2_section_info *sub = create_dwp_v2_section(dwp, whole, c.offset, c.size)) target = *sub;
  };
  if (created) {
    place(file->sections.abbrev, dwp.sections.abbrev, abbrev);
    place(file->sections.line, dwp.sections.line, line);
    place(file->sections.loc, dwp.sections.loc, loc);
    place(file->sections.macinfo, dwp.sections.macinfo, macinfo);
    place(file->sections.macro, dwp.sections.macro, macro);
    place(file->sections.str_offsets, dwp.sections.str_offsets, str_offsets);
    file->sections.str = dwp.sections.str;
  }
  dwarf2_section_info &whole = is_debug_types ? dwp.sections.types : dwp.sections.info;
  read_dwp_section(record, whole);
  dwarf2_section_info *section = create_dwp_v2_section(dwp, whole, info_or_types.offset, info_or_types.size);
  // The other sections may be missing, but a unit without its own info or types cannot be read.
  if (section == nullptr) error("Dwarf Error: bad DWP hash table, missing DWO sections [in module %s]", module_of(dwp));
  auto unit = std::make_unique<dwo_unit>();
  unit->dwo_file = file;
  unit->signature = signature;
  unit->section = section;
  auto &loaded = is_debug_types ? dwp.loaded_tus : dwp.loaded_cus;
  return (loaded[signature] = std::move(unit)).get();
}

} // namespace

// Gives the unit with this signature, built at the first request and cached, or null when the
// package does not have it. The result belongs to `dwp`.
dwo_unit *lookup_dwo_unit_in_dwp(dwarf2_per_objfile &state, dwp_file &dwp, const char *comp_dir, uint64_t signature,
                                 bool is_debug_types) {
  auto &loaded = is_debug_types ? dwp.loaded_tus : dwp.loaded_cus;
  if (auto found = loaded.find(signature); found != loaded.end()) return found->second.get();
  const dwp_hash_table *table = is_debug_types ? dwp.tus.get() : dwp.cus.get();
  if (table == nullptr) return nullptr;
  const uint32_t mask = table->nr_slots - 1;
  uint32_t hash = uint32_t(signature) & mask;
  // Double hashing: the low half of the signature picks the first slot and the high half the step.
  // The step is made odd so that it shares no factor with the power-of-two slot count, and
  // nr_slots probes visit each slot once. For signature 0x0000000600000005 and 8 slots, the start
  // is 5 and the step 7, giving slots 5, 4, 3 and so on.
  const uint32_t step = (uint32_t(signature >> 32) & mask) | 1;
  for (uint32_t probe = 0; table->nr_slots != 0 && probe < table->nr_slots; ++probe) {
    const uint64_t in_slot = read_u64(dwp, table->hash_table + uint64_t(hash) * 8);
    if (in_slot == signature) {
      const uint32_t unit_index = read_u32(dwp, table->unit_table + uint64_t(hash) * 4);
      if (dwp.version == 1)
        return create_dwo_unit_in_dwp_v1(state, dwp, unit_index, comp_dir, signature, is_debug_types);
      return create_dwo_unit_in_dwp_v2(state, dwp, unit_index, comp_dir, signature, is_debug_types);
    }
    // A zero signature marks a free slot, where the search for an absent unit ends.
    if (in_slot == 0) return nullptr;
    hash = (hash + step) & mask;
  }
  // Reached when no probe met the signature or a free slot.
  error("Dwarf Error: bad DWP hash table, lookup didn't terminate [in module %s]", module_of(dwp));
}

} // namespace vesk
