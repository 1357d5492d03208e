// The meaning of `%{...}`: testing switches and passing them on.
#include "pelk/specs/spec_expander.h"

namespace pelk {

// Choices are tried in order and the first atom that holds decides; later ones are not tested.
// When none holds, the switches that match the substituted patterns are passed on.
bool spec_expander::handle_braces(std::string_view &text) {
  const braced_spec spec = take_braced_spec(text, diagnostics_);
  for (const spec_choice &choice : spec.choices)
    for (const spec_atom &atom : choice.alternatives)
      if (holds(atom)) return expand_choice(choice, atom);

  // The outer loop runs over the switches, so they come out in their own order, and once each even
  // if two patterns match.
  for (switchstr &candidate : state_.switches) {
    // Every pattern is tried, since being tested leaves its mark on a switch.
    bool wanted = false;
    for (const switch_pattern pattern : spec.substituted) wanted |= state_.switches.is_live_match(candidate, pattern);
    if (wanted) give_switch(candidate, false);
  }
  return true;
}

/// `%W{...}`, whose last argument is a file to delete if the command fails.
bool spec_expander::handle_output_braces(spec_cursor &cursor) {
  if (!take(cursor.rest, "{"))
    diagnostics_.fatal_error("spec %qs has invalid %<%%W%c%>", cursor.whole, take_character(cursor.rest));
  // The braces may produce nothing, and last() would then be an older argument or read an empty
  // list. Comparing sizes after the open argument has ended tells the two cases apart.
  const size_t before = command().size();
  if (!handle_braces(cursor.rest)) return false;
  command().end_argument();
  if (command().size() > before) state_.temporaries.delete_on_failure(command().last());
  return true;
}

bool spec_expander::holds(const spec_atom &atom) {
  const std::string_view name = atom.pattern.name;
  const compiler *entry = state_.input.incompiler;
  // An atom without a name holds whatever else it says, negation included, so it can serve as the
  // default.
  if (name.empty()) return true;
  switch (atom.subject) {
  case atom_subject::suffix: return (state_.input.suffix() == name) != atom.negated;
  // The first character of the entry's suffix is left out of the comparison. Without an entry the
  // language matches nothing, so a negated atom holds.
  case atom_subject::language: return (entry && entry->suffix.substr(1) == name) != atom.negated;
  case atom_subject::option: break;
  }
  return state_.switches.switch_matches(atom.pattern) != atom.negated;
}

// The body is expanded once for each matching switch, with `%*` as what follows the pattern's
// name: pattern "foo" and switch "foobar" give "bar".
bool spec_expander::expand_choice(const spec_choice &choice, const spec_atom &matched) {
  if (!choice.substitutes) return do_spec_1(choice.body);
  for (switchstr &candidate : state_.switches) {
    if (!state_.switches.is_live_match(candidate, matched.pattern)) continue;
    if (!do_spec_1(choice.body, std::string_view(candidate.part1).substr(matched.pattern.name.size()))) return false;
    give_switch(candidate, true);
    // A suffix set by `%.` in the body applies to the arguments of this switch, not to those of
    // the next.
    current_.suffix_subst.reset();
  }
  return true;
}

// After a substituted body the first word is left out, as the body has written its replacement.
// Ending the argument first keeps the switch's own arguments apart from it.
void spec_expander::give_switch(switchstr &given, bool omit_first_word) {
  if (given.is_ignored()) return;
  if (!omit_first_word) command().append("-" + given.part1);
  command().separate();
  for (const std::string &argument : given.args)
    command().add_argument(current_.suffix_subst ? concat(without_extension(argument), *current_.suffix_subst)
                                                 : argument);
  given.validated = true;
}

} // namespace pelk
