/*
 * Removes input sections that nothing kept refers to, and settles GOT offsets from the reference
 * counts that remain. section_collector flags the roots with SEC_KEEP, follows relocations from
 * them through the pending_ stack, adds debugging and special sections, and then excludes whatever
 * has no gc_mark. Symbols left without a use are hidden last, and the dynamic symbols are
 * renumbered. orx_elf_gc_mark_rsec maps a relocation to the section it needs and marks its symbol
 * on the way, which sweep_symbol relies on. The GOT functions come later, at the final link, and
 * turn counts into offsets in place.
 */
#include "orx/link/elf/garbage_collection.h"

#include <algorithm>
#include <unordered_map>

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/elf/section.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/elf/add_symbols.h"
#include "orx/link/elf/dynamic_sizing.h"
#include "orx/link/elf/final_link.h"
#include "orx/link/elf/virtual_tables.h"

namespace {

/// For "__start_NAME" and "__stop_NAME", which the linker will define around the sections NAME: that name.
std::optional<std::string_view> bounded_section_name(std::string_view symbol) {
  // "__start_foo" gives "foo", whereas "__start_" alone names no section and gives nothing.
  for (const std::string_view prefix : {"__start_", "__stop_"})
    if (symbol.size() > prefix.size() && symbol.starts_with(prefix)) return symbol.substr(prefix.size());
  return std::nullopt;
}

/// A section ".debug_line.text.f" describes only the code of ".text.f", and goes with it.
void unmark_line_fragments_of_dead_code(const orx &file) {
  std::unordered_map<std::string_view, std::vector<asection *>> by_suffix;
  // Each marked debugging section is filed under all proper suffixes of its name:
  // ".debug_line.text.f" appears under ".text.f" among others. Starting at 1 leaves out the full
  // name, so a section never matches itself.
  for (asection &section : file.sections)
    if (section.gc_mark && section.flags.any(SEC_DEBUGGING))
      for (size_t start = 1; start < section.name.size(); ++start)
        by_suffix[section.name.substr(start)].push_back(&section);

  for (const asection &code : file.sections) {
    const auto named = code.gc_mark || code.flags.none(SEC_CODE) ? by_suffix.end() : by_suffix.find(code.name);
    if (named == by_suffix.end()) continue;
    // Several sections may share a name. Each dead one takes the next fragment that is still
    // marked, so two dead ".text.f" sections drop two fragments, and one dead section drops only
    // one.
    const auto fragment = std::ranges::find_if(named->second, [](const asection *section) { return section->gc_mark; });
    if (fragment != named->second.end()) (*fragment)->gc_mark = false;
  }
}

/// Nothing refers to debugging sections and comments: they stay when anything else of their file does.
void mark_extra_sections(const orx &file) {
  bool some_kept = false, has_line_fragments = false;
  for (asection &section : file.sections) {
    // Sections made by the linker stay, but do not count as a reason to keep the rest of the file.
    if (section.flags.any(SEC_LINKER_CREATED))
      section.gc_mark = true;
    else
      some_kept |= section.gc_mark;
    has_line_fragments |= section.flags.any(SEC_DEBUGGING) && section.name.starts_with(".debug_line.");
  }
  if (!some_kept) return;

  for (asection &section : file.sections) {
    const asection *const next = elf_section_data(section).next_in_group;
    const bool is_special = section.flags.any(SEC_DEBUGGING) || section.flags.none(SEC_ALLOC | SEC_LOAD | SEC_RELOC);
    // Marks are set directly here and not through mark(), so the references of debugging sections
    // are not followed and keep no code alive. A member of a larger group is left out, as its fate
    // is tied to that of the group.
    if (is_special && (!next || next == &section)) section.gc_mark = true;
  }
  if (has_line_fragments) unmark_line_fragments_of_dead_code(file);
}

class section_collector {
public:
  explicit section_collector(orx_link_info &info) : info_(info), table_(elf_hash_table(info)) {
    std::ranges::copy_if(info.input_orxs, std::back_inserter(files_),
                         [](const orx *file) { return orx_is_elf(*file); });
  }

  [[nodiscard]] bool run();

private:
  void keep_named_symbols();
  void parse_exception_frames(orx &file);
  bool is_visible_to_shared_objects(const elf_link_hash_entry &entry);
  [[nodiscard]] bool mark_from_roots();
  void mark(asection &section);
  void mark_target(elf_link_input &input, const elf_internal_rela &reloc);
  void mark_sections_named(std::string_view name);
  [[nodiscard]] bool follow(asection &section);
  [[nodiscard]] bool sweep(orx &file);
  void sweep_symbol(elf_link_hash_entry &entry);

  orx_link_info &info_;
  elf_link_hash_table &table_;
  std::vector<orx *> files_;
  std::vector<asection *> pending_; ///< Marked, but their references have not been followed yet.
  std::vector<elf_internal_rela> relocs_;
  std::unordered_map<std::string_view, std::vector<asection *>> by_name_; ///< Made when first needed.
  bool indexed_by_name_ = false;
};

// The SEC_KEEP flags must all be set before mark_from_roots reads them, and exception frames must
// be parsed before follow asks for their entries.
bool section_collector::run() {
  keep_named_symbols();
  for (orx *file : files_) parse_exception_frames(*file);
  // Relocations in virtual table slots that are never used are dropped before marking, so that
  // they do not keep functions alive.
  if (!table_.vtables->smash_unused_relocs()) return false;
  if (table_.dynamic_sections_created)
    table_.traverse([&](elf_link_hash_entry &entry) {
      if (entry.is_defined() && entry.section->owner && is_visible_to_shared_objects(entry))
        entry.section->flags.set(SEC_KEEP);
    });

  if (!mark_from_roots()) return false;
  for (orx *file : files_) {
    mark_extra_sections(*file);
    if (!sweep(*file)) return false;
  }
  table_.traverse([&](elf_link_hash_entry &entry) { sweep_symbol(entry); });
  // Hiding symbols leaves gaps among the dynamic indexes, which are closed here.
  orx_elf_link_renumber_dynsyms(info_);
  return true;
}

void section_collector::keep_named_symbols() {
  // A named symbol that is undefined or has no owning file offers no section to keep and is passed
  // over.
  for (const std::string &name : info_.gc_sym_list)
    if (const elf_link_hash_entry *const entry = table_.lookup(name, {.follow = true}))
      if (entry->is_defined() && entry->section->owner) entry->section->flags.set(SEC_KEEP);
}

/// Exception frames refer to all code, so they are followed entry by entry, from the code that is kept.
void section_collector::parse_exception_frames(orx &file) {
  for (asection &section : file.sections) {
    if (section.name != ".eh_frame") continue;
    auto cookie = elf_reloc_cookie::for_section(info_, section);
    // Without relocations to read, eh_frame_section stays unset for this section, and follow then
    // treats it like any other one.
    if (!cookie) return;
    table_.eh_info->parse_eh_frame(info_, section, *cookie);
    if (section.sec_info_type == SEC_INFO_TYPE_EH_FRAME && section.flags.none(SEC_LINKER_CREATED))
      cookie->input.eh_frame_section = &section;
  }
}

bool section_collector::is_visible_to_shared_objects(const elf_link_hash_entry &entry) {
  // A reference from a shared object is enough by itself; the tests below ask whether one could
  // refer to the symbol at run time.
  if (entry.ref_dynamic) return true;
  if (!entry.def_regular || entry.has_local_visibility()) return false;
  const bool is_listed = entry.dynamic && info_.dynamic_list && info_.dynamic_list->match(nullptr, entry.name());
  // An executable exports nothing by default, so its symbols are no roots unless all are exported
  // or the dynamic list names this one.
  if (info_.executable && !info_.export_dynamic && !is_listed) return false;
  // A name with a version attached differs from its base name and is exported under that version,
  // so the version script is not asked about it.
  return entry.base_name() != entry.name() || !orx_hide_sym_by_version(info_.version_info, entry.name());
}

bool section_collector::mark_from_roots() {
  for (const orx *file : files_)
    for (asection &section : file->sections) {
      const orx_elf_section_data &data = elf_section_data(section);
      // A note is usually read by tools and not referred to, so it is a root by itself. A note in
      // a group lives or dies with the group.
      const bool is_lone_note = data.this_hdr.sh_type == SHT_NOTE && !data.next_in_group;
      if (section.flags.none(SEC_EXCLUDE) && (section.flags.any(SEC_KEEP) || is_lone_note)) mark(section);
    }

  // A stack in place of recursion lets long chains of references be followed without deep calls. A
  // section enters it once at most, since mark() returns early when gc_mark is set.
  while (!pending_.empty()) {
    asection &section = *pending_.back();
    pending_.pop_back();
    if (!follow(section)) return false;
  }
  return true;
}

void section_collector::mark(asection &section) {
  if (section.gc_mark) return;
  section.gc_mark = true;
  // Sections of shared objects and of other formats are marked, but their relocations are not
  // followed.
  if (orx_is_elf_section(section) && section.owner->flags.none(DYNAMIC)) pending_.push_back(&section);
}

bool section_collector::follow(asection &section) {
  // A group stays whole or goes whole.
  const orx_elf_section_data &data = elf_section_data(section);
  if (data.sec_group) mark(*data.sec_group);
  // The members form a ring, so marking just the next one reaches them all as each is followed in
  // turn.
  if (data.next_in_group) mark(*data.next_in_group);

  elf_link_input &input = elf_input(*section.owner);
  // Following `.eh_frame` as a whole would keep all code that it describes. Its entries are taken
  // up below, and only those for the section at hand.
  if (section.flags.any(SEC_RELOC) && &section != input.eh_frame_section) {
    if (!input.read_relocs(section, relocs_)) return false;
    // relocs_ is a buffer shared by all sections. The loop may use it because mark_target only
    // pushes sections and reads no relocations into it.
    for (const elf_internal_rela &reloc : relocs_) mark_target(input, reloc);
  }
  if (input.eh_frame_section)
    table_.eh_info->gc_mark_fdes(section, [&](const elf_internal_rela &reloc) { mark_target(input, reloc); });
  return true;
}

void section_collector::mark_target(elf_link_input &input, const elf_internal_rela &reloc) {
  if (asection *const target = orx_elf_gc_mark_rsec(info_, input, reloc)) return mark(*target);
  const elf_link_hash_entry *const entry = input.is_global(reloc.symbol()) ? input.entry(reloc.symbol()) : nullptr;
  // A symbol defined by an input has had its section marked already, or has none; only an
  // undefined one can be a bound that the linker is still to define.
  if (!entry || !entry->is_undefined()) return;
  if (const auto name = bounded_section_name(entry->name())) mark_sections_named(*name);
}

void section_collector::mark_sections_named(std::string_view name) {
  if (!std::exchange(indexed_by_name_, true))
    for (const orx *file : info_.input_orxs)
      for (asection &section : file->sections) by_name_[section.name].push_back(&section);

  // Taking the list out of the map makes a second reference to the same name cost nothing, as its
  // sections have been dealt with.
  const auto named = by_name_.extract(name);
  if (!named) return;
  for (asection *section : named.mapped()) {
    section->flags.set(SEC_KEEP);
    if (section->flags.none(SEC_EXCLUDE)) mark(*section);
  }
}

bool section_collector::sweep(orx &file) {
  for (asection &section : file.sections) {
    // The group section itself follows its first member, so it is not left behind without members
    // or dropped while they stay.
    if (const asection *const first = elf_section_data(section).next_in_group; first && section.flags.any(SEC_GROUP))
      section.gc_mark = first->gc_mark;
    if (section.gc_mark || section.flags.any(SEC_EXCLUDE)) continue;

    section.flags.set(SEC_EXCLUDE);
    if (info_.print_gc_sections && section.size != 0)
      orx_error_handler("Removing unused section '%s' in file '%B'", section.name, file);
    // The back end has counted this section's relocations towards GOT and PLT needs, and must take
    // them back. That concerns only files of the output's own format whose relocations were
    // scanned.
    if (file.xvec != info_.output_orx->xvec || !has_scanned_relocs(info_, section)) continue;
    elf_link_input &input = elf_input(file);
    if (!input.read_relocs(section, relocs_)) return false;
    table_.gc_sweep_hook(info_, input, section, relocs_);
  }
  return true;
}

void section_collector::sweep_symbol(elf_link_hash_entry &entry) {
  if (entry.mark) return;
  // A definition is dead if its section was dropped, but also if it lies in a shared object and no
  // kept relocation has marked the symbol.
  const bool is_dead_definition = entry.is_defined() && !(entry.def_regular && entry.section->gc_mark);
  if (!is_dead_definition && !entry.is_undefined()) return;
  table_.hide_symbol(entry, true);
  // With these flags cleared, later steps no longer take the symbol for one that regular objects
  // define or use.
  entry.def_regular = entry.ref_regular = entry.ref_regular_nonweak = false;
}

} // namespace

bool orx_elf_gc_sections(orx_link_info &info) {
  if (is_elf_hash_table(info)) return section_collector(info).run();
  orx_error_handler("Warning: gc-sections option ignored");
  return true;
}

asection *orx_elf_gc_mark_rsec(orx_link_info &info, elf_link_input &input, const elf_internal_rela &reloc) {
  if (reloc.symbol() == STN_UNDEF) return nullptr;
  elf_link_hash_table &table = elf_hash_table(info);
  if (!input.is_global(reloc.symbol())) {
    const elf_internal_sym symbol = input.symbol(reloc.symbol());
    return table.gc_mark_hook(info, input, reloc, nullptr, &symbol);
  }

  elf_link_hash_entry *const entry = input.entry(reloc.symbol());
  if (!entry) {
    info.callbacks->einfo(link_outcome::stop, format("%s: corrupt input: %B\n", program_name(), input.file));
    return nullptr;
  }
  entry->mark = true;
  // The strong definition is kept along with its weak alias, since both must remain dynamic if the
  // data is copied into the executable.
  if (entry->weakdef) entry->weakdef->mark = true;
  return table.gc_mark_hook(info, input, reloc, entry, nullptr);
}

asection *orx_elf_gc_mark_hook(const elf_link_input &input, const elf_link_hash_entry *entry,
                               const elf_internal_sym *symbol) {
  // A null entry means a local symbol, so exactly one of `entry` and `symbol` is needed. Undefined
  // symbols lead to no section.
  if (!entry) return input.section(symbol->st_shndx);
  return entry->is_defined() || entry->type == orx_link_hash_common ? entry->section : nullptr;
}

void orx_elf_gc_common_finalize_got_offsets(orx_link_info &info, int32_t got_header_size) {
  int32_t next_offset = got_header_size;
  const auto allocate = [&](int32_t &slot) {
    // On entry a slot holds a reference count, on return an offset or elf_no_index. With a 24-byte
    // header and 8-byte addresses, counts 2, 0 and 1 become 24, elf_no_index and 32. A second run
    // would take offsets for counts, so this must happen once per link.
    slot = slot > 0 ? std::exchange(next_offset, next_offset + elf_address_size) : elf_no_index;
  };
  for (orx *file : info.input_orxs)
    if (orx_is_elf(*file)) std::ranges::for_each(elf_input(*file).local_got, allocate);
  elf_hash_table(info).traverse([&](elf_link_hash_entry &entry) { allocate(entry.got); });
}

bool orx_elf_gc_common_final_link(orx_link_info &info, int32_t got_header_size) {
  if (!is_elf_hash_table(info)) return false;
  // The offsets must be in place before any section is written, because relocating the contents
  // uses them.
  orx_elf_gc_common_finalize_got_offsets(info, got_header_size);
  return orx_elf_final_link(info);
}
