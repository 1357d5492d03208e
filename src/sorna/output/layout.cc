/*
 * Turns the subsections of each section into one chain of fragments with final addresses, and then
 * into plain fills. Every section is padded and chained before relaxation starts, since a size in
 * one section may depend on symbols in another. Relaxation works with provisional symbol values;
 * once it has ended, symbols are marked final, and the last walk turns the chosen sizes into bytes
 * or repeat counts and sets the section sizes.
 */
#include "sorna/output/layout.h"

#include "sorna/assembly.h"
#include "sorna/debug/call_frames.h"
#include "sorna/debug/line_table.h"
#include "sorna/expr/resolution.h"
#include "sorna/output/relaxation.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

/// Pads the section to its alignment, and leaves each subsection ending in an empty fill.
void subsegs_finish_section(assembly &as, segment &section) {
  section_table &sections = as.sections;
  const asection &settings = *section.orx_section;
  // In a mergeable section every subsection is padded to the power of two that divides the entry
  // size: 4 bytes for entries of 12.
  const unsigned entry_power = section.has(SEC_MERGE) && settings.entsize != 0 ? std::countr_zero(settings.entsize) : 0;
  for (const subsection &chain : section.subsections()) {
    sections.subseg_set(section, chain.number);
    const bool is_last = chain.frch_next == nullptr;
    // After an error, padding would only add complaints of its own.
    unsigned power = as.messages.had_errors() ? 0 : std::max(is_last ? settings.alignment_power : 0, entry_power);
    // What an alignment directive took for the start of the next subsection must hold.
    if (!as.messages.had_errors() && !is_last && chain.frch_next == section.aligned_chain)
      power = std::max(power, section.assumed_alignment);
    // If the offset is already known and fits, as 24 does for a power of 3, no alignment fragment
    // is needed.
    const std::optional<uint64_t> offset = sections.fixed_section_offset();
    if (offset && *offset % (uint64_t{1} << power) == 0) {
      sections.end_frag();
      continue;
    }
    if (section.has(SEC_CODE))
      sections.frag_align_code(power, 0);
    else
      sections.frag_align(power);
    // Sizes are measured up to the next fragment, so one of varying size must not come last; the
    // empty fill gives it a successor.
    sections.frag_now().frag_wane();
  }
}

void chain_frchains_together(segment &section) {
  // `link` is the place where the next subsection's first fragment belongs: at first the head of
  // the section, later the end of the subsection before.
  fragment **link = &section.first_frag;
  for (subsection &chain : section.subsections()) {
    *link = chain.frch_root;
    link = &chain.frch_last->fr_next;
    section.fixups.splice(chain.fixups);
  }
}

void merge_data_into_text(assembly &as) {
  segment &text = as.sections.text_section(), &data = as.sections.data_section();
  // Whatever named the data section meant its first byte.
  if (symbol *start = std::exchange(data.sym, nullptr)) {
    start->name = temporary_name;
    start->flags = {};
    // This has to be read before the data chain is handed over below, which empties
    // `data.first_frag`.
    start->frag = data.first_frag;
  }
  const auto move = [&](symbol *label) {
    if (label->section == &data) label->section = &text;
  };
  // Labels live in three places, and one left behind would still count as part of the data
  // section, now without fragments.
  for (symbol *entry = as.symbols.symbol_rootP(); entry; entry = entry->sy_next) move(entry);
  std::ranges::for_each(as.symbols.local_symbols(), move);
  std::ranges::for_each(as.symbols.shadows(), move);

  // The data fragments get their addresses as the tail of the text section, so this comes before
  // relaxation. The data section itself ends up with size 0.
  text.last_subsection().frch_last->fr_next = std::exchange(data.first_frag, nullptr);
  text.record_alignment(data.orx_section->alignment_power);
  text.fixups.splice(data.fixups);
}

/// The bytes between the fixed part and the next fragment.
int64_t variable_size(const fragment &frag) {
  // A fragment at 16 with 5 fixed bytes and a successor at 24 has 3 variable bytes. A negative
  // result means that the successor begins too early.
  return static_cast<int64_t>(frag.fr_next->fr_address - frag.fr_address - frag.fr_fix);
}

void convert_padding(assembly &as, fragment &frag) {
  as.sparc->sparc_handle_align(frag);
  // From here on `fr_offset` counts repeats of the `fr_var`-byte pattern: 12 bytes of padding with
  // a 4-byte pattern make 3.
  frag.fr_offset = variable_size(frag) / frag.fr_var;
  if (frag.fr_offset < 0) {
    as_bad_where(as, frag.where, "attempt to .org/.space backwards? (%ld)", frag.fr_offset);
    frag.fr_offset = 0;
  }
  frag.fr_type = rs_fill;
}

/// Relaxation has gone by provisional values, which report no faults.
void check_org_target(assembly &as, const segment &section, const fragment &frag) {
  if (!frag.fr_symbol) return;
  resolve_symbol_value(as, *frag.fr_symbol);
  const segment &target = *frag.fr_symbol->section;
  if (&target != &section && !target.is_absolute()) as_bad_where(as, frag.where, "invalid segment \"%s\"", target.name);
}

void convert_leb128(assembly &as, fragment &frag) {
  const symbol *operand = frag.fr_symbol;
  const int64_t value = resolve_symbol_value(as, *frag.fr_symbol);
  if (!operand->is_defined() || operand->is_common()) {
    // For an equated symbol, the message names the symbol behind it, which is the undefined one.
    if (operand->is_equated()) operand = operand->value.X_add_symbol;
    as_bad_where(as, frag.where, "leb128 operand is an undefined symbol: %s", operand->name);
  }
  output_leb128(frag.fr_literal(frag.fr_fix, frag.fr_offset), static_cast<uint64_t>(value), frag.fr_subtype != 0);
  // `fr_offset` was the length that relaxation chose, so the encoded bytes now join the fixed
  // part: 3 fixed bytes and a 2-byte value make 5.
  frag.fr_fix += frag.fr_offset;
  frag.frag_wane();
}

void convert_to_fill(assembly &as, const segment &section, fragment &frag) {
  switch (frag.fr_type) {
  case rs_fill: return;
  case rs_org: check_org_target(as, section, frag); return convert_padding(as, frag);
  case rs_space:
    // The value itself is not needed, as the size follows from the addresses; resolving it again
    // lets faults be reported.
    if (frag.fr_symbol) resolve_symbol_value(as, *frag.fr_symbol);
    return convert_padding(as, frag);
  case rs_align:
  case rs_align_code:
  case rs_align_test: return convert_padding(as, frag);
  case rs_leb128: return convert_leb128(as, frag);
  case rs_cfa: return eh_frame_convert_frag(as, frag);
  case rs_dwarf2dbg: return dwarf2dbg_convert_frag(as, frag);
  case rs_dummy: as_abort(as);
  }
}

void size_seg(assembly &as, segment &section) {
  uint64_t size = 0;
  for (fragment *frag = section.first_frag; frag; frag = frag->fr_next) {
    convert_to_fill(as, section, *frag);
    // Each fragment overwrites the last result, so the final one decides. It is an empty fill, and
    // its address plus fixed part is the end of the section. The conversion comes first because it
    // can enlarge `fr_fix`.
    size = frag->fr_address + frag->fr_fix;
  }
  if (size > max_section_size) as_bad(as, "section %s is larger than 4 GiB", section.name);

  asection &output = *section.orx_section;
  if (size != 0 && !section.bss) output.flags.set(SEC_HAS_CONTENTS);
  output.flags.clear(SEC_RELOC);
  as_assert(as, orx_set_section_size(output, size));
}

} // namespace

void lay_out_sections(assembly &as) {
  const std::vector<segment *> &sections = as.sections.all();
  for (segment *section : sections) {
    subsegs_finish_section(as, *section);
    chain_frchains_together(*section);
  }
  if (as.options.flag_readonly_data_in_text) merge_data_into_text(as);
  relax_sections(as);

  // Resolving gives final values and reports faults from here on, so this must follow relaxation
  // and precede the conversions.
  as.symbols.finalize_syms = true;
  for (segment *section : sections) size_seg(as, *section);
}

} // namespace sorna
