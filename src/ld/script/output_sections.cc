/*
 * Opens and closes output section statements, for plain sections and for the members of overlays.
 * Entering a section fills in what stands before its brace and makes its child list the target of
 * new statements; leaving it settles regions, fill and program headers and restores the former
 * target, so the two calls must be paired. An overlay adds its members through the same pair and,
 * once the last is left, overwrites some of what they set with values for the whole overlay.
 */
#include "ld/script/output_sections.h"

#include "ld/linker.h"
#include "libquarn/ascii.h"
#include "orx/core/numbers.h"

namespace ld {
namespace {

/// The power of two that an alignment asks for, rounded up; 0 when no 32-bit address could meet it.
std::optional<unsigned> alignment_power(linker &link, etree_type *alignment, std::string_view what) {
  // No alignment given differs from a power of 0, which asks for an alignment of 1.
  if (!alignment) return std::nullopt;
  // An alignment of 12 gives 4, that is 16 bytes; 0x100000000 gives 32, which is out of range and
  // becomes 0.
  const unsigned power = orx_log2(link.expld.exp_get_vma(*alignment, what));
  return power < std::numeric_limits<uint32_t>::digits ? power : 0;
}

struct region_pair {
  lang_memory_region_type *region;
  lang_memory_region_type *lma_region;
};

// With `AT> rom` and neither an address nor a region to run in, both members of the result are
// rom.
region_pair lang_get_regions(linker &link, const section_trailer &trailer, bool have_lma, bool have_vma) {
  auto *lma_region = trailer.lma_memspec ? &link.regions.lang_memory_region_lookup(*trailer.lma_memspec) : nullptr;
  // A section that says only where it is loaded also runs there.
  const bool runs_where_loaded = lma_region && !have_vma && trailer.memspec == default_memory_region;
  auto *region = runs_where_loaded ? lma_region : &link.regions.lang_memory_region_lookup(trailer.memspec);
  if (have_lma && lma_region)
    link.report.einfo("%X%P:%S: section has both a load address and a load region\n", link.scanner.position());
  return {region, lma_region};
}

} // namespace

lang_output_section_statement_type &lang_enter_output_section_statement(linker &link, const section_header &header) {
  auto &os = link.tree.lang_output_section_statement_lookup(header.name, header.constraint);
  // The lookup may return a section described earlier in the script: its first address stays,
  // while the type, flags and alignments below are replaced.
  if (!os.addr_tree) os.addr_tree = header.address;
  os.sectype = header.sectype;
  os.flags = header.sectype == section_type::noload_section ? SEC_NEVER_LOAD : section_flags();
  os.align_lma_with_input = header.align_with_input;
  if (header.align_with_input && header.align)
    link.report.fatal("%F%P:%S: error: align with input and explicit align specified\n", link.scanner.position());
  os.subsection_alignment = alignment_power(link, header.subalign, "subsection alignment");
  os.section_alignment = alignment_power(link, header.align, "section alignment");
  os.load_base = header.load_base;
  // A section described again keeps its older children, so this marks where the statements of the
  // present description begin.
  os.entry_starts.push_back(os.children.size());
  link.tree.push_stat_ptr(os.children);
  return os;
}

void lang_leave_output_section_statement(linker &link, lang_output_section_statement_type &os,
                                         const section_trailer &trailer) {
  const region_pair regions = lang_get_regions(link, trailer, os.load_base, os.addr_tree);
  os.region = regions.region;
  os.lma_region = regions.lma_region;
  // The chain must hold an entry before `os`, whose region and load region are compared here.
  const lang_output_section_statement_type &previous = *std::prev(os.in_chain);
  // A section that says nothing of its load address follows its neighbour: after `.data > ram AT>
  // rom`, a plain `.bss > ram` also gets rom as its load region.
  if (!os.lma_region && !os.load_base && !os.addr_tree && os.region == previous.region)
    os.lma_region = previous.lma_region;
  os.fill = trailer.fill;
  os.phdrs = trailer.phdrs;
  link.tree.pop_stat_ptr();
}

void lang_add_nocrossref(linker &link, lang_nocrossrefs sections) {
  link.tree.nocrossref_list.push_front(std::move(sections));
  link.link_info.notice_all = true;
}

void overlay_builder::lang_enter_overlay_section(std::string_view name) {
  expression_builder &build = link_.expressions;
  const section_header header = {
      .name = name, .address = header_.address, .sectype = section_type::overlay_section, .subalign = header_.subalign};
  members_.push_back(&lang_enter_output_section_statement(link_, header));
  // The address may use the location counter, which moves on; so the other members take that of the first.
  if (members_.size() == 1) header_.address = build.exp_nameop(token_kind::ADDR, name);
  etree_type *size = build.exp_nameop(token_kind::SIZEOF, name);
  // Sizes are unknown while the script is read, so the maximum grows as an expression: three
  // members give MAX(MAX(a, b), c).
  overlay_max_ = overlay_max_ ? build.exp_binop(token_kind::MAX_K, overlay_max_, size) : size;
}

void overlay_builder::lang_leave_overlay_section(const section_trailer &trailer) {
  lang_output_section_statement_type &os = *members_.back();
  lang_leave_output_section_statement(link_, os, trailer);

  expression_builder &build = link_.expressions;
  std::string identifier(os.name);
  // A section `.ov-1` yields `__load_start_ov1`, without the characters that an identifier cannot
  // hold.
  std::erase_if(identifier, [](char c) { return !ascii::is_idnum(c); });
  const auto provide = [&](std::string_view prefix, etree_type *value) {
    link_.tree.lang_add_assignment(build.exp_provide(link_.tree.keep(std::string(prefix) + identifier), value));
  };
  // The section has been left by now, so these assignments stand behind it and not among its
  // contents.
  etree_type *start = build.exp_nameop(token_kind::LOADADDR, os.name);
  provide("__load_start_", start);
  provide("__load_stop_", build.exp_binop(token_kind::PLUS, start, build.exp_nameop(token_kind::SIZEOF, os.name)));
}

void overlay_builder::lang_leave_overlay(const section_trailer &trailer) {
  // This comes before the test for members, so that an empty overlay still gets the messages about
  // its regions.
  const region_pair regions = lang_get_regions(link_, trailer, header_.load_base, false);
  if (members_.empty()) return;

  expression_builder &build = link_.expressions;
  // The location counter ends behind the largest member, not the last: sizes 0x100, 0x300 and
  // 0x200 at 0x1000 leave it at 0x1300.
  members_.back()->update_dot = true;
  members_.back()->update_dot_tree =
      build.exp_assign(dot_name, build.exp_binop(token_kind::PLUS, header_.address, overlay_max_));
  // The first member is loaded like any section, and each of the others behind the one before it.
  members_.front()->load_base = header_.load_base;
  members_.front()->sectype = section_type::normal_section;

  lang_nocrossrefs names;
  for (lang_output_section_statement_type *os : members_) {
    // A member's own fill and program headers win over those of the overlay, but its regions are
    // replaced.
    if (!os->fill) os->fill = trailer.fill;
    if (!os->phdrs) os->phdrs = trailer.phdrs;
    os->region = regions.region;
    os->lma_region = regions.lma_region;
    names.push_back(os->name);
  }
  if (header_.nocrossrefs) lang_add_nocrossref(link_, std::move(names));
}

} // namespace ld
