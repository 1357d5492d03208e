// Sorting the combined dynamic relocations, in the place where the inputs of their output section have them.
#include <algorithm>
#include <tuple>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/link/elf/dynamic_output.h"
#include "orx/link/elf/hash_table.h"

namespace {

struct elf_link_sort_rela {
  elf_internal_rela rela;
  elf_reloc_type_class type;
  orx_vma first_of_symbol = 0; ///< The lowest offset among the relocations of the same symbol.
};

std::vector<asection *> inputs_of(orx_link_info &info, const asection &section) {
  std::vector<asection *> inputs;
  for (const orx_link_order &order : info.link_orders(section))
    if (order.input()) inputs.push_back(order.input());
  return inputs;
}

/// With both sections there, the sizes of their inputs tell which form is in use: RELA unless they speak against it.
std::optional<bool> sizes_speak_for_rela(orx_link_info &info, const asection &rela, const asection &rel) {
  std::optional<bool> vote;
  for (const asection *section : {&rela, &rel})
    for (const asection *input : inputs_of(info, *section)) {
      const bool fits_rela = input->size % elf_internal_rela::file_size == 0;
      const bool fits_rel = input->size % elf_internal_rela::rel_file_size == 0;
      if (fits_rela && fits_rel) continue;
      if ((!fits_rela && !fits_rel) || vote == !fits_rela) {
        orx_error_handler("%B: Unable to sort relocs - they are %s", info.output_orx,
                          fits_rela || fits_rel ? "in more than one size" : "of an unknown size");
        orx_set_error(orx_error_invalid_operation);
        return std::nullopt;
      }
      vote = fits_rela;
    }
  return vote.value_or(true);
}

/// Returns the number of relative relocations.
size_t sort(std::vector<elf_link_sort_rela> &relocs) {
  const auto is_relative = [](const elf_link_sort_rela &reloc) { return reloc.type == reloc_class_relative; };
  std::ranges::stable_sort(relocs, {}, [&](const elf_link_sort_rela &reloc) {
    return std::tuple(!is_relative(reloc), reloc.rela.symbol(), reloc.rela.r_offset);
  });

  const std::span others(std::ranges::partition_point(relocs, is_relative), relocs.end());
  for (size_t i = 0; i < others.size(); ++i) {
    const bool continues = i > 0 && others[i].rela.symbol() == others[i - 1].rela.symbol();
    others[i].first_of_symbol = continues ? others[i - 1].first_of_symbol : others[i].rela.r_offset;
  }
  std::ranges::stable_sort(others, {}, [](const elf_link_sort_rela &reloc) {
    return std::tuple(reloc.type, reloc.first_of_symbol, reloc.rela.r_offset);
  });
  return relocs.size() - others.size();
}

sorted_dynamic_relocs sort_section(orx_link_info &info, const asection &section, bool has_addends) {
  const size_t size = has_addends ? elf_internal_rela::file_size : elf_internal_rela::rel_file_size;
  std::vector<byte_span> slots;
  for (const asection *input : inputs_of(info, section)) {
    // Relocations that an input has brought along are not in memory.
    if (input->contents.size() < input->size) return {};
    for (size_t offset = 0; offset + size <= input->size; offset += size)
      slots.push_back(input->contents.subspan(offset, size));
  }
  if (slots.size() * size != section.size) return {};

  const byte_order order = info.output_orx->order();
  std::vector<elf_link_sort_rela> relocs;
  for (const byte_span slot : slots) {
    byte_reader in(slot, order);
    const auto reloc = has_addends ? elf_internal_rela::decode(in) : elf_internal_rela::decode_rel(in);
    relocs.push_back({reloc, elf_hash_table(info).reloc_type_class(reloc)});
  }
  const size_t relative_count = sort(relocs);
  for (size_t i = 0; i < slots.size(); ++i)
    if (has_addends)
      relocs[i].rela.encode(slots[i], order);
    else
      relocs[i].rela.encode_rel(slots[i], order);
  return {&section, relative_count};
}

} // namespace

sorted_dynamic_relocs elf_link_sort_relocs(orx_link_info &info) {
  const auto filled = [&](std::string_view name) {
    const asection *const section = orx_get_section_by_name(*info.output_orx, name);
    return section && section->size != 0 ? section : nullptr;
  };
  const asection *const rela = filled(".rela.dyn"), *const rel = filled(".rel.dyn");
  if (!rela && !rel) return {};
  const auto has_addends = rela && rel ? sizes_speak_for_rela(info, *rela, *rel) : rela != nullptr;
  return has_addends ? sort_section(info, *has_addends ? *rela : *rel, *has_addends) : sorted_dynamic_relocs();
}
