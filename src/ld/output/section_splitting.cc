#include "ld/output/section_splitting.h"

#include "ld/linker.h"
#include "orx/core/operations.h"
#include "orx/elf/file_data.h"

namespace ld {
namespace {

/// What a run of link orders counts towards the limits.
struct section_load {
  uint64_t relocations = 0;
  uint64_t size = 0;
};

/// Offsets into string tables would be wrong in a second piece.
bool is_unsplittable(std::string_view name) {
  return (name.starts_with(".stab") && name.ends_with("str")) || name == "$VESK_STRINGS$";
}

class section_splitter {
public:
  section_splitter(linker &link, asection &section) : link_(link), original_(section), piece_(&section) {}

  void split() {
    const ld_config_type &config = link_.options.config;
    section_load total;
    orx_vma piece_start = 0;
    for (orx_link_order &order : std::exchange(link_.link_info.link_orders(original_), {})) {
      const section_load share = load_of(order);
      total = {total.relocations + share.relocations, total.size + share.size};
      const bool full = total.relocations >= config.split_by_reloc || total.size >= config.split_by_file;
      if (full && !link_.link_info.link_orders(*piece_).empty()) {
        start_piece(order.offset - piece_start);
        piece_start = order.offset;
        total = share;
      }
      order.offset -= piece_start;
      if (asection *input = order.input()) {
        input->output_section = piece_;
        input->output_offset = order.offset;
      }
      link_.link_info.link_orders(*piece_).push_back(std::move(order));
    }
    add_pieces_to_segments();
  }

private:
  section_load load_of(const orx_link_order &order) const {
    const asection *input = order.input();
    if (!link_.link_info.relocatable) return {0, input ? input->size : 0};
    return input ? section_load{input->reloc_count, input->size} : section_load{order.reloc() ? 1U : 0U, 0};
  }

  /// Makes what lies at and behind `offset` of the current piece a section of its own.
  void start_piece(orx_vma offset) {
    asection &next = clone_section();
    next.size = piece_->size - offset;
    next.vma = piece_->vma + offset;
    next.lma = piece_->lma + offset;
    piece_->size = offset;
    piece_ = new_pieces_.emplace_back(&next);
  }

  /// The segments have been decided already, and the pieces belong wherever the whole did.
  void add_pieces_to_segments() {
    if (new_pieces_.empty() || !orx_is_elf(link_.output_orx())) return;
    for (elf_segment_map &segment : elf_output(link_.output_orx()).seg_map)
      if (const auto at = std::ranges::find(segment.sections, &original_); at != segment.sections.end())
        segment.sections.insert(at + 1, new_pieces_.begin(), new_pieces_.end());
  }

  asection &clone_section() {
    orx &output = link_.output_orx();
    const std::string_view name = link_.tree.keep(orx_get_unique_section_name(output, name_stem(), &count_));
    asection *clone = orx_make_section_anyway_with_flags(output, name, original_.flags);
    if (!clone || !orx_copy_private_section_data(original_, *clone))
      link_.report.fatal("%F%P: clone section failed: %E\n");
    link_.link_info.hash->lookup(name, {.create = true, .follow = true})->define(*clone, 0);
    clone->alignment_power = original_.alignment_power;
    clone->user_set_vma = original_.user_set_vma;
    clone->output_section = clone;
    return *clone;
  }

  /// The name without a number at its end. COFF leaves room for only five characters before the new number.
  std::string_view name_stem() const {
    constexpr size_t coff_stem_size = 5;
    std::string_view stem = original_.name.substr(0, original_.name.find_last_not_of("0123456789") + 1);
    if (stem.size() > 1 && stem.ends_with('.')) stem.remove_suffix(1);
    if (link_.output_orx().flavour() != orx_target_coff_flavour || stem.size() <= coff_stem_size) return stem;
    if (original_.name.starts_with(".stab") || original_.name == "$VESK_SYMBOLS$")
      link_.report.fatal("%F%P: cannot create split section name for %s\n", original_.name);
    return stem.substr(0, coff_stem_size);
  }

  linker &link_;
  asection &original_;
  asection *piece_;
  std::vector<asection *> new_pieces_;
  int count_ = 0;
};

} // namespace

void split_sections(linker &link) {
  const ld_config_type &config = link.options.config;
  if (config.split_by_reloc == ld_config_type::unlimited_relocs &&
      config.split_by_file == ld_config_type::unlimited_size)
    return;
  std::vector<asection *> originals;
  for (asection &section : link.output_orx().sections)
    if (!is_unsplittable(section.name)) originals.push_back(&section);
  for (asection *section : originals) section_splitter(link, *section).split();
}

} // namespace ld
