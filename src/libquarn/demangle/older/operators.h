// The operator names of the older C++ schemes.
#pragma once

#include <cstdint>
#include <string_view>

namespace demangling {

struct older_operator {
  /// The first compilers spelt operators as words; later ones use the short ANSI codes.
  enum spelling : uint8_t { early, ansi };

  std::string_view in;
  std::string_view out; ///< What follows "operator".
  spelling flags;
};

/// Searches take the first row that fits, so the order matters.
inline constexpr older_operator optable[] = {
    {"nw", " new", older_operator::ansi},
    {"dl", " delete", older_operator::ansi},
    {"new", " new", older_operator::early},
    {"delete", " delete", older_operator::early},
    {"vn", " new []", older_operator::ansi},
    {"vd", " delete []", older_operator::ansi},
    {"as", "=", older_operator::ansi},
    {"ne", "!=", older_operator::ansi},
    {"eq", "==", older_operator::ansi},
    {"ge", ">=", older_operator::ansi},
    {"gt", ">", older_operator::ansi},
    {"le", "<=", older_operator::ansi},
    {"lt", "<", older_operator::ansi},
    {"plus", "+", older_operator::early},
    {"pl", "+", older_operator::ansi},
    {"apl", "+=", older_operator::ansi},
    {"minus", "-", older_operator::early},
    {"mi", "-", older_operator::ansi},
    {"ami", "-=", older_operator::ansi},
    {"mult", "*", older_operator::early},
    {"ml", "*", older_operator::ansi},
    {"amu", "*=", older_operator::ansi},
    {"aml", "*=", older_operator::ansi},
    {"convert", "+", older_operator::early},
    {"negate", "-", older_operator::early},
    {"trunc_mod", "%", older_operator::early},
    {"md", "%", older_operator::ansi},
    {"amd", "%=", older_operator::ansi},
    {"trunc_div", "/", older_operator::early},
    {"dv", "/", older_operator::ansi},
    {"adv", "/=", older_operator::ansi},
    {"truth_andif", "&&", older_operator::early},
    {"aa", "&&", older_operator::ansi},
    {"truth_orif", "||", older_operator::early},
    {"oo", "||", older_operator::ansi},
    {"truth_not", "!", older_operator::early},
    {"nt", "!", older_operator::ansi},
    {"postincrement", "++", older_operator::early},
    {"pp", "++", older_operator::ansi},
    {"postdecrement", "--", older_operator::early},
    {"mm", "--", older_operator::ansi},
    {"bit_ior", "|", older_operator::early},
    {"or", "|", older_operator::ansi},
    {"aor", "|=", older_operator::ansi},
    {"bit_xor", "^", older_operator::early},
    {"er", "^", older_operator::ansi},
    {"aer", "^=", older_operator::ansi},
    {"bit_and", "&", older_operator::early},
    {"ad", "&", older_operator::ansi},
    {"aad", "&=", older_operator::ansi},
    {"bit_not", "~", older_operator::early},
    {"co", "~", older_operator::ansi},
    {"call", "()", older_operator::early},
    {"cl", "()", older_operator::ansi},
    {"alshift", "<<", older_operator::early},
    {"ls", "<<", older_operator::ansi},
    {"als", "<<=", older_operator::ansi},
    {"arshift", ">>", older_operator::early},
    {"rs", ">>", older_operator::ansi},
    {"ars", ">>=", older_operator::ansi},
    {"component", "->", older_operator::early},
    {"pt", "->", older_operator::ansi},
    {"rf", "->", older_operator::ansi},
    {"indirect", "*", older_operator::early},
    {"method_call", "->()", older_operator::early},
    {"addr", "&", older_operator::early},
    {"array", "[]", older_operator::early},
    {"vc", "[]", older_operator::ansi},
    {"compound", ", ", older_operator::early},
    {"cm", ", ", older_operator::ansi},
    {"cond", "?:", older_operator::early},
    {"cn", "?:", older_operator::ansi},
    {"max", ">?", older_operator::early},
    {"mx", ">?", older_operator::ansi},
    {"min", "<?", older_operator::early},
    {"mn", "<?", older_operator::ansi},
    {"nop", "", older_operator::early},
    {"rm", "->*", older_operator::ansi},
    {"sz", "sizeof ", older_operator::ansi},
};

} // namespace demangling
