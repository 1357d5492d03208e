/*
 * Turns the entries of the link hash table into ELF symbols for the static symbol table and, where
 * an entry has a dynamic index, for `.dynsym`, `.hash` and `.gnu.version`. write_forced_locals has
 * to run before write_globals, because its walk of the table also fills globals_, which
 * write_globals then goes through. Each entry passes through write, which checks references from
 * shared objects, builds the symbol, lets the table finish it if needed, and stores it.
 * write_dynamic_locals does not depend on those two and sets the count of local symbols in the
 * header of `.dynsym`.
 */
#include "orx/link/elf/global_symbols.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/elf/read/tables.h"
#include "orx/link/elf/input.h"

namespace {

// Whatever is neither internal nor hidden comes out as "protected", so callers must rule out
// default visibility first.
std::string_view visibility_name(uint8_t visibility) {
  return visibility == STV_INTERNAL ? "internal" : visibility == STV_HIDDEN ? "hidden" : "protected";
}

/// Whether the linker or the script has defined the symbol, and no input.
bool is_linker_defined(const elf_link_hash_entry &entry, const orx &output) {
  if (!entry.is_defined() || !entry.section->output_section) return false;
  const orx *const owner = entry.section->owner;
  // A section that belongs to no object at all counts as the linker's too.
  return !owner || owner == &output || owner->flags.any(ORX_LINKER_CREATED) ||
         entry.section->flags.any(SEC_LINKER_CREATED);
}

// The order of the tests is the precedence: a forced-local entry is local even if it is also
// unique or weak, and a unique one needs a regular definition to be written as such.
uint8_t binding_of(const elf_link_hash_entry &entry) {
  if (entry.forced_local) return STB_LOCAL;
  if (entry.unique_global && entry.def_regular) return STB_GNU_UNIQUE;
  return entry.type == orx_link_hash_undefweak || entry.type == orx_link_hash_defweak ? STB_WEAK : STB_GLOBAL;
}

/// The output's own references decide what an undefined symbol says; a shared object's definition does not.
void describe_reference(elf_internal_sym &symbol, const elf_link_hash_entry &entry) {
  // One strong reference from a regular object makes the symbol global; if all of those references
  // are weak, it becomes weak. An undefined symbol has no resolver here, so an indirect function
  // is described as a plain one.
  if (entry.ref_regular && (symbol.binding() == STB_GLOBAL || symbol.binding() == STB_WEAK))
    symbol.st_info = elf_st_info(entry.ref_regular_nonweak ? STB_GLOBAL : STB_WEAK,
                                 symbol.type() == STT_GNU_IFUNC ? STT_FUNC : symbol.type());
  if (entry.def_dynamic && !entry.def_regular) symbol.st_size = 0;
}

/// Entry `index` of a table that the linker has made; empty when the table is not that long.
byte_span slot_of(const asection &table, size_t index, size_t size) {
  // Entry 3 of a table with entries of 16 bytes takes bytes 48 to 63, so the table must hold at
  // least 64.
  const bool fits = range_fits(index * size, size, table.contents.size());
  orx_assert(fits);
  return fits ? table.contents.subspan(index * size, size) : byte_span();
}

} // namespace

elf_global_symbol_writer::elf_global_symbol_writer(orx_link_info &info, elf_output_symbols &symbols)
    : info_(info), output_(*info.output_orx), table_(elf_hash_table(info)), symbols_(symbols) {
  // Without dynamic sections the three pointers stay null, and the later steps take that as a sign
  // to skip those tables.
  if (!table_.dynamic_sections_created) return;
  dynsym_ = table_.dynamic_section(".dynsym");
  hash_ = table_.dynamic_section(".hash");
  symver_ = table_.dynamic_section(".gnu.version");
}

bool elf_global_symbol_writer::write_forced_locals() {
  // Behind the last input's local symbols, forced-local ones would pass for that input's, so they follow a file symbol
  // of no name. With a single input they may pass for its own, except for those that the linker defines.
  std::vector<elf_link_hash_entry *> of_input, of_no_input;
  table_.traverse([&](elf_link_hash_entry &entry) {
    // Globals are only collected here, since ELF wants all local symbols of a table ahead of the
    // others.
    if (!entry.forced_local) return globals_.push_back(&entry);
    (symbols_.filesym_count == 1 && !is_linker_defined(entry, output_) ? of_input : of_no_input).push_back(&entry);
  });

  if (!write_all(of_input)) return false;
  if (symbols_.filesym_count > 0 && !of_no_input.empty()) symbols_.add_file_symbol("");
  return write_all(of_no_input);
}

bool elf_global_symbol_writer::write_globals() { return write_all(globals_); }

bool elf_global_symbol_writer::write_all(std::span<elf_link_hash_entry *const> entries) {
  constexpr size_t ahead = 8;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Prefetching has two stages: at i = 0 it asks for entry 16 and for the section of entry 8.
    // Reading the section pointer is cheap by then, because the entry itself was asked for eight
    // rounds earlier.
    if (i + 2 * ahead < entries.size()) {
      prefetch(entries[i + 2 * ahead], sizeof(elf_link_hash_entry) + cache_line_size);
      prefetch(entries[i + ahead]->section, sizeof(asection));
    }
    if (!write(*entries[i])) return false;
  }
  return true;
}

bool elf_global_symbol_writer::write(elf_link_hash_entry &entry) {
  if (entry.ref_dynamic && !check_shared_references(entry)) return false;
  // An indirect entry merely forwards to another one, but the check above still applies to it.
  if (entry.type == orx_link_hash_indirect) return true;
  const bool stripped = is_stripped(entry);
  // A stripped entry may still need a place in `.dynsym` or the work of finish_dynamic_symbol, so
  // dynamic, indirect-function and forced-local entries go on.
  if (stripped && !entry.is_dynamic() && entry.st_type != STT_GNU_IFUNC && !entry.forced_local) return true;

  auto symbol = make_symbol(entry);
  // Finishing comes before the tests below, which must judge the symbol as the back end leaves it.
  if (!symbol || (needs_finishing(entry) && !table_.finish_dynamic_symbol(info_, entry, *symbol))) return false;
  if (symbol->st_shndx == SHN_UNDEF) describe_reference(*symbol, entry);
  // Such a visibility promises a definition within this module, so no other module can supply it
  // at run time. A relocatable output may still get it in a later link.
  if (!info_.relocatable && entry.type == orx_link_hash_undefined && !entry.def_regular &&
      symbol->visibility() != STV_DEFAULT && symbol->binding() != STB_WEAK) {
    orx_error_handler("%B: %s symbol `%s' isn't defined", output_, visibility_name(symbol->visibility()), entry.name());
    return orx_fail(orx_error_bad_value);
  }
  if (dynsym_ && entry.is_dynamic() && !write_dynamic(entry, *symbol)) return false;

  // Only for these entries are the flags of the section consulted below.
  const bool is_placed = entry.type == orx_link_hash_common || (entry.is_defined() && entry.section->output_section);
  // A relocation that is kept must have a symbol to name, even one of a section that is gone.
  if (entry.indx == elf_index_needed || (!stripped && !(is_placed && entry.section->flags.any(SEC_EXCLUDE))))
    entry.indx = static_cast<int32_t>(symbols_.add(entry.name(), *symbol, *orx_und_section_ptr));
  return true;
}

/// The relocation pass reports the undefined references of regular objects; those of shared objects are found here.
bool elf_global_symbol_writer::check_shared_references(elf_link_hash_entry &entry) {
  // A regular reference is normally left to the relocation pass, but under garbage collection the
  // section that holds it may be gone, and then nothing else would report the symbol.
  const bool is_missing = entry.type == orx_link_hash_undefined && (!entry.ref_regular || info_.gc_sections) &&
                          info_.unresolved_syms_in_shared_libs != RM_IGNORE;
  // The executable has made its own definition local, yet a shared object needs it and no shared
  // object defines it.
  const bool is_out_of_reach = info_.executable && !info_.relocatable && entry.forced_local && entry.def_regular &&
                               entry.ref_dynamic_nonweak && !entry.dynamic_def;
  if (!is_missing && !is_out_of_reach) return true;
  // There are three outcomes: no value fails the link, true accepts the reference, and false goes
  // on to the reports.
  if (const auto satisfied = has_usable_hidden_version(entry); !satisfied || *satisfied) return satisfied.has_value();

  // Reporting a missing symbol does not by itself end the pass; the callback is told whether it is
  // an error.
  if (is_missing)
    info_.callbacks->undefined_symbol(entry.name(), {.file = entry.ref_regular ? nullptr : entry.aorx},
                                      info_.unresolved_syms_in_shared_libs == RM_GENERATE_ERROR);
  if (!is_out_of_reach) return true;
  const orx *const owner = entry.real().owner();
  orx_error_handler("%B: %s symbol `%s' in %B is referenced by DSO", output_,
                    entry.has_local_visibility() ? visibility_name(entry.visibility()) : "local", entry.name(),
                    owner ? *owner : output_);
  return orx_fail(orx_error_bad_value);
}

/// The dynamic linker lets a reference without a version bind to a library's oldest version, even a hidden one.
/// Nothing, after a report, when a library's versions make no sense.
std::optional<bool> elf_global_symbol_writer::has_usable_hidden_version(elf_link_hash_entry &given) {
  const elf_link_hash_entry &entry = given.real();
  orx *const own = entry.owner();
  if (entry.is_undefined() && !(own && own->flags.any(DYNAMIC) && elf_input(*own).dyn_lib_class.any(DYN_DT_NEEDED)))
    return false;

  // Going through the symbols of the loaded files is costly, so it waits for the first entry that
  // gets this far and is done once.
  if (!versioned_definitions_) index_versioned_definitions();
  bool found = false;
  const auto [first, last] = versioned_definitions_->equal_range(entry.name());
  for (auto definition = first; definition != last; ++definition) {
    const auto [file, version] = definition->second;
    if (file == own) continue;
    // A visible version should have satisfied the reference when its library was loaded, so
    // finding one now is a contradiction, unless a regular definition took the symbol and was then
    // made local.
    if ((version & VERSYM_HIDDEN) == 0 && !(entry.def_regular && entry.forced_local)) {
      orx_error_handler("%B: the definition of `%s' has a version that cannot be bound to", file, entry.name());
      orx_set_error(orx_error_bad_value);
      return std::nullopt;
    }
    // With the hidden bit masked off, 0x8002 gives 2 and counts, while 0x8003 gives 3 and does
    // not. The loop runs on after a match so that a contradictory definition further on is still
    // reported.
    found |= (version & VERSYM_VERSION) == VER_NDX_GLOBAL || (version & VERSYM_VERSION) == VER_NDX_GLOBAL + 1;
  }
  return found;
}

// The keys are views of the names in the inputs, which must therefore outlive the index.
void elf_global_symbol_writer::index_versioned_definitions() {
  versioned_definitions_.emplace();
  for (orx *file : table_.loaded) {
    const elf_obj_tdata &data = elf_tdata(*file);
    if (data.dynversym_section == 0) continue;
    const elf_link_input &input = elf_input(*file);
    byte_reader words(orx_elf_section_bytes(*file, *data.elf_sect_ptr[data.dynversym_section]).value_or(byte_view()),
                      input.order);
    for (size_t index = 0; index < input.symcount; ++index) {
      const elf_internal_sym symbol = input.symbol(index);
      // The version words run parallel to the symbols, so one is read for every symbol, even a
      // skipped one; otherwise the later pairs would shift.
      const uint16_t version = words.u16();
      if (symbol.binding() != STB_LOCAL && symbol.st_shndx != SHN_UNDEF)
        versioned_definitions_->emplace(input.name(symbol).value_or(""), versioned_definition{file, version});
    }
  }
}

bool elf_global_symbol_writer::is_stripped(const elf_link_hash_entry &entry) const {
  // This has to come first, because a relocation that is kept needs its symbol whatever the strip
  // options say.
  if (entry.indx == elf_index_needed) return false;
  if (entry.type == orx_link_hash_new || info_.strips(entry.name())) return true;
  // Symbols that only shared objects mention are of no use in the static table.
  if ((entry.def_dynamic || entry.ref_dynamic) && !entry.def_regular && !entry.ref_regular) return true;
  if (entry.is_defined() && info_.strip_discarded && discarded_section(*entry.section)) return true;
  const orx *const owner = entry.type == orx_link_hash_common ? nullptr : entry.owner();
  return owner && owner->flags.any(ORX_PLUGIN);
}

std::optional<elf_internal_sym> elf_global_symbol_writer::make_symbol(const elf_link_hash_entry &entry) const {
  elf_internal_sym symbol{
      .st_size = entry.size, .st_info = elf_st_info(binding_of(entry), entry.st_type), .st_other = entry.other};
  // Visibility means nothing for a local symbol.
  if (entry.forced_local) symbol.st_other &= ~STV_MASK;

  if (entry.type == orx_link_hash_common) {
    symbol.st_shndx = SHN_COMMON;
    // A common symbol has no address yet and carries its alignment instead: a power of 3 gives 8.
    symbol.st_value = orx_vma{1} << entry.alignment_power;
  } else if (entry.is_defined() && entry.section->output_section) {
    symbol.st_value = entry.value;
    if (!symbols_.locate(symbol, *entry.section)) {
      orx_error_handler("%B: could not find output section %A for input section %A", output_,
                        entry.section->output_section, entry.section);
      return orx_fail(orx_error_nonrepresentable_section);
    }
  }
  return symbol;
}

bool elf_global_symbol_writer::needs_finishing(const elf_link_hash_entry &entry) const {
  // This holds even in a static link, so it is tested before the dynamic sections are.
  if (entry.st_type == STT_GNU_IFUNC && entry.def_regular && !info_.relocatable) return true;
  if (!table_.dynamic_sections_created) return false;
  if (!entry.forced_local) return entry.is_dynamic();
  // A forced-local entry matters only in a shared output, and there an undefined weak one with
  // non-default visibility is left out.
  return info_.shared && (entry.visibility() == STV_DEFAULT || entry.type != orx_link_hash_undefweak);
}

bool elf_global_symbol_writer::write_dynamic(const elf_link_hash_entry &entry, elf_internal_sym symbol) {
  const size_t at = entry.name().rfind(ELF_VER_CHR);
  // In "f@V1" the sign is at 1 and a version follows, so the entry must have a version record;
  // "f@" has nothing behind the sign and passes.
  if (!entry.verdef && !entry.vertree && at != std::string_view::npos && at + 1 < entry.name().size()) {
    orx_error_handler("%B: No symbol version section for versioned symbol `%s'", output_, entry.name());
    return false;
  }
  // The symbol is a copy, so the name offset for the dynamic string table does not reach the
  // static symbol.
  symbol.st_name = entry.dynstr_index;
  if (!store_dynsym(entry.dynindx, symbol)) return false;
  if (hash_) chain_into_hash(entry);
  if (symver_ && !symver_->contents.empty())
    store_unsigned(slot_of(*symver_, entry.dynindx, elf_versym_size), version_word(entry), output_.order());
  return true;
}

bool elf_global_symbol_writer::store_dynsym(size_t index, const elf_internal_sym &symbol) {
  // There is no table of extended section indices for dynamic symbols.
  if (symbol.extended_index() != 0) {
    orx_error_handler("%B: Too many sections: %d (>= %d)", output_, output_.sections.size(), SHN_FILE_LORESERVE);
    return orx_fail(orx_error_nonrepresentable_section);
  }
  const byte_span slot = slot_of(*dynsym_, index, elf_internal_sym::file_size);
  if (!slot.empty()) symbol.encode(slot, output_.order());
  return !slot.empty();
}

// With 3 buckets, hash value 7 and dynamic index 5, the bucket is word 2 + 7 % 3 = 3 and the chain
// word is 2 + 3 + 5 = 10. Buckets must start at zero, which ends a chain, and an entry may be
// chained only once, or it would point to itself.
void elf_global_symbol_writer::chain_into_hash(const elf_link_hash_entry &entry) {
  // The table starts with the number of buckets and the number of chain words.
  constexpr size_t header_words = 2;
  const byte_span bucket =
      slot_of(*hash_, header_words + entry.elf_hash_value % table_.bucketcount, elf_hash_entry_size);
  const byte_span chain = slot_of(*hash_, header_words + table_.bucketcount + entry.dynindx, elf_hash_entry_size);
  // The old head must be saved in the chain before the bucket is overwritten, or the symbols
  // already in it would be lost.
  store_unsigned(chain, load_unsigned(bucket, output_.order()), output_.order());
  store_unsigned(bucket, entry.dynindx, output_.order());
}

// A regular definition whose version has number 2 gets 1 + 2 = 3, or 4 with default symbol
// versions, and the hidden bit turns 3 into 0x8003. Entries that match neither case stay at
// VER_NDX_LOCAL.
uint16_t elf_global_symbol_writer::version_word(const elf_link_hash_entry &entry) const {
  unsigned number = VER_NDX_LOCAL;
  if (entry.def_regular)
    number = VER_NDX_GLOBAL + (entry.vertree ? entry.vertree->vernum : 0) + (info_.create_default_symver ? 1 : 0);
  else if (entry.verdef && entry.verdef->vd_orx &&
           elf_input(*entry.verdef->vd_orx).dyn_lib_class.none(DYN_AS_NEEDED | DYN_DT_NEEDED | DYN_NO_NEEDED))
    number = entry.verdef->vd_exp_refno + 1;
  return number | (entry.hidden ? VERSYM_HIDDEN : 0);
}

bool elf_global_symbol_writer::write_dynamic_locals() {
  // Having no `.dynsym`, or one that is not placed in a real output section, is no failure.
  if (!dynsym_ || !dynsym_->output_section || orx_is_abs_section(dynsym_->output_section)) return true;
  int32_t last_local = 0;
  const auto store = [&](int32_t index, const elf_internal_sym &symbol) {
    last_local = std::max(last_local, index);
    return store_dynsym(index, symbol);
  };

  if (info_.shared || table_.is_relocatable_executable)
    for (const asection &section : output_.sections) {
      const orx_elf_section_data &data = elf_section_data(section);
      const elf_internal_sym symbol{
          .st_value = section.vma, .st_shndx = data.this_idx, .st_info = elf_st_info(STB_LOCAL, STT_SECTION)};
      if (data.dynindx > 0 && !store(data.dynindx, symbol)) return false;
    }

  for (const elf_link_local_dynamic_entry &local : table_.dynlocal) {
    elf_internal_sym symbol = local.isym;
    symbol.st_other &= ~STV_MASK;
    // The index in the copy is the input's and the value is an offset: 0x10 in a section placed at
    // 0x2000 becomes 0x2010. A symbol without such a section keeps both.
    if (const asection *const section = elf_input(*local.input_orx).section(symbol.st_shndx)) {
      symbol.st_shndx = orx_elf_section_from_orx_section(output_, *section->output_section);
      symbol.st_value += section->output_address();
    }
    if (!store(local.dynindx, symbol)) return false;
  }
  // ELF keeps here the index after the last local symbol; with none stored it is 1, for the null
  // symbol at index 0.
  elf_section_data(*dynsym_->output_section).this_hdr.sh_info = last_local + 1;
  return true;
}
