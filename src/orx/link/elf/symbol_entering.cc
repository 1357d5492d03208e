/*
 * Enters the non-local symbols of one input file into the link's hash table. Each goes through
 * place(), which finds its section and value, merge(), which weighs it against an earlier entry,
 * the generic resolution, and record(), which updates the ELF facts of the entry. An `incoming`
 * carries the state between these steps, so their order matters. When the hash table is not an ELF
 * one, table_ is null and merge() and record() are left out. Versioned and weak definitions are
 * collected on the way for connect_aliases(), which compares them once the file is complete.
 */
#include "orx/link/elf/symbol_entering.h"

#include <algorithm>
#include <bit>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/numbers.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/generic/resolution.h"

namespace {

/// Nothing in a 32-bit address space can be aligned more strictly.
constexpr unsigned max_alignment_power = 31;

// A common symbol has no address yet, and its st_value holds the alignment instead: 16 gives the
// power 4.
unsigned common_alignment_power(const elf_internal_sym &symbol) {
  return std::min(orx_log2(symbol.st_value), max_alignment_power);
}

/// What the common symbols of this name have asked for so far.
unsigned common_alignment_power(const orx_link_info &info, std::string_view name) {
  // Zero is the answer both for a common symbol aligned to one byte and for a name that has no
  // common symbol.
  const orx_link_hash_entry *const entry = info.hash->lookup(name, {.follow = true});
  return entry && entry->type == orx_link_hash_common ? entry->alignment_power : 0;
}

symbol_flags binding_flags(const elf_internal_sym &symbol) {
  switch (symbol.binding()) {
  // Undefined and common symbols get no flag, as their section already tells the generic
  // resolution what they are.
  case STB_GLOBAL: return symbol.st_shndx == SHN_UNDEF || symbol.st_shndx == SHN_COMMON ? BSF_NO_FLAGS : BSF_GLOBAL;
  case STB_WEAK: return BSF_WEAK;
  case STB_GNU_UNIQUE: return BSF_UNIQUE;
  default: return BSF_NO_FLAGS;
  }
}

bool has_hidden_version(std::string_view name) {
  const size_t at = name.find(ELF_VER_CHR);
  // "foo@V1" has a hidden version, while "foo@@V1" and plain "foo" do not.
  return at != std::string_view::npos && !name.substr(at + 1).starts_with(ELF_VER_CHR);
}

} // namespace

// A file is kept from exporting by its own mark or by that of the archive it came from. Shared
// objects are exempt.
elf_symbol_entering::elf_symbol_entering(elf_link_input &input, orx_link_info &info, elf_shared_object *shared)
    : input_(input), file_(input.file), info_(info), table_(is_elf_hash_table(info) ? &elf_hash_table(info) : nullptr),
      shared_(shared), no_export_(!shared && (file_.no_export || (file_.my_archive && file_.my_archive->no_export))) {}

bool elf_symbol_entering::enter_all() {
  // Slots start at the first symbol after the locals. With 10 symbols of which 4 are local, symbol
  // 4 has slot 0 and symbol 9 slot 5. A slot stays null if its symbol is passed over before
  // merging.
  if (table_) input_.sym_hashes.assign(input_.symcount - input_.locsymcount, nullptr);
  // The symbols go in batches, whose entries are fetched from memory together.
  constexpr size_t batch_size = 64;
  std::array<std::string_view, batch_size> names;
  std::array<uint64_t, batch_size> hashes;
  for (size_t first = input_.locsymcount; first < input_.symcount; first += batch_size) {
    // The last batch may be short: 150 symbols go as 64, 64 and 22.
    const size_t count = std::min(batch_size, input_.symcount - first);
    for (size_t i = 0; i < count; ++i) {
      const auto name = input_.name(input_.symbol(first + i));
      if (!name) return false;
      hashes[i] = orx_hash_hash(names[i] = *name);
    }
    // Announcing the hashes does not enter anything. The symbols are still entered one by one in
    // file order, on which the resolution depends.
    info_.hash->prepare_lookups(std::span(hashes).first(count));
    for (size_t i = 0; i < count; ++i)
      if (!enter(first + i, names[i], hashes[i])) return false;
  }
  return true;
}

bool elf_symbol_entering::enter(size_t index, std::string_view name, uint64_t hash) {
  incoming symbol{input_.symbol(index), name, hash};
  // The locsymcount boundary does not rule out a local binding behind it, so such a symbol is
  // passed over here.
  if (symbol.sym.binding() == STB_LOCAL) return true;
  place(symbol);
  // The offsets of another program's thread-local variables mean nothing here.
  if (symbol.sym.type() == STT_TLS && symbol.section->sec_info_type == SEC_INFO_TYPE_JUST_SYMS) return true;

  // merge() may put another section into the symbol, but the alignment below must come from the
  // one that the file itself gave.
  const asection &own = *symbol.section;
  if (table_ && !merge(symbol, index)) return false;
  if (symbol.merged.skip) return true;
  // merge() reports the earlier alignment for ELF tables. Without it the alignment has to be read
  // now, before the resolution changes the entry.
  if (!table_ && symbol.is_common()) symbol.merged.old_alignment = common_alignment_power(info_, name);
  orx_link_hash_entry *const named = orx_generic_link_add_one_symbol(
      info_, file_, {symbol.name, symbol.flags, symbol.section, symbol.value}, symbol.merged.entry);
  if (!named) return false;

  // The name may be an alias or carry a warning. `named` is the entry for the name itself and
  // `entry` is what it finally stands for; record() needs both.
  orx_link_hash_entry &entry = named->real();
  if (entry.type == orx_link_hash_common && orx_is_com_section(symbol.section)) {
    const unsigned power = symbol.is_common() ? common_alignment_power(symbol.sym) : own.alignment_power;
    // The strictest request wins: powers 3 and 4 give 4, whichever came first.
    entry.alignment_power = std::min(std::max(power, symbol.merged.old_alignment), max_alignment_power);
  }
  if (!table_) return true;
  // merge() has stored the entry as it found it. This replaces it with the one that the name
  // resolves to, which relocations are to use.
  input_.sym_hashes[index - input_.locsymcount] = &elf_entry(entry);
  return record(symbol, elf_entry(*named), elf_entry(entry));
}

/// Works out the symbol's flags, section and value.
void elf_symbol_entering::place(incoming &symbol) {
  elf_internal_sym &sym = symbol.sym;
  symbol.flags = binding_flags(sym);
  symbol.value = sym.st_value;
  if (symbol.is_common()) {
    // The generic resolution expects the size of a common symbol as its value. The alignment
    // remains in st_value for later.
    symbol.value = sym.st_size;
    if (file_.flags.any(ORX_PLUGIN))
      symbol.section = &own_section("COMMON", SEC_KEEP | SEC_EXCLUDE);
    else if (sym.type() == STT_TLS && !info_.relocatable)
      symbol.section = &own_section(".tcommon", SEC_THREAD_LOCAL | SEC_LINKER_CREATED);
    else
      symbol.section = orx_com_section_ptr;
  } else if (sym.st_shndx == SHN_UNDEF) {
    symbol.section = orx_und_section_ptr;
  } else if (symbol.section = input_.section(sym.st_shndx); !symbol.section) {
    // An index that leads to no section, such as that of an absolute symbol, leaves the value
    // without a base.
    symbol.section = orx_abs_section_ptr;
  } else if (discarded_section(*symbol.section)) {
    // A definition in a discarded section becomes a reference, so that it binds to the definition
    // that was kept. The index is changed too, because later steps test st_shndx.
    symbol.section = orx_und_section_ptr;
    sym.st_shndx = SHN_UNDEF;
  } else if (file_.flags.any(EXEC_P | DYNAMIC)) {
    // Executables and shared objects store addresses where relocatable files store offsets. An
    // address of 0x2010 in a section at 0x2000 becomes the value 0x10.
    symbol.value -= symbol.section->vma;
  }
  symbol.definition = !orx_is_und_section(symbol.section) && !orx_is_com_section(symbol.section);
}

asection &elf_symbol_entering::own_section(std::string_view name, section_flags flags) {
  // All such symbols of a file share one section of this name, made when the first of them needs
  // it.
  asection *const section = orx_get_section_by_name(file_, name);
  return section ? *section : *orx_make_section_anyway_with_flags(file_, name, SEC_ALLOC | SEC_IS_COMMON | flags);
}

bool elf_symbol_entering::merge(incoming &symbol, size_t index) {
  table_->add_symbol_hook(info_, file_, symbol.sym);
  if (shared_) {
    // The version has to be part of the name before the lookup, or different versions of a symbol
    // would meet in one entry. The hash made from the bare name is void then.
    const auto versioned = shared_->versioned_name(index, symbol.sym, symbol.name, *symbol.section);
    if (!versioned) return false;
    symbol.name = versioned->name;
    symbol.hash = orx_hash_hash(symbol.name);
    symbol.verdef = versioned->verdef;
  }
  // Hiding applies to definitions only, as a hidden reference could not bind to a shared object.
  // Internal visibility is stricter than hidden and is kept.
  if (no_export_ && symbol.definition && symbol.sym.visibility() != STV_INTERNAL)
    symbol.sym.st_other = (symbol.sym.st_other & ~STV_MASK) | STV_HIDDEN;

  const auto merged =
      orx_elf_merge_symbol(info_, {file_, symbol.name, symbol.hash, symbol.sym, symbol.section, symbol.value});
  if (!merged) return false;
  symbol.merged = *merged;
  // Relocations name a symbol that is skipped as well.
  input_.sym_hashes[index - input_.locsymcount] = merged->entry;
  if (merged->skip) return true;

  // The merge may have changed both, for instance to turn a definition that lost into a reference.
  symbol.section = merged->section;
  symbol.value = merged->value;
  // An overridden definition no longer counts as one, which keeps record() from crediting this
  // file with it.
  symbol.definition &= !merged->overridden;
  if (symbol.definition && symbol.verdef) merged->entry->real().verdef = symbol.verdef;
  return true;
}

/// Brings the ELF side of an entry up to date with the symbol that has just been resolved against it.
bool elf_symbol_entering::record(incoming &symbol, elf_link_hash_entry &named, elf_link_hash_entry &entry) {
  // Weak data of a shared object may have a strong twin at the same address. The search for it
  // waits until the file's symbols are all entered.
  if (shared_ && symbol.definition && symbol.flags.any(BSF_WEAK) && !orx_elf_is_function_type(symbol.sym.type()) &&
      !entry.weakdef)
    weak_definitions_.push_back(&entry);
  // What a plugin's file mentions is neither a regular definition nor a reference. This call also
  // assigns dynsym, so it has to precede the aliases, which only add to it.
  if (file_.flags.none(ORX_PLUGIN)) set_reference_flags(symbol, named, entry);

  const bool may_have_aliases = symbol.definition || (!symbol.merged.overridden && entry.type == orx_link_hash_common);
  const bool has_version = may_have_aliases && symbol.name.find(ELF_VER_CHR) != std::string_view::npos;
  if (has_version && !add_default_version_aliases(symbol, entry)) return false;
  if (has_version && !shared_ && symbol.definition && has_hidden_version(symbol.name))
    hidden_versions_.push_back(&entry);

  // Holds when a common symbol and a definition have met, and the definition has won.
  if ((symbol.merged.old_alignment != 0 || symbol.is_common()) && entry.is_defined())
    check_common_alignment(symbol, entry);
  update_size(symbol, entry);
  update_type(symbol, entry);
  // The visibility in a shared object says nothing about this output, so it does not narrow the
  // entry's.
  if (!shared_) entry.merge_visibility(symbol.sym.visibility());
  if (symbol.definition) {
    entry.unique_global = symbol.flags.any(BSF_UNIQUE);
    if (symbol.section->flags.any(SEC_DEBUGGING) && !info_.relocatable) symbol.dynsym = false;
  }
  if (symbol.dynsym) make_dynamic(symbol, entry);
  // Comes last because make_dynamic() may have withdrawn dynsym, which decides whether a regular
  // file's use makes the library needed.
  return !shared_ || !symbol.definition || shared_->note_definition(entry, symbol.dynsym, symbol.merged.old_file);
}

void elf_symbol_entering::set_reference_flags(incoming &symbol, elf_link_hash_entry &named,
                                              elf_link_hash_entry &entry) const {
  if (shared_) {
    // The flag goes to the name as written and to what it stands for, since later steps may look
    // at either.
    if (symbol.definition)
      entry.def_dynamic = named.def_dynamic = true;
    else
      entry.ref_dynamic = named.ref_dynamic = true;
    // A library's symbol becomes dynamic only if a regular file refers to it or defines it, or its
    // strong twin is dynamic already.
    symbol.dynsym = entry.def_regular || entry.ref_regular || (entry.weakdef && entry.weakdef->is_dynamic());
  } else {
    if (symbol.definition) {
      entry.def_regular = true;
      // A regular definition takes over from the library's, which from now on counts as a
      // reference. The old flag must be read before it is cleared.
      entry.ref_dynamic |= entry.def_dynamic;
      entry.def_dynamic = false;
    } else {
      entry.ref_regular = true;
      // One strong reference is enough and is not undone by later weak ones. note_definition()
      // relies on this to tell a real use.
      entry.ref_regular_nonweak |= symbol.sym.binding() != STB_WEAK;
    }
    // Outputs other than executables export by default, while an executable does so only for names
    // that a shared object defines or mentions.
    symbol.dynsym = !info_.executable || entry.def_dynamic || entry.ref_dynamic;
  }
  // An alias that has been made local does not export what it stands for.
  if (&named != &entry && named.forced_local) symbol.dynsym = false;
}

/// A definition has met a common symbol, in either order, and may be less well aligned than that asked.
void elf_symbol_entering::check_common_alignment(const incoming &symbol, const elf_link_hash_entry &entry) const {
  // The lowest set bit of the offset bounds the alignment: 0x18 gives the power 3, or 8 bytes. An
  // offset of 0 gives 32 and leaves the limit to the section's own alignment, which is not
  // consulted for shared objects.
  unsigned actual = std::countr_zero(static_cast<uint32_t>(entry.value));
  if (const orx *const owner = entry.section->owner; owner && owner->flags.none(DYNAMIC))
    actual = std::min(actual, entry.section->alignment_power);

  // A nonzero old alignment shows that the common symbol was there first. This decides which of
  // the two files made the request and which one defines the symbol.
  const bool common_came_first = symbol.merged.old_alignment != 0;
  const unsigned wanted = common_came_first ? symbol.merged.old_alignment : common_alignment_power(symbol.sym);
  if (actual >= wanted) return;
  orx *const common_file = common_came_first ? symbol.merged.old_file : &file_;
  orx *const defining_file = common_came_first ? &file_ : symbol.merged.old_file;
  // The message names both files if the defining one is known, and otherwise falls back to the
  // section of the definition.
  if (defining_file)
    orx_error_handler("Warning: alignment %u of symbol `%s' in %B is smaller than %u in %B", uint64_t{1} << actual,
                      symbol.name, defining_file, uint64_t{1} << wanted, common_file);
  else
    orx_error_handler(
        "Warning: alignment %u of common symbol `%s' in %B is greater than the alignment (%u) of its section %A",
        uint64_t{1} << wanted, symbol.name, common_file, uint64_t{1} << actual, entry.section);
}

void elf_symbol_entering::update_size(const incoming &symbol, elf_link_hash_entry &entry) const {
  const orx_vma size = symbol.sym.st_size;
  // A definition replaces a size that is already known, whereas a common symbol only fills in a
  // missing one. References and sizes of zero tell nothing.
  if (size != 0 && symbol.sym.st_shndx != SHN_UNDEF && (symbol.definition || entry.size == 0)) {
    if (entry.size != 0 && entry.size != size && !symbol.merged.size_change_ok)
      orx_error_handler("Warning: size of symbol `%s' changed from %lu in %B to %lu in %B", symbol.name, entry.size,
                        symbol.merged.old_file, size, file_);
    entry.size = size;
  }
  // For a symbol that is still common the resolved value is the size, and it overrides what was
  // set above.
  if (entry.type == orx_link_hash_common) entry.size = entry.value;
}

void elf_symbol_entering::update_type(const incoming &symbol, elf_link_hash_entry &entry) const {
  // The dynamic linker resolves a shared object's indirect functions.
  const uint8_t type = shared_ && symbol.sym.type() == STT_GNU_IFUNC ? STT_FUNC : symbol.sym.type();
  // A symbol without a type, as references often are, must not erase what is known.
  if (type == STT_NOTYPE || type == entry.st_type) return;
  if (entry.st_type != STT_NOTYPE) {
    const bool is_strong_definition = symbol.definition && symbol.flags.none(BSF_WEAK);
    // A known type gives way to a strong definition, or to a common symbol that has taken the
    // place of a weak one. Anything else leaves it as it is.
    if (!is_strong_definition && !(symbol.merged.old_weak && entry.type == orx_link_hash_common)) return;
    if (!symbol.merged.type_change_ok)
      orx_error_handler("Warning: type of symbol `%s' changed from %d to %d in %B", symbol.name, entry.st_type, type,
                        file_);
  }
  entry.st_type = type;
}

void elf_symbol_entering::make_dynamic(incoming &symbol, elf_link_hash_entry &entry) {
  if (!entry.is_dynamic()) {
    orx_elf_link_record_dynamic_symbol(info_, entry);
    if (!entry.weakdef) return;
    // The strong twin was not looked up for this symbol, so the trial has no copy of it yet. It
    // must be saved before it is made dynamic, or a roll-back could not restore it.
    if (shared_) shared_->remember(*entry.weakdef);
    orx_elf_link_record_dynamic_symbol(info_, *entry.weakdef);
  } else if (entry.has_local_visibility()) {
    // The entry was made dynamic earlier, but its visibility has since been narrowed to this
    // output. It is withdrawn, and clearing dynsym tells record() as much.
    table_->hide_symbol(entry, true);
    symbol.dynsym = false;
  }
}
