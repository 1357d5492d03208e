#include "ld/layout/orphan_placement.h"

#include "ld/layout/insertion.h"
#include "ld/layout/section_placement.h"
#include "ld/linker.h"
#include "ld/script/output_sections.h"
#include "libquarn/ascii.h"

#include <ranges>

namespace ld {
namespace {

constexpr section_flags storage_flags = SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS;

bool agree(section_flags a, section_flags b, section_flags on) { return (a ^ b).none(on); }

/// Whether an output section is near enough to an orphan for which none has the same flags.
bool resembles(section_flags candidate, section_flags orphan) {
  const auto agrees = [&](section_flags on) { return agree(candidate, orphan, on); };
  if (orphan.none(SEC_ALLOC)) return agrees(SEC_DEBUGGING);
  if (orphan.any(SEC_CODE)) return agrees(storage_flags | SEC_CODE | SEC_THREAD_LOCAL | SEC_SMALL_DATA);
  if (orphan.any(SEC_READONLY))
    return agrees(storage_flags | SEC_READONLY) && (agrees(SEC_SMALL_DATA) || candidate.none(SEC_SMALL_DATA));
  if (orphan.any(SEC_SMALL_DATA))
    return agrees(storage_flags | SEC_THREAD_LOCAL) || (candidate.any(SEC_SMALL_DATA) && orphan.none(SEC_HAS_CONTENTS));
  if (orphan.any(SEC_HAS_CONTENTS)) return agrees(storage_flags | SEC_THREAD_LOCAL | SEC_SMALL_DATA);
  return agrees(SEC_ALLOC);
}

/// Thread-local sections must be neighbours, with the initialised ones first.
lang_output_section_statement_type *find_thread_local_neighbour(statement_tree &tree, section_flags orphan) {
  const section_flags as_loaded = orphan | SEC_LOAD | SEC_HAS_CONTENTS;
  lang_output_section_statement_type *found = nullptr;
  bool seen_thread_local = false;
  for (lang_output_section_statement_type &os : tree.output_sections | std::views::drop(1)) {
    const section_flags flags = os.current_flags();
    if (agree(flags, as_loaded, SEC_THREAD_LOCAL | SEC_ALLOC)) {
      if (flags.none(SEC_LOAD) && orphan.any(SEC_LOAD)) break;
      found = &os;
      seen_thread_local = true;
    } else if (seen_thread_local) {
      break;
    } else if (agree(flags, as_loaded, storage_flags)) {
      found = &os;
    }
  }
  return found;
}

/// Sections that have no place in memory, and all those of an object, start at 0.
etree_type *fixed_address(linker &link, const asection &section) {
  const bool unplaced = link.link_info.relocatable || section.flags.none(SEC_LOAD | SEC_ALLOC);
  return unplaced ? link.expressions.exp_intop(0) : nullptr;
}

/// A program can find a section whose name is an identifier through `__start_NAME` and `__stop_NAME`.
void provide_bound(linker &link, std::string_view prefix, std::string_view name) {
  if (!link.options.config.build_constructors || !std::ranges::all_of(name, ascii::is_idnum)) return;
  const char leading = link.output_orx().xvec->symbol_leading_char;
  const std::string_view symbol = link.tree.keep(std::string(leading ? 1 : 0, leading).append(prefix).append(name));
  link.tree.lang_add_assignment(link.expressions.exp_provide(symbol, link.expressions.exp_dot()));
}

/// Adds the statements for an orphan to the current list. It shares the regions and segments of `after`.
lang_output_section_statement_type &add_orphan_statements(linker &link, asection &section, std::string_view name,
                                                          section_constraint constraint,
                                                          const lang_output_section_statement_type *after) {
  const section_header header = {.name = name, .address = fixed_address(link, section), .constraint = constraint};
  lang_output_section_statement_type &os = lang_enter_output_section_statement(link, header);
  provide_bound(link, "__start_", name);
  lang_add_section(link, section, os);

  section_trailer trailer;
  if (after && section.flags.any(SEC_LOAD | SEC_ALLOC)) {
    if (after->region) trailer.memspec = after->region->name;
    if (after->lma_region) trailer.lma_memspec = after->lma_region->name;
    trailer.phdrs = after->phdrs;
  }
  lang_leave_output_section_statement(link, os, trailer);
  provide_bound(link, "__stop_", name);
  return os;
}

void place_orphan(linker &link, asection &section) {
  const bool unique = link.options.config.unique_orphan_sections || unique_section_p(link, section, nullptr);
  const section_constraint constraint = unique ? section_constraint::SPECIAL : section_constraint::none;
  if (link.emulation->place_orphan(section, constraint)) return;
  lang_output_section_statement_type &os = link.tree.lang_output_section_statement_lookup(section.name, constraint);
  if (!os.addr_tree) os.addr_tree = fixed_address(link, section);
  lang_add_section(link, section, os);
}

} // namespace

flag_match lang_output_section_find_by_flags(statement_tree &tree, const asection &section,
                                             lang_match_sec_type_func match_type) {
  const section_flags orphan = section.flags;
  const auto find_last = [&](auto suits) {
    lang_output_section_statement_type *found = nullptr;
    for (lang_output_section_statement_type &os : tree.output_sections | std::views::drop(1))
      if (suits(os.current_flags()) && (!match_type || !os.orx_section || match_type(os.orx_section, &section)))
        found = &os;
    return found;
  };

  constexpr section_flags characteristic = storage_flags | SEC_READONLY | SEC_CODE | SEC_THREAD_LOCAL | SEC_SMALL_DATA;
  if (auto *same = find_last([&](section_flags flags) { return agree(flags, orphan, characteristic); }))
    return {same, true};
  if (orphan.all(SEC_THREAD_LOCAL | SEC_ALLOC) && orphan.none(SEC_CODE | SEC_READONLY))
    return {find_thread_local_neighbour(tree, orphan)};
  auto *similar = find_last([&](section_flags flags) { return resembles(flags, orphan); });
  if (similar || !match_type || orphan.none(SEC_ALLOC)) return {similar};
  return {lang_output_section_find_by_flags(tree, section, nullptr).os};
}

void lang_insert_orphan(linker &link, asection &section, std::string_view name, section_constraint constraint) {
  add_orphan_statements(link, section, name, constraint, nullptr);
}

void lang_insert_orphan(linker &link, asection &section, std::string_view name, section_constraint constraint,
                        lang_output_section_statement_type &after, orphan_save &place) {
  statement_tree &tree = link.tree;
  statement_list added;
  tree.push_stat_ptr(added);
  lang_output_section_statement_type &os = add_orphan_statements(link, section, name, constraint, &after);
  tree.pop_stat_ptr();

  const lang_output_section_statement_type &previous = place.last_os ? *place.last_os : after;
  if (asection *anchor = output_section_at_or_before(tree, previous); os.orx_section && os.orx_section != anchor) {
    section_list &output = link.output_orx().sections;
    output.remove(*os.orx_section);
    anchor ? output.insert_after(*anchor, *os.orx_section) : output.prepend(*os.orx_section);
  }
  tree.output_sections.splice(std::next(previous.in_chain), tree.output_sections, os.in_chain);

  const statement_position before =
      place.last_os ? statement_position{place.last_statement.list, std::next(place.last_statement.at)}
                    : insert_os_after(tree, after);
  statement_tree::move_statements(before, added, added.begin(), added.end());
  place.last_os = &os;
  place.last_statement = {before.list, std::prev(before.at)};
}

void lang_place_orphans(linker &link, lang_output_section_statement_type *default_common_section) {
  const bool commons_defined = !link.link_info.relocatable || link.options.command_line.force_common_definition;
  for (const lang_input_statement_type *input : link.tree.file_chain) {
    for (asection &section : input->the_orx->sections) {
      if (section.output_section) continue;
      if (input->just_syms) {
        orx_link_operations_of(*input->the_orx).link_just_syms(section);
      } else if (section.flags.any(SEC_EXCLUDE)) {
        section.output_section = orx_abs_section_ptr;
      } else if (section.name != common_section_name) {
        place_orphan(link, section);
      } else if (commons_defined) {
        if (!default_common_section) default_common_section = &link.tree.lang_output_section_statement_lookup(".bss");
        lang_add_section(link, section, *default_common_section);
      }
    }
  }
}

} // namespace ld
