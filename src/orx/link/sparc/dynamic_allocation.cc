// From the counts of the relocation scan to the layout of the GOT, the PLT and the dynamic relocations.
#include <algorithm>

#include "opcodes/instruction_word.h"
#include "orx/core/error.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/sparc/hash_table.h"

namespace {

using entry_type = orx_sparc_elf_link_hash_entry;

constexpr size_t bytes_per_rela = elf_internal_rela::file_size;
constexpr std::string_view dynamic_interpreter = "/usr/lib/ld.so.1";

/// A PLT entry loads its own offset with one `sethi`.
constexpr orx_vma plt_size_limit = orx_vma{1} << sparc_fields::imm22.width;

/// The reach of a 13-bit offset to one side: a GOT this large is addressed from within.
constexpr orx_vma got_bias = 0x1000;

// Turns reference counts into offsets. The plt and got fields of an entry come in as counts and
// leave as an offset into their section or as elf_no_index, so the layout must run only once.
// Section sizes grow along the way, and the table contents are allocated after the last of them is
// final.
class dynamic_layout {
public:
  explicit dynamic_layout(orx_link_info &info) : info_(info), table_(sparc_hash_table(info)) {}

  [[nodiscard]] bool run();

private:
  int32_t take_got_slot(sparc_got_kind kind, unsigned relocations);
  void allocate_local_dynrelocs();
  void allocate_local_got(orx &file);
  [[nodiscard]] bool allocate(entry_type &entry);
  void make_dynamic(entry_type &entry) {
    if (!entry.forced_local) orx_elf_link_record_dynamic_symbol(info_, entry);
  }
  [[nodiscard]] bool allocate_plt(entry_type &entry);
  void allocate_got(entry_type &entry);
  bool keeps_dynrelocs(entry_type &entry);
  void allocate_contents();
  void add_dynamic_entries();

  orx_link_info &info_;
  orx_sparc_elf_link_hash_table &table_;
  bool has_text_relocations_ = false;
};

bool dynamic_layout::run() {
  if (table_.dynamic_sections_created && info_.executable) {
    asection &interp = *table_.dynamic_section(".interp");
    // The path has 16 characters, so the size is 17; the last byte is the string's terminating
    // null, which the copy does not write.
    interp.contents = table_.memory.make_array<uint8_t>(interp.size = dynamic_interpreter.size() + 1);
    std::ranges::copy(dynamic_interpreter, interp.contents.begin());
  }

  allocate_local_dynrelocs();
  for (orx *file : info_.input_orxs)
    if (file->xvec == info_.output_orx->xvec) allocate_local_got(*file);
  // The local-dynamic accesses of the whole link share one pair of GOT words, with one relocation.
  table_.tls_ldm_got =
      table_.tls_ldm_got > 0 && table_.sgot ? take_got_slot(sparc_got_kind::general_dynamic, 1) : elf_no_index;
  // An indirect entry only stands for another one, which gets its own turn. Local ifuncs are kept
  // apart from the named symbols and need a walk of their own.
  if (!table_.traverse([&](elf_link_hash_entry &entry) {
        return entry.type == orx_link_hash_indirect || allocate(*sparc_entry(&entry));
      }) ||
      !table_.traverse_local_ifuncs([&](entry_type &entry) { return allocate(entry); }))
    return false;

  if (table_.dynamic_sections_created) {
    // The dynamic linker makes the last entry end in a jump, which needs a delay slot.
    if (table_.splt->size != 0) table_.splt->size += sparc_insn_size;
    // Signed 13-bit offsets run from -0x1000 to 0xfff. Moving the GOT symbol 0x1000 bytes in lets
    // them reach 0x2000 bytes of the table instead of the first 0x1000. This has to wait until the
    // slots are all taken, and a value set before is kept.
    if (table_.sgot->size >= got_bias && table_.hgot->value == 0) table_.hgot->value = got_bias;
  }
  allocate_contents();
  if (table_.dynamic_sections_created) add_dynamic_entries();
  return true;
}

int32_t dynamic_layout::take_got_slot(sparc_got_kind kind, unsigned relocations) {
  const auto offset = static_cast<int32_t>(table_.sgot->size);
  // The slot begins at the old size. With 8-byte addresses and a size of 24, a general-dynamic
  // pair gets offset 24 and the size becomes 40.
  table_.sgot->size += (kind == sparc_got_kind::general_dynamic ? 2 : 1) * elf_address_size;
  table_.srelgot->size += relocations * bytes_per_rela;
  return offset;
}

void dynamic_layout::allocate_local_dynrelocs() {
  for (const orx_sparc_elf_dyn_relocs *record = table_.local_dynrel; record; record = record->next) {
    asection *const relocs = table_.sreloc(*record->sec);
    // Relocations of a section that was sent to the absolute section have no place in the output,
    // so no room is counted for them.
    if (!relocs || !record->is_live() || orx_is_abs_section(record->sec->output_section)) continue;
    relocs->size += record->count * bytes_per_rela;
    has_text_relocations_ |= record->is_read_only();
  }
}

void dynamic_layout::allocate_local_got(orx &file) {
  elf_link_input &input = elf_input(file);
  for (size_t index = 0; index < input.local_got.size(); ++index) {
    int32_t &slot = input.local_got[index];
    const sparc_got_kind kind = table_.inputs[&input].local_got_tls_type[index];
    // A shared output needs a run-time relocation for each local slot in use; in an executable a
    // normal local slot holds a value known at link time, and only the thread-local kinds need
    // one.
    slot = slot > 0 ? take_got_slot(kind, info_.shared || kind != sparc_got_kind::normal ? 1 : 0) : elf_no_index;
  }
}

bool dynamic_layout::allocate(entry_type &entry) {
  // The PLT comes first because allocate_plt may record the symbol as dynamic, and the two later
  // steps ask is_dynamic().
  if (!allocate_plt(entry)) return false;
  allocate_got(entry);
  if (!entry.dyn_relocs || !table_.dynamic_sections_created || !keeps_dynrelocs(entry)) return true;
  for (const orx_sparc_elf_dyn_relocs *record = entry.dyn_relocs; record; record = record->next) {
    if (!record->is_live()) continue;
    table_.sreloc(*record->sec)->size += record->count * bytes_per_rela;
    has_text_relocations_ |= record->is_read_only();
  }
  return true;
}

bool dynamic_layout::allocate_plt(entry_type &entry) {
  // An ifunc of the output's own needs an entry even in a static link, since its address is known
  // only after its resolver has run.
  const bool is_called =
      (table_.dynamic_sections_created && entry.plt > 0) || (entry.is_own_ifunc() && entry.ref_regular);
  if (is_called) make_dynamic(entry);
  if (!is_called || !table_.plt() || !(entry.is_own_ifunc() || table_.is_finished_dynamically(info_, entry))) {
    entry.plt = elf_no_index;
    entry.needs_plt = false;
    return true;
  }

  asection &plt = *table_.plt();
  // The header is reserved with the first entry, so a PLT that nobody uses stays at size 0 and is
  // excluded by allocate_contents.
  if (plt.size == 0) plt.size = sparc_plt_header_size;
  // It is the offset where the new entry starts, not its end, that must stay below the limit.
  if (plt.size >= plt_size_limit) {
    orx_error_handler("%B: too many entries in the procedure linkage table", info_.output_orx);
    return orx_fail(orx_error_bad_value);
  }
  entry.plt = static_cast<int32_t>(plt.size);
  // The entry is the function's address for the program and its libraries alike, so that pointers to it compare equal.
  if (!info_.shared && !entry.def_regular && entry.is_defined()) {
    entry.section = &plt;
    entry.value = plt.size;
  }
  // The size grows only now because the entry's offset and, in a program, the symbol's value are
  // both taken from the old size.
  plt.size += sparc_plt_entry_size;
  table_.plt_relocs()->size += bytes_per_rela;
  return true;
}

void dynamic_layout::allocate_got(entry_type &entry) {
  // A program's own thread-local symbol lies at a fixed distance from the thread pointer, so its
  // initial-exec access can do without a GOT slot.
  const bool becomes_local_exec =
      !info_.shared && !entry.is_dynamic() && entry.tls_type == sparc_got_kind::initial_exec;
  if (entry.got <= 0 || becomes_local_exec) {
    entry.got = elf_no_index;
    return;
  }

  make_dynamic(entry);
  // A general-dynamic pair takes one relocation for the module and, if the symbol is dynamic, a
  // second for the offset. Initial-exec slots and ifuncs keep one. A normal slot needs one only if
  // the dynamic linker finishes the symbol and the slot is not a constant null.
  unsigned relocations = 1;
  if (entry.tls_type == sparc_got_kind::general_dynamic)
    relocations = entry.is_dynamic() && entry.st_type != STT_GNU_IFUNC ? 2 : 1;
  else if (entry.tls_type != sparc_got_kind::initial_exec && entry.st_type != STT_GNU_IFUNC)
    relocations = table_.is_finished_dynamically(info_, entry) && !table_.has_null_got_slot(info_, entry) ? 1 : 0;
  entry.got = take_got_slot(entry.tls_type, relocations);
}

/// Now that all is known of the symbol: whether any of the relocations counted for it are still left to run time.
bool dynamic_layout::keeps_dynrelocs(entry_type &entry) {
  const bool calls_locally = info_.shared && orx_elf_symbol_refs_local_p(&entry, info_, true);
  bool any_left = false;
  for (orx_sparc_elf_dyn_relocs *record = entry.dyn_relocs; record; record = record->next) {
    // When the symbol binds inside the shared object, PC-relative distances are fixed at link time
    // and drop out: a count of 5 with 2 PC-relative ones leaves 3. Zeroing pc_count keeps them
    // from being subtracted twice.
    if (calls_locally) record->count -= std::exchange(record->pc_count, 0);
    any_left |= record->is_live();
  }
  if (!any_left) return false;

  if (info_.shared) {
    // An undefined weak symbol keeps its relocations only with default visibility, where another
    // library may still define it.
    if (entry.type != orx_link_hash_undefweak) return true;
    if (entry.visibility() == STV_DEFAULT) make_dynamic(entry);
    return entry.visibility() == STV_DEFAULT;
  }
  // In a program, a set non_got_ref means that no run-time relocations are kept;
  // adjust_dynamic_symbol clears it where it prefers them to a copy. What remains must come from a
  // library or still be undefined.
  if (entry.non_got_ref || !((entry.def_dynamic && !entry.def_regular) || entry.is_undefined())) return false;
  make_dynamic(entry);
  return entry.is_dynamic();
}

void dynamic_layout::allocate_contents() {
  for (asection &section : table_.dynobj->sections) {
    // Other linker-created sections are left alone, among them .interp, which run() has already
    // filled.
    const bool is_table =
        &section == table_.splt || &section == table_.sgot || &section == table_.sdynbss || &section == table_.iplt;
    if (section.flags.none(SEC_LINKER_CREATED) || !(is_table || section.name.starts_with(".rela"))) continue;
    if (section.size == 0)
      section.flags.set(SEC_EXCLUDE);
    else if (section.flags.any(SEC_HAS_CONTENTS))
      section.contents = table_.memory.make_array<uint8_t>(section.size);
  }
}

void dynamic_layout::add_dynamic_entries() {
  // Addresses such as that of DT_JMPREL are unknown until the sections are placed, so a zero value
  // here only reserves the entry.
  const auto add = [&](uint32_t tag, orx_vma value = 0) { orx_elf_add_dynamic_entry(info_, tag, value); };
  if (info_.executable) add(DT_DEBUG);
  if (table_.srelplt->size != 0) {
    add(DT_PLTGOT);
    add(DT_PLTRELSZ);
    add(DT_PLTREL, DT_RELA);
    add(DT_JMPREL);
  }
  add(DT_RELA);
  add(DT_RELASZ);
  add(DT_RELAENT, bytes_per_rela);
  if (has_text_relocations_) info_.flags |= DF_TEXTREL;
  if ((info_.flags & DF_TEXTREL) != 0) add(DT_TEXTREL);
}

/// Some libraries do not give their functions a type.
bool is_code(const entry_type &entry) {
  return entry.is_function() || entry.needs_plt ||
         (entry.st_type == STT_NOTYPE && entry.is_defined() && entry.section->flags.any(SEC_CODE));
}

} // namespace

bool orx_sparc_elf_link_hash_table::adjust_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &given) {
  entry_type &entry = *sparc_entry(&given);
  if (is_code(entry)) {
    // A symbol that binds locally, or an undefined weak one that other modules cannot supply, is
    // reached without the PLT. An ifunc that is called keeps its count all the same.
    const bool is_reached_directly = orx_elf_symbol_refs_local_p(&entry, info, true) ||
                                     (entry.visibility() != STV_DEFAULT && entry.type == orx_link_hash_undefweak);
    if (entry.plt <= 0 || (is_reached_directly && entry.st_type != STT_GNU_IFUNC)) {
      entry.plt = elf_no_index;
      entry.needs_plt = false;
    }
    return true;
  }

  entry.plt = elf_no_index;
  // A weak alias takes over the place of its strong definition, so that both names refer to the
  // same data.
  if (entry.weakdef) {
    entry.section = entry.weakdef->section;
    entry.value = entry.weakdef->value;
    return true;
  }
  if (info.shared || !entry.non_got_ref || !entry.is_defined()) return true;
  // The data is copied into the program only to spare its read-only sections dynamic relocations.
  if (info.nocopyreloc || !entry.has_readonly_dynrelocs()) {
    entry.non_got_ref = false;
    return true;
  }
  // The copy relocation is counted only for data that occupies memory and has a size.
  if (entry.section->flags.any(SEC_ALLOC) && entry.size != 0) {
    srelbss->size += bytes_per_rela;
    entry.needs_copy = true;
  }
  orx_elf_adjust_dynamic_copy(entry, *sdynbss);
  return true;
}

bool orx_sparc_elf_link_hash_table::size_dynamic_sections(orx_link_info &info) { return dynamic_layout(info).run(); }
