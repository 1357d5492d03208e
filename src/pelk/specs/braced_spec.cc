#include "pelk/specs/braced_spec.h"

#include "libquarn/ascii.h"
#include "pelk/diagnostics/diagnostic_context.h"

namespace pelk {
namespace {

bool is_name_character(char c) {
  return ascii::is_idnum(c) || std::string_view("-+=,.@").find(c) != std::string_view::npos;
}

struct body_extent {
  size_t length;
  bool substitutes;
};

/// The text up to the first of the `stops` that is outside nested braces; all of it when there is none.
body_extent measure_body(std::string_view text, std::string_view stops) {
  body_extent extent{0, false};
  for (size_t depth = 0; extent.length < text.size(); ++extent.length) {
    const char c = text[extent.length];
    if (depth == 0 && stops.find(c) != std::string_view::npos) break;
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (depth == 0 && text.substr(extent.length).starts_with("%*")) extent.substitutes = true;
  }
  return extent;
}

class braced_spec_parser {
public:
  braced_spec_parser(std::string_view &text, diagnostic_context &diagnostics)
      : whole_(text), text_(text), diagnostics_(diagnostics) {}

  braced_spec parse() {
    const spec_atom first = take_atom(text_);
    if (at_one_of("&}")) return {.substituted = take_substitution(first)};

    braced_spec spec;
    spec.choices.push_back(take_choice(first, false));
    while (take_character(text_) == ';') spec.choices.push_back(take_choice(take_atom(text_), true));
    return spec;
  }

private:
  bool at_one_of(std::string_view characters) const { return text_.substr(0, 1).find_first_of(characters) == 0; }

  /// Reports the character at hand unless the construct is sound so far.
  void expect(bool sound) const {
    if (sound) return;
    diagnostics_.fatal_error("braced spec %qs is invalid at %qc",
                             whole_.substr(0, measure_body(whole_, "}").length + 1),
                             text_.empty() ? '\0' : text_.front());
  }

  std::vector<switch_pattern> take_substitution(spec_atom atom) {
    for (std::vector<switch_pattern> patterns;; atom = take_atom(text_)) {
      expect(at_one_of("&}") && !atom.negated && atom.subject == atom_subject::option && !atom.pattern.name.empty());
      patterns.push_back(atom.pattern);
      if (take_character(text_) == '}') return patterns;
    }
  }

  spec_choice take_choice(spec_atom atom, bool follows_another) {
    spec_choice choice;
    for (;; atom = take_atom(text_)) {
      const bool is_option = atom.subject == atom_subject::option;
      expect(at_one_of("|:") && (is_option || !atom.pattern.starred));
      if (atom.pattern.name.empty())
        expect(follows_another && at_one_of(":") && is_option && !atom.negated && !atom.pattern.starred);
      choice.alternatives.push_back(atom);
      if (take_character(text_) == ':') break;
    }

    const body_extent extent = measure_body(text_, ";}");
    if (extent.length == text_.size()) diagnostics_.fatal_error("braced spec body %qs is invalid", text_);
    choice.body = take_count(text_, extent.length);
    choice.body = choice.body.substr(0, choice.body.find_last_not_of(" \t") + 1);
    choice.substitutes = extent.substitutes;

    const auto is_starred = [](const spec_atom &alternative) { return alternative.pattern.starred; };
    expect(!choice.substitutes || std::ranges::all_of(choice.alternatives, is_starred));
    expect(!atom.pattern.name.empty() || at_one_of("}"));
    return choice;
  }

  const std::string_view whole_;
  std::string_view &text_;
  diagnostic_context &diagnostics_;
};

} // namespace

spec_atom take_atom(std::string_view &text) {
  spec_atom atom;
  take_while(text, ascii::is_blank);
  atom.negated = take(text, "!");
  take_while(text, ascii::is_blank);
  if (take(text, "."))
    atom.subject = atom_subject::suffix;
  else if (take(text, ","))
    atom.subject = atom_subject::language;
  atom.pattern.name = take_while(text, is_name_character);
  atom.pattern.starred = take(text, "*");
  take_while(text, ascii::is_blank);
  return atom;
}

braced_spec take_braced_spec(std::string_view &text, diagnostic_context &diagnostics) {
  return braced_spec_parser(text, diagnostics).parse();
}

} // namespace pelk
