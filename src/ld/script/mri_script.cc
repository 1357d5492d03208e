// MRI scripts have one command to a line. Most commands only record a fact about a section; at the end of the script
// the facts become ordinary statements.
#include "ld/linker.h"
#include "ld/script/expression_parser.h"
#include "ld/script/output_sections.h"
#include "ld/script/parser.h"

namespace ld {
namespace {

using enum token_kind;

/// The last fact about each section, in the order in which they were last mentioned.
template <class Value> class fact_list {
public:
  void set(std::string_view name, Value value) {
    // Erasing first moves a repeated name to the end: setting a, b, a leaves b, a.
    std::erase_if(facts, [name](const auto &fact) { return fact.first == name; });
    facts.emplace_back(name, value);
  }

  /// The value that is empty when nothing is known.
  Value get(std::string_view name) const {
    // An unknown name gives a null tree, false or an empty view, which callers read as "not
    // mentioned".
    const auto found = std::ranges::find_if(facts, [name](const auto &fact) { return fact.first == name; });
    return found == facts.end() ? Value() : found->second;
  }

  std::vector<std::pair<std::string_view, Value>> facts;
};

// Commands about inputs, symbols and options act at once, but those about sections fill one list
// for each kind of fact. Output sections are opened only after the last line, so the facts about
// one section may come in any order.
class mri_parser {
public:
  explicit mri_parser(linker &link)
      : link_(link), in_(link.scanner, link.report, "MRI style script"), exp_(in_, link.expressions) {}

  void script() {
    const token_stream::state_scope state(in_, lexer_state::mri_script);
    while (!in_.accept(END_OF_INPUT)) {
      // A command must leave its newline unread, because the next line demands it; an empty line
      // consists of nothing else.
      if (in_.peek() != NEWLINE) command();
      in_.expect(NEWLINE);
    }
    mri_draw_tree();
  }

private:
  void command() {
    switch (const token keyword = in_.take(); keyword.kind) {
    case NAME: link_.report.fatal("%P%F: unrecognised keyword in MRI style script '%s'\n", keyword.text);
    case LIST: link_.options.config.map_filename = "-"; break;
    case ORDER: return loose_names([this](std::string_view name) { order_.set(name, true); });
    case ABSOLUTE: return names([this](std::string_view name) { only_load_.set(name, true); });
    case LOAD: return names([this](std::string_view name) { mri_load(name); });
    case EXTERN: return loose_names([this](std::string_view name) { link_.inputs.ldlang_add_undef(name, false); });
    case SECT: return set_fact(address_, false);
    case ALIGN_K: return set_fact(alignment_, true);
    case ALIGNMOD: return set_fact(subalignment_, true);
    case PUBLIC: return mri_public();
    case ALIAS: return mri_alias();
    case BASE: base_ = exp_.expression(); break;
    case FORMAT: return mri_format(in_.name());
    case NAMEWORD: return link_.options.lang_add_output(in_.name(), true);
    case START: return link_.options.lang_add_entry(in_.name(), false);
    // The others are accepted and mean nothing.
    case CHIP:
      // The values are dropped, but they must be parsed to reach the end of the line.
      exp_.expression();
      if (in_.accept(COMMA)) exp_.expression();
      break;
    case CASE:
      if (in_.peek() != NEWLINE) names([](std::string_view) {});
      break;
    case TRUNCATE: in_.expect(INT); break;
    case ENDWORD: break;
    default: in_.syntax_error();
    }
  }

  /// One or more names with commas between them.
  template <class Use> void names(Use use) {
    do use(in_.name());
    while (in_.accept(COMMA));
  }

  /// The names up to the end of the line, with or without commas.
  template <class Use> void loose_names(Use use) {
    while (in_.accept(COMMA) || in_.peek() == NAME) use(in_.name());
  }

  etree_type *value(bool needs_separator) {
    // A separator is consumed wherever there is one, and its absence is an error only for ALIGN
    // and ALIGNMOD. SECT takes its address after `=`, after a comma or straight after the name.
    if (!in_.accept(ASSIGN) && !in_.accept(COMMA) && needs_separator) in_.syntax_error();
    return exp_.expression();
  }

  void set_fact(fact_list<etree_type *> &list, bool needs_separator) {
    const std::string_view name = in_.name();
    list.set(name, value(needs_separator));
  }

  void mri_load(std::string_view name) {
    // Each loaded file forgets an earlier BASE, so only one that follows the last LOAD has an
    // effect.
    base_ = nullptr;
    link_.tree.lang_add_input_file(name, input_file_kind::file);
  }

  void mri_public() {
    const std::string_view name = in_.name();
    link_.tree.lang_add_assignment(link_.expressions.exp_assign(name, value(false)));
  }

  void mri_alias() {
    const std::string_view output = in_.name();
    in_.expect(COMMA);
    // The key is the input name: one output section can collect many inputs, but a second alias
    // for the same input replaces the first. The text of a number is made here and has to be kept,
    // since the list stores only a view of it.
    alias_.set(in_.peek() == INT ? link_.tree.keep(std::to_string(in_.take().value)) : in_.name(), output);
  }

  void mri_format(std::string_view name) {
    constexpr std::pair<std::string_view, std::string_view> formats[] = {
        {"S", "srec"}, {"IEEE", "ieee"}, {"COFF", "coff-m68k"}};
    for (const auto &[word, target] : formats)
      if (word == name) return link_.options.lang_add_output_format(target, true);
    link_.report.fatal("%P%F: unknown format type %s\n", name);
  }

  void mri_draw_tree() {
    // Sections with only an address follow those that ORDER lists: `ORDER b` with addresses for a
    // and b draws b, then a.
    for (const auto &[name, address] : address_.facts)
      if (!order_.get(name)) order_.set(name, true);
    // Without ORDER or SECT, the names given to ABSOLUTE are the sections to draw.
    if (order_.facts.empty()) order_ = only_load_;
    for (const auto &[name, listed] : order_.facts) draw_section(name);
  }

  void draw_section(std::string_view name) {
    // BASE outranks the section's own address, and the exchange leaves null behind, so that only
    // the first section drawn gets it.
    etree_type *address = base_ ? std::exchange(base_, nullptr) : address_.get(name);
    // Without ABSOLUTE everything is loaded; a single name there turns all the sections it does
    // not name into noload ones.
    const bool loaded = only_load_.facts.empty() || only_load_.get(name);
    // The address falls back to the location counter. Because one is set in either case, leaving
    // the section does not inherit the load region of the section before.
    const section_header header = {.name = name,
                                   .address = address ? address : link_.expressions.exp_dot(),
                                   .sectype = loaded ? section_type::normal_section : section_type::noload_section,
                                   .align = alignment_.get(name),
                                   .subalign = subalignment_.get(name)};
    lang_output_section_statement_type &os = lang_enter_output_section_statement(link_, header);
    // Entering the section has redirected new statements into it, so the patterns must be added
    // before it is left.
    link_.tree.lang_add_wild({.section_list = {{name}}});
    for (const auto &[input, output] : alias_.facts)
      if (output == name) link_.tree.lang_add_wild({.section_list = {{input}}});
    lang_leave_output_section_statement(link_, os, {});
  }

  linker &link_;
  // `exp_` is constructed from `in_`, so `in_` has to be declared first.
  token_stream in_;
  expression_parser exp_;

  fact_list<bool> order_;
  fact_list<bool> only_load_;
  fact_list<etree_type *> address_;
  fact_list<etree_type *> alignment_;
  fact_list<etree_type *> subalignment_;
  /// The output section for input sections of another name.
  fact_list<std::string_view> alias_;
  /// Where the first section goes.
  etree_type *base_ = nullptr;
};

} // namespace

void parse_mri_script(linker &link) { mri_parser(link).script(); }

} // namespace ld
