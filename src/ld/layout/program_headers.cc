/*
 * Matches output sections to the headers of a PHDRS command and hands each header to the output
 * file. For each header a new phdr_assigner walks the output sections in order, carrying the list
 * of names in force from one section to the next. The walk also marks each name that it found a
 * header for, and lang_record_phdrs reads those marks after the last header to report the names
 * that matched none.
 */
#include "ld/layout/program_headers.h"

#include "formats/elf/constants.h"
#include "ld/linker.h"
#include "orx/core/operations.h"

namespace ld {
namespace {

/// A loaded section that names no headers is in those of the section before it; the first ones, in those of the next.
class phdr_assigner {
public:
  explicit phdr_assigner(linker &link) : link_(link) {}

  std::vector<asection *> sections_of(const lang_phdr &header) {
    std::vector<asection *> sections;
    for (lang_output_section_statement_type &os : link_.tree.output_sections) {
      if (os.dropped) continue;
      // Set before the section is tested, so that a statement without an output section still
      // hands its list on.
      if (os.phdrs) last_ = os.phdrs;
      if (!os.orx_section || (!os.phdrs && !inherits(os, header))) continue;
      // Nothing to inherit yet, so the section looks forward: with `.a` and then `.b :text`, .a
      // goes into text too.
      if (!last_) last_ = first_named_from(os);
      for (section_phdr &named : *last_) {
        if (named.name != header.name) continue;
        sections.push_back(os.orx_section);
        named.used = true;
      }
    }
    return sections;
  }

private:
  static bool inherits(const lang_output_section_statement_type &os, const lang_phdr &header) {
    return os.sectype != section_type::noload_section && os.orx_section->flags.any(SEC_ALLOC) &&
           header.type != PT_INTERP;
  }

  lang_output_section_phdr_list *first_named_from(const lang_output_section_statement_type &os) const {
    for (auto later = os.in_chain; later != link_.tree.output_sections.end(); ++later)
      if (later->phdrs) return later->phdrs;
    link_.report.fatal("%F%P: no sections assigned to phdrs\n");
  }

  linker &link_;
  lang_output_section_phdr_list *last_ = nullptr;
};

} // namespace

void lang_record_phdrs(linker &link) {
  for (const lang_phdr &header : link.tree.lang_phdr_list) {
    const std::vector<asection *> sections = phdr_assigner(link).sections_of(header);
    orx_phdr_request request = {
        .type = header.type, .includes_filehdr = header.filehdr, .includes_phdrs = header.phdrs, .sections = sections};
    // No section has an address yet, so these must not depend on one.
    if (header.flags)
      request.flags = static_cast<uint32_t>(link.expld.exp_get_settled_vma(*header.flags, "phdr flags"));
    if (header.at) request.at = link.expld.exp_get_settled_vma(*header.at, "phdr load address");
    if (!orx_record_phdr(link.output_orx(), request)) link.report.fatal("%F%P: orx_record_phdr failed: %E\n");
  }

  // This waits until all headers are done, since a name counts as unused only when no header has
  // claimed it.
  for (const lang_output_section_statement_type &os : link.tree.output_sections) {
    if (os.dropped || !os.orx_section || !os.phdrs) continue;
    for (const section_phdr &named : *os.phdrs)
      if (!named.used && named.name != "NONE")
        link.report.einfo("%X%P: section `%s' assigned to non-existent phdr `%s'\n", os.name, named.name);
  }
}

} // namespace ld
