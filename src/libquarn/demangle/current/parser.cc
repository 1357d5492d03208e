// The parser's nodes, numbers and substitutions.
#include "libquarn/demangle/current/parser.h"

#include <algorithm>

namespace demangling {
namespace {

/// No name needs more nodes than this for each character, and one for its root.
constexpr size_t nodes_per_character = 2;
// This only sizes the first reservation; the table grows past it.
constexpr size_t usual_substitution_count = 32;

/// Leaves room to add one.
constexpr size_t largest_number = std::numeric_limits<int64_t>::max() / 2;

constexpr unsigned sequence_id_base = 36;

// An empty set_last_name leaves last_name_ as it was.
struct d_standard_sub_info {
  char code;
  std::string_view simple_expansion;
  std::string_view full_expansion;
  std::string_view set_last_name;
};

constexpr d_standard_sub_info standard_subs[] = {
    {'t', "std", "std", ""},
    {'a', "std::allocator", "std::allocator", "allocator"},
    {'b', "std::basic_string", "std::basic_string", "basic_string"},
    {'s', "std::string", "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "basic_string"},
    {'i', "std::istream", "std::basic_istream<char, std::char_traits<char> >", "basic_istream"},
    {'o', "std::ostream", "std::basic_ostream<char, std::char_traits<char> >", "basic_ostream"},
    {'d', "std::iostream", "std::basic_iostream<char, std::char_traits<char> >", "basic_iostream"},
};

} // namespace

// A name of 10 characters gets a pool of 21 nodes.
d_info::d_info(std::string_view mangled, demangle_options options, budget &allowance)
    : in_(mangled), options_(options), budget_(allowance), nodes_(nodes_per_character * mangled.size() + 1) {
  substitutions_.reserve(usual_substitution_count);
}

// Text without "_Z" is taken whole as a plain name, and whatever an encoding leaves over is
// dropped. This entry does not go through finish, so DEMANGLE_OPT_PARAMS has no say here.
node d_info::parse_global_key(demangle_component_type type) {
  const node key = in_.accept("_Z") ? d_encoding(false) : d_make_name(in_.rest());
  in_.take_rest();
  return make(type, key);
}

node d_info::finish(node root) const {
  return failed_ || (options_.any(DEMANGLE_OPT_PARAMS) && !in_.at_end()) ? nullptr : root;
}

// The null result lets a production write "return fail()".
node d_info::fail() {
  failed_ = true;
  in_.take_rest();
  return nullptr;
}

node d_info::make_text(demangle_component_type type, std::string_view text) {
  return text.empty() ? fail() : checked(nodes_.add({.type = type, .payload = text}));
}

node d_info::make_numbered(demangle_component_type type, int64_t number, node operand) {
  return checked(nodes_.add({.type = type, .left = operand, .payload = number}));
}

// Keeping the last cell makes each addition one link, with no walk from the front. After a failure
// the list stays as it was.
void d_info::append(list_ends &list, demangle_component_type type, node item) {
  const node cell = make(type, item);
  if (!cell) return;
  if (list.last)
    nodes_.link(list.last, cell);
  else
    list.first = cell;
  list.last = cell;
}

// Digits are optional: "n5" gives -5, and no digits give 0, even after 'n'.
int64_t d_info::d_number() {
  const bool negative = in_.accept('n');
  if (!in_.at_digit()) return 0;
  const auto magnitude = in_.take_number(largest_number);
  if (!magnitude) fail();
  const auto value = static_cast<int64_t>(magnitude.value_or(0));
  return negative ? -value : value;
}

/// "_" is 0, and "N_" is N + 1.
int64_t d_info::d_compact_number() {
  if (in_.accept('_')) return 0;
  // d_number would accept a sign, which has no place here, so it is refused beforehand.
  if (in_.peek() == 'n') fail();
  const int64_t number = d_number();
  if (!in_.accept('_')) fail();
  // The bound in largest_number keeps this addition from overflowing.
  return number + 1;
}

// The number is checked and then dropped, since it does not show in the result.
void d_info::d_discriminator() {
  if (in_.accept('_') && d_number() < 0) fail();
}

// The position in the table is what later references count by, so candidates must be added in the
// order in which they are completed.
node d_info::d_add_substitution(node candidate) {
  if (!checked(candidate)) return nullptr;
  substitutions_.push_back(candidate);
  return candidate;
}

// After the 'S', "_" is entry 0, "0_" is entry 1, and "1A_" is 1 * 36 + 10 + 1 = 47.
node d_info::numbered_substitution() {
  size_t index = 0;
  if (!in_.accept('_')) {
    do {
      const char digit = in_.next();
      if (!ascii::is_digit(digit) && !ascii::is_upper(digit)) return fail();
      index = index * sequence_id_base + ascii::digit_value(digit);
      // Testing after each digit also keeps the index too small for the next multiplication to
      // overflow.
      if (index >= substitutions_.size()) return fail();
    } while (!in_.accept('_'));
    ++index;
  }
  return index < substitutions_.size() ? substitutions_[index] : fail();
}

node d_info::d_substitution(bool in_prefix) {
  // The first character is passed over untested; the caller must have looked at it.
  in_.skip();
  if (!ascii::is_lower(in_.peek())) return numbered_substitution();

  const auto *row = std::ranges::find(standard_subs, in_.next(), &d_standard_sub_info::code);
  if (row == std::end(standard_subs)) return fail();
  if (!row->set_last_name.empty()) last_name_ = make_text(DEMANGLE_COMPONENT_SUB_STD, row->set_last_name);

  // A constructor or destructor bears the name of the template, which the short form does not show.
  const bool in_full = options_.any(DEMANGLE_OPT_VERBOSE) || (in_prefix && in_.at_one_of("CD"));
  const node expansion = make_text(DEMANGLE_COMPONENT_SUB_STD, in_full ? row->full_expansion : row->simple_expansion);
  // A tagged name is a new candidate. The bare abbreviation is not one, and adding it would shift
  // all later indexes.
  return in_.peek() == 'B' ? d_add_substitution(d_abi_tags(expansion)) : expansion;
}

} // namespace demangling
