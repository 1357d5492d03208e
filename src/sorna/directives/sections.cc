/*
 * Moves the assembly between sections and subsections, and adds to .comment and .note on the side.
 * The directive state holds the section that .previous returns to and the stack of .pushsection,
 * so a handler must save the current choice there before changing it. .ident and .version put back
 * the section they found without touching that state, so .previous is not affected by them.
 */
#include "sorna/directives/sections.h"

#include "libquarn/ascii.h"
#include "orx/core/handle.h"
#include "sorna/assembly.h"
#include "sorna/directives/data.h"
#include "sorna/directives/directive_state.h"
#include "sorna/directives/section_request.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

void enter_subsection(assembly &as, segment &section, int64_t first = 0) {
  // The operand counts from first; wrapping_add keeps a huge one from overflowing a signed
  // integer.
  as.sections.subseg_set(section, static_cast<int>(wrapping_add(first, get_absolute_expression(as))));
  demand_empty_rest_of_line(as);
}

void s_bss(assembly &as, int) { enter_subsection(as, as.sections.bss_section()); }

void s_subsection(assembly &as, int) { enter_subsection(as, as.sections.now_seg()); }

/// What follows only gives names to offsets.
void s_struct(assembly &as, int) {
  // The operand is read before the change to the absolute section, so that it is worked out where
  // the directive stands.
  as.sections.abs_section_offset = static_cast<uint64_t>(get_absolute_expression(as));
  as.sections.subseg_set(as.sections.absolute_section, 0);
  demand_empty_rest_of_line(as);
}

void obj_elf_section_change_hook(assembly &as) { as.state->previous_section = as.sections.now(); }

/// A change of section that `.previous` can undo.
template <void (*Change)(assembly &, int)> void remembered(assembly &as, int value) {
  // Saved first, because after Change the current section is already the new one.
  obj_elf_section_change_hook(as);
  Change(as, value);
}

void obj_elf_section(assembly &as, int is_push) {
  if (as.options.flag_mri) {
    obj_elf_section_change_hook(as);
    return refuse_statement(as, "MRI mode not supported for this target");
  }
  // Nothing is saved until the operands have been read, so a faulty statement leaves the stack and
  // .previous as they were.
  const auto request = read_section_request(as, is_push);
  if (!request) return;
  // The push must come before the hook overwrites previous_section. In .data with .text as the
  // previous section, the pair of .data and .text is stored, and .popsection brings back both.
  if (is_push) as.state->section_stack.push_back({as.sections.now(), as.state->previous_section});
  obj_elf_section_change_hook(as);
  obj_elf_change_section(as, *request);
}

void obj_elf_popsection(assembly &as, int) {
  auto &stack = as.state->section_stack;
  if (stack.empty()) return as_warn(as, ".popsection without corresponding .pushsection; ignored");
  as.state->previous_section = stack.back().previous;
  as.sections.subseg_set(stack.back().current);
  stack.pop_back();
}

void obj_elf_previous(assembly &as, int) {
  section_choice &previous = as.state->previous_section;
  if (!previous.section) return as_warn(as, ".previous without corresponding .section; ignored");
  // The two choices trade places, so a second .previous goes back to where the first one was
  // given.
  as.sections.subseg_set(std::exchange(previous, as.sections.now()));
}

section_flags read_duplicate_rule(assembly &as) {
  constexpr std::pair<std::string_view, section_flags> rules[] = {
      {"discard", SEC_LINK_DUPLICATES_DISCARD},
      {"one_only", SEC_LINK_DUPLICATES_ONE_ONLY},
      {"same_size", SEC_LINK_DUPLICATES_SAME_SIZE},
      {"same_contents", SEC_LINK_DUPLICATES_SAME_CONTENTS},
  };
  // No word and an unknown word both mean discard, the latter with a warning.
  if (is_it_end_of_statement(as.in)) return SEC_LINK_DUPLICATES_DISCARD;
  const std::string_view word = as.in.take_name();
  for (const auto &[name, flags] : rules)
    if (ascii::equal_ignoring_case(word, name)) return flags;
  as_warn(as, "unrecognized .linkonce type `%s'", word);
  return SEC_LINK_DUPLICATES_DISCARD;
}

void s_linkonce(assembly &as, int) {
  const section_flags rule = read_duplicate_rule(as);
  if (!as.output.stdoutput().xvec->section_flags.any(SEC_LINK_ONCE))
    as_warn(as, ".linkonce is not supported for this object file format");
  if (segment &section = as.sections.now_seg(); section.is_ordinary())
    section.orx_section->flags.set(SEC_LINK_ONCE | rule);
  demand_empty_rest_of_line(as);
}

void obj_elf_ident(assembly &as, int) {
  constexpr int terminated_bytes = 8 + 1;
  section_table &sections = as.sections;
  const section_choice before = sections.now();
  // comments refers to the pointer in the directive state, so the section is set up once and later
  // .ident directives find it there. It starts with a zero byte, which is an empty string ahead of
  // the first real one.
  if (segment *&comments = as.state->comment_section; comments) {
    sections.subseg_set(*comments, 0);
  } else {
    comments = &sections.subseg_new(".comment");
    comments->set_flags(SEC_READONLY | SEC_HAS_CONTENTS | SEC_MERGE | SEC_STRINGS);
    comments->orx_section->entsize = 1;
    sections.frag_append_1_char(0);
  }
  stringer(as, terminated_bytes);
  sections.subseg_set(before);
}

void obj_elf_version(assembly &as, int) {
  constexpr uint32_t version_note_type = 1;
  as.in.skip_blank();
  if (!as.in.accept('"')) return refuse_statement(as, "expected quoted string");
  const cursor start = as.in;
  // end moves up only after a character has been read, so it stops short of the closing quote. For
  // "01.01" the text has 5 characters: the words are 6, 0 and 1, and the text and its zero follow.
  cursor end = start;
  while (next_char_of_string(as)) end = as.in;
  const std::string_view text = end.since(start.position());

  section_table &sections = as.sections;
  const section_choice before = sections.now();
  sections.subseg_new(".note").set_flags(SEC_READONLY | SEC_HAS_CONTENTS);
  // The text is the note's name, and it has no description.
  for (const uint64_t word : {uint64_t{text.size() + 1}, uint64_t{0}, uint64_t{version_note_type}})
    sections.append_number(word, 4);
  sections.append(text);
  sections.frag_append_1_char(0);
  sections.frag_align(2);
  sections.subseg_set(before);
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op rows[] = {
    {"text", remembered<s_text>},
    {"data", remembered<s_data>},
    {"bss", remembered<s_bss>},
    {"subsection", remembered<s_subsection>},
    {"struct", remembered<s_struct>},
    {"offset", remembered<s_struct>},
    {"section", obj_elf_section, false},
    {"section.s", obj_elf_section, false},
    {"sect", obj_elf_section, false},
    {"sect.s", obj_elf_section, false},
    {"pushsection", obj_elf_section, true},
    {"popsection", obj_elf_popsection},
    {"previous", obj_elf_previous},
    {"linkonce", s_linkonce},
    {"ident", obj_elf_ident},
    {"version", obj_elf_version},
};

} // namespace

pseudo_table section_directives() { return rows; }

// Called directly, this does not set what .previous returns to; the table row adds that through
// remembered.
void s_text(assembly &as, int) { enter_subsection(as, as.sections.text_section()); }

void s_data(assembly &as, int) {
  constexpr int64_t first_data_subsection_of_text = 1000;
  // With the option set, data goes into the text section from subsection 1000 up, so .data 3 means
  // subsection 1003 there.
  if (as.options.flag_readonly_data_in_text)
    enter_subsection(as, as.sections.text_section(), first_data_subsection_of_text);
  else
    enter_subsection(as, as.sections.data_section());
}

} // namespace sorna
