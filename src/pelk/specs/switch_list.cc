/*
 * Keeps the switches in command line order and decides which of them a spec may see. Each switch
 * carries its verdict in live_cond: the first test against a pattern usually settles whether a
 * later switch overrides it, and removals add marks to the same field. Because verdicts are
 * remembered, all switches should be saved before the first test. Acceptance is tracked apart from
 * this, in validated.
 */
#include "pelk/specs/switch_list.h"

#include "libquarn/concat.h"
#include "pelk/specs/braced_spec.h"

#include <algorithm>
#include <span>

namespace pelk {
namespace {

bool is_optimisation_level(std::string_view text) { return text.starts_with('O'); }

bool is_overridden(std::string_view text, std::span<const switchstr> later) {
  // Any later `-O` switch wins, whatever its level.
  if (is_optimisation_level(text)) return std::ranges::any_of(later, is_optimisation_level, &switchstr::part1);
  if (text.find_first_of("Wfmg") != 0) return false;
  constexpr std::string_view no = "no-";
  const std::string_view letter = text.substr(0, 1), rest = text.substr(1);
  // The opposite of `fpic` is `fno-pic`, and the other way round. The whole text has to agree, and
  // repeating the same switch overrides nothing.
  const std::string opposite = rest.starts_with(no) ? concat(letter, rest.substr(no.size())) : concat(letter, no, rest);
  return std::ranges::find(later, opposite, &switchstr::part1) != later.end();
}

std::string single_quoted(std::string_view word) {
  std::string quoted = "'";
  // Ends the quotation, adds an escaped quote and opens it again: `it's` becomes `'it'\''s'`.
  for (const char c : word) quoted += c == '\'' ? "'\\''" : std::string(1, c);
  return quoted + "'";
}

/// What the atoms so far in one construct mean for its later ones.
struct validation_scope {
  bool starred = false, about_input = false;
};

} // namespace

// There has to be at least one word, beginning with the dash that is cut off here. The returned
// reference lasts only until the next call, which may move the vector's elements.
switchstr &switch_list::save_switch(std::vector<std::string> words) {
  std::string part1 = words.front().substr(1);
  words.erase(words.begin());
  return switches_.emplace_back(switchstr{std::move(part1), std::move(words)});
}

bool switch_list::check_live_switch(switchstr &candidate, switch_pattern pattern) {
  // Any mark counts as a verdict. A switch removed before it was ever tested lacks SWITCH_LIVE and
  // therefore fails.
  if (candidate.live_cond)
    return candidate.live_cond.any(SWITCH_LIVE) && candidate.live_cond.none(SWITCH_FALSE | SWITCH_IGNORE_PERMANENTLY);
  // A whole family such as %{f*} is passed on as it stands, for the stage to settle.
  if (pattern.starred && pattern.name.size() <= 1) return true;

  // The pointer difference gives the index, so `candidate` must be an element of switches_ and not
  // a copy.
  const bool dead = is_overridden(candidate.part1, std::span(switches_).subspan(&candidate - switches_.data() + 1));
  candidate.live_cond = dead ? SWITCH_FALSE : SWITCH_LIVE;
  // An overridden switch no longer matches a condition that could accept it, so it is accepted
  // here.
  if (dead && (candidate.known || is_optimisation_level(candidate.part1))) candidate.validated = true;
  return !dead;
}

bool switch_list::is_live_match(switchstr &candidate, switch_pattern pattern) {
  return pattern.matches(candidate.part1) && check_live_switch(candidate, pattern);
}

bool switch_list::switch_matches(switch_pattern pattern) {
  const bool about_macro = pattern.name.starts_with('D') || pattern.name.starts_with('U');
  return std::ranges::any_of(switches_, [&](switchstr &candidate) {
    if (is_live_match(candidate, pattern)) return true;
    // For `DNAME`, the switch `-D NAME` has part1 `D` and first argument `NAME`; the argument is
    // compared with the rest of the pattern, and the letter is then tested for liveness.
    return about_macro && !candidate.args.empty() &&
           switch_pattern{pattern.name.substr(1), pattern.starred}.matches(candidate.args.front()) &&
           is_live_match(candidate, {pattern.name.substr(0, 1), pattern.starred});
  });
}

void switch_list::remove(switch_pattern pattern, bool keep_exported) {
  for (switchstr &candidate : switches_) {
    if (!pattern.matches(candidate.part1)) continue;
    candidate.live_cond |= keep_exported ? SWITCH_IGNORE | SWITCH_KEEP_FOR_PELK : SWITCH_IGNORE;
    // Removal also accepts a switch, but only one that the option table has.
    candidate.validated |= candidate.known;
  }
}

void switch_list::make_removals_permanent() {
  // The permanent mark outweighs even an earlier SWITCH_LIVE in check_live_switch.
  for (switchstr &candidate : switches_)
    if (candidate.is_ignored()) candidate.live_cond |= SWITCH_IGNORE_PERMANENTLY;
}

void switch_list::validate_switches(std::string_view spec, bool user_spec) {
  // The constructs whose bodies are being scanned, innermost last.
  std::vector<validation_scope> open;
  const auto scan_atoms = [&](validation_scope scope) {
    do {
      const spec_atom atom = take_atom(spec);
      // Both flags only ever get set within a construct. In `%{a*|b:x;c:y}` the star on `a` makes
      // `b` and `c` match as prefixes too.
      scope.starred |= atom.pattern.starred;
      scope.about_input |= atom.subject != atom_subject::option;
      for (switchstr &candidate : switches_)
        if (!scope.about_input && (candidate.known || user_spec) &&
            switch_pattern{atom.pattern.name, scope.starred}.matches(candidate.part1))
          candidate.validated = true;
    } while (take(spec, "|") || take(spec, "&"));
    if (take(spec, ":"))
      open.push_back(scope);
    else
      take(spec, "}");
  };

  while (!spec.empty()) {
    if (take(spec, "%{") || take(spec, "%<") || take(spec, "%W{")) {
      scan_atoms({});
    } else if (const char c = take_character(spec); !open.empty() && (c == ';' || c == '}')) {
      // A `;` starts another alternative of the same construct, so its scope is taken off and
      // handed on; a `}` just ends it.
      const validation_scope scope = open.back();
      open.pop_back();
      if (c == ';') scan_atoms(scope);
    }
  }
}

std::string switch_list::exported_text() const {
  std::string text;
  for (const switchstr &exported : switches_) {
    // The space is added before the test below, so a removed switch between two others leaves two
    // spaces.
    if (&exported != &switches_.front()) text += ' ';
    if (exported.is_ignored() && exported.live_cond.none(SWITCH_KEEP_FOR_PELK)) continue;
    text += single_quoted("-" + exported.part1);
    for (const std::string &argument : exported.args) text += " " + single_quoted(argument);
  }
  return text;
}

} // namespace pelk
