/*
 * Reads a file's version needs and definitions into its ELF data. Each of the two sections is
 * opened as a `version_section`, whose `read_chain` walks the main records and is entered again
 * from their callbacks for the auxiliary records. Needs stay in file order, while definitions are
 * stored by version index, starting with index 1. Both are read into locals and moved into the
 * file together, and only then is a default version numbered above them.
 */
#include "orx/elf/versions.h"

#include "orx/core/error.h"
#include "orx/elf/read/tables.h"

#include <algorithm>

namespace {

/// The records of a version section, which lead to each other by offsets.
class version_section {
public:
  static std::optional<version_section> open(orx &file, uint32_t index) {
    const elf_shdr &header = *elf_tdata(file).elf_sect_ptr[index];
    const auto bytes = orx_elf_section_bytes(file, header);
    if (!bytes) return std::nullopt;
    return version_section(file, header, *bytes);
  }

  uint32_t count() const { return header_.sh_info; }

  /// Reads `count` records from `offset` on, each `next` bytes before the following one. `complete(record, offset)`
  /// reads what hangs off a record.
  template <class Record, class FileRecord, class Complete>
  bool read_chain(std::vector<Record> &out, uint64_t offset, uint32_t count, uint32_t FileRecord::*next,
                  Complete complete) {
    for (; count > 0; --count) {
      const auto bytes = slice(bytes_, offset, FileRecord::file_size);
      // Records do not overlap, so a chain that goes round in circles runs out of room.
      if (!bytes || bytes->size() > room_) return orx_fail(orx_error_bad_value);
      room_ -= bytes->size();
      byte_reader in(*bytes, file_.order());
      // The reference stays good during `complete`, because the callbacks append to the record's
      // own auxiliaries and not to `out`.
      Record &record = out.emplace_back(Record{FileRecord::decode(in)});
      if (!complete(record, offset)) return orx_fail(orx_error_bad_value);
      offset += record.*next;
      // This also checks the last record, whose link is normally 0; that leaves `offset` on the
      // record itself and passes.
      if (!range_fits(offset, FileRecord::file_size, bytes_.size())) return orx_fail(orx_error_bad_value);
    }
    return true;
  }

  bool read_name(uint32_t offset, std::string_view &name) const {
    const auto text = orx_elf_string_from_elf_section(file_, header_.sh_link, offset);
    name = text.value_or("");
    return text.has_value();
  }

private:
  /// Some tools let two definitions share their name record.
  static constexpr size_t sharing_allowance = 2;

  // All chains of the section share this room. One 20-byte definition with an 8-byte name record
  // makes 28 bytes and a room of 56, so a definition whose `vd_next` is 0 can be read twice, and a
  // third read fails.
  version_section(orx &file, const elf_shdr &header, byte_view bytes)
      : file_(file), header_(header), bytes_(bytes), room_(sharing_allowance * bytes.size()) {}

  orx &file_;
  const elf_shdr &header_;
  byte_view bytes_;
  size_t room_;
};

bool read_needed_versions(orx &file, std::vector<elf_internal_verneed> &needed) {
  auto section = version_section::open(file, elf_tdata(file).dynverref_section);
  const auto name_version = [&](elf_internal_vernaux &version, uint64_t) {
    return section->read_name(version.vna_name, version.vna_nodename);
  };
  const auto complete = [&](elf_internal_verneed &from, uint64_t offset) {
    from.vn_orx = &file;
    return section->read_name(from.vn_file, from.vn_filename) &&
           section->read_chain(from.auxiliaries, offset + from.vn_aux, from.vn_cnt, &elf_vernaux::vna_next,
                               name_version);
  };
  return section && section->read_chain(needed, 0, section->count(), &elf_verneed::vn_next, complete);
}

bool read_definitions(orx &file, std::vector<elf_internal_verdef> &by_index) {
  auto section = version_section::open(file, elf_tdata(file).dynverdef_section);
  const auto name_auxiliary = [&](elf_internal_verdaux &auxiliary, uint64_t) {
    return section->read_name(auxiliary.vda_name, auxiliary.vda_nodename);
  };
  const auto complete = [&](elf_internal_verdef &definition, uint64_t offset) {
    definition.vd_orx = &file;
    if (!section->read_chain(definition.auxiliaries, offset + definition.vd_aux, definition.vd_cnt,
                             &elf_verdaux::vda_next, name_auxiliary))
      return false;
    if (definition.vd_cnt != 0) definition.vd_nodename = definition.auxiliaries.front().vda_nodename;
    // Index 0 is refused because the definitions are stored at `index - 1`.
    return (definition.vd_ndx & VERSYM_VERSION) != 0;
  };
  std::vector<elf_internal_verdef> definitions;
  if (!section || !section->read_chain(definitions, 0, section->count(), &elf_verdef::vd_next, complete)) return false;

  for (elf_internal_verdef &definition : definitions) {
    const size_t index = definition.vd_ndx & VERSYM_VERSION;
    // Definitions 1 and 3 give three elements, the middle one with a null `vd_orx`. If two
    // definitions have the same index, the later one stays.
    by_index.resize(std::max(by_index.size(), index));
    by_index[index - 1] = std::move(definition);
  }
  return true;
}

void add_default_version(orx &file, std::string_view name) {
  elf_obj_tdata &elf = elf_tdata(file);
  // Without definitions, the indices of the base version and of the first need are left alone.
  constexpr size_t reserved_without_definitions = 2;
  size_t highest = elf.dynverdef_section != 0 ? elf.verdef.size() : reserved_without_definitions;
  for (const elf_internal_verneed &from : elf.verref)
    for (const elf_vernaux &version : from.auxiliaries) highest = std::max<size_t>(highest, version.vna_other);

  // Without definitions and with needs numbered 2 and 3, `highest` is 3, so there are four
  // elements and the new one gets index 4. `name` is kept as a view, so its text has to outlive
  // the tables.
  elf.verdef.resize(highest + 1);
  elf_internal_verdef &added = elf.verdef.back();
  added.vd_version = VER_DEF_CURRENT;
  added.vd_ndx = elf.verdef.size();
  added.vd_cnt = 1;
  added.vd_orx = &file;
  added.vd_nodename = name;
  added.auxiliaries = {{{}, name}};
}

} // namespace

bool orx_elf_slurp_version_tables(orx &file, std::optional<std::string_view> default_version) {
  elf_obj_tdata &elf = elf_tdata(file);
  std::vector<elf_internal_verneed> needed;
  std::vector<elf_internal_verdef> defined;
  if (elf.dynverref_section != 0 && !read_needed_versions(file, needed)) return false;
  if (elf.dynverdef_section != 0 && !read_definitions(file, defined)) return false;
  // Up to here the file's tables are untouched, so a damaged section leaves them as they were.
  elf.verref = std::move(needed);
  elf.verdef = std::move(defined);
  if (default_version) add_default_version(file, *default_version);
  elf.cverrefs = elf.verref.size();
  elf.cverdefs = elf.verdef.size();
  return true;
}

bool orx_elf_need_version_tables(orx &file) {
  const elf_obj_tdata &elf = elf_tdata(file);
  // Only a table with entries counts as read; a file that has no versions goes through the reader
  // at each call, which finds nothing to do and succeeds.
  return !elf.verdef.empty() || !elf.verref.empty() || orx_elf_slurp_version_tables(file);
}
