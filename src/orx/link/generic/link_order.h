// Link orders: the linker's description of what an output section consists of.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "orx/core/relocation_code.h"
#include "orx/core/section.h"

struct orx_link_info;

/// Copy an input section.
struct orx_indirect_link_order {
  asection *section;
};

/// Write these bytes, repeated or cut to the size of the order; the architecture's fill when there are none.
struct orx_data_link_order {
  std::vector<uint8_t> contents;
  /// Only fills the room that the alignment of the input section after it leaves, so that a new layout of the
  /// section's inputs does without it.
  bool aligns = false;
};

/// Make a relocation against an output section or, when that is null, against a named symbol.
struct orx_link_order_reloc {
  orx_reloc_code_real_type reloc;
  asection *section = nullptr;
  std::string_view name;
  orx_vma addend = 0;

  /// What messages call the target.
  std::string_view target_name() const { return section ? section->name : name; }
};

/// One piece of an output section.
struct orx_link_order {
  orx_vma offset = 0;
  orx_vma size = 0;
  std::variant<orx_indirect_link_order, orx_data_link_order, orx_link_order_reloc> u;

  /// The input section of an indirect order; null for the other kinds.
  asection *input() const {
    const auto *indirect = std::get_if<orx_indirect_link_order>(&u);
    return indirect ? indirect->section : nullptr;
  }

  /// The relocation of a relocation order; null for the other kinds.
  const orx_link_order_reloc *reloc() const { return std::get_if<orx_link_order_reloc>(&u); }
};

/// Sets `linker_mark` on each input section that a link order of the output takes, which is what a final link copies.
void orx_mark_ordered_inputs(orx_link_info &info);

/// Carries out a data order, or copies an input section of a format that the caller's final link does not know.
[[nodiscard]] bool orx_default_link_order(orx_link_info &info, asection &section, const orx_link_order &order);

/// The number of relocation orders among `orders`.
size_t orx_count_link_order_relocs(std::span<const orx_link_order> orders);

/// Relocates an input section by its canonical symbols and relocations, and writes it to its place in the output. In a
/// relocatable link, the relocations that the output needs are appended to `kept`.
[[nodiscard]] bool orx_copy_input_section(orx_link_info &info, asection &input, std::vector<arelent> &kept);

/// Writes the addend of a relocation order into the section, for a relocation type that keeps it there.
[[nodiscard]] bool orx_write_inplace_addend(orx_link_info &info, asection &section, const orx_link_order &order,
                                            const reloc_howto_type &howto, orx_vma addend);
