/*
 * Reads linker scripts by recursive descent and applies each command to the linker as soon as it
 * is parsed. A generic loop runs one member function for each item of a block, an included file or
 * the top level, so INCLUDE can accept just what its surroundings accept. The lexer's state
 * decides how characters become tokens, so each scope must be entered before the first token that
 * needs it is read or peeked at.
 */
#include "ld/script/script_parser.h"

#include "formats/elf/constants.h"
#include "ld/linker.h"
#include "ld/script/parser.h"
#include "ld/script/version_parser.h"
#include "libquarn/ascii.h"
#include "libquarn/split_list.h"

namespace ld {
namespace {

using enum token_kind;

void lang_ld_feature(linker &link, std::string_view features) {
  // Both commas and white space separate the words, so ", " between two of them yields an empty
  // word, which is skipped.
  for (const std::string_view word : split_list(features, "," + std::string(white_space))) {
    if (ascii::equal_ignoring_case(word, "SANE_EXPR"))
      link.options.config.sane_expr = true;
    else if (!word.empty())
      link.report.einfo("%X%P: unknown feature `%s'\n", word);
  }
}

} // namespace

void parse_script(linker &link) { script_parser(link).script_file(); }

void parse_defsym(linker &link) {
  token_stream in(link.scanner, link.report, {});
  const token_stream::state_scope state(in, lexer_state::defsym);
  const std::string_view name = in.name();
  in.expect(ASSIGN);
  etree_type *value = expression_parser(in, link.expressions).expression();
  // The text must hold exactly one assignment; anything after the expression is a syntax error.
  in.expect(END_OF_INPUT);
  link.tree.lang_add_assignment(link.expressions.exp_defsym(name, value));
}

script_parser::script_parser(linker &link)
    : link_(link), tree_(link.tree), in_(link.scanner, link.report, {}), exp_(in_, link.expressions) {}

void script_parser::script_file() {
  const state_scope state(in_, lexer_state::both);
  items_until(END_OF_INPUT, &script_parser::command);
}

// Consumes the `end` token as well. With `commas`, one comma may stand between items but is not
// required, and none may come before the first. Each item has to consume something, or the loop
// would not advance.
void script_parser::items_until(token_kind end, item_parser item, bool commas) {
  for (bool first = true; !in_.accept(end); first = false) {
    if (commas && !first) in_.accept(COMMA);
    (this->*item)();
  }
}

void script_parser::block(item_parser item, bool commas) {
  in_.expect(LBRACE);
  items_until(RBRACE, item, commas);
}

void script_parser::include(item_parser item, bool commas) {
  // The name belongs to the including script, so it is read before the file is opened. The state
  // is changed before that too, so that the new file is read in it from its first token.
  const std::string_view file = in_.name();
  const state_scope state(in_, lexer_state::script);
  link_.search.ldfile_open_command_file(file);
  items_until(END, item, commas);
}

void script_parser::command() {
  if (in_.peek() == NAME) return end_statement(exp_.assignment_to(in_.name()));
  // When this returns false it must have consumed nothing, because the same token is then taken as
  // the keyword below.
  if (statement_anywhere()) return;
  args_type &command_line = link_.options.command_line;
  switch (const token_kind keyword = in_.take().kind) {
  case SEMICOLON: break;
  case MEMORY: return block(&script_parser::memory_spec, true);
  case SECTIONS: return block(&script_parser::sections_item);
  case PHDRS: return block(&script_parser::phdr);
  case VERSIONK: return parse_version_command(link_, in_);
  case INCLUDE: return include(&script_parser::command);
  case INPUT: return input_list();
  case GROUP:
    // Files join the group only while it is open, so the whole list is read between these two
    // calls.
    tree_.lang_enter_group();
    input_list();
    return tree_.lang_leave_group();
  case STARTUP:
    if (!tree_.lang_startup(in_.parenthesized_name())) link_.report.fatal("%P%F: multiple STARTUP files\n");
    break;
  case TARGET_K: return tree_.add(target_statement{in_.parenthesized_name()});
  case SEARCH_DIR: return link_.search.ldfile_add_library_path(in_.parenthesized_name(), false);
  case OUTPUT: return link_.options.lang_add_output(in_.parenthesized_name(), true);
  case OUTPUT_FORMAT: return output_format();
  case OUTPUT_ARCH: return link_.output.ldfile_set_output_arch(in_.parenthesized_name());
  case FORCE_COMMON_ALLOCATION: command_line.force_common_definition = true; break;
  case INHIBIT_COMMON_ALLOCATION: command_line.inhibit_common_definition = true; break;
  case EXTERN: return extern_names();
  case NOCROSSREFS: return nocrossrefs();
  case INSERT_K: return insert();
  case REGION_ALIAS: return region_alias();
  case LD_FEATURE: return lang_ld_feature(link_, in_.parenthesized_name());
  case HLL:
  case SYSLIB: return library_list(keyword);
  // These are accepted for the sake of old scripts, and mean nothing.
  case MAP: in_.parenthesized_name(); break;
  case FLOAT:
  case NOFLOAT: break;
  default: in_.syntax_error();
  }
}

/// The statements that begin with a keyword and may stand both at the top level and between output sections.
bool script_parser::statement_anywhere() {
  // ENTRY and ASSERT require no semicolon here; at the top level, one that follows is read as an
  // empty command. Assignments do need their terminator, which `end_statement` checks.
  if (etree_type *assignment = exp_.qualified_assignment()) {
    end_statement(assignment);
  } else if (in_.accept(ENTRY)) {
    link_.options.lang_add_entry(in_.parenthesized_name(), false);
  } else if (in_.accept(ASSERT_K)) {
    const state_scope state(in_, lexer_state::expression);
    tree_.lang_add_assignment(exp_.assertion());
  } else {
    return false;
  }
  return true;
}

void script_parser::end_statement(etree_type *assignment) {
  tree_.lang_add_assignment(assignment);
  // A comma ends an assignment as well as a semicolon does, but one of the two must be there.
  if (!in_.accept(COMMA)) in_.expect(SEMICOLON);
}

void script_parser::output_format() {
  in_.expect(LPAREN);
  std::string_view format = in_.name();
  // With three names they are the default, big-endian and little-endian formats, and the third is
  // read within the call. With one name, that name is used whatever the byte order.
  if (in_.accept(COMMA)) {
    const std::string_view big = in_.name();
    in_.expect(COMMA);
    format = link_.options.format_for_byte_order(format, big, in_.name());
  }
  in_.expect(RPAREN);
  link_.options.lang_add_output_format(format, true);
}

void script_parser::input_list() {
  in_.expect(LPAREN);
  // The state changes only after the parenthesis, which leaves the first file name to be scanned
  // by the rules for file lists.
  const state_scope state(in_, lexer_state::inputlist);
  input_items();
}

/// One or more files, and the closing parenthesis.
void script_parser::input_items() {
  const token_stream::nesting_scope nesting(in_);
  // The list needs at least one file. Commas are optional, but after one the parenthesis is not
  // tried, so `a, )` is an error.
  do {
    if (in_.accept(AS_NEEDED)) {
      in_.expect(LPAREN);
      // The old value is restored and not just cleared, so that nested lists work: in `a
      // AS_NEEDED(b) c` the flag is set for b, while a and c get whatever held outside.
      const bool before = std::exchange(tree_.input_flags.add_DT_NEEDED_for_regular, true);
      input_items();
      tree_.input_flags.add_DT_NEEDED_for_regular = before;
    } else if (in_.peek() == LNAME) {
      tree_.lang_add_input_file(in_.take().text, input_file_kind::library);
    } else {
      tree_.lang_add_input_file(in_.name(), input_file_kind::search_file);
    }
  } while (in_.accept(COMMA) || !in_.accept(RPAREN));
}

void script_parser::extern_names() {
  in_.expect(LPAREN);
  const state_scope state(in_, lexer_state::expression);
  // As with input files, at least one name is needed, and a comma must be followed by another.
  do link_.inputs.ldlang_add_undef(in_.name(), false);
  while (in_.accept(COMMA) || !in_.accept(RPAREN));
}

void script_parser::nocrossrefs() {
  lang_nocrossrefs sections;
  in_.expect(LPAREN);
  // Unlike EXTERN, this accepts an empty list and a comma before the closing parenthesis.
  while (!in_.accept(RPAREN)) {
    sections.push_back(in_.name());
    in_.accept(COMMA);
  }
  lang_add_nocrossref(link_, std::move(sections));
}

void script_parser::insert() {
  // BEFORE is optional to the parser, but if it is absent AFTER must stand in its place.
  const bool is_before = in_.accept(BEFORE);
  if (!is_before) in_.expect(AFTER);
  tree_.add(insert_statement{in_.name(), is_before});
  // A script that is inserted adds to the one that would be used without it.
  link_.search.saved_script = link_.search.previous_script;
}

void script_parser::region_alias() {
  in_.expect(LPAREN);
  const std::string_view alias = in_.name();
  in_.expect(COMMA);
  const std::string_view region = in_.name();
  in_.expect(RPAREN);
  link_.regions.lang_memory_region_alias(alias, region);
}

void script_parser::library_list(token_kind keyword) {
  in_.expect(LPAREN);
  // An empty HLL still makes one call, with an empty name; the loop below then only consumes the
  // parenthesis.
  if (keyword == HLL && in_.peek() == RPAREN) link_.emulation->hll({});
  // A comma may come before each name but the first of HLL.
  for (bool first = true; !in_.accept(RPAREN); first = false) {
    if (!first || keyword == SYSLIB) in_.accept(COMMA);
    if (keyword == HLL)
      link_.emulation->hll(in_.name());
    else
      link_.emulation->syslib(in_.name());
  }
}

// ---- MEMORY

void script_parser::memory_spec() {
  if (in_.accept(INCLUDE)) return include(&script_parser::memory_spec, true);
  // A region declared twice is the same object: its origin and length are overwritten, while its
  // attributes add up.
  lang_memory_region_type &region = link_.regions.lang_memory_region_lookup(in_.name(), true);
  if (in_.accept(LPAREN)) memory_attributes(region);
  in_.expect(COLON);
  // Both values are computed now and not at layout, so they can use only what is known at this
  // point of the script. Filling starts at the origin, hence `current` is set with it.
  region.current = region.origin = memory_value(ORIGIN, "origin");
  in_.accept(COMMA);
  region.length = memory_value(LENGTH, "length");
}

void script_parser::memory_attributes(lang_memory_region_type &region) {
  do {
    // The mark covers just the run of letters after it: `rx !w` puts r and x into the wanted flags
    // and w into the unwanted ones.
    const bool invert = in_.accept(BANG);
    link_.regions.lang_set_flags(region, in_.name(), invert);
  } while (!in_.accept(RPAREN));
}

orx_vma script_parser::memory_value(token_kind keyword, std::string_view what) {
  in_.expect(keyword);
  in_.expect(ASSIGN);
  return link_.expld.exp_get_vma(*exp_.mustbe_exp(), what);
}

// ---- PHDRS

void script_parser::phdr() {
  // The name is read in the outer state, and the type and qualifiers as expressions. The inner
  // block ends right after the semicolon, so that the next header's name is again read in the
  // outer state.
  lang_phdr header{in_.name()};
  {
    const state_scope state(in_, lexer_state::expression);
    header.type = phdr_type();
    while (!in_.accept(SEMICOLON)) phdr_qualifier(header);
  }
  // A loaded segment may cover the file or program headers only if each PT_LOAD before it has
  // FILEHDR: a plain `PT_LOAD` followed by `PT_LOAD FILEHDR` is reported.
  if (header.type == PT_LOAD && (header.filehdr || header.phdrs))
    for (const lang_phdr &earlier : tree_.lang_phdr_list)
      if (earlier.type == PT_LOAD && !earlier.filehdr)
        link_.report.einfo("%X%P:%S: PHDRS and FILEHDR are not supported when prior PT_LOAD headers lack them\n",
                           link_.scanner.position());
  // Added after the check, so that the header is not compared with itself.
  tree_.lang_phdr_list.push_back(header);
}

uint32_t script_parser::phdr_type() {
  constexpr std::pair<std::string_view, uint32_t> types[] = {
      {"PT_NULL", PT_NULL},           {"PT_LOAD", PT_LOAD}, {"PT_DYNAMIC", PT_DYNAMIC},
      {"PT_INTERP", PT_INTERP},       {"PT_NOTE", PT_NOTE}, {"PT_SHLIB", PT_SHLIB},
      {"PT_PHDR", PT_PHDR},           {"PT_TLS", PT_TLS},   {"PT_GNU_EH_FRAME", PT_GNU_EH_FRAME},
      {"PT_GNU_STACK", PT_GNU_STACK},
  };
  // The type is parsed as an expression, and a lone symbol is then looked up by name: `PT_LOAD`
  // and the number 1 give the same type. An unknown name is reported and becomes PT_NULL, so that
  // parsing can go on.
  etree_type &type = *exp_.expression();
  if (type.symbol_name().empty()) return static_cast<uint32_t>(link_.expld.exp_get_vma(type, "program header type"));
  for (const auto &[name, value] : types)
    if (name == type.symbol_name()) return value;
  link_.report.einfo("%X%P:%S: unknown phdr type `%s' (try integer literal)\n", link_.scanner.position(),
                     type.symbol_name());
  return PT_NULL;
}

/// Of two equal qualifiers the first counts.
void script_parser::phdr_qualifier(lang_phdr &header) {
  if (etree_type *address = optional_argument(AT)) {
    if (!header.at) header.at = address;
    return;
  }
  const std::string_view name = in_.name();
  // The argument is parsed before the name is judged, so an unknown qualifier is consumed whole.
  // FILEHDR and PHDRS with an argument, or FLAGS without one, end in the same message as an
  // unknown name.
  etree_type *value = in_.peek() == LPAREN ? exp_.parenthesized() : nullptr;
  if (name == "FILEHDR" && !value)
    header.filehdr = true;
  else if (name == "PHDRS" && !value)
    header.phdrs = true;
  else if (name != "FLAGS" || !value)
    link_.report.einfo("%X%P:%S: PHDRS syntax error at `%s'\n", link_.scanner.position(), name);
  else if (!header.flags)
    header.flags = value;
}

} // namespace ld
