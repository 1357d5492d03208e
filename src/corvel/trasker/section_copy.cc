#include "corvel/trasker/section_copy.h"

#include <algorithm>

#include "corvel/common/messages.h"
#include "corvel/trasker/failure_reports.h"
#include "corvel/trasker/section_selection.h"
#include "corvel/trasker/symbol_filter.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "orx/elf/section.h"

namespace corvel {
namespace {

/// What a section loses in a file of debugging information alone, where it only stands for its addresses.
constexpr section_flags substance_flags = SEC_HAS_CONTENTS | SEC_LOAD | SEC_GROUP;

/// A build id ties a file of debugging information to its program.
bool is_nondebug_keep_contents_section(const asection &section) {
  if (orx_is_elf_section(section)) return elf_section_data(section).this_hdr.sh_type == SHT_NOTE;
  return section.owner->flavour() == orx_target_coff_flavour && section.name == ".buildid";
}

struct section_identity {
  std::string_view name;
  section_flags flags;
  bool is_hollow = false; ///< Only its addresses and its size are kept.
};

section_identity new_identity(const copy_settings &settings, const asection &input, orx &output) {
  section_identity made{input.name, input.flags};
  if (const auto found = settings.section_renames.find(input.name); found != settings.section_renames.end()) {
    made.name = found->second.new_name;
    // New flags never cost a section its relocations, nor a loaded one the bytes that are to be loaded.
    if (const auto flags = found->second.flags)
      made.flags = *flags | (input.flags & (flags->any(SEC_LOAD) ? SEC_RELOC | SEC_HAS_CONTENTS : SEC_RELOC));
  }

  const bool takes_alloc_prefix = settings.prefix_alloc_sections_string && input.flags.any(SEC_ALLOC);
  if (const auto prefix = takes_alloc_prefix ? settings.prefix_alloc_sections_string : settings.prefix_sections_string)
    made.name = output.memory.copy(format("%s%s", *prefix, made.name));

  if (const section_change *const change = settings.change_sections.find(input.name, SECTION_CONTEXT_SET_FLAGS)) {
    made.flags = change->flags | (input.flags & (SEC_HAS_CONTENTS | SEC_RELOC));
  } else if (settings.strip_symbols == STRIP_NONDEBUG && made.flags.any(SEC_ALLOC | SEC_GROUP) &&
             !is_nondebug_keep_contents_section(input)) {
    made.flags.clear(substance_flags);
    made.is_hollow = true;
  }
  return made;
}

/// The size before any gap is filled.
orx_size_type new_size(const copy_settings &settings, const asection &input) {
  const byte_lane &lane = settings.lane;
  if (lane.is_chosen()) return (input.size + lane.interleave - 1) / lane.interleave * lane.width;
  return settings.extract_symbol ? 0 : input.size;
}

bool skip_section(const copy_settings &settings, const asection &input) {
  // The writer lists the members of a group itself.
  return settings.extract_symbol || !input.output_section || input.flags.any(SEC_GROUP) || input.size == 0;
}

bool has_bytes_to_copy(const asection &input) {
  return input.flags.any(SEC_HAS_CONTENTS) && input.output_section->flags.any(SEC_HAS_CONTENTS);
}

void set_addresses(const copy_settings &settings, const asection &input, asection &output) {
  const auto changed = [&](orx_vma address, section_context context, orx_vma section_change::*value) {
    const section_change *const change = settings.change_sections.find(input.name, context);
    if (!change) return address + settings.change_section_address;
    const bool is_set = (change->context & context).any(SECTION_CONTEXT_SET_VMA | SECTION_CONTEXT_SET_LMA);
    return (is_set ? 0 : address) + change->*value;
  };
  output.vma = changed(input.vma, SECTION_CONTEXT_VMA, &section_change::vma_val);
  output.lma = changed(input.lma, SECTION_CONTEXT_LMA, &section_change::lma_val);
  output.user_set_vma = true;
  // Gaps and file positions follow from the load addresses, so these must be final before anything is written.
  if (settings.lane.is_chosen() && !settings.extract_symbol && has_bytes_to_copy(input))
    output.lma /= settings.lane.interleave;
}

void reverse_groups(byte_span bytes, size_t group_size, std::string_view section) {
  if (bytes.size() % group_size != 0)
    fatal("cannot reverse bytes: length of section %s must be evenly divisible by %d", section, group_size);
  for (size_t offset = 0; offset < bytes.size(); offset += group_size)
    std::ranges::reverse(bytes.subspan(offset, group_size));
}

/// Where the section ends within the lane, zeros make up its width.
byte_vector select_lane(byte_view bytes, const byte_lane &lane) {
  byte_vector selected;
  for (size_t offset = lane.byte; offset < bytes.size(); offset += lane.interleave) {
    const byte_view part = bytes.subspan(offset, std::min<size_t>(lane.width, bytes.size() - offset));
    selected.insert(selected.end(), part.begin(), part.end());
    selected.resize(selected.size() + lane.width - part.size());
  }
  return selected;
}

} // namespace

bool setup_section(const copy_settings &settings, asection &input, orx &output, const orx_symbol_table &symbols) {
  const section_identity identity = new_identity(settings, input, output);
  asection *const made = orx_make_section_anyway_with_flags(output, identity.name, identity.flags);
  if (!made) return report_failure(output, "failed to create output section");
  if (identity.is_hollow && orx_is_elf(output)) {
    // Segments are copied by comparing the two sides, which must therefore agree.
    input.flags.clear(substance_flags);
    elf_section_data(*made).this_hdr.sh_type = SHT_NOBITS;
  }
  if (!orx_set_section_size(*made, new_size(settings, input)))
    return report_section_failure(*made, "failed to set size");
  input.output_section = made;
  input.output_offset = 0;
  set_addresses(settings, input, *made);
  made->alignment_power = input.alignment_power;
  made->entsize = input.entsize;
  if (settings.extract_symbol) return true;

  if (asymbol *const signature = input.flags.any(SEC_GROUP) ? group_signature(input, symbols) : nullptr) {
    signature->flags.set(BSF_KEEP);
    elf_section_data(input).group_id = signature;
  }
  return orx_copy_private_section_data(input, *made) || report_section_failure(*made, "failed to copy private data");
}

void dissolve_lost_groups(const orx &input) {
  if (!orx_is_elf(input)) return;
  for (const asection &member : input.sections) {
    const asection *const group = elf_section_data(member).sec_group;
    if (!group || !group->output_section || group->output_section->flags.any(SEC_GROUP)) continue;
    if (!member.output_section || !orx_is_elf_section(*member.output_section)) continue;
    orx_elf_section_data &copy = elf_section_data(*member.output_section);
    copy.this_hdr.sh_flags &= ~uint64_t{SHF_GROUP};
    copy.group_name.reset();
  }
}

bool copy_relocations_in_section(const copy_settings &settings, asection &input, const orx_symbol_table &symbols) {
  if (skip_section(settings, input)) return true;
  asection &output = *input.output_section;
  std::span<arelent> relocations;
  if (output.owner->format != orx_core && settings.strip_symbols != STRIP_NONDWO) {
    const auto read = read_relocations(input, symbols);
    if (!read) return report_section_failure(input);
    relocations = *read;
  }

  if (settings.strip_symbols == STRIP_ALL) {
    std::vector<arelent> kept;
    std::ranges::copy_if(relocations, std::back_inserter(kept), [&](const arelent &relocation) {
      return relocation.symbol && settings.is_specified_symbol(relocation.symbol->name, settings.keep_specific);
    });
    orx_set_reloc(output, kept);
  } else {
    // The input's relocations are read for this copy alone, and stay until the output has been written.
    orx_set_reloc_in_place(output, relocations);
  }
  if (output.reloc_count == 0) output.flags.clear(SEC_RELOC);
  return true;
}

bool copy_section(const copy_settings &settings, asection &input) {
  if (skip_section(settings, input)) return true;
  asection &output = *input.output_section;
  if (output.flags.none(SEC_HAS_CONTENTS)) return true;
  if (!has_bytes_to_copy(input)) return fill_section(output, 0, new_size(settings, input), 0);

  auto bytes = orx_get_full_section_contents(input);
  if (!bytes) return report_section_failure(input);
  byte_vector edited;
  if (settings.reverse_bytes != 0) {
    edited.assign(bytes->begin(), bytes->end());
    reverse_groups(edited, settings.reverse_bytes, input.name);
    bytes = edited;
  }
  if (settings.lane.is_chosen()) bytes = edited = select_lane(*bytes, settings.lane);
  return orx_set_section_contents(output, *bytes) || report_section_failure(output);
}

bool fill_section(asection &section, orx_size_type offset, orx_size_type size, uint8_t value) {
  constexpr orx_size_type block_size = 8192;
  const byte_vector block(std::min(size, block_size), value);
  for (orx_size_type done = 0; done < size; done += block_size)
    if (!orx_set_section_contents(section, byte_view(block).first(std::min(size - done, block_size)), offset + done))
      return report_section_failure(section);
  return true;
}

} // namespace corvel
