// The four models of thread-local access, and the rewriting of each into the cheapest that the link allows:
//
//   general dynamic  asks the run time for the variable's address, with a GOT pair of module and offset
//   local dynamic    asks it for the address of the module's block, and adds a constant
//   initial exec     loads the offset from the thread pointer, %g7, out of the GOT
//   local exec       has that offset as a constant
#include "orx/link/elf/section_editing.h"
#include "orx/link/sparc/instructions.h"
#include "orx/link/sparc/relocation_groups.h"
#include "orx/link/sparc/relocation_pass.h"

using namespace sparc_instructions;

sparc_got_kind sparc_relocation_pass::got_kind(const site &at) const {
  if (at.entry) return at.entry->tls_type;
  const std::vector<sparc_got_kind> &kinds = table_.inputs[&job_.input].local_got_tls_type;
  return at.reloc.symbol() < kinds.size() ? kinds[at.reloc.symbol()] : sparc_got_kind::unknown;
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_tls(site &at) {
  switch (at.type) {
  case R_SPARC_TLS_GD_HI22:
  case R_SPARC_TLS_GD_LO10:
  case R_SPARC_TLS_IE_HI22:
  case R_SPARC_TLS_IE_LO10: return prepare_tls_slot(at);
  case R_SPARC_TLS_LDM_HI22:
  case R_SPARC_TLS_LDM_LO10:
    if (!info_.shared) return rewrite_tls_instruction(at);
    return prepare_tls_got(at, if_allocated(&table_.tls_ldm_got));
  case R_SPARC_TLS_LDO_HIX22:
  case R_SPARC_TLS_LDO_LOX10:
    if (!info_.shared) {
      at.type = at.type == R_SPARC_TLS_LDO_HIX22 ? R_SPARC_TLS_LE_HIX22 : R_SPARC_TLS_LE_LOX10;
      return prepare_local_exec(at);
    }
    [[fallthrough]];
  case R_SPARC_TLS_DTPOFF32:
  case R_SPARC_TLS_DTPOFF64: at.value -= dtpoff_base(); return step::apply;
  case R_SPARC_TLS_LE_HIX22:
  case R_SPARC_TLS_LE_LOX10: return prepare_local_exec(at);
  case R_SPARC_TLS_GD_CALL:
  case R_SPARC_TLS_LDM_CALL: return prepare_tls_call(at);
  case R_SPARC_TLS_GD_ADD:
  case R_SPARC_TLS_LDM_ADD:
  case R_SPARC_TLS_LDO_ADD:
  case R_SPARC_TLS_IE_LD:
  case R_SPARC_TLS_IE_LDX: return rewrite_tls_instruction(at);
  case R_SPARC_TLS_IE_ADD: return step::done;
  default: return step::apply;
  }
}

/// The two halves of the GOT offset of a general-dynamic or initial-exec access.
sparc_relocation_pass::step sparc_relocation_pass::prepare_tls_slot(site &at) {
  const bool is_high = at.type == R_SPARC_TLS_GD_HI22 || at.type == R_SPARC_TLS_IE_HI22;
  at.type = sparc_elf_tls_transition(at.type, info_.shared, table_.inputs[&job_.input].has_tlsgd, is_local_exec(at));
  if (at.type == R_SPARC_REV32) return step::apply;
  if (!is_local_exec(at)) {
    if (got_kind(at) == sparc_got_kind::initial_exec) at.type = is_high ? R_SPARC_TLS_IE_HI22 : R_SPARC_TLS_IE_LO10;
    return prepare_tls_got(at, got_slot(at));
  }

  // The offset is negative, so the `add` of its low half becomes an `xor`.
  const auto word = instruction(at.reloc.r_offset);
  if (!word) return out_of_range(at);
  if (!is_high)
    set_instruction(at.reloc.r_offset, *word | arithmetic(op3_xor, g0, g0, g0) | sparc_fields::immediate(1));
  return prepare_local_exec(at);
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_tls_got(site &at, int32_t *slot) {
  if (!slot) return refuse(at, "has no GOT slot");
  if ((*slot & sparc_got_filled) == 0) {
    const uint32_t symbol = at.entry && at.entry->is_dynamic() ? at.entry->dynindx : STN_UNDEF;
    const orx_vma address = table_.sgot->output_address() + *slot;
    const orx_vma offset = symbol == STN_UNDEF ? at.value - dtpoff_base() : 0;
    const bool is_initial_exec = at.type == R_SPARC_TLS_IE_HI22 || at.type == R_SPARC_TLS_IE_LO10;
    const bool is_general = at.type == R_SPARC_TLS_GD_HI22 || at.type == R_SPARC_TLS_GD_LO10;

    if (is_initial_exec)
      elf_append_rela(*table_.srelgot,
                      {address, elf32_r_info(symbol, R_SPARC_TLS_TPOFF32), static_cast<int64_t>(offset)});
    else
      elf_append_rela(*table_.srelgot, {address, elf32_r_info(symbol, R_SPARC_TLS_DTPMOD32)});
    if (is_general && symbol != STN_UNDEF)
      elf_append_rela(*table_.srelgot, {address + elf_address_size, elf32_r_info(symbol, R_SPARC_TLS_DTPOFF32)});
    else if (is_general)
      store_in_got(*slot + elf_address_size, offset);
    *slot |= sparc_got_filled;
  }
  at.value = got_relative(*slot);
  at.unresolved = false;
  return step::apply;
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_local_exec(site &at) {
  if (!info_.shared) {
    at.value = tpoff(at.value);
    return step::apply;
  }
  // Only the dynamic linker knows where a shared object's block lies.
  const edited_offset offset = orx_elf_section_offset(info_, section_, at.reloc.r_offset);
  if (!offset.is_kept()) return append_dynamic(at, {});
  return append_dynamic(at, {section_.output_address() + offset.offset, at.type,
                             static_cast<int64_t>(at.value - dtpoff_base()) + at.reloc.r_addend});
}

sparc_relocation_pass::step sparc_relocation_pass::prepare_tls_call(site &at) {
  const bool is_general = at.type == R_SPARC_TLS_GD_CALL;
  if (is_general ? is_local_exec(at) : !info_.shared) return rewrite_tls_instruction(at);
  if (is_general && (!info_.shared || got_kind(at) == sparc_got_kind::initial_exec))
    return load_offset_in_place_of_call(at);

  elf_link_hash_entry *const function = table_.lookup(sparc_tls_get_addr, {.follow = true});
  if (!function) return refuse(at, "has no function to call");
  at.entry = sparc_entry(function);
  at.unresolved = function->is_defined() && !function->section->output_section;
  at.value = function->is_defined() && !at.unresolved ? function->address() : 0;
  at.type = R_SPARC_WPLT30;
  return prepare_plt(at);
}

/// General dynamic becomes initial exec: the delay slot moves up, and the thread pointer is added after it.
sparc_relocation_pass::step sparc_relocation_pass::load_offset_in_place_of_call(const site &at) {
  const orx_vma call = at.reloc.r_offset, delay = call + sparc_insn_size;
  const auto slot = instruction(delay);
  if (!slot) return out_of_range(at);
  set_instruction(delay, arithmetic(op3_add, g7, o0, o0));

  const std::span later = std::span(job_.relocs).subspan(position_ + 1);
  if (!later.empty() && later[0].r_info == elf32_r_info(at.reloc.symbol(), R_SPARC_TLS_GD_ADD) &&
      later[0].r_offset == delay && sparc_fields::rd.of(*slot) == o0) {
    set_instruction(call, as_load(*slot));
    ++position_;
    return step::done;
  }
  set_instruction(call, *slot);
  for (elf_internal_rela &reloc : later)
    if (reloc.r_offset == delay) reloc.r_offset = call;
  return step::done;
}

/// The instructions that take no value, and change only when their model does.
sparc_relocation_pass::step sparc_relocation_pass::rewrite_tls_instruction(const site &at) {
  const auto word = instruction(at.reloc.r_offset);
  if (!word) return out_of_range(at);
  const uint32_t source = sparc_fields::rs2.of(*word), destination = sparc_fields::rd.of(*word);
  std::optional<uint32_t> rewritten;
  switch (at.type) {
  case R_SPARC_TLS_GD_ADD:
    if (is_local_exec(at))
      rewritten = from_thread_pointer(*word);
    else if (!info_.shared || got_kind(at) == sparc_got_kind::initial_exec)
      rewritten = as_load(*word);
    break;
  case R_SPARC_TLS_IE_LD:
  case R_SPARC_TLS_IE_LDX:
    if (is_local_exec(at)) rewritten = source == destination ? nop : mov(source, destination);
    break;
  case R_SPARC_TLS_LDO_ADD:
    if (!info_.shared) rewritten = from_thread_pointer(*word);
    break;
  case R_SPARC_TLS_LDM_CALL: rewritten = mov(g0, o0); break;
  default:
    if (!info_.shared) rewritten = nop;
  }
  if (rewritten) set_instruction(at.reloc.r_offset, *rewritten);
  return step::done;
}
