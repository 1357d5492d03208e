/*
 * Finds the split unit that a stub in the main file names and reads it in the stub's place.
 * `read_cutu_die_from_dwo` takes the name, directory and id from the stub; `lookup_dwo_cutu`
 * searches the package file or, when there is none, a loose file, which is indexed when opened and
 * kept in `dwo_files`; `read_dwo_unit` then loads header, abbreviations and top entry into the
 * caller's `dwarf2_cu`. `init_tu_and_read_dwo_dies` joins at that last step for a type unit that
 * has no stub. The index readers at the end need a unit whose header and `addr_base` are already
 * set.
 */
#include "vesk/readers/dwarf/split_units.h"

#include "formats/dwarf/entry_constants.h"
#include "libquarn/file_name.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/section.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/package_files.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"

#include <cstring>
#include <unistd.h>

namespace vesk {

namespace {

struct dwop_names {
  dwarf2_section_names abbrev, info, line, loc, macinfo, macro, str, str_offsets, types, cu_index, tu_index;
};

// Initializers follow the field order of `dwop_names`, as the language requires. The two index
// names carry no `.dwo` suffix, and `locate_dwo_sections` does not look for them.
constexpr dwop_names dwop_section_names = {
    .abbrev = {".debug_abbrev.dwo", ".zdebug_abbrev.dwo"},
    .info = {".debug_info.dwo", ".zdebug_info.dwo"},
    .line = {".debug_line.dwo", ".zdebug_line.dwo"},
    .loc = {".debug_loc.dwo", ".zdebug_loc.dwo"},
    .macinfo = {".debug_macinfo.dwo", ".zdebug_macinfo.dwo"},
    .macro = {".debug_macro.dwo", ".zdebug_macro.dwo"},
    .str = {".debug_str.dwo", ".zdebug_str.dwo"},
    .str_offsets = {".debug_str_offsets.dwo", ".zdebug_str_offsets.dwo"},
    .types = {".debug_types.dwo", ".zdebug_types.dwo"},
    .cu_index = {".debug_cu_index", ".zdebug_cu_index"},
    .tu_index = {".debug_tu_index", ".zdebug_tu_index"},
};

// Notes only where the section is and its size in the file; the bytes wait for
// `dwarf2_read_section`, which may still correct the size.
void take_section(dwarf2_section_info &info, asection &section) {
  info.the_asection = &section;
  info.size = section.size;
}

// Sections with other names are passed over. When a name occurs twice the later section replaces
// the earlier one, except for type sections, each of which gets a record of its own.
void locate_dwo_sections(asection &section, dwo_sections &sections) {
  const dwop_names &names = dwop_section_names;
  const std::string_view name = section.name;
  if (names.abbrev.matches(name))
    take_section(sections.abbrev, section);
  else if (names.info.matches(name))
    take_section(sections.info, section);
  else if (names.line.matches(name))
    take_section(sections.line, section);
  else if (names.loc.matches(name))
    take_section(sections.loc, section);
  else if (names.macinfo.matches(name))
    take_section(sections.macinfo, section);
  else if (names.macro.matches(name))
    take_section(sections.macro, section);
  else if (names.str.matches(name))
    take_section(sections.str, section);
  else if (names.str_offsets.matches(name))
    take_section(sections.str_offsets, section);
  else if (names.types.matches(name))
    take_section(sections.types.emplace_back(), section);
}

std::string hex(uint64_t value) { return format("0x%lx", value); }

/// The first readable file of `name` along `path` (directories separated by ':'), as its real path.
std::optional<std::string> search_path_for(const std::string &path, std::string_view name, bool search_basename) {
  const auto try_one = [](const std::string &candidate) -> std::optional<std::string> {
    if (access(candidate.c_str(), R_OK) != 0) return std::nullopt;
    return vesk_realpath(candidate);
  };
  // An absolute name ignores the path altogether, so it is found even when the path is empty.
  if (is_absolute_path(name)) return try_one(std::string(name));
  std::string_view rest = path;
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // Empty parts of the path are skipped and do not mean the working directory, which has to be
    // given as ".".
    if (!dir.empty()) {
      if (auto found = try_one(std::string(dir) + "/" + std::string(name))) return found;
      // For `bin/app.dwp` and the directory `/dbg`, this tries `/dbg/bin/app.dwp` first and then
      // `/dbg/app.dwp`.
      if (search_basename)
        if (auto found = try_one(std::string(dir) + "/" + std::string(lbasename(name)))) return found;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

} // namespace

// Returns an empty handle when no readable file is found, when it cannot be opened or when it is
// not an object file; the caller decides whether that deserves a message. Only for a package file
// is the bare file name tried as well in each directory.
orx_ref try_open_dwop_file(objfile &record, std::string_view file_name, bool is_dwp, bool search_cwd) {
  std::string path = search_cwd ? "." : "";
  // With the working directory wanted and a debug directory of `/dbg`, the path is `.:/dbg`, so
  // the working directory wins. With neither, the path is empty and only an absolute name can be
  // found.
  if (!debug_file_directory().empty()) path += (path.empty() ? "" : ":") + debug_file_directory();
  const std::optional<std::string> found = search_path_for(path, file_name, is_dwp);
  if (!found) return {};
  orx_ref handle = vesk_orx_open(*found, std::nullopt);
  if (!handle || !orx_check_format(*handle, orx_object)) return {};
  if (record.oorx) vesk_orx_record_inclusion(record.oorx, handle.get());
  return handle;
}

namespace {

// Tries the name under the compilation directory first, then by itself. A relative compilation
// directory is in turn looked up under the working directory and the debug directories, because
// the joined name is still relative.
orx_ref open_dwo_file(objfile &record, const std::string &name, const char *comp_dir) {
  if (is_absolute_path(name)) return try_open_dwop_file(record, name, false, false);
  if (comp_dir != nullptr) {
    if (orx_ref found = try_open_dwop_file(record, std::string(comp_dir) + "/" + name, false, true)) return found;
  }
  // Without a debug directory the search ends here, and the bare name is not tried in the working
  // directory either.
  if (debug_file_directory().empty()) return {};
  return try_open_dwop_file(record, name, false, true);
}

/// Indexes the compilation unit of a split file.
void create_dwo_cu(dwarf2_per_objfile &state, dwo_file &file) {
  objfile &record = *state.objfile;
  dwarf2_section_info &section = file.sections.info;
  dwarf2_read_section(record, section);
  // The file has no unit section, or an empty one: `cus` stays empty and a later lookup simply
  // finds nothing.
  if (section.buffer == nullptr) return;
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading %s for %s:\n", get_section_name(section),
                       get_section_file_name(section));
  for (sect_offset offset = 0; offset < section.size;) {
    // A temporary record, just enough for the reader to parse one header and top entry. What
    // outlasts the loop is the `dwo_unit` made in the callback.
    dwarf2_per_cu_data per_cu;
    per_cu.objfile = &record;
    per_cu.per_objfile = &state;
    per_cu.offset = offset;
    per_cu.section = &section;
    bool multiple = false;
    // The "no follow" form reads the entry as it stands in this file. The split file is passed
    // along so that its string forms resolve against its own sections.
    init_cutu_and_read_dies_no_follow(
        per_cu, file.sections.abbrev, &file,
        [&](const die_reader_specs &reader, const uint8_t *, die_info *comp_unit_die, bool) {
          const attribute *id = comp_unit_die ? comp_unit_die->own_attr(DW_AT_GNU_dwo_id) : nullptr;
          // A unit without an id cannot be matched to a stub, so it is left out, and the loop goes
          // on to the next one.
          if (id == nullptr) {
            complaint(symfile_complaints(),
                      "Dwarf Error: debug entry at offset 0x%x is missing its dwo_id [in module %s]", offset,
                      file.dwo_name);
            return;
          }
          // The first unit with an id is kept. A second one brings a complaint and ends the scan
          // through `multiple`, since the callback itself cannot leave the loop.
          if (!file.cus.empty()) {
            complaint(symfile_complaints(), "Multiple CUs in DWO file %s [in module %s]", file.dwo_name,
                      objfile_name(record));
            multiple = true;
            return;
          }
          auto unit = std::make_unique<dwo_unit>();
          unit->dwo_file = &file;
          unit->signature = id->u.unsnd;
          unit->section = &section;
          unit->offset = offset;
          unit->length = reader.cu->header.total_size();
          if (dwarf2_read_debug())
            fprintf_unfiltered(*vesk_stdlog(), "  offset 0x%x, dwo_id %s\n", offset, hex(unit->signature));
          file.cus.emplace(unit->signature, std::move(unit));
        });
    // A length of zero would leave `offset` where it is and the loop would never end.
    if (multiple || per_cu.length == 0) break;
    offset += per_cu.length;
  }
}

// Walks every type section of the file, each of which may hold many units, and indexes them by
// signature. Needs the sections located beforehand, since the units keep pointers to their section
// records.
void create_dwo_tus(objfile &record, dwo_file &file) {
  read_type_sections(record, file.sections.types, file.sections.abbrev, true,
                     [&](dwarf2_section_info &section, const comp_unit_head &header, const type_unit_fields &fields) {
                       auto unit = std::make_unique<dwo_unit>();
                       unit->dwo_file = &file;
                       unit->signature = fields.signature;
                       unit->section = &section;
                       unit->offset = header.offset;
                       unit->length = header.total_size();
                       unit->type_offset_in_tu = fields.type_offset_in_tu;
                       // The empty slot is made first to learn whether the signature is new. For a
                       // duplicate, the slot still holds the earlier unit, whose offset the
                       // complaint shows before the assignment below replaces it: the last unit
                       // wins.
                       if (auto [slot, inserted] = file.tus.emplace(fields.signature, nullptr); !inserted)
                         complaint(symfile_complaints(),
                                   "debug type entry at offset 0x%x is duplicate to the entry at offset 0x%x, "
                                   "signature %s",
                                   header.offset, slot->second->offset, hex(fields.signature));
                       file.tus[fields.signature] = std::move(unit);
                     });
}

// The same name under two directories gives two entries: `a.dwo` with `/x` and `a.dwo` with `/y`
// are different files. A null directory gives the name alone, which also differs from an empty
// directory, whose key still ends in the NUL.
std::string dwo_file_key(const std::string &name, const char *comp_dir) {
  // A name and a directory: the NUL between them cannot be in either.
  return comp_dir ? name + '\0' + comp_dir : name;
}

// Opens, indexes and records a file that `lookup_dwo_file` did not find. A failure is not
// recorded, so the next unit that names the same file searches the disk again.
dwo_file *open_and_init_dwo_file(dwarf2_per_objfile &state, const std::string &name, const char *comp_dir) {
  objfile &record = *state.objfile;
  orx_ref handle = open_dwo_file(record, name, comp_dir);
  if (!handle) {
    if (dwarf2_read_debug()) fprintf_unfiltered(*vesk_stdlog(), "DWO file not found: %s\n", name);
    return nullptr;
  }
  auto file = std::make_unique<dwo_file>();
  file->dwo_name = name;
  file->comp_dir = comp_dir ? comp_dir : "";
  // The section records point into this handle's sections, so the file holds on to the handle for
  // as long as it exists.
  file->dbfd = handle;
  // All sections have to be located before the two indexing steps, which read the abbreviation
  // section and take addresses of the section records.
  for (asection &section : handle->sections)
    if (section.flags.any(SEC_HAS_CONTENTS)) locate_dwo_sections(section, file->sections);
  create_dwo_cu(state, *file);
  create_dwo_tus(record, *file);
  if (dwarf2_read_debug()) fprintf_unfiltered(*vesk_stdlog(), "DWO file found: %s\n", name);
  // The units point back at the file by address. Moving the owning pointer into the table leaves
  // the object where it is, so those addresses stay good.
  dwo_file *made = file.get();
  state.dwo_files[dwo_file_key(name, comp_dir)] = std::move(file);
  return made;
}

} // namespace

dwo_file *lookup_dwo_file(dwarf2_per_objfile &state, const std::string &name, const char *comp_dir) {
  if (auto found = state.dwo_files.find(dwo_file_key(name, comp_dir)); found != state.dwo_files.end())
    return found->second.get();
  return nullptr;
}

// Makes or finds the entry for a split file that is described piece by piece rather than opened
// here. `created` tells the caller that the sections are still unset and have to be filled in;
// otherwise the entry is returned as it was. It shares table and key with the files opened from
// disk.
dwo_file *add_virtual_dwo_file(dwarf2_per_objfile &state, const std::string &name, const char *comp_dir,
                               bool &created) {
  std::unique_ptr<dwo_file> &slot = state.dwo_files[dwo_file_key(name, comp_dir)];
  created = slot == nullptr;
  if (created) {
    slot = std::make_unique<dwo_file>();
    slot->dwo_name = name;
    slot->comp_dir = comp_dir ? comp_dir : "";
  }
  return slot.get();
}

// Returns null after a warning when the unit is not found. The unit returned belongs to its split
// file, not to the caller. `dwo_name` must not be null: it is copied into a string and printed.
dwo_unit *lookup_dwo_cutu(dwarf2_per_cu_data &this_unit, const char *dwo_name, const char *comp_dir, uint64_t signature,
                          bool is_debug_types) {
  dwarf2_per_objfile &state = *this_unit.per_objfile;
  objfile &record = *this_unit.objfile;
  const char *kind = is_debug_types ? "TU" : "CU";
  dwp_file *dwp = get_dwp_file(state);
  // A package file settles the matter: when it has no table of this kind, or the table lacks the
  // signature, no loose file is tried.
  if (dwp && (is_debug_types ? dwp->tus : dwp->cus)) {
    if (dwo_unit *unit = lookup_dwo_unit_in_dwp(state, *dwp, comp_dir, signature, is_debug_types)) {
      if (dwarf2_read_debug())
        fprintf_unfiltered(*vesk_stdlog(), "Virtual DWO %s %s found: @%s\n", kind, hex(signature),
                           format("0x%lx", reinterpret_cast<uintptr_t>(unit)));
      return unit;
    }
  } else if (!dwp) {
    const std::string name = dwo_name;
    dwo_file *file = lookup_dwo_file(state, name, comp_dir);
    // Opened once per name and directory; later units that name the same file find it in the
    // table.
    if (file == nullptr) file = open_and_init_dwo_file(state, name, comp_dir);
    if (file) {
      dwo_unit *unit = nullptr;
      if (is_debug_types) {
        if (auto found = file->tus.find(signature); found != file->tus.end()) unit = found->second.get();
      } else if (auto found = file->cus.find(signature); found != file->cus.end()) {
        unit = found->second.get();
      }
      if (unit) {
        if (dwarf2_read_debug())
          fprintf_unfiltered(*vesk_stdlog(), "DWO %s %s(%s) found: @%s\n", kind, dwo_name, hex(signature),
                             format("0x%lx", reinterpret_cast<uintptr_t>(unit)));
        return unit;
      }
    }
  }
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "DWO %s %s(%s) not found\n", kind, dwo_name, hex(signature));
  const std::string in_dwp = dwp ? format(" [in DWP file %s]", lbasename(dwp->name)) : std::string();
  warning("Could not find DWO %s %s(%s)%s referenced by %s at offset 0x%x [in module %s]", kind, dwo_name,
          hex(signature), in_dwp, this_unit.is_debug_types ? "TU" : "CU", this_unit.offset, objfile_name(record));
  return nullptr;
}

namespace {

/// Reads the split unit's header and top entry into the state of `this_cu`, with the stub's attributes added.
std::optional<dwo_read_result> read_dwo_unit(dwarf2_per_cu_data &this_cu, dwarf2_cu &cu, dwo_unit &unit, die_info *stub,
                                             const char *stub_comp_dir) {
  if (stub && stub_comp_dir)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                   "stub_comp_unit_die == NULL || stub_comp_dir == NULL");
  objfile &record = *this_cu.objfile;
  std::vector<attribute> carried;
  const char *comp_dir = nullptr;
  if (stub) {
    for (uint32_t name : {uint32_t(DW_AT_stmt_list), uint32_t(DW_AT_low_pc), uint32_t(DW_AT_high_pc),
                          uint32_t(DW_AT_ranges), uint32_t(DW_AT_comp_dir)}) {
      // For a type unit, the stub's line table is not carried over; only what the split entry
      // itself says of one counts.
      if (name == DW_AT_stmt_list && this_cu.is_debug_types) continue;
      if (const attribute *attr = stub->own_attr(name)) carried.push_back(*attr);
    }
    const attribute *addr_base = stub->own_attr(DW_AT_GNU_addr_base);
    // Kept on the unit and not among the carried attributes, because `read_addr_index` adds it to
    // every lookup. Without the attribute, indexes count from the start of the address section.
    cu.addr_base = addr_base ? addr_base->u.unsnd : 0;
    const attribute *ranges_base = stub->own_attr(DW_AT_GNU_ranges_base);
    cu.ranges_base = ranges_base ? ranges_base->u.unsnd : 0;
    if (const attribute *dir = stub->own_attr(DW_AT_comp_dir); dir && attr_form_is_string(dir)) comp_dir = dir->u.str;
  } else if (stub_comp_dir) {
    // There is no stub to copy from, so an attribute is made up as if the entry had held the
    // directory as an inline string. The text goes into the unit's arena to live as long as the
    // entry that will refer to it.
    attribute dir;
    dir.name = DW_AT_comp_dir;
    dir.form = DW_FORM_string;
    dir.u.str = cu.comp_unit_obstack.copy(stub_comp_dir).data();
    carried.push_back(dir);
    comp_dir = dir.u.str;
  }

  // From here on the unit counts as split, which also makes `begin_shared_types` leave it out.
  cu.dwo_unit = &unit;
  dwarf2_section_info &section = *unit.section;
  dwarf2_read_section(record, section);
  dwarf2_section_info &abbrev = unit.dwo_file->sections.abbrev;
  type_unit_fields fields;
  // Fills `cu.header` from the split file, on which the abbreviation table, the reader and the
  // first entry's position below all depend.
  read_and_check_comp_unit_head(record, cu.header, section, abbrev, unit.offset, this_cu.is_debug_types, &fields);
  if (this_cu.is_debug_types) {
    auto &sig_type = static_cast<signatured_type &>(this_cu);
    // The lookup went by signature, so the header found at that offset has to carry the same one;
    // anything else means that index and contents disagree.
    if (fields.signature != sig_type.signature)
      error("Dwarf Error: signature mismatch %s vs %s while reading TU at offset 0x%x [in module %s]",
            hex(sig_type.signature), hex(fields.signature), unit.offset, get_section_file_name(section));
    // The type's place is now known both ways: a unit at 0x100 whose type lies 0x1d into it has
    // its type at 0x11d of the split section.
    sig_type.type_offset_in_tu = fields.type_offset_in_tu;
    sig_type.type_offset_in_section = unit.offset + fields.type_offset_in_tu;
  }
  // The record of a compilation unit stands for its stub in the program, and keeps the stub's length, by which the
  // unit table finds it; a type unit read straight from the split file has no other.
  if (this_cu.reading_dwo_directly) this_cu.length = cu.header.total_size();
  if (cu.header.offset != unit.offset)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                   "dwo_unit->offset.sect_off == cu->header.offset.sect_off");

  // The split unit's own abbreviations replace the stub's for the rest of the read.
  cu.owned_abbrev_table = abbrev_table_read_table(record, abbrev, cu.header.abbrev_offset);
  cu.abbrev_table = cu.owned_abbrev_table.get();

  dwo_read_result result;
  result.reader = init_cu_die_reader(cu, section, unit.dwo_file);
  result.reader.comp_dir = comp_dir;
  const sect_offset first = unit.offset + cu.header.first_die_offset;
  if (first >= unit.offset + this_cu.length || section.buffer[first] == 0) {
    result.has_entries = false;
    return result;
  }
  dwarf_cursor in = reader_cursor(result.reader, section.buffer + first);
  // Asks for as many spare attribute slots as were carried over; the writes below go past the
  // entry's own attributes and rely on that room.
  die_info *die = read_full_die_1(result.reader, in, result.has_children, int(carried.size()));
  // Treated like a unit without entries, so callers have one case to test and not two.
  if (die == nullptr) {
    result.has_entries = false;
    return result;
  }
  // The spare slots follow the entry's own attributes.
  attribute *slots = die->attrs.data();
  const size_t own = die->attrs.size();
  // With six attributes of its own and three carried over, slots 6 to 8 are filled and the span
  // grows to nine.
  for (size_t i = 0; i < carried.size(); ++i) slots[own + i] = carried[i];
  die->attrs = std::span<attribute>(slots, own + carried.size());
  // Has to come after the span has grown, so that the carried attributes are taken in too.
  die->note_attribute_names();
  if (dwarf2_die_debug()) {
    fprintf_unfiltered(*vesk_stdlog(), "Read die from %s@0x%x of %s:\n", get_section_name(section), die->offset,
                       objfile_name(record));
    dump_die(die, int(dwarf2_die_debug()));
  }
  result.comp_unit_die = die;
  // The cursor has passed the top entry, so this is where its children begin, if it has any.
  result.info_ptr = section.buffer + in.offset();
  return result;
}

} // namespace

// Nothing is returned when the split unit cannot be found, for which `lookup_dwo_cutu` has already
// warned. `stub` must not be null. On success, `cu` describes the split unit and no longer the
// stub.
std::optional<dwo_read_result> read_cutu_die_from_dwo(dwarf2_per_cu_data &this_cu, dwarf2_cu &cu, die_info *stub,
                                                      bool stub_has_children) {
  objfile &record = *this_cu.objfile;
  // Only a complaint: the split unit is read all the same, and the stub's children are not looked
  // at here.
  if (stub_has_children)
    complaint(symfile_complaints(),
              "compilation unit with DW_AT_GNU_dwo_name has children (offset 0x%x) [in module %s]", this_cu.offset,
              objfile_name(record));
  const attribute *name = stub->own_attr(DW_AT_GNU_dwo_name);
  // A missing or non-string name becomes an empty string, because the lookup and its messages need
  // a real one.
  const char *dwo_name = name && attr_form_is_string(name) && name->u.str ? name->u.str : "";
  const attribute *dir = stub->own_attr(DW_AT_comp_dir);
  const char *comp_dir = dir && attr_form_is_string(dir) ? dir->u.str : nullptr;
  uint64_t signature = 0;
  // A type unit is known by the signature in its record. A compilation unit has only the id that
  // stub and split unit share, so without it no match is possible and the read ends in an error.
  if (this_cu.is_debug_types) {
    signature = static_cast<signatured_type &>(this_cu).signature;
  } else {
    const attribute *id = stub->own_attr(DW_AT_GNU_dwo_id);
    if (id == nullptr)
      error("Dwarf Error: missing dwo_id for dwo_name %s [in module %s]", dwo_name, objfile_name(record));
    signature = id->u.unsnd;
  }
  dwo_unit *unit = lookup_dwo_cutu(this_cu, dwo_name, comp_dir, signature, this_cu.is_debug_types);
  if (unit == nullptr) return std::nullopt;
  return read_dwo_unit(this_cu, cu, *unit, stub, nullptr);
}

// Reads a type unit that was found in the split file itself. It needs `dwo` set and no unit state
// present, or a second state would be built beside the first. `reader_function` is not called for
// a unit without entries.
void init_tu_and_read_dwo_dies(dwarf2_per_cu_data &this_cu, bool keep, const die_reader_func &reader_function) {
  auto &sig_type = static_cast<signatured_type &>(this_cu);
  dwarf2_per_objfile &state = *this_cu.per_objfile;
  if (sig_type.dwo == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "sig_type->dwo_unit != NULL");
  if (this_cu.cu != nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "this_cu->cu == NULL");
  auto fresh = std::make_unique<dwarf2_cu>(this_cu);
  dwo_unit &unit = *sig_type.dwo;
  // An empty directory is passed on as null, so that no attribute with an empty directory is made
  // up.
  const char *comp_dir = unit.dwo_file->comp_dir.empty() ? nullptr : unit.dwo_file->comp_dir.c_str();
  std::optional<dwo_read_result> read = read_dwo_unit(this_cu, *fresh, unit, nullptr, comp_dir);
  if (read && read->has_entries) reader_function(read->reader, read->info_ptr, read->comp_unit_die, read->has_children);
  // The plain pointer is cleared along with the table it points to. A unit that is kept therefore
  // stays on the chain without abbreviations.
  fresh->abbrev_table = nullptr;
  fresh->owned_abbrev_table.reset();
  if (keep) {
    // Ownership passes to the chain of units read in. Without `keep`, the state is destroyed on
    // return, and nothing the callback saw in it may be used afterwards.
    dwarf2_cu *cu = fresh.release();
    cu->read_in_chain = state.read_in_chain;
    state.read_in_chain = cu;
  }
}

// Goes from the index to an offset in the offsets section, and from there to the text in the
// string section, both of the split file. `reader.dwo` must not be null. The result points into
// the section's contents and must not be freed.
const char *read_str_index(const die_reader_specs &reader, uint64_t index) {
  dwarf2_cu &cu = *reader.cu;
  objfile &record = *cu.objfile;
  dwo_file &file = *reader.dwo;
  dwarf2_section_info &str = file.sections.str, &offsets = file.sections.str_offsets;
  dwarf2_read_section(record, str);
  dwarf2_read_section(record, offsets);
  const std::string_view form = "DW_FORM_GNU_str_index";
  if (str.buffer == nullptr)
    error("%s used without .debug_str.dwo section in CU at offset 0x%lx [in module %s]", form, cu.header.offset,
          objfile_name(record));
  if (offsets.buffer == nullptr)
    error("%s used without .debug_str_offsets.dwo section in CU at offset 0x%lx [in module %s]", form, cu.header.offset,
          objfile_name(record));
  const uint64_t size = cu.header.offset_size;
  // Dividing rounds down, so a partial last entry is out of reach: 10 bytes of 4-byte offsets
  // allow the indexes 0 and 1. It also keeps `index * size` below from overflowing.
  if (index >= offsets.size / size)
    error("%s pointing outside of .debug_str_offsets.dwo section in CU at offset 0x%lx [in module %s]", form,
          cu.header.offset, objfile_name(record));
  dwarf_cursor in(offsets.contents(), record.oorx ? record.oorx->order() : byte_order::big, index * size);
  const uint64_t offset = in.unsigned_of(size);
  // The text must end within the section, or whoever reads it as a C string would run past the
  // buffer. The first test has to come first, since it keeps the length given to `memchr` from
  // wrapping.
  if (offset >= str.size || std::memchr(str.buffer + offset, 0, str.size - offset) == nullptr)
    error("Offset from %s pointing outside of .debug_str.dwo section in CU at offset 0x%lx [in module %s]", form,
          cu.header.offset, objfile_name(record));
  // An empty string is returned as null, so callers must be ready for null even when the index was
  // valid.
  return str.buffer[offset] == 0 ? nullptr : reinterpret_cast<const char *>(str.buffer + offset);
}

// Address sections stay in the main file: the index from a split unit is resolved in the object
// file's own section, starting at the base taken from the stub.
CORE_ADDR read_addr_index(dwarf2_cu &cu, uint64_t index) {
  objfile &record = *cu.objfile;
  dwarf2_section_info &addr = cu.per_cu->per_objfile->addr;
  dwarf2_read_section(record, addr);
  if (addr.buffer == nullptr)
    error("DW_FORM_addr_index used without .debug_addr section [in module %s]", objfile_name(record));
  // An address size other than 4 is read as 8.
  const unsigned size = cu.header.addr_size == 4 ? 4 : 8;
  // The base is compared first so that the subtraction cannot wrap. With 40 bytes, a base of 8 and
  // 8-byte addresses, there are four entries: index 3 starts at 32 and ends exactly at 40, and
  // index 4 is refused.
  if (cu.addr_base > addr.size || index >= (addr.size - cu.addr_base) / size)
    error("DW_FORM_addr_index pointing outside of .debug_addr section [in module %s]", objfile_name(record));
  dwarf_cursor in(addr.contents(), record.oorx ? record.oorx->order() : byte_order::big, cu.addr_base + index * size);
  return in.unsigned_of(size);
}

// For callers that have only the unit's record. The base and the address size are in the unit's
// state, so a unit not currently in memory has its top entry read again just to obtain them.
CORE_ADDR dwarf2_read_addr_index(dwarf2_per_cu_data &per_cu, uint64_t index) {
  dw2_setup(*per_cu.objfile);
  if (per_cu.cu) return read_addr_index(*per_cu.cu, index);
  // Stays zero when the unit has nothing to read and the callback is not reached.
  CORE_ADDR address = 0;
  init_cutu_and_read_dies(per_cu, nullptr, false, false,
                          [&](const die_reader_specs &reader, const uint8_t *, die_info *, bool) {
                            address = read_addr_index(*reader.cu, index);
                          });
  return address;
}

} // namespace vesk
