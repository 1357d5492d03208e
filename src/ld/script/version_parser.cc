/*
 * Parses version nodes and dynamic lists by recursive descent, one function per construct. The
 * entry points put the lexer into the state for their input before the first token is looked at,
 * then loop until their end token. Finished patterns, dependencies and nodes go to the linker's
 * version_script as soon as they are complete.
 */
#include "ld/script/version_parser.h"

#include "ld/linker.h"
#include "ld/script/parser.h"
#include "ld/script/token_stream.h"

namespace ld {
namespace {

using enum token_kind;

class version_parser {
public:
  version_parser(linker &link, token_stream &in) : versions_(link.versions), in_(in) {}

  /// One or more nodes, and the token `end`.
  void nodes_until(token_kind end) {
    // At least one node is required, so an empty script is a syntax error.
    do node();
    while (!in_.accept(end));
  }

  void dynamic_list_entry() {
    // Labels mean nothing here: "global" is an ordinary pattern, and a colon behind it fails in
    // ends_list.
    in_.expect(LBRACE);
    version_patterns patterns;
    do add_pattern(patterns, in_.take());
    while (!ends_list());
    in_.expect(SEMICOLON);
    versions_.lang_append_dynamic_list(patterns);
  }

private:
  /// Where a list stands with respect to its labels, which may only come in this order.
  enum class scope { unlabelled, global, local };

  void node() {
    version_node found;
    if (in_.peek() == VERS_TAG) found.name = in_.take().text;
    in_.expect(LBRACE);
    if (!in_.accept(RBRACE)) body(found);
    while (!found.name.empty() && in_.peek() == VERS_TAG) versions_.lang_add_vers_depend(found, in_.take().text);
    // An anonymous node takes no dependencies, so a tag behind its brace fails here.
    in_.expect(SEMICOLON);
    versions_.lang_register_vers_node(std::move(found));
  }

  /// The patterns of a node, and its closing brace.
  void body(version_node &found) {
    scope current = scope::unlabelled;
    bool first = true;
    do {
      token word = in_.take();
      // Both words may also be symbol names, and only a colon makes them labels. In "{ global: a;
      // local: b; }", a goes to the globals and b to the locals. In "{ a; local: b; }" the label
      // is refused, as unlabelled patterns came first.
      const bool may_be_label =
          (word.kind == GLOBAL && first) || (word.kind == LOCAL && (first || current == scope::global));
      if (may_be_label && in_.accept(COLON)) {
        current = word.kind == GLOBAL ? scope::global : scope::local;
        word = in_.take();
      }
      add_pattern(current == scope::local ? found.locals : found.globals, word);
      first = false;
    } while (!ends_list());
  }

  /// Takes the semicolon behind a pattern, and the closing brace if that follows.
  bool ends_list() {
    in_.expect(SEMICOLON);
    return in_.accept(RBRACE);
  }

  void add_pattern(version_patterns &patterns, const token &word, std::optional<std::string_view> language = {}) {
    // An inner block's language replaces that of the block around it. Without a NAME behind it,
    // "extern" is itself a pattern.
    if (word.kind == EXTERN && in_.peek() == NAME) return language_block(patterns, in_.name());
    const bool is_keyword = word.kind == GLOBAL || word.kind == LOCAL || word.kind == EXTERN;
    if (word.kind != NAME && word.kind != VERS_IDENTIFIER && !is_keyword) in_.syntax_error();
    patterns.push_back(versions_.lang_new_vers_pattern(word.text, language, word.kind == NAME));
  }

  /// The last semicolon of such a block may be left out.
  void language_block(version_patterns &patterns, std::string_view language) {
    // Blocks recurse through add_pattern, so their depth is limited to keep nested input from
    // using up the stack.
    const token_stream::nesting_scope nesting(in_);
    in_.expect(LBRACE);
    do add_pattern(patterns, in_.take(), language);
    while (!in_.accept(RBRACE) && !ends_list());
  }

  version_script &versions_;
  token_stream &in_;
};

} // namespace

void parse_version_command(linker &link, token_stream &in) {
  // Must come before the first look at a token, or the brace would be scanned in the old state.
  const token_stream::state_scope state(in, lexer_state::version_script);
  in.expect(LBRACE);
  version_parser(link, in).nodes_until(RBRACE);
}

void parse_version_script(linker &link) {
  token_stream in(link.scanner, link.report, "VERSION script");
  const token_stream::state_scope state(in, lexer_state::version_file);
  version_parser(link, in).nodes_until(END_OF_INPUT);
}

void parse_dynamic_list(linker &link) {
  token_stream in(link.scanner, link.report, "dynamic list");
  const token_stream::state_scope state(in, lexer_state::version_file);
  version_parser parser(link, in);
  do parser.dynamic_list_entry();
  while (!in.accept(END_OF_INPUT));
}

} // namespace ld
