/*
 * Walks the section headers of a file and makes sections from them, while setting aside the symbol
 * tables, their strings and the relocations. process() guards each header against being handled
 * twice or in a loop, and process_by_type() hands it to the reader for its type, which may call
 * process() again for a header it depends on. The readers share elf_sect_ptr, which points to the
 * current place of every header, and the section numbers recorded in the file's ELF data. Links
 * between sections and groups are settled last, when all sections exist.
 */
#include "orx/elf/read/section_reader.h"

#include "formats/elf/version_records.h"
#include "orx/core/compression.h"
#include "orx/core/error.h"
#include "orx/elf/read/groups.h"
#include "orx/elf/read/notes.h"
#include "orx/elf/read/section_properties.h"
#include "orx/elf/read/tables.h"

#include <algorithm>
#include <bit>
#include <map>

namespace {

/// Headers refer to each other, and one is sometimes needed before its turn; the sections are made in the order in
/// which they are needed. Each header starts out in `headers_` and moves to its lasting home as it is processed.
class section_reader {
public:
  section_reader(orx &file, std::vector<elf_internal_shdr> headers);
  section_reader(const section_reader &) = delete;
  section_reader &operator=(const section_reader &) = delete;
  ~section_reader();

  bool read_all();

private:
  // A header that is asked for again while still `begun` is part of a loop.
  enum class progress : uint8_t { waiting, begun, done };
  /// No sound file nests nearly this deep.
  static constexpr unsigned max_depth = 32;

  uint32_t count() const { return headers_.size(); }
  // Goes through elf_sect_ptr, so it finds a header before and after its move. A reference taken
  // before move_header() still names the old place, and changes made through it are then lost.
  elf_internal_shdr &header(uint32_t index) const { return *elf_.elf_sect_ptr[index]; }
  void move_header(uint32_t index, elf_internal_shdr &home);

  bool process(uint32_t index);
  bool process_by_type(uint32_t index, std::string_view name);
  bool make_section(uint32_t index, std::string_view name);
  bool join_group(uint32_t index);
  bool read_dynamic(uint32_t index, std::string_view name);
  bool read_symbol_table(uint32_t index, std::string_view name);
  void find_extended_indices(uint32_t symbol_table);
  bool read_string_table(uint32_t index, std::string_view name);
  bool names_the_symbols_of(uint32_t symbol_table, uint32_t index) const;
  const std::multimap<uint32_t, uint32_t> &string_table_users();
  bool read_relocations(uint32_t index, std::string_view name);
  bool attach_relocations(uint32_t index, orx_elf_section_data &target);
  bool read_attributes(uint32_t index, std::string_view name);
  bool resolve_link_order() const;

  orx &file_;
  elf_obj_tdata &elf_;
  // Must not grow or shrink once the constructor has run, because elf_sect_ptr points into it.
  std::vector<elf_internal_shdr> headers_;
  // Declared after `headers_`, since it takes its size from it. Its elements start as `waiting`,
  // the zero value.
  std::vector<progress> progress_;
  unsigned depth_ = 0;
  std::vector<uint32_t> symbol_tables_; ///< Of either kind.
  // Empty until the first string table that needs it.
  std::optional<std::multimap<uint32_t, uint32_t>> string_table_users_;
  elf_load_addresses load_addresses_;
  elf_group_reader groups_;
};

section_reader::section_reader(orx &file, std::vector<elf_internal_shdr> headers)
    : file_(file), elf_(elf_tdata(file)), headers_(std::move(headers)), progress_(headers_.size()),
      load_addresses_(elf_.phdr), groups_(file) {
  elf_.elf_sect_ptr.reserve(count());
  for (uint32_t index = 0; index < count(); ++index) {
    elf_.elf_sect_ptr.push_back(&headers_[index]);
    if (index != 0 && headers_[index].is_symbol_table()) symbol_tables_.push_back(index);
  }
}

// Headers that found no home, such as number 0 or those after a failure, would vanish with
// `headers_` while elf_sect_ptr still pointed at them. They go to the file's memory instead.
section_reader::~section_reader() {
  for (uint32_t index = 0; index < count(); ++index)
    if (&header(index) == &headers_[index]) move_header(index, *file_.memory.make<elf_internal_shdr>());
}

void section_reader::move_header(uint32_t index, elf_internal_shdr &home) {
  home = header(index);
  elf_.elf_sect_ptr[index] = &home;
}

bool section_reader::read_all() {
  if (elf_.elf_header.e_shstrndx == 0) return true;
  // Number 0 is the reserved null header, and a link to it means no section.
  for (uint32_t index = 1; index < count(); ++index)
    if (!process(index)) return false;
  // A link may point forward, so it can be resolved only when all sections are made. The groups
  // are finished even if a link is bad.
  const bool links_hold = resolve_link_order();
  if (!groups_.finish() || !links_hold) return orx_fail(orx_error_wrong_format);
  return true;
}

bool section_reader::process(uint32_t index) {
  if (index == 0 || progress_[index] == progress::done) return true;
  // The depth limit also bounds the recursion for chains that never close. With it, 32 headers can
  // be in progress at once, and asking for one more fails.
  if (progress_[index] == progress::begun || depth_ == max_depth) {
    orx_error_handler("%B: warning: loop in section dependencies detected", file_);
    return false;
  }
  const auto name = orx_elf_string_from_elf_section(file_, elf_.elf_header.e_shstrndx, header(index).sh_name);
  if (!name) return false;

  progress_[index] = progress::begun;
  ++depth_;
  const bool processed = process_by_type(index, *name);
  --depth_;
  // Set on failure as well; it is the returned value that carries the failure up to read_all().
  progress_[index] = progress::done;
  return processed;
}

bool section_reader::process_by_type(uint32_t index, std::string_view name) {
  switch (header(index).sh_type) {
  case SHT_NULL:
  case SHT_SHLIB:
  case SHT_SYMTAB_SHNDX: return true; // Its symbol table looks for it.
  case SHT_DYNAMIC: return read_dynamic(index, name);
  case SHT_SYMTAB:
  case SHT_DYNSYM: return read_symbol_table(index, name);
  case SHT_STRTAB: return read_string_table(index, name);
  case SHT_REL:
  case SHT_RELA: return read_relocations(index, name);
  case SHT_GNU_ATTRIBUTES: return read_attributes(index, name);
  case SHT_GROUP:
    // The check comes first, so a malformed group leaves no section behind, and the group is
    // registered only once its section exists.
    if (!elf_group_reader::is_well_formed(header(index)) || !make_section(index, name)) return false;
    groups_.add_group_section(index);
    return true;
  // The version sections are only noted here and become ordinary sections below. Their contents
  // are read later, with the dynamic symbols.
  case SHT_GNU_verdef: elf_.dynverdef_section = index; break;
  case SHT_GNU_verneed: elf_.dynverref_section = index; break;
  case SHT_GNU_versym:
    if (header(index).sh_entsize != elf_versym_size) return false;
    elf_.dynversym_section = index;
    break;
  default: break;
  }
  return make_section(index, name);
}

bool section_reader::make_section(uint32_t index, std::string_view name) {
  // Only powers of two are alignments. Rounding a damaged one up could ask a copy for gigabytes of padding.
  if (const uint32_t alignment = header(index).sh_addralign; alignment > 1 && !std::has_single_bit(alignment)) {
    orx_error_handler("%B: section `%s' has an alignment of 0x%x, which is not a power of 2", file_, name, alignment);
    return orx_fail(orx_error_bad_value);
  }
  asection *made = orx_make_section_anyway(file_, name);
  if (!made) return false;
  orx_elf_section_data &section = elf_section_data(*made);
  // Set before the header is copied, so that both this_hdr and the header reached through
  // elf_sect_ptr lead to the section.
  header(index).orx_section = made;
  // A symbol table keeps the home it has, by which it is known.
  if (&header(index) == &headers_[index])
    move_header(index, section.this_hdr);
  else
    section.this_hdr = header(index);
  section.this_idx = index;

  // The group has to be joined before the section is described, because a .gnu.linkonce name
  // counts only outside a group. The group section itself carries the list and is no member.
  const bool is_member = section.this_hdr.has_flag(SHF_GROUP) && section.this_hdr.sh_type != SHT_GROUP;
  if (is_member && !join_group(index)) return false;
  orx_elf_describe_section(section);
  if (section.flags.any(SEC_ALLOC)) section.lma = load_addresses_.of(section.this_hdr);
  if (section.this_hdr.sh_type == SHT_NOTE && !orx_elf_read_object_notes(file_, section.this_hdr)) return false;
  // Compression is looked at for debugging sections only; others are finished here.
  return section.flags.none(SEC_DEBUGGING) || orx_apply_section_compression(section);
}

bool section_reader::join_group(uint32_t index) {
  // The symbol table may itself be in progress, when it is made into a section and belongs to a
  // group. Its number and header are in place by then, so it is accepted without process(), which
  // would report a loop.
  return groups_.add_member(index, [&](uint32_t table) { return table == elf_.symtab_section || process(table); });
}

bool section_reader::read_dynamic(uint32_t index, std::string_view name) {
  if (!make_section(index, name)) return false;
  // Taken after make_section(), so the correction lands in the header's lasting home. A link past
  // the last header is left as it is.
  uint32_t &link = header(index).sh_link;
  if (link >= count() || header(link).sh_type == SHT_STRTAB) return true;
  // Some tools get this link wrong. The strings are those of the dynamic symbols.
  const auto symbols = std::ranges::find(symbol_tables_, SHT_DYNSYM, [&](uint32_t i) { return header(i).sh_type; });
  if (symbols != symbol_tables_.end()) link = header(*symbols).sh_link;
  return true;
}

bool section_reader::read_symbol_table(uint32_t index, std::string_view name) {
  elf_internal_shdr &table = header(index);
  if (table.sh_entsize != elf_internal_sym::file_size) return false;
  // sh_info counts the local symbols, so it cannot exceed the number of entries. An empty table
  // that claims some is let through with the count cleared, but is not recorded as the file's
  // symbol table.
  if (table.sh_info > table.entry_count()) {
    table.sh_info = 0;
    return table.sh_size == 0;
  }

  const bool is_dynamic = table.sh_type == SHT_DYNSYM;
  // A reference, so that one check and one assignment serve both kinds. Zero means that none has
  // been seen.
  uint32_t &known = is_dynamic ? elf_.dynsymtab_section : elf_.symtab_section;
  if (known != 0) {
    orx_error_handler("%B: section `%s' is a second symbol table of its kind", file_, name);
    return orx_fail(orx_error_bad_value);
  }
  // Recorded before anything else is processed, since join_group() and read_string_table() ask for
  // it. The fixed home matters too: elf_symbol_table::open recognizes the static table by the
  // address of its header.
  known = index;
  move_header(index, is_dynamic ? elf_.dynsymtab_hdr : elf_.symtab_hdr);
  file_.flags |= HAS_SYMS;
  if (!is_dynamic) find_extended_indices(index);
  // A static symbol table becomes a section only where it is part of a dynamic file's memory
  // image; a dynamic one does in any case.
  const bool is_loaded = is_dynamic || (header(index).has_flag(SHF_ALLOC) && file_.flags.any(DYNAMIC));
  return !is_loaded || make_section(index, name);
}

void section_reader::find_extended_indices(uint32_t symbol_table) {
  for (uint32_t step = 1; step < count(); ++step) {
    // Starts just after the symbol table and wraps around, trying the nearest followers first. For
    // table 5 of 8 headers the order is 6, 7, 0, 1, 2, 3, 4, with 0 skipped.
    const uint32_t index = (symbol_table + step) % count();
    if (index == 0 || header(index).sh_type != SHT_SYMTAB_SHNDX || header(index).sh_link != symbol_table) continue;
    elf_.symtab_shndx_section = index;
    move_header(index, elf_.symtab_shndx_hdr);
    return;
  }
}

bool section_reader::names_the_symbols_of(uint32_t symbol_table, uint32_t index) const {
  // Zero is a table not seen so far, so the null header's link is not taken for a claim.
  return symbol_table != 0 && header(symbol_table).sh_link == index;
}

/// For each string table, the headers that link to it, in index order.
const std::multimap<uint32_t, uint32_t> &section_reader::string_table_users() {
  // Built in one pass and kept, so that a file with many string tables does not scan all headers
  // for each. It holds the links as they stood at that first call.
  if (string_table_users_) return *string_table_users_;
  auto &users = string_table_users_.emplace();
  for (uint32_t index = 1; index < count(); ++index) {
    const uint32_t link = header(index).sh_link;
    if (link < count() && header(link).sh_type == SHT_STRTAB) users.emplace(link, index);
  }
  return users;
}

bool section_reader::read_string_table(uint32_t index, std::string_view name) {
  // The section names get a home of their own and no section.
  if (index == elf_.elf_header.e_shstrndx) {
    move_header(index, elf_.shstrtab_hdr);
    return true;
  }

  // It may belong to a symbol table that comes later.
  const auto is_claimed = [&] {
    return names_the_symbols_of(elf_.symtab_section, index) || names_the_symbols_of(elf_.dynsymtab_section, index);
  };
  // Once both symbol tables are known, no later header can claim this one. Until then the headers
  // that link here are processed, of whatever type, stopping as soon as one turns out to be a
  // symbol table that uses it. A string table that links to itself is refused.
  if (!is_claimed() && (elf_.symtab_section == 0 || elf_.dynsymtab_section == 0)) {
    for (auto [user, end] = string_table_users().equal_range(index); user != end && !is_claimed(); ++user)
      if (user->second == index || !process(user->second)) return false;
  }

  // Only the strings of the static symbols are set aside. Those of the dynamic symbols become a
  // section, like any unclaimed table, unless both symbol tables share them.
  if (!names_the_symbols_of(elf_.symtab_section, index)) return make_section(index, name);
  elf_.strtab_section = index;
  move_header(index, elf_.strtab_hdr);
  return true;
}

bool section_reader::read_relocations(uint32_t index, std::string_view name) {
  elf_internal_shdr &table = header(index);
  const bool has_addends = table.sh_type == SHT_RELA;
  // The entry size has to match the kind, because the number of relocations is derived from it.
  if (table.sh_entsize != (has_addends ? elf_internal_rela::file_size : elf_internal_rela::rel_file_size)) return false;
  if (table.sh_link >= count()) {
    orx_error_handler("%B: invalid link %lu for reloc section %s (index %u)", file_, table.sh_link, name, index);
    return make_section(index, name);
  }

  // In an object, a link that names no symbol table can only mean the one there is.
  if (file_.flags.none(EXEC_P | DYNAMIC) && !header(table.sh_link).is_symbol_table() && symbol_tables_.size() == 1)
    table.sh_link = symbol_tables_.front();
  // The symbol table goes first, as symtab_section is zero until it has been read and the
  // comparison below would then fail.
  if (header(table.sh_link).is_symbol_table() && !process(table.sh_link)) return false;

  // Anything else, such as dynamic relocations, is shown as a section of its own.
  const bool relocates_a_section = table.sh_link != 0 && table.sh_link == elf_.symtab_section && table.sh_info != 0 &&
                                   !header(table.sh_info).is_relocations();
  if (!relocates_a_section) return make_section(index, name);
  // The target may come later in the file, and its section must exist before relocations can be
  // attached. A target that got no section, such as the symbol names, makes the read fail.
  if (!process(table.sh_info)) return false;
  asection *target = header(table.sh_info).orx_section;
  return target && attach_relocations(index, elf_section_data(*target));
}

bool section_reader::attach_relocations(uint32_t index, orx_elf_section_data &target) {
  const bool has_addends = header(index).sh_type == SHT_RELA;
  // A reference to the slot in the target, so that the assignment below fills it. One table with
  // addends and one without may coexist.
  elf_internal_shdr *&table = has_addends ? target.rela.hdr : target.rel.hdr;
  if (table) {
    orx_error_handler("%B: section `%A' has a second relocation section of the same kind", file_, target);
    return orx_fail(orx_error_bad_value);
  }
  table = file_.memory.make<elf_internal_shdr>();
  move_header(index, *table);
  // Added, not assigned, as the other kind may have been counted already: 100 entries and then 20
  // give 120. rel_filepos keeps the position of the table attached last.
  target.reloc_count += table->entry_count();
  target.flags |= SEC_RELOC;
  target.rel_filepos = static_cast<file_ptr>(table->sh_offset);
  // True as soon as there is a table with addends, whichever kind came first.
  target.use_rela_p = target.rela.hdr != nullptr;
  file_.flags |= HAS_RELOC;
  return true;
}

bool section_reader::read_attributes(uint32_t index, std::string_view name) {
  if (!make_section(index, name)) return false;
  const elf_shdr &section = header(index);
  // If the range does not lie within the image, the section is kept and its attributes stay
  // unparsed.
  if (const auto bytes = slice(file_.image, section.sh_offset, section.sh_size))
    elf_.attributes.parse(*bytes, file_.order());
  return true;
}

bool section_reader::resolve_link_order() const {
  bool all_found = true;
  // Goes on after a bad link, so that one run reports them all. A link of 0 earns just a warning
  // and leaves linked_to alone.
  for (asection &generic : file_.sections) {
    orx_elf_section_data &section = elf_section_data(generic);
    if (!section.this_hdr.has_flag(SHF_LINK_ORDER)) continue;
    const uint32_t link = section.this_hdr.sh_link;
    if (link == 0) {
      orx_error_handler("%B: warning: sh_link not set for section `%A'", file_, section);
      continue;
    }
    section.linked_to = orx_section_from_elf_index(file_, link);
    if (section.linked_to) continue;
    orx_error_handler("%B: sh_link [%d] in section `%A' is incorrect", file_, link, section);
    all_found = false;
  }
  return all_found;
}

} // namespace

bool orx_elf_make_sections(orx &file, std::vector<elf_internal_shdr> headers) {
  // The reader is a temporary, so its destructor has given every header a lasting home before the
  // caller sees the result.
  return section_reader(file, std::move(headers)).read_all();
}
