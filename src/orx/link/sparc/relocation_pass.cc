/*
 * Applies the relocations of one input section to its contents. For each relocation the pass first
 * resolves the symbol to a section and value, then lets a prepare step replace that value by a GOT
 * offset, a PLT address or a dynamic relocation, and finally stores what is left in the
 * instruction or data word. A prepare step answers apply when a value still has to be stored, done
 * when nothing remains, and failed to end the pass. GOT slots are shared by all sections that use
 * them, so a bit in the slot's offset records that one has been filled. Dynamic relocations go
 * into room that was reserved beforehand.
 */
#include "orx/link/sparc/relocation_pass.h"

#include "orx/core/architecture.h"
#include "orx/core/error.h"
#include "orx/elf/file_data.h"
#include "orx/elf/sparc/relocations.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/section_editing.h"
#include "orx/link/sparc/call_relaxation.h"
#include "orx/link/sparc/instructions.h"
#include "orx/link/sparc/relocation_groups.h"

namespace {

/// Marks a relocation that is to leave the list; no type has this number.
constexpr uint32_t dropped_info = UINT32_MAX;

// The result is dereferenced at once, so the type must be one the table knows; refuse, which may
// be handed an unknown type, does its own lookup.
const reloc_howto_type &howto_of(uint32_t type) { return *orx_sparc_elf_find_howto(type); }

/// The dynamic linker stores a whole word at once unless it is told that the place is not aligned.
uint32_t fit_to_alignment(uint32_t type, orx_vma address) {
  // The choice works in both directions. At address 0x1002 a four-byte R_SPARC_32 becomes
  // R_SPARC_UA32, since 0x1002 % 4 is 2; at 0x1004 an R_SPARC_UA32 becomes R_SPARC_32.
  constexpr std::pair<uint32_t, uint32_t> forms[] = {
      {R_SPARC_16, R_SPARC_UA16}, {R_SPARC_32, R_SPARC_UA32}, {R_SPARC_64, R_SPARC_UA64}};
  for (const auto &[aligned, unaligned] : forms)
    if (type == aligned || type == unaligned)
      return address % orx_get_reloc_size(howto_of(type)) == 0 ? aligned : unaligned;
  return type;
}

bool is_data_displacement(uint32_t type) {
  return type == R_SPARC_DISP8 || type == R_SPARC_DISP16 || type == R_SPARC_DISP32 || type == R_SPARC_DISP64;
}

/// Whether `_GLOBAL_OFFSET_TABLE_`, from which code counts, has an address.
bool has_got_base(const elf_link_hash_table &table) {
  return table.hgot && table.hgot->is_defined() && table.hgot->section->output_section;
}

/// Whether the output's header will say that it runs only where the V9 branches do. The header gets its flags when
/// it is written, after the relocations; until then the machine that the inputs have agreed on tells.
bool has_v9_branches(const orx &output) {
  const unsigned long machine = output.mach();
  return (elf_elfheader(output).e_flags & EF_SPARC_32PLUS) != 0 || machine == orx_mach_sparc_v8plus ||
         machine == orx_mach_sparc_v8plusa || machine == orx_mach_sparc_v8plusb;
}

uint32_t as_got_type(uint32_t got_data_op) {
  return got_data_op == R_SPARC_GOTDATA_OP_HIX22 ? R_SPARC_GOT22 : R_SPARC_GOT10;
}

// A negative value is built from the `sethi` of its complement and an `xor` with a negative immediate.
uint32_t with_high_part(uint32_t word, orx_vma value, bool negative) {
  // Take -4096, or 0xfffff000. Its complement 0xfff shifted right by 10 is 3, so `sethi` yields
  // 0xc00. The low part is 0x1c00, which sign-extends to 0xfffffc00, and the `xor` of the two
  // gives 0xfffff000 again.
  return (word & ~sparc_fields::imm22.mask()) | sparc_fields::imm22((negative ? ~value : value) >> sparc_sethi_shift);
}

uint32_t with_low_part(uint32_t word, orx_vma value, bool negative) {
  // These are the bits of the 13-bit immediate above its low ten. Setting them makes the processor
  // extend the immediate with ones, which undoes the complement in the high part.
  const uint32_t sign = negative ? sparc_fields::simm13.mask() & ~sparc_fields::simm10.mask() : 0;
  return (word & ~sparc_fields::simm13.mask()) | sign | sparc_fields::simm10(value);
}

/// For the types whose fields a shift and a mask do not describe: the word with `value` in it. Nothing for others.
std::optional<uint32_t> with_special_field(uint32_t type, uint32_t word, orx_vma value, orx_vma distance) {
  // Only the GOTDATA pair looks at the sign, because data may lie on either side of the GOT base.
  // Both halves must come to the same decision, which they do as long as they are given the same
  // value.
  const bool is_negative = static_cast<int64_t>(value) < 0;
  switch (type) {
  case R_SPARC_WDISP16: return word | sparc_fields::disp16(distance / sparc_insn_size);
  case R_SPARC_WDISP10: return word | sparc_fields::disp10(distance / sparc_insn_size);
  // The sum is stored with its bytes reversed: 0x11223344 goes back as 0x44332211.
  case R_SPARC_REV32: return __builtin_bswap32(word + value);
  case R_SPARC_HIX22:
  case R_SPARC_TLS_LE_HIX22: return with_high_part(word, value, true);
  case R_SPARC_LOX10:
  case R_SPARC_TLS_LE_LOX10: return with_low_part(word, value, true);
  case R_SPARC_TLS_LDO_HIX22: return with_high_part(word, value, false);
  case R_SPARC_TLS_LDO_LOX10: return with_low_part(word, value, false);
  case R_SPARC_GOTDATA_HIX22: return with_high_part(word, value, is_negative);
  case R_SPARC_GOTDATA_LOX10: return with_low_part(word, value, is_negative);
  default: return std::nullopt;
  }
}

} // namespace

bool orx_sparc_elf_link_hash_table::relocate_section(orx_link_info &info, elf_relocation_job &job) {
  return sparc_relocation_pass(info, job).run();
}

bool sparc_relocation_pass::run() {
  // The first hard failure ends the pass. Unresolvable references merely set a flag, so that the
  // rest of the section is still checked and reported before the result turns false.
  for (; position_ < job_.relocs.size(); ++position_)
    if (relocate(job_.relocs[position_]) == step::failed) return false;
  // Dropped relocations are swept out after the loop, because removing them earlier would shift
  // the list under position_.
  if (dropped_ != 0)
    std::erase_if(job_.relocs, [](const elf_internal_rela &reloc) { return reloc.r_info == dropped_info; });
  return !has_unresolved_ || orx_fail(orx_error_bad_value);
}

sparc_relocation_pass::step sparc_relocation_pass::relocate(elf_internal_rela &reloc) {
  site at{reloc, reloc.type()};
  // These two record vtable use for garbage collection and have no field to fill.
  if (at.type == R_SPARC_GNU_VTINHERIT || at.type == R_SPARC_GNU_VTENTRY) return step::done;
  // This comes before the first howto_of, which expects a type from the table.
  if (at.type >= R_SPARC_max_std) return refuse(at, "is not supported");

  if (job_.input.is_global(reloc.symbol()))
    resolve_global(at, *job_.input.entry(reloc.symbol()));
  else if (job_.local_sections[reloc.symbol()])
    resolve_local(at);
  else
    return refuse(at, "refers to a symbol of an unknown section");
  // This precedes the test for a relocatable link, because there too a reference to a discarded
  // section has to be blanked.
  if (at.section && discarded_section(*at.section)) {
    drop(at);
    return step::done;
  }
  // The value is left for the final link to store.
  if (info_.relocatable) return step::done;

  // Debugging information describes an indirect function's resolver, not its PLT entry.
  const bool is_ifunc = at.entry && at.entry->is_own_ifunc() && section_.flags.any(SEC_ALLOC);
  const step next = is_ifunc ? prepare_ifunc(at) : prepare(at);
  return next == step::apply ? apply(at) : next;
}

// ---- The symbol.

void sparc_relocation_pass::resolve_local(site &at) {
  const elf_internal_sym &symbol = job_.local_syms[at.reloc.symbol()];
  at.section = job_.local_sections[at.reloc.symbol()];
  at.value = orx_elf_rela_local_sym(info_, symbol, at.section, at.reloc);
  // Giving the local symbol an entry sends it down the same path as a global indirect function.
  // Sections that are not loaded keep the plain value, the resolver's address.
  if (symbol.type() == STT_GNU_IFUNC && !info_.relocatable && section_.flags.any(SEC_ALLOC))
    at.entry = &table_.local_ifunc(job_.input, at.reloc.symbol());
}

void sparc_relocation_pass::resolve_global(site &at, elf_link_hash_entry &given) {
  at.entry = sparc_entry(&given);
  // Debugging information is about the function itself, not about its wrapper.
  if (!info_.wrap_hash.empty() && section_.flags.any(SEC_DEBUGGING))
    if (orx_link_hash_entry *const plain = unwrap_hash_lookup(info_, job_.input.file, given))
      at.entry = sparc_entry(&elf_entry(plain->real()));

  const elf_link_hash_entry &entry = *at.entry;
  if (entry.is_defined()) {
    at.section = entry.section;
    // A definition whose section has no place in the output has no address yet. The flag is
    // cleared again if a GOT slot or PLT entry turns out to stand in for the symbol; otherwise
    // apply reports it.
    at.unresolved = !at.section->output_section;
    at.value = at.unresolved ? 0 : entry.address();
    return;
  }
  // An undefined symbol with restricted visibility cannot be supplied by another module, so the
  // options that tolerate undefined symbols do not excuse it. Weak references pass without a
  // report.
  const bool has_visibility = entry.visibility() != STV_DEFAULT;
  if (entry.type == orx_link_hash_undefweak || info_.relocatable ||
      (info_.unresolved_syms_in_objects == RM_IGNORE && !has_visibility))
    return;
  info_.callbacks->undefined_symbol(entry.name(), place(at),
                                    info_.unresolved_syms_in_objects == RM_GENERATE_ERROR || has_visibility);
  // A value close by, so that no overflow is reported on top.
  at.value = section_.output_section->vma;
}

/// A relocation against a discarded section leaves a blank, and becomes a null one or goes.
void sparc_relocation_pass::drop(site &at) {
  orx_clear_contents(howto_of(at.type), section_, job_.contents, at.reloc.r_offset);
  // The last condition keeps at least one relocation in the output section. With a count of 3 and
  // one dropped, 3 > 2 lets another go; with two dropped, 3 > 3 fails and the relocation becomes a
  // null one instead.
  const bool can_go = info_.relocatable && section_.flags.any(SEC_DEBUGGING) && job_.output_reloc_count > dropped_ + 1;
  at.reloc.r_info = can_go ? dropped_info : 0;
  at.reloc.r_addend = 0;
  if (can_go) ++dropped_;
}

// ---- What stands in for the symbol.

sparc_relocation_pass::step sparc_relocation_pass::prepare(site &at) {
  switch (sparc_group_of(at.type)) {
  case sparc_reloc_group::plain: return prepare_data(at);
  // The distance from the code to the GOT is fixed at link time, so the GOT's own symbol never
  // needs a dynamic relocation here.
  case sparc_reloc_group::pc: return at.entry && at.entry->name() == sparc_got_symbol ? step::apply : prepare_data(at);
  case sparc_reloc_group::got: return prepare_got(at);
  case sparc_reloc_group::got_data:
    if (!has_got_base(table_)) return refuse(at, "has no GOT");
    // The result is a signed distance from the GOT's symbol, wrapped in an unsigned type;
    // with_special_field reads the sign back.
    at.value -= table_.hgot->address();
    return step::apply;
  case sparc_reloc_group::got_data_op: return prepare_got_data_op(at);
  case sparc_reloc_group::plt: return prepare_plt(at);
  case sparc_reloc_group::tls: return prepare_tls(at);
  case sparc_reloc_group::other: break;
  }
  // R_SPARC_GOTDATA_OP marks the load itself and falls into the group of others, so it is picked
  // out here.
  return at.type == R_SPARC_GOTDATA_OP ? prepare_got_data_op(at) : step::apply;
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_ifunc(site &at) {
  const orx_sparc_elf_link_hash_entry &entry = *at.entry;
  // Offsets below the header's 48 bytes belong to no symbol, so such a value means that no entry
  // was allotted.
  if (entry.plt < static_cast<int32_t>(sparc_plt_header_size) || !table_.plt()->output_section)
    return refuse(at, "has no PLT entry");
  switch (at.type) {
  // An indirect function's address has to come from the GOT, so the load stays as it is, and the
  // two types below turn into ordinary GOT references to match.
  case R_SPARC_GOTDATA_OP: return step::done;
  case R_SPARC_GOTDATA_OP_HIX22:
  case R_SPARC_GOTDATA_OP_LOX10: at.type = as_got_type(at.type); [[fallthrough]];
  case R_SPARC_GOT10:
  case R_SPARC_GOT13:
  case R_SPARC_GOT22:
    if (!got_slot(at)) return refuse(at, "has no GOT slot");
    // Just the slot's position is worked out; nothing is stored in the slot at this point.
    at.value = got_relative(entry.got);
    return step::apply;
  case R_SPARC_32:
  case R_SPARC_64:
    if (info_.shared && entry.non_got_ref) {
      const edited_offset offset = orx_elf_section_offset(info_, section_, at.reloc.r_offset);
      // The place has gone from the output, but its relocation was counted, so a null one fills
      // the room.
      if (!offset.is_kept()) return append_dynamic(at, {});
      const orx_vma address = section_.output_address() + offset.offset;
      // Another module may supply the function, so the dynamic linker looks it up by name.
      // Otherwise it is told to run the resolver, whose address is the addend; the bare type
      // serves as r_info because the symbol index is 0.
      if (entry.is_dynamic() && !entry.forced_local && !info_.executable)
        return append_dynamic(at, {address, elf32_r_info(entry.dynindx, at.type)});
      return append_dynamic(at, {address, R_SPARC_IRELATIVE, static_cast<int64_t>(at.value) + at.reloc.r_addend});
    }
    [[fallthrough]];
  case R_SPARC_WPLT30:
  case R_SPARC_WDISP30: at.value = table_.plt_address(entry); return step::apply;
  case R_SPARC_HI22:
  case R_SPARC_LO10:
    // The halves of an absolute address cannot be fixed at link time in a shared object, so this
    // case ends in the error below.
    if (info_.shared) break;
    at.value = table_.plt_address(entry);
    return step::apply;
  default: break;
  }
  orx_error_handler("%B: relocation %s against STT_GNU_IFUNC symbol `%s' isn't handled by %s", job_.input.file,
                    howto_of(at.type).name, entry.name(), "_orx_sparc_elf_relocate_section");
  orx_set_error(orx_error_bad_value);
  return step::failed;
}

/// The sequence loads an address from the GOT; for a symbol that binds locally it computes the address instead.
sparc_relocation_pass::step sparc_relocation_pass::prepare_got_data_op(site &at) {
  // All relocations of one sequence must reach the same answer, or an address would be computed
  // and then loaded from. They do, since the answer depends on the symbol and the link, not on the
  // type.
  const bool computes = orx_elf_symbol_refs_local_p(at.entry, info_, false);
  if (at.type != R_SPARC_GOTDATA_OP) {
    const bool is_high = at.type == R_SPARC_GOTDATA_OP_HIX22;
    at.type = !computes ? as_got_type(at.type) : is_high ? R_SPARC_GOTDATA_HIX22 : R_SPARC_GOTDATA_LOX10;
    // The new type belongs to the got or got_data group, so this second call does not come back
    // here.
    return prepare(at);
  }
  const auto load = instruction(at.reloc.r_offset);
  if (!load) return out_of_range(at);
  // The registers hold the GOT base and the symbol's distance from it, so adding them gives the
  // address that the load would have fetched.
  if (computes) set_instruction(at.reloc.r_offset, sparc_instructions::as_add(*load));
  return step::done;
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_got(site &at) {
  int32_t *const slot = got_slot(at);
  if (!slot) return refuse(at, "has no GOT slot");
  // The slot of such a symbol is filled when the symbol is finished, and the dynamic linker
  // supplies the address, so a missing definition is no error here.
  if (at.entry && table_.is_finished_dynamically(info_, *at.entry) &&
      !(info_.shared && orx_elf_symbol_refs_local_p(at.entry, info_, false))) {
    at.unresolved = false;
  } else if ((*slot & sparc_got_filled) == 0) {
    // Many relocations may share a slot, and the low bit lets the first one alone fill it. Without
    // the bit a local symbol in a shared object would get a second relative relocation, for which
    // no room was reserved. A global symbol merely has its value stored, as its relocation comes
    // from finish_got_slot.
    if (!at.entry && info_.shared)
      elf_append_rela(*table_.srelgot,
                      {table_.sgot->output_address() + *slot, R_SPARC_RELATIVE, static_cast<int64_t>(at.value)});
    else
      store_in_got(*slot, at.value);
    *slot |= sparc_got_filled;
  }
  at.value = got_relative(*slot);
  return step::apply;
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_plt(site &at) {
  // Without an entry the reference goes straight to the symbol, so a WPLT30 call then acts as a
  // plain one.
  const bool has_entry = at.entry && at.entry->plt != elf_no_index && table_.splt && table_.splt->output_section;
  if (has_entry) {
    at.value = table_.plt_address(*at.entry);
    at.unresolved = false;
  }
  if (at.type != R_SPARC_PLT32 && at.type != R_SPARC_PLT64) return step::apply;
  // From here on this is an ordinary data word whose value is the PLT entry's address. The flag
  // tells prepare_data and dynamic_section_symbol that the target lies in the PLT, not in the
  // symbol's section.
  at.type = at.type == R_SPARC_PLT32 ? R_SPARC_32 : R_SPARC_64;
  at.is_plt = has_entry;
  return prepare_data(at);
}

bool sparc_relocation_pass::is_left_to_run_time(const site &at) const {
  const elf_link_hash_entry *const entry = at.entry;
  if (!table_.dynamic_sections_created || section_.flags.none(SEC_ALLOC)) return false;
  // An executable's own addresses are fixed, so only symbols that a library defines, or that
  // nothing defines yet, are left open. A set non_got_ref rules the relocation out.
  if (!info_.shared)
    return entry && entry->is_dynamic() && !entry->non_got_ref &&
           ((entry->def_dynamic && !entry->def_regular) || entry->is_undefined());
  // Such a symbol is 0 wherever the object is loaded, and a relative relocation would add the load
  // address to it.
  if (entry && entry->visibility() != STV_DEFAULT && entry->type == orx_link_hash_undefweak) return false;
  // A distance between two places of the same object does not change with the load address;
  // anything absolute does.
  return !howto_of(at.type).pc_relative || !orx_elf_symbol_refs_local_p(entry, info_, true);
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_data(site &at) {
  if (!is_left_to_run_time(at)) return step::apply;
  const elf_link_hash_entry *const entry = at.entry;
  const edited_offset offset = orx_elf_section_offset(info_, section_, at.reloc.r_offset);
  // Room has been set aside for a relocation, so one that is not needed after all is written as a null one.
  if (!offset.is_kept() || (is_data_displacement(at.type) && !(entry && entry->is_dynamic()))) {
    // A displacement to a symbol without a dynamic index is still stored in the section after its
    // null relocation. If the place itself was deleted there is nothing to store.
    const step next = append_dynamic(at, {});
    return next == step::failed || offset.is_deleted() ? next : step::apply;
  }

  const orx_vma address = section_.output_address() + offset.offset;
  const uint32_t type = fit_to_alignment(at.type, address);
  // The dynamic linker finds the symbol by its index and adds the addend, so the link-time value
  // is not used. A PLT reference that binds to the object's own definition goes on to the forms
  // below instead.
  if (entry && entry->is_dynamic() &&
      !(at.is_plt && info_.shared && elf_symbolic_bind(info_, *entry) && entry->def_regular))
    return append_dynamic(at, {address, elf32_r_info(entry->dynindx, type), at.reloc.r_addend});
  const int64_t target = static_cast<int64_t>(at.value) + at.reloc.r_addend;
  // A full word needs just the load address added, which takes no symbol. Other fields keep their
  // own type and refer to a section's symbol.
  if (type == R_SPARC_32 || type == R_SPARC_64) return append_dynamic(at, {address, R_SPARC_RELATIVE, target});
  const auto symbol = dynamic_section_symbol(at);
  return symbol ? append_dynamic(at, {address, elf32_r_info(*symbol, type), target}) : step::failed;
}

/// The dynamic symbol of the output section in which the target lies, or of the one that stands in for that.
std::optional<uint32_t> sparc_relocation_pass::dynamic_section_symbol(const site &at) const {
  const asection *const target = at.is_plt ? table_.splt : at.section;
  if (orx_is_abs_section(target)) return STN_UNDEF;
  if (!target || !target->owner || !target->output_section) return orx_fail(orx_error_bad_value);
  if (orx_is_abs_section(target->output_section)) return STN_UNDEF;
  // An index of 0 means that the section has no dynamic symbol of its own; the text index section
  // then stands in, if it has one.
  for (const asection *output : {target->output_section, table_.text_index_section})
    if (output && elf_section_data(*output).dynindx != 0) return elf_section_data(*output).dynindx;
  orx_error_handler("%B: probably compiled without -fPIC?", job_.input.file);
  return orx_fail(orx_error_bad_value);
}

// ---- Storing the value.

sparc_relocation_pass::step sparc_relocation_pass::apply(site &at) {
  const reloc_howto_type &howto = howto_of(at.type);
  // A place that has been deleted from the output does not matter, and debugging sections may
  // refer to symbols that a shared library defines.
  if (at.unresolved && !(section_.flags.any(SEC_DEBUGGING) && at.entry->def_dynamic) &&
      !orx_elf_section_offset(info_, section_, at.reloc.r_offset).is_deleted()) {
    orx_error_handler("%B(%A+0x%lx): unresolvable %s relocation against symbol `%s'", job_.input.file, section_,
                      at.reloc.r_offset, howto.name, at.entry->name());
    // The pass goes on, so that further references of this kind are reported in the same run.
    has_unresolved_ = true;
  }
  if (at.type == R_SPARC_OLO10) return refuse(at, "is not supported");

  const orx_reloc_status_type status = store(at, howto);
  if (status == orx_reloc_overflow) report_overflow(at, howto);
  // An overflow has been handed to the linker's callback and does not stop this pass. Any other
  // bad status means that the place lies outside the section.
  return status == orx_reloc_ok || status == orx_reloc_overflow ? step::done : out_of_range(at);
}

orx_reloc_status_type sparc_relocation_pass::store(const site &at, const reloc_howto_type &howto) {
  const orx_vma offset = at.reloc.r_offset;
  const orx_vma value = at.value + at.reloc.r_addend;
  const orx_vma distance = value - (section_.output_address() + offset);
  // Narrow data at the very end of a section may have no whole word after it, such as one byte at
  // its last offset. A missing word therefore counts as an error only for types that rewrite one.
  const auto word = instruction(offset);
  if (const auto special = with_special_field(at.type, word.value_or(0), value, distance)) {
    if (!word) return orx_reloc_outofrange;
    set_instruction(offset, *special);
    // Two halves hold any 32-bit value; only the displacements can overflow.
    if (!howto.pc_relative) return orx_reloc_ok;
    // The word has been written already; the check decides only what is reported. It looks at the
    // byte distance, from which the table's shift derives the field.
    return orx_check_overflow(howto.complain_on_overflow, howto.bitsize, howto.rightshift,
                              job_.input.file.bits_per_address(), distance);
  }

  if (const auto range = immediate_range(at.type, word.value_or(0))) {
    // The table's check takes either sign, which lets through values that the processor reads as others: a 13-bit
    // immediate of 4096 is -4096, and a negative shift count a large one.
    const orx_reloc_status_type status =
        orx_final_link_relocate(howto, section_, job_.contents, offset, at.value, at.reloc.r_addend);
    // The value is cut to 32 bits and read as signed, so 0xfffff000 counts as -4096 and fits a
    // 13-bit immediate, whereas 4096 does not.
    const int64_t number = static_cast<int32_t>(static_cast<uint32_t>(value));
    return status == orx_reloc_ok && !range->holds(number) ? orx_reloc_overflow : status;
  }
  // If the call cannot be relaxed, control falls through and its displacement is stored in the
  // usual way.
  if ((at.type == R_SPARC_WDISP30 || at.type == R_SPARC_WPLT30) && !table_.do_relax.empty() &&
      table_.do_relax.contains(&section_) &&
      sparc_relax_call(job_.contents, offset, static_cast<int64_t>(distance), has_v9_branches(*info_.output_orx)))
    return orx_reloc_ok;
  return orx_final_link_relocate(howto, section_, job_.contents, offset, at.value, at.reloc.r_addend);
}

void sparc_relocation_pass::report_overflow(const site &at, const reloc_howto_type &howto) {
  const bool is_word = at.type == R_SPARC_32 || at.type == R_SPARC_UA32 || at.type == R_SPARC_DISP32;
  // Overflowing words are passed over in stabs debugging data and in places that do not reach the
  // output.
  if (is_word && ((section_.flags.any(SEC_DEBUGGING) && section_.name == ".stab") ||
                  orx_elf_section_offset(info_, section_, at.reloc.r_offset).is_deleted()))
    return;
  // Code tests such a symbol before it branches there.
  if (at.entry && at.entry->type == orx_link_hash_undefweak && howto.pc_relative) return;
  // The callback takes a global symbol as an entry; a local one has none and is named by text.
  const std::string_view name = at.entry ? "" : job_.input.display_name(job_.local_syms[at.reloc.symbol()], at.section);
  info_.callbacks->reloc_overflow(at.entry, name, howto.name, 0, place(at));
}

// ---- Small services.

std::optional<sparc_relocation_pass::value_range> sparc_relocation_pass::immediate_range(uint32_t type, uint32_t word) {
  using namespace sparc_fields;
  const auto signed_field = [](sparc_field field) {
    // For a width of 13, half is 4096 and the range is -4096 to 4095.
    const int64_t half = int64_t{1} << (field.width - 1);
    return value_range{-half, half - 1};
  };
  // For a width of 22 this gives 0 to 4194303.
  const auto unsigned_field = [](sparc_field field) { return value_range{0, (int64_t{1} << field.width) - 1}; };
  // The forms that take an immediate of the compare-and-branch instructions and of the traps, and `sethi`.
  constexpr sparc_field compare_bit{28, 1};
  // The masks select the opcode bits and the bit that says an immediate is present. With a
  // register operand the word does not match, and the field gets no range of its own.
  constexpr uint32_t branch_form = op.mask() | op2.mask() | compare_bit.mask() | immediate.mask();
  constexpr uint32_t compare_and_branch = op2(3) | compare_bit(1) | immediate(1);
  constexpr uint32_t trap_form = op.mask() | op3.mask() | immediate.mask();
  constexpr uint32_t trap = op(sparc_format_arithmetic) | op3(0x3a) | immediate(1);
  constexpr uint32_t sethi_form = op.mask() | op2.mask(), sethi = op2(4);
  switch (type) {
  case R_SPARC_13: return signed_field(simm13);
  case R_SPARC_11: return signed_field(simm11);
  case R_SPARC_10: return signed_field(simm10);
  // The high bits of a register, which no negative number fills.
  case R_SPARC_22: return (word & sethi_form) == sethi ? std::optional(unsigned_field(imm22)) : std::nullopt;
  // The software trap's number.
  case R_SPARC_7: return (word & trap_form) == trap ? std::optional(unsigned_field(imm7)) : std::nullopt;
  case R_SPARC_5:
  case R_SPARC_6:
    // Shifts are tried first because both types may occur in them; the signed five-bit form
    // applies to compare-and-branch alone.
    if (const auto limit = shift_count_limit(word)) return value_range{0, *limit};
    if (type == R_SPARC_5 && (word & branch_form) == compare_and_branch) return signed_field(imm5);
    return std::nullopt;
  default: return std::nullopt;
  }
}

int32_t *sparc_relocation_pass::got_slot(const site &at) const {
  std::vector<int32_t> &locals = job_.input.local_got;
  if (at.entry) return if_allocated(&at.entry->got);
  // The list may be shorter than the symbol table, or empty if the input uses no local slots, so
  // the index is checked first.
  return at.reloc.symbol() < locals.size() ? if_allocated(&locals[at.reloc.symbol()]) : nullptr;
}

int32_t *sparc_relocation_pass::if_allocated(int32_t *slot) const {
  // The first word is the header.
  return *slot > 0 && has_got_base(table_) && table_.sgot->output_section ? slot : nullptr;
}

/// A script may put the GOT anywhere within an output section, and may define its symbol elsewhere.
orx_vma sparc_relocation_pass::got_relative(int32_t slot) const {
  // The filled bit is masked off first: a slot value of 9 means offset 8. The result equals that
  // offset only when the GOT's symbol lies at the start of the section.
  return table_.sgot->output_address() + (slot & ~sparc_got_filled) - table_.hgot->address();
}

void sparc_relocation_pass::store_in_got(int32_t slot, orx_vma value) const {
  // The slot must still have its low bit clear, as it is used directly as a byte offset.
  store_unsigned(table_.sgot->contents.subspan(slot, elf_address_size), value);
}

sparc_relocation_pass::step sparc_relocation_pass::append_dynamic(const site &at, const elf_internal_rela &reloc) {
  // The lookup is kept for the remaining relocations of this section.
  if (!sreloc_) sreloc_ = table_.sreloc(section_);
  // The room was fixed when the sections were sized. One relocation more than was counted is
  // refused here, before it could run past the end of the contents.
  if (!sreloc_ || sreloc_->reloc_count >= sreloc_->contents.size() / elf_internal_rela::file_size)
    return refuse(at, "cannot be left to the dynamic linker");
  elf_append_rela(*sreloc_, reloc);
  return step::done;
}

std::optional<uint32_t> sparc_relocation_pass::instruction(orx_vma offset) const {
  // Yields nothing when fewer than four bytes remain at the offset.
  const auto bytes = slice(job_.contents, offset, sparc_insn_size);
  return bytes ? std::optional<uint32_t>(load_unsigned(*bytes)) : std::nullopt;
}

void sparc_relocation_pass::set_instruction(orx_vma offset, uint32_t word) const {
  // There is no range check here; the offset must be one at which instruction has already found a
  // word.
  store_unsigned(job_.contents.subspan(offset, sparc_insn_size), word);
}

sparc_relocation_pass::step sparc_relocation_pass::refuse(const site &at, std::string_view why) const {
  // The type is read from the relocation itself because at.type may have been replaced on the way,
  // and the message should name what the input contains.
  const reloc_howto_type *const howto = orx_sparc_elf_find_howto(at.reloc.type());
  orx_error_handler("%B(%A+0x%lx): relocation %s %s", job_.input.file, section_, at.reloc.r_offset,
                    howto ? std::string(howto->name) : format("type %u", at.reloc.type()), why);
  orx_set_error(orx_error_bad_value);
  return step::failed;
}
