// The syntax of `%{...}`:
//
//   %{a*&b}            the matching switches, in the order of the command line
//   %{a|!b:X;.c:Y;:Z}  the body of the first choice of which some atom holds
#pragma once

#include "pelk/specs/spec_text.h"
#include "pelk/specs/switch_list.h"

namespace pelk {

class diagnostic_context;

/// What an atom tests: a switch, the suffix of the current input (`.c`), or its language (`,c`).
enum class atom_subject { option, suffix, language };

struct spec_atom {
  switch_pattern pattern;
  atom_subject subject = atom_subject::option;
  bool negated = false;
};

struct spec_choice {
  /// One without a name always holds.
  std::vector<spec_atom> alternatives;
  std::string_view body;
  /// The body has `%*`, and so is expanded for each matching switch.
  bool substitutes = false;
};

/// One of the two lists is empty.
struct braced_spec {
  std::vector<switch_pattern> substituted;
  std::vector<spec_choice> choices;
};

/// Takes an atom and the blanks around it.
spec_atom take_atom(std::string_view &text);

/// Takes a construct from just behind its opening brace. A malformed one is fatal.
braced_spec take_braced_spec(std::string_view &text, diagnostic_context &diagnostics);

} // namespace pelk
