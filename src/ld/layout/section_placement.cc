/*
 * Carries out the script's statements in order, giving input sections to output sections and
 * making those when something first needs them. section_mapper walks the statement tree; for a
 * wild statement it filters the matches through unique_section_p and accepts, sorts what is left
 * and attaches each section. An input section's output_section serves as the mark that it is
 * taken, so earlier statements win. Making an output section also makes those that its address
 * expressions ask about. lang_add_section does the same for a single section outside the walk.
 */
#include "ld/layout/section_placement.h"

#include "ld/layout/section_sorting.h"
#include "ld/linker.h"
#include "orx/elf/copy/private_data.h"

namespace ld {
namespace {

void make_output_section(linker &link, lang_output_section_statement_type &os, section_flags flags) {
  if (os.name == discard_section_name) link.report.fatal("%P%F: Illegal use of `%s' section\n", os.name);
  orx &output = link.output_orx();
  // A SPECIAL statement gets a section of its own even if one of that name exists. Others share
  // the existing one, whose flags then stay as they are.
  asection *section = os.constraint == section_constraint::SPECIAL ? nullptr : orx_get_section_by_name(output, os.name);
  if (!section) section = orx_make_section_anyway_with_flags(output, os.name, flags);
  if (!section)
    link.report.fatal("%P%F: output format %s cannot represent section called %s\n", output.xvec->name, os.name);
  // An output section is its own output section at offset 0, so code that adds up a section's
  // address in this way works for it too.
  section->output_section = section;
  section->output_offset = 0;
  if (os.section_alignment) section->alignment_power = *os.section_alignment;
  os.orx_section = section;
}

/// Makes the output sections whose address or size the trees ask for, and those that their addresses depend on.
void exp_init_os(linker &link, std::initializer_list<const etree_type *> trees) {
  // A stack replaces recursion. The trees go in backwards, and so do the operands below, so that
  // they are visited, and sections made, from left to right.
  std::vector<const etree_type *> pending(std::rbegin(trees), std::rend(trees));
  while (!pending.empty()) {
    const etree_type *tree = pending.back();
    pending.pop_back();
    if (!tree) continue;
    const auto first_operand = std::ssize(pending);
    tree->for_each_operand([&pending](const etree_type &operand) { pending.push_back(&operand); });
    std::reverse(pending.begin() + first_operand, pending.end());

    const auto *name = tree->as<etree_name>();
    if (!name ||
        (name->code != token_kind::ADDR && name->code != token_kind::LOADADDR && name->code != token_kind::SIZEOF))
      continue;
    // A section that exists already is not followed again, which ends the loop when two addresses
    // refer to each other.
    if (auto *os = link.tree.lang_output_section_find(name->name); os && !os->orx_section) {
      make_output_section(link, *os, {});
      pending.insert(pending.end(), {os->load_base, os->addr_tree});
    }
  }
}

/// The statement's output section, which is made with `flags` if it has none yet.
asection &init_os(linker &link, lang_output_section_statement_type &os, section_flags flags = {}) {
  // The flags count only for a new section, so callers that must have them set also add them to
  // the result. The section is made before its addresses are examined, so that an address naming
  // its own section finds it there.
  if (!os.orx_section) {
    make_output_section(link, os, flags);
    exp_init_os(link, {os.addr_tree, os.load_base});
  }
  return *os.orx_section;
}

/// What is left of the flags of some contents in an output section of that type.
section_flags flags_for_type(const linker &link, section_flags flags, section_type type) {
  // A noalloc section loses only SEC_ALLOC. Contents that are allocated and loaded end up in a
  // noload section of an ELF output as allocated, without contents and never loaded.
  if (type == section_type::noalloc_section) return flags.without(SEC_ALLOC);
  if (type != section_type::noload_section) return flags;
  // ELF can express a section that takes memory but no room in the file.
  return flags.without(SEC_LOAD | (orx_is_elf(link.output_orx()) ? SEC_HAS_CONTENTS : SEC_ALLOC)) | SEC_NEVER_LOAD;
}

/// Whether `os` takes a section that is offered to it. One that is to be discarded is marked so here.
bool accepts(linker &link, lang_output_section_statement_type &os, asection &section, flag_info *filter) {
  orx_link_info &info = link.link_info;
  if (section.flags.any(SEC_EXCLUDE) || os.name == discard_section_name ||
      (info.strips_debugging() && section.flags.any(SEC_DEBUGGING))) {
    // Pointing a discarded section at the absolute section keeps later statements from taking it.
    // One that was placed earlier stays where it is.
    if (!section.output_section) section.output_section = orx_abs_section_ptr;
    return false;
  }
  if (filter && !orx_link_operations_of(*section.owner).lookup_section_flags(info, *filter, section)) return false;
  return !section.output_section;
}

void attach_section(linker &link, lang_output_section_statement_type &os, asection &section) {
  const bool final_link = !link.link_info.relocatable;
  section_flags flags = section.flags.without(SEC_NEVER_LOAD);
  if (final_link) flags.clear(SEC_LINK_ONCE | SEC_LINK_DUPLICATES | SEC_RELOC);
  flags = flags_for_type(link, flags, os.sectype);
  asection &output = init_os(link, os, flags);

  // The output is read-only, or mergeable, only if all its inputs are.
  constexpr section_flags merge_flags = SEC_MERGE | SEC_STRINGS;
  // This must look at the input's own SEC_READONLY, before it is cleared below for each input but
  // the first. A writable input takes the flag from the output, and no later read-only input can
  // bring it back.
  if (flags.none(SEC_READONLY)) output.flags.clear(SEC_READONLY);
  if (output.linker_has_input) {
    flags.clear(SEC_READONLY);
    // Merging needs the same kind and entry size throughout. After strings of size 1, a section of
    // strings of size 4 clears the merge flags on both sides, and the next mergeable input then
    // differs from the output and loses its flags too.
    if ((output.flags ^ flags).any(merge_flags) || (flags.any(SEC_MERGE) && output.entsize != section.entsize)) {
      output.flags.clear(merge_flags);
      flags.clear(merge_flags);
    }
  }
  output.flags |= flags;
  // The first input alone supplies the private data and the entry size; later ones were compared
  // with it above.
  if (!output.linker_has_input) {
    output.linker_has_input = true;
    orx_elf_init_private_section_data(section, output, final_link);
    if (flags.any(SEC_MERGE)) output.entsize = section.entsize;
  }
  output.alignment_power = std::max(output.alignment_power, section.alignment_power);
  section.output_section = &output;
}

/// The walk that carries out the statements.
class section_mapper {
public:
  explicit section_mapper(linker &link) : link_(link) {}

  /// `os` is the output section that the list belongs to; null at the top level.
  void map(statement_list &list, lang_output_section_statement_type *os) {
    for (statement &each : list) {
      if (auto *section = each.as_output_section()) {
        // Decided when the walk arrives here, since the answer depends on what earlier statements
        // have taken.
        section->dropped = !constraint_holds(*section);
        if (!section->dropped && section->constraint != section_constraint::SPECIAL) map(section->children, section);
      } else if (statement_list *children = link_.tree.children_of(each)) {
        map(*children, os);
      } else if (const auto *address = each.as<address_statement>()) {
        set_address(*address);
      } else if (auto *wild = each.as<wild_statement>()) {
        // The statement has to stand in an output section: `os` is dereferenced, and it is null at
        // the top level.
        place(*wild, *os);
      } else {
        make_sections_for(each, os);
      }
    }
  }

  lang_output_section_statement_type *default_common_section = nullptr;

private:
  bool constraint_holds(lang_output_section_statement_type &os) const {
    const bool wants_read_only = os.constraint == section_constraint::ONLY_IF_RO;
    if (!wants_read_only && os.constraint != section_constraint::ONLY_IF_RW) return true;
    // Only sections that this statement could still take are counted. With none, the result is
    // true, so ONLY_IF_RO holds and ONLY_IF_RW doesn't. One writable input turns that round.
    bool all_input_readonly = true;
    link_.tree.for_each<wild_statement>(os.children, [&](const wild_statement &wild) {
      for (const auto &[section, pattern] : wild.matches)
        if (!section->output_section && section->flags.none(SEC_READONLY) && !unique_section_p(link_, *section, &os))
          all_input_readonly = false;
    });
    return all_input_readonly == wants_read_only;
  }

  void set_address(const address_statement &address) {
    if (address.segment && address.segment->used) return;
    lang_output_section_statement_type &os = link_.tree.lang_output_section_statement_lookup(address.section_name);
    // Stored first, because init_os follows this tree when it makes the section.
    os.addr_tree = address.address;
    init_os(link_, os);
  }

  void place(wild_statement &wild, lang_output_section_statement_type &os) {
    // The first statement to list exactly this name wins, even if no input has such a section; a
    // pattern like `*` doesn't count.
    if (!default_common_section &&
        std::ranges::count(wild.section_list, common_section_name, &wildcard_spec::name) != 0)
      default_common_section = &os;

    // The unique test comes first, so that a section that needs its own output section is passed
    // over before accepts can mark it as discarded.
    std::vector<wild_match> taken;
    for (const wild_match &match : wild.matches)
      if (!unique_section_p(link_, *match.section, &os) &&
          accepts(link_, os, *match.section, wild.section_flag_list.get()))
        taken.push_back(match);
    // Leaving here makes no output section, so a statement that takes nothing doesn't cause an
    // empty one.
    if (taken.empty()) return;

    sort_matches(taken, wild.filenames_sorted);
    wild.children.reserve(taken.size());
    for (const wild_match &match : taken) {
      attach_section(link_, os, *match.section);
      wild.children.push_back({match.section});
    }
    // The output section is sure to exist only after the first attach_section. The list keeps the
    // sorted order.
    std::ranges::transform(taken, std::back_inserter(link_.link_info.mapped_inputs(*os.orx_section)),
                           &wild_match::section);
  }

  /// Any other statement needs the section that it stands in, and those that it asks about.
  void make_sections_for(statement &other, lang_output_section_statement_type *os) {
    // An assignment inside an output section goes on to the last branch, so it makes that section
    // even without inputs.
    if (const auto *assignment = other.as<assignment_statement>()) exp_init_os(link_, {assignment->exp});
    if (const auto *data = other.as<data_statement>(); data && os) {
      exp_init_os(link_, {data->exp});
      section_flags flags = flags_for_type(link_, SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD, os->sectype);
      // flags_for_type leaves SEC_LOAD on the data of a noalloc section, and what has no memory
      // can't be loaded.
      if (flags.none(SEC_ALLOC)) flags.clear(SEC_LOAD);
      init_os(link_, *os, flags).flags |= flags;
    } else if (os) {
      init_os(link_, *os);
    }
  }

  linker &link_;
};

// The script's own order is the main key and the option only breaks ties: by_name with
// by_alignment gives by_name_alignment, while the same key twice changes nothing.
sort_type combined_sort(sort_type own, sort_type option) {
  if (own == sort_type::none) return option;
  if (own == sort_type::by_name && option == sort_type::by_alignment) return sort_type::by_name_alignment;
  if (own == sort_type::by_alignment && option == sort_type::by_name) return sort_type::by_alignment_name;
  return own;
}

} // namespace

// The patterns are changed in place, so the pointers to them in the matches stay valid.
void update_wild_statements(linker &link) {
  for (lang_output_section_statement_type &os : link.tree.output_sections) {
    // Each of these is one function, made of pieces from several files.
    if (os.name == ".init" || os.name == ".fini") continue;
    link.tree.for_each<wild_statement>(os.children, [&link](wild_statement &wild) {
      for (wildcard_spec &spec : wild.section_list) spec.sorted = combined_sort(spec.sorted, link.options.sort_section);
    });
  }
}

lang_output_section_statement_type *map_input_to_output_sections(linker &link) {
  section_mapper mapper(link);
  mapper.map(link.tree.statements, nullptr);
  return mapper.default_common_section;
}

void lang_add_section(linker &link, asection &section, lang_output_section_statement_type &os) {
  // unique_section_p isn't asked, so a section that must stand alone can still be put into the one
  // made for it.
  if (!accepts(link, os, section, nullptr)) return;
  attach_section(link, os, section);
  link.link_info.mapped_inputs(*os.orx_section).push_back(&section);
  os.children.push_back({input_section_statement{&section}});
}

bool unique_section_p(const linker &link, const asection &section, const lang_output_section_statement_type *os) {
  // A relocatable link keeps group sections apart, but /DISCARD/ may still take them.
  if (link.link_info.relocatable && section.owner->xvec->is_group_section(section))
    return !os || os->name != discard_section_name;
  return std::ranges::any_of(link.options.unique_section_list,
                             [&section](std::string_view pattern) { return name_matches(pattern, section.name); });
}

} // namespace ld
