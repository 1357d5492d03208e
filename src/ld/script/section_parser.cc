/*
 * Turns the text inside SECTIONS into statements on the statement tree, by recursive descent over
 * the token stream. `sections_item` reads an item at the outer level and `section_statement` one
 * inside an output section; both are handed to `items_until` or `block` as the item to repeat. An
 * output section is read as a header, a braced body and a trailer, and overlays share the body and
 * trailer code. Headers and trailers are read in the lexer's expression state, bodies in its
 * script state. The parts of an input section pattern are gathered in a `wild_statement` that is
 * passed along until `lang_add_wild` takes it.
 */
#include "ld/script/script_parser.h"

#include "ld/linker.h"

namespace ld {
namespace {

using enum token_kind;

// `sort_type::none` also tells `pattern` that the token is no sorting keyword. SORT_NONE must
// therefore map to the distinct `by_none`, or it would be read as a name.
sort_type sort_of(token_kind keyword) {
  switch (keyword) {
  case SORT_BY_NAME: return sort_type::by_name;
  case SORT_BY_ALIGNMENT: return sort_type::by_alignment;
  case SORT_BY_INIT_PRIORITY: return sort_type::by_init_priority;
  case SORT_NONE: return sort_type::by_none;
  default: return sort_type::none;
  }
}

} // namespace

void script_parser::sections_item() {
  if (statement_anywhere()) return;
  if (in_.accept(OVERLAY)) return overlay();
  if (in_.accept(GROUP)) return section_group();
  if (in_.accept(INCLUDE)) return include(&script_parser::sections_item);
  // The name is taken before its role is known: with an assignment operator next it is a symbol,
  // otherwise it names an output section.
  const std::string_view name = in_.name();
  if (exp_.at_assignment()) return end_statement(exp_.assignment_to(name));
  output_section(name);
}

void script_parser::output_section(std::string_view name) {
  section_header header{name};
  {
    const state_scope state(in_, lexer_state::expression);
    // The parts of the header have a fixed order. AT before ALIGN is accepted, for example, but
    // not the reverse, as each keyword is tried once.
    address_and_type(header);
    header.load_base = optional_argument(AT);
    header.align = optional_argument(ALIGN_K);
    header.align_with_input = in_.accept(ALIGN_WITH_INPUT);
    header.subalign = optional_argument(SUBALIGN);
  }
  const state_scope state(in_, lexer_state::script);
  if (in_.accept(ONLY_IF_RO))
    header.constraint = section_constraint::ONLY_IF_RO;
  else if (in_.accept(ONLY_IF_RW))
    header.constraint = section_constraint::ONLY_IF_RW;
  else if (in_.accept(SPECIAL))
    header.constraint = section_constraint::SPECIAL;
  in_.expect(LBRACE);
  lang_output_section_statement_type &os = lang_enter_output_section_statement(link_, header);
  items_until(RBRACE, &script_parser::section_statement);
  // The trailer is an argument of the call, so it is parsed before the section is left.
  lang_leave_output_section_statement(link_, os, trailer(true));
}

/// An optional address, an optional type in parentheses, and the colon.
void script_parser::address_and_type(section_header &header) {
  if (in_.accept(BIND)) {
    header.address = exp_.parenthesized();
    // The BLOCK argument is parsed for its syntax, and its value is dropped.
    optional_argument(BLOCK);
  } else if (in_.accept(LPAREN)) {
    // Only what is inside tells a type from the start of an address.
    if (section_type_keyword(header)) {
      in_.expect(COLON);
      return;
    }
    // The opening parenthesis is already gone, so the address is put together in two steps. In
    // "(0x1000) + 16 :" the first step yields 0x1000, and `continue_expression` takes it as the
    // left operand of "+ 16".
    etree_type *first = exp_.expression();
    in_.expect(RPAREN);
    header.address = exp_.continue_expression(first);
  } else if (in_.peek() != COLON) {
    header.address = exp_.expression();
  }
  // After an address, parentheses can hold nothing but a type, so here a failed match is an error
  // rather than a second try. An empty pair is accepted and leaves `sectype` as it was.
  if (in_.accept(LPAREN) && !section_type_keyword(header)) in_.syntax_error();
  in_.expect(COLON);
}

/// Takes a section type, which may be empty, with its closing parenthesis; false when something else comes next.
bool script_parser::section_type_keyword(section_header &header) {
  // On a mismatch nothing has been taken, which lets `address_and_type` read the same tokens again
  // as an expression.
  if (in_.accept(NOLOAD))
    header.sectype = section_type::noload_section;
  else if (in_.accept(DSECT) || in_.accept(COPY) || in_.accept(INFO) || in_.accept(OVERLAY))
    header.sectype = section_type::noalloc_section;
  else if (in_.peek() != RPAREN)
    return false;
  in_.expect(RPAREN);
  return true;
}

// Null means that the keyword was not there; callers store it as it is.
etree_type *script_parser::optional_argument(token_kind keyword) {
  return in_.accept(keyword) ? exp_.parenthesized() : nullptr;
}

/// All that may follow the closing brace of a section or an overlay.
section_trailer script_parser::trailer(bool with_regions) {
  const state_scope state(in_, lexer_state::expression);
  section_trailer found;
  // Members of an overlay are read without regions; these are accepted once, after the brace that
  // closes the whole overlay.
  if (with_regions && in_.accept(GREATER)) found.memspec = in_.name();
  if (with_regions && in_.accept(AT)) {
    in_.expect(GREATER);
    found.lma_memspec = in_.name();
  }
  lang_output_section_phdr_list phdrs;
  while (in_.accept(COLON)) phdrs.push_back({in_.name()});
  // The list is kept last first: ":text :data" is stored as data, text. Without names `keep`
  // returns null, not an empty list.
  std::ranges::reverse(phdrs);
  found.phdrs = tree_.keep(std::move(phdrs));
  if (in_.accept(ASSIGN)) found.fill = tree_.keep(link_.expld.exp_get_fill(*exp_.expression()));
  in_.accept(COMMA);
  return found;
}

void script_parser::overlay() {
  overlay_header header;
  {
    const state_scope state(in_, lexer_state::expression);
    if (in_.peek() != COLON) header.address = exp_.expression();
    in_.expect(COLON);
    header.nocrossrefs = in_.accept(NOCROSSREFS);
    header.load_base = optional_argument(AT);
    header.subalign = optional_argument(SUBALIGN);
  }
  const state_scope state(in_, lexer_state::script);
  overlay_builder builder(link_, header);
  in_.expect(LBRACE);
  // A member has just a name, a body and a trailer; address, load base and SUBALIGN stand in the
  // overlay's header. With "{ }" the loop does not run, and the overlay is left at once.
  while (!in_.accept(RBRACE)) {
    builder.lang_enter_overlay_section(in_.name());
    block(&script_parser::section_statement);
    builder.lang_leave_overlay_section(trailer(false));
  }
  builder.lang_leave_overlay(trailer(true));
}

/// A group only moves the location counter; it makes no section.
void script_parser::section_group() {
  const token_stream::nesting_scope nesting(in_);
  section_header header;
  {
    const state_scope state(in_, lexer_state::expression);
    address_and_type(header);
  }
  // The address becomes an assignment to the location counter, and must be added before the block
  // so that it precedes the group's contents.
  if (header.address) tree_.lang_add_assignment(link_.expressions.exp_assign(dot_name, header.address));
  // The items are those of SECTIONS itself, so groups can nest.
  block(&script_parser::sections_item);
}

void script_parser::section_statement() {
  if (etree_type *assignment = exp_.qualified_assignment()) return end_statement(assignment);
  if (in_.accept(SEMICOLON)) return;
  if (in_.accept(CREATE_OBJECT_SYMBOLS)) return tree_.add(object_symbols_statement{});
  if (in_.accept(CONSTRUCTORS)) return tree_.add(constructors_statement{});
  if (in_.accept(INCLUDE)) return include(&script_parser::section_statement);
  // The fill is evaluated while parsing, whereas the data statements below keep their expression
  // and get a value later.
  if (in_.accept(FILL)) return tree_.add(fill_statement{tree_.keep(link_.expld.exp_get_fill(*statement_argument()))});
  switch (in_.peek()) {
  case QUAD:
  case SQUAD:
  case LONG:
  case SHORT:
  // Braced initialisers are evaluated from left to right, so the keyword is taken before its
  // parenthesis is expected. A call with ordinary arguments would not promise that order.
  case BYTE: return tree_.add(data_statement{in_.take().kind, statement_argument()});
  case ASSERT_K: {
    in_.take();
    const state_scope state(in_, lexer_state::expression);
    return end_statement(exp_.assertion());
  }
  case KEEP:
    in_.take();
    in_.expect(LPAREN);
    input_sections({.keep_sections = true});
    in_.expect(RPAREN);
    return;
  case NAME: {
    const std::string_view name = in_.name();
    if (exp_.at_assignment()) return end_statement(exp_.assignment_to(name));
    // A file name without a sorting keyword may stand alone: "crt.o" without parentheses selects
    // all sections of that file.
    return input_sections_of({}, {name}, true);
  }
  // This keyword has a case of its own because it may also enclose CONSTRUCTORS. Otherwise
  // `sorted_pattern` goes on from behind the parenthesis, as it expects. The sorted flag belongs
  // to the tree, not to this one statement.
  case SORT_BY_NAME:
    in_.take();
    in_.expect(LPAREN);
    if (!in_.accept(CONSTRUCTORS)) return input_sections_of({}, sorted_pattern(SORT_BY_NAME), false);
    in_.expect(RPAREN);
    tree_.constructors_sorted = true;
    return tree_.add(constructors_statement{});
  default: return input_sections({});
  }
}

etree_type *script_parser::statement_argument() {
  in_.expect(LPAREN);
  etree_type *argument = exp_.mustbe_exp();
  in_.expect(RPAREN);
  return argument;
}

void script_parser::input_sections(wild_statement wild) {
  if (in_.accept(INPUT_SECTION_FLAGS)) wild.section_flag_list = section_flags_filter();
  // The bracket form names no file, so `filename` stays empty, which stands for all files.
  if (in_.accept(LBRACKET)) {
    wild.section_list = section_patterns(RBRACKET);
    return tree_.lang_add_wild(std::move(wild));
  }
  // This must be looked up before `pattern` takes the token. A lone "*" arrives as STAR, so it is
  // not a plain name and needs section patterns.
  const bool plain_name = in_.peek() == NAME;
  input_sections_of(std::move(wild), pattern(), plain_name);
}

/// The section patterns after a file pattern. A plain name may do without them.
void script_parser::input_sections_of(wild_statement wild, const wildcard_spec &file, bool plain_name) {
  wild.filename = file.name;
  // Files are sorted by name or not at all; another sorting keyword around the file pattern leaves
  // this false.
  wild.filenames_sorted = file.sorted == sort_type::by_name;
  if (!plain_name || in_.peek() == LPAREN) {
    in_.expect(LPAREN);
    wild.section_list = section_patterns(RPAREN);
  }
  tree_.lang_add_wild(std::move(wild));
}

std::vector<wildcard_spec> script_parser::section_patterns(token_kind end) {
  std::vector<wildcard_spec> patterns;
  // Commas are optional, so "(.text .data, .bss)" gives three patterns. At least one pattern is
  // required, and a comma must be followed by another.
  do patterns.push_back(pattern());
  while (in_.accept(COMMA) || !in_.accept(end));
  return patterns;
}

wildcard_spec script_parser::pattern() {
  if (sort_of(in_.peek()) != sort_type::none) {
    const token_kind keyword = in_.take().kind;
    in_.expect(LPAREN);
    return sorted_pattern(keyword);
  }
  wildcard_spec spec;
  if (in_.accept(EXCLUDE_FILE)) {
    in_.expect(LPAREN);
    do spec.exclude_name_list.push_back(pattern_name());
    while (!in_.accept(RPAREN));
    // "EXCLUDE_FILE(a.o b.o)" is stored as b.o, a.o, the order that `exclude_name_list` documents.
    std::ranges::reverse(spec.exclude_name_list);
  }
  spec.name = pattern_name();
  return spec;
}

/// What follows a sorting keyword and its opening parenthesis.
wildcard_spec script_parser::sorted_pattern(token_kind keyword) {
  const auto can_nest = [](token_kind kind) { return kind == SORT_BY_NAME || kind == SORT_BY_ALIGNMENT; };
  wildcard_spec spec;
  sort_type sorted = sort_of(keyword);
  // "SORT_BY_NAME(SORT_BY_ALIGNMENT(.text*))" gives `by_name_alignment`, and the reverse nesting
  // `by_alignment_name`. The same keyword twice counts as one. The inner parenthesis is closed
  // here, the outer one below.
  if (can_nest(keyword) && can_nest(in_.peek())) {
    if (in_.take().kind != keyword)
      sorted = keyword == SORT_BY_NAME ? sort_type::by_name_alignment : sort_type::by_alignment_name;
    in_.expect(LPAREN);
    spec.name = pattern_name();
    in_.expect(RPAREN);
  } else if (keyword == SORT_BY_NAME && in_.peek() == EXCLUDE_FILE) {
    spec = pattern();
  } else {
    spec.name = pattern_name();
  }
  in_.expect(RPAREN);
  // Set last, because the EXCLUDE_FILE case replaces the whole of `spec`.
  spec.sorted = sorted;
  return spec;
}

std::string_view script_parser::pattern_name() {
  // On their own, these two wildcards arrive as operators.
  return in_.peek() == STAR || in_.peek() == QUESTION ? in_.take().text : in_.name();
}

std::unique_ptr<flag_info> script_parser::section_flags_filter() {
  auto filter = std::make_unique<flag_info>();
  in_.expect(LPAREN);
  do {
    const std::string_view name = in_.name();
    // The "!" comes as part of the name. "(SHF_ALLOC & !SHF_WRITE)" ends up as SHF_WRITE with
    // false, then SHF_ALLOC with true, since the list is reversed below.
    const bool negated = name.starts_with('!');
    filter->flag_list.push_back({std::string(name.substr(negated ? 1 : 0)), !negated});
  } while (in_.accept(AMPERSAND));
  in_.expect(RPAREN);
  std::ranges::reverse(filter->flag_list);
  return filter;
}

} // namespace ld
