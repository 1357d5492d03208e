#include "ld/layout/sizing_pass.h"

#include "ld/linker.h"

namespace ld {
namespace {

orx_vma align_power(orx_vma address, unsigned power) { return align_up(address, orx_vma{1} << power); }

class sizing_pass {
public:
  sizing_pass(linker &link, sizing_mode mode, relro_bounds &relro)
      : link_(link), report_(link.report), expld_(link.expld), mode_(mode), relro_(relro),
        relocatable_(link.link_info.relocatable), os_(&link.tree.abs_output_section()) {}

  void walk(statement_list &list) {
    // A FILL lasts to the end of the list that it stands in.
    const fill_type *const outer_fill = fill_;
    for (statement &each : list) std::visit([this](auto &kind) { size(kind); }, each.kind);
    fill_ = outer_fill;
  }

  bool relax_again = false;

private:
  /// How the start of a section came about.
  struct start_alignment {
    unsigned power = 0;
    orx_vma skipped = 0;
  };

  // ---- Output sections.

  void size(lang_output_section_statement_type *os) {
    if (os->dropped || orx_is_abs_section(os->orx_section)) return;
    const bool coff = link_.output_orx().flavour() == orx_target_coff_flavour;
    if (coff && relocatable_ && !os->addr_tree) os->addr_tree = link_.expressions.exp_intop(0);
    if (os->addr_tree) move_to_address(*os);
    if (!os->orx_section) return;
    asection &section = *os->orx_section;
    if (coff && section.flags.any(SEC_COFF_SHARED_LIBRARY)) return copy_shared_library_address(*os);

    const start_alignment alignment = set_address(*os);
    const orx_vma dot_before = dot_;
    size_contents(*os);
    report_.info_assert(!os->ignored || section.size == 0);
    dot_ = os->ignored ? dot_before : section.vma;
    section.lma = load_address(*os, alignment);
    os->processed_lma = true;
    if (!os->ignored) step_over(*os);
  }

  void move_to_address(lang_output_section_statement_type &os) {
    os.processed_vma = false;
    const etree_value_type address = expld_.exp_fold_tree(*os.addr_tree, *orx_abs_section_ptr, dot_);
    if (address.valid_p)
      dot_ = address.address();
    else if (!is_trial())
      report_.fatal("%F%S: non constant or forward reference address expression for section %s\n",
                    os.addr_tree->position, os.name);
  }

  /// Such a section stays where its library was linked.
  void copy_shared_library_address(lang_output_section_statement_type &os) {
    const std::vector<asection *> &inputs = link_.link_info.mapped_inputs(*os.orx_section);
    if (inputs.size() != 1) return report_.einfo("%P%X: Internal error on COFF shared library section %s\n", os.name);
    os.orx_section->vma = os.orx_section->lma = inputs[0]->vma;
    os.orx_section->size = inputs[0]->size;
  }

  start_alignment set_address(lang_output_section_statement_type &os) {
    asection &section = *os.orx_section;
    const orx_vma start = os.addr_tree ? dot_ : choose_region(os).current;
    const unsigned power = os.addr_tree ? os.section_alignment.value_or(0) : section.alignment_power;
    section.vma = section.lma = align_power(start, power);
    section.user_set_vma = true;
    section.output_offset = 0;
    const orx_vma skipped = section.vma - start;
    if (skipped != 0 && !is_trial() && (os.addr_tree || link_.options.config.warn_section_align))
      report_.einfo("%P: warning: changing start of section %s by %lu bytes\n", os.name, skipped);
    return {power, skipped};
  }

  lang_memory_region_type &choose_region(lang_output_section_statement_type &os) {
    const asection &section = *os.orx_section;
    if (!os.region || (os.region->is_default() && section.flags.any(SEC_ALLOC | SEC_LOAD)))
      os.region = &link_.regions.lang_memory_default(section);
    const bool homeless = os.region->is_default() && link_.regions.any_declared() && is_loadable(section);
    if (homeless && mode_.check_regions && !os.ignored && !relocatable_) {
      if (link_.options.check_section_addresses())
        report_.fatal("%P%F: error: no memory region specified for loadable section `%s'\n", os.name);
      report_.einfo("%P: warning: no memory region specified for loadable section `%s'\n", os.name);
    }
    return *os.region;
  }

  void size_contents(lang_output_section_statement_type &os) {
    lang_output_section_statement_type *const outer = std::exchange(os_, &os);
    const fill_type *const outer_fill = std::exchange(fill_, os.fill);
    dot_ = os.orx_section->vma;
    walk(os.children);
    os.processed_vma = true;
    fill_ = outer_fill;
    os_ = outer;
  }

  orx_vma load_address(lang_output_section_statement_type &os, start_alignment alignment) {
    if (os.load_base) return expld_.exp_get_address(*os.load_base, "load base");
    if (os.lma_region) {
      if (os.align_lma_with_input) return os.lma_region->current + alignment.skipped;
      const unsigned power = os.lma_region == os.region ? alignment.power : os.section_alignment.value_or(0);
      return align_power(os.lma_region->current, power);
    }

    // Otherwise the section is loaded at the same distance from its address as the one before it in its region.
    const asection &section = *os.orx_section;
    const lang_output_section_statement_type *previous = region_of(os).last_os;
    if (!previous || section.flags.none(SEC_ALLOC)) return section.vma;
    const asection &last = *previous->orx_section;
    if (dot_ < last.vma && section.size != 0 && dot_ + section.size <= last.vma) {
      if (last.vma != last.lma) report_.einfo("%P: warning: dot moved backwards before `%s'\n", os.name);
      return section.vma;
    }
    const bool overlay = os.sectype == section_type::overlay_section;
    return align_power(overlay ? last.lma + last.size : dot_ + (last.lma - last.vma), alignment.power);
  }

  /// Moves the location counter and the regions behind a section.
  void step_over(lang_output_section_statement_type &os) {
    const asection &section = *os.orx_section;
    lang_memory_region_type &region = region_of(os);
    const bool sets_example =
        section.size != 0 || (region.last_os ? dot_ >= region.last_os->orx_section->vma : section.vma != section.lma);
    if (sets_example && is_loadable(section) && !os.lma_region && !relocatable_) region.last_os = &os;

    const orx_size_type extent = address_space_of(section, relocatable_);
    dot_ += extent;
    if (os.update_dot_tree) expld_.exp_fold_tree(*os.update_dot_tree, *orx_abs_section_ptr, dot_);
    if (!os.region || section.flags.none(SEC_ALLOC | SEC_LOAD)) return;

    os.region->current = dot_;
    os_region_check(os, *os.region, os.addr_tree, section.vma);
    if (os.lma_region && os.lma_region != os.region && (section.flags.any(SEC_LOAD) || os.align_lma_with_input)) {
      os.lma_region->current = section.lma + extent;
      os_region_check(os, *os.lma_region, false, section.lma);
    }
  }

  void os_region_check(const lang_output_section_statement_type &os, lang_memory_region_type &region, bool has_address,
                       orx_vma base) {
    const bool inside = region.current >= region.origin && region.current - region.origin <= region.length;
    // A section that ends with the address space leaves the counter at 0.
    const bool wrapped = region.current == region.origin + region.length && base != 0;
    if (!mode_.check_regions || inside || wrapped) return;
    if (has_address)
      report_.einfo("%X%P: address 0x%v of %B section `%s' is not within region `%s'\n", region.current,
                    os.orx_section->owner, os.name, region.name);
    else if (!std::exchange(region.had_full_message, true))
      report_.einfo("%X%P: %B section `%s' will not fit in region `%s'\n", os.orx_section->owner, os.name, region.name);
  }

  // ---- Their contents.

  void size(wild_statement &wild) {
    for (input_section_statement &input : wild.children) size(input);
  }

  void size(input_section_statement &input) {
    asection &section = *input.section;
    asection &output = *os_->orx_section;
    if (mode_.relax) relax(section);
    orx_vma start = dot_;
    if (section.flags.none(SEC_EXCLUDE)) {
      if (os_->subsection_alignment) section.alignment_power = *os_->subsection_alignment;
      output.alignment_power = std::max(output.alignment_power, section.alignment_power);
      start = align_power(dot_, section.alignment_power);
    }
    pad_to(input.pad, start);
    section.output_offset = start - output.vma;
    if (section.flags.none(SEC_EXCLUDE)) advance(section.size);
  }

  void relax(asection &section) {
    bool again = false;
    if (!orx_link_operations_of(*section.owner).relax_section(section, link_.link_info, again))
      report_.fatal("%P%F: can't relax section: %E\n");
    relax_again |= again;
  }

  void size(data_statement &data) {
    data.output_section = os_->orx_section;
    data.output_offset = dot_ - os_->orx_section->vma;
    // The value comes later, but the symbols must count as referred to.
    expld_.exp_fold_tree(*data.exp, *orx_abs_section_ptr, dot_);
    advance(data.size());
  }

  void size(reloc_statement &reloc) {
    reloc.output_section = os_->orx_section;
    reloc.output_offset = dot_ - os_->orx_section->vma;
    advance(reloc.size());
  }

  void size(assignment_statement &statement) {
    orx_vma new_dot = dot_;
    expld_.dataseg.relro = relro_mark::none;
    expld_.exp_fold_tree(*statement.exp, *os_->orx_section, new_dot);
    if (expld_.dataseg.relro == relro_mark::start && !relro_.start) relro_.start = &statement;
    if (expld_.dataseg.relro == relro_mark::end && !relro_.end) relro_.end = &statement;

    const auto *assignment = statement.exp->as<etree_assign>();
    if (assignment && assignment->kind != assignment_kind::provide && assignment->dst != dot_name)
      os_->update_dot = true;
    if (os_->ignored) return;
    if (orx_is_abs_section(os_->orx_section)) {
      link_.regions.default_region().current = dot_ = new_dot;
      return;
    }
    if (new_dot != dot_ && reserves_memory()) os_->orx_section->flags |= SEC_ALLOC;
    pad_to(statement.pad, new_dot);
  }

  bool reserves_memory() const {
    if (os_->sectype == section_type::noload_section) return link_.output_orx().flavour() == orx_target_elf_flavour;
    return os_->sectype != section_type::noalloc_section;
  }

  void size(fill_statement &statement) { fill_ = statement.fill; }
  void size(object_symbols_statement &) { link_.link_info.create_object_symbols_section = os_->orx_section; }
  void size(constructors_statement &) { walk(link_.tree.constructor_list); }
  void size(group_statement &group) { walk(*group.children); }
  /// The other statements take no room.
  template <class Other> void size(Other &) {}

  void pad_to(std::optional<padding> &pad, orx_vma address) {
    const orx_size_type gap = address - dot_;
    if (gap != 0 || pad) pad = {dot_ - os_->orx_section->vma, gap, fill_};
    if (gap != 0) advance(gap);
  }

  void advance(orx_size_type size) {
    dot_ += size;
    os_->orx_section->size = dot_ - os_->orx_section->vma;
  }

  lang_memory_region_type &region_of(const lang_output_section_statement_type &os) {
    return os.region ? *os.region : link_.regions.default_region();
  }

  bool is_trial() const { return expld_.phase == lang_phase_type::mark; }

  linker &link_;
  messages &report_;
  evaluator &expld_;
  const sizing_mode mode_;
  relro_bounds &relro_;
  const bool relocatable_;

  lang_output_section_statement_type *os_;
  const fill_type *fill_ = nullptr;
  orx_vma dot_ = 0;
};

} // namespace

bool one_lang_size_sections_pass(linker &link, sizing_mode mode, relro_bounds &relro) {
  ++link.expld.lang_statement_iteration;
  // The default region is there from now on, whether or not the script has used it.
  link.regions.default_region();
  sizing_pass pass(link, mode, relro);
  pass.walk(link.tree.statements);
  return pass.relax_again;
}

} // namespace ld
