// Types, parameter lists and qualified names.
#include "libquarn/concat.h"
#include "libquarn/demangle/older/notation.h"
#include "libquarn/demangle/older/work_state.h"
#include "libquarn/demangle/scoped_value.h"
#include "libquarn/number_parsing.h"

#include <algorithm>

namespace demangling {
namespace {

// Rows that leave out the kind are tk_integral. do_type hands the kind on, and it decides how a
// template's value argument of that type is read.
struct fundamental_type {
  char code;
  std::string_view name;
  type_kind_t kind = tk_integral;
};

constexpr fundamental_type fundamental_types[] = {
    {'v', "void"},
    {'x', "long long"},
    {'l', "long"},
    {'i', "int"},
    {'s', "short"},
    {'b', "bool", tk_bool},
    {'c', "char", tk_char},
    {'w', "wchar_t", tk_char},
    {'r', "long double", tk_real},
    {'d', "double", tk_real},
    {'f', "float", tk_real},
};

// While one of these letters is next, do_type stays in its loop. The qualifiers are among them, so
// in "CUi" the 'C' goes to the declarator, but in "UCi", where 'U' has already started the base
// type, demangle_fund_type reads it.
constexpr std::string_view type_constructor_letters = "PpRAFMOGCVu";

/// From this count on, a number has more than one digit.
constexpr size_t two_digits = 10;

/// An integer type of a given number of bits: two hexadecimal digits, or more of them between underscores.
std::optional<std::string> sized_integer(name_cursor &in) {
  constexpr size_t most_digits = 36;
  std::string_view digits;
  if (in.accept('_')) {
    digits = in.take_while([](char c) { return c != '_'; });
    if (digits.size() > most_digits || !in.accept('_')) return std::nullopt;
  } else {
    // Takes fewer than two if the name ends early. The digits "20" are 0x20, that is 32, and give
    // "int32_t"; "_80_" gives "int128_t".
    digits = in.rest().substr(0, 2);
    in.skip(digits.size());
  }
  const auto bits = scan_unsigned(digits, 16);
  if (bits.length == 0) return std::nullopt;
  return concat("int", std::to_string(static_cast<uint32_t>(bits.value)), "_t");
}

/// A function or array suffix binds more tightly than a pointer or reference.
void enclose_if_pointer(std::string &declarator) {
  // "PFi_v" first makes "*", then "(*)" and "(*)(int)", and ends as "void (*)(int)". Without the
  // parentheses it would read as a function returning a pointer. What read_member_pointer leaves
  // has its parentheses already.
  if (declarator.starts_with('*') || declarator.starts_with('&')) declarator = concat("(", declarator, ")");
}

} // namespace

/// The constructors come first, outermost first, and make up the declarator; the base type follows.
std::optional<work_stuff::type_text> work_stuff::do_type(name_cursor &in) {
  const auto level = budget_.descend();
  type_text declarator;
  name_cursor earlier_type("");
  // After a "T" the rest of the type comes from the remembered text, while `in` stays just behind
  // the index, where the caller goes on.
  name_cursor *source = &in;
  // The added 1 makes a round cost something even while the declarator is empty, so a long run of
  // letters or back references uses up the budget. Each break below means failure.
  while (budget_.spend(declarator.text.size() + 1)) {
    if (source->accept('T')) {
      // The index has to be read before earlier_type is replaced, since source may already point
      // to it.
      const auto index = get_count(*source);
      if (!index || *index >= remembered_.typevec.size()) break;
      earlier_type = name_cursor(remembered_.typevec[*index]);
      source = &earlier_type;
    } else if (source->at_one_of(type_constructor_letters)) {
      if (!read_type_constructor(*source, declarator)) break;
    } else {
      const auto base = base_type(*source);
      if (!base || !budget_.spend(base->text.size())) break;
      // A pointer or reference in the declarator outranks the base type's kind: a pointer to char
      // is tk_pointer, not tk_char.
      return type_text{concat(base->text, declarator.text.empty() ? "" : " ", declarator.text),
                       declarator.kind != tk_none ? declarator.kind : base->kind};
    }
  }
  return std::nullopt;
}

work_stuff::maybe_text work_stuff::type_name(name_cursor &in) { return text_of(do_type(in)); }

bool work_stuff::read_type_constructor(name_cursor &in, type_text &declarator) {
  std::string &text = declarator.text;
  if (in.at_one_of("MO")) return read_member_pointer(in, text);
  switch (const char letter = in.next()) {
  case 'P':
  case 'p':
    // Constructors arrive outermost first, so the first one to set the kind keeps it. "RPc" makes
    // "&", then "*&", and gives "char *&" with tk_reference.
    if (declarator.kind == tk_none) declarator.kind = tk_pointer;
    return prepend(text, options_.any(DEMANGLE_OPT_JAVA) ? "" : "*");
  case 'R':
    if (declarator.kind == tk_none) declarator.kind = tk_reference;
    return prepend(text, "&");
  case 'A':
    enclose_if_pointer(text);
    text += '[';
    // An underscore straight after the letter means that there is no bound: "A_i" gives "int []",
    // and "PA_i" gives "int (*)[]".
    if (in.peek() != '_' && !append(text, demangle_template_value_parm(in, tk_integral))) return false;
    in.accept('_');
    text += ']';
    return true;
  // The argument list stops in front of its underscore, which is taken here. The return type
  // behind it is then read by do_type as the base type.
  case 'F': enclose_if_pointer(text); return append(text, demangle_nested_args(in)) && (in.accept('_') || in.at_end());
  case 'G': return true;
  default:
    // The qualifier goes to the left of what is there. In "PCc" it lands before the star and
    // applies to the char; in "CPc" the star is put before it later, and it applies to the
    // pointer. Without DEMANGLE_OPT_ANSI the letter is consumed but not shown.
    if (options_.any(DEMANGLE_OPT_ANSI)) text = join_words(qualifier_string(code_for_qualifier(letter)), text);
    return true;
  }
}

/// "M" for a member function, "O" for a data member.
bool work_stuff::read_member_pointer(name_cursor &in, std::string &declarator) {
  const bool to_function = in.next() == 'M';
  maybe_text owner;
  if (in.at_one_of("XYtQ"))
    owner = type_name(in);
  else if (const auto name = in.take_counted())
    owner = *name;
  if (!owner) return false;
  // The star comes from a "P" read earlier: "PM1AFi_v" turns "*" into "(A::*)", then
  // "(A::*)(int)", and ends as "void (A::*)(int)".
  declarator = concat("(", *owner, scope_separator(), declarator, ")");

  // The qualifier stands before the parameters in the mangled name but after them in the text, so
  // it is kept until they have been appended.
  unsigned qualifier = 0;
  if (to_function) {
    if (in.at_one_of(qualifier_letters)) qualifier = code_for_qualifier(in.next());
    if (!in.accept('F') || !append(declarator, demangle_nested_args(in))) return false;
  }
  if (options_.any(DEMANGLE_OPT_ANSI)) declarator = join_words(declarator, qualifier_string(qualifier));
  return in.accept('_');
}

std::optional<work_stuff::type_text> work_stuff::base_type(name_cursor &in) {
  maybe_text name;
  if (in.at_one_of("QK")) {
    name = text_of(demangle_qualified(in));
  } else if (in.at_one_of("XY")) {
    in.skip();
    name = template_parameter(in);
  } else if (in.accept('B')) {
    const auto index = get_count(in);
    // A slot whose name is still being read, or could not be read, is empty. Referring to it fails
    // like an index out of range.
    if (index && *index < remembered_.btypevec.size()) name = remembered_.btypevec[*index];
  } else {
    return demangle_fund_type(in);
  }
  if (!name) return std::nullopt;
  return type_text{std::move(*name), tk_integral};
}

std::optional<work_stuff::type_text> work_stuff::demangle_fund_type(name_cursor &in) {
  std::string words;
  while (in.at_one_of("USJ") || in.at_one_of(qualifier_letters)) {
    const char letter = in.next();
    // These words are added on the right and qualifiers on the left, so that "UCi" gives the
    // qualifier, then "unsigned int".
    if (letter == 'U' || letter == 'S' || letter == 'J')
      words = join_words(words, letter == 'U' ? "unsigned" : letter == 'S' ? "signed" : "__complex");
    else if (options_.any(DEMANGLE_OPT_ANSI))
      words = join_words(qualifier_string(code_for_qualifier(letter)), words);
    if (!budget_.spend(words.size())) return std::nullopt;
  }
  // The words can stand without a type letter: a "U" before an underscore or the end is
  // "unsigned".
  if (in.at_end() || in.peek() == '_') return type_text{words, tk_integral};
  if (const auto *row = std::ranges::find(fundamental_types, in.peek(), &fundamental_type::code);
      row != std::end(fundamental_types)) {
    in.skip();
    return type_text{join_words(words, row->name), row->kind};
  }
  const auto name = named_type(in);
  if (!name) return std::nullopt;
  return type_text{join_words(words, *name), tk_integral};
}

work_stuff::maybe_text work_stuff::named_type(name_cursor &in) {
  if (in.peek() == 't') return text_of(demangle_template(in));
  if (in.accept('I')) return sized_integer(in);
  if (in.peek() == 'G' && in.at_digit(1)) {
    in.skip(2);
    return sized_integer(in);
  }
  // The slot is taken before the name is read, because types are numbered by where they begin and
  // the name may hold further types. Keep the index, not a reference: those types can make the
  // vector reallocate.
  const size_t slot = register_Btype();
  const maybe_text name = text_of(demangle_class_name(in));
  return remembered_.btypevec[slot] = name;
}

size_t work_stuff::register_Btype() {
  budget_.spend(sizeof(maybe_text));
  remembered_.btypevec.emplace_back();
  return remembered_.btypevec.size() - 1;
}

/// The list in its parentheses; without DEMANGLE_OPT_PARAMS it is read but gives no text.
work_stuff::maybe_text work_stuff::demangle_args(name_cursor &in) {
  std::vector<std::string> list;
  // Only a list with nothing left to read becomes "(void)". One that starts with an underscore
  // gives "()", and a lone "e" gives "(...)".
  if (in.at_end()) list.emplace_back("void");
  while (!in.at_end() && !in.at_one_of("_e"))
    if (!read_parameters(in, list)) return std::nullopt;
  const bool variadic = in.accept('e');
  // The list had to be read all the same, to move the cursor and fill typevec. The result is an
  // empty text and not nullopt, which append would take for a failure.
  if (options_.none(DEMANGLE_OPT_PARAMS)) return "";

  std::string text = "(";
  // The first entry is told by its address, since later parameters may have the same text.
  for (const std::string &type : list) text.append(&type == &list.front() ? "" : ", ").append(type);
  if (variadic) text += list.empty() ? "..." : ",...";
  return text + ")";
}

work_stuff::maybe_text work_stuff::demangle_nested_args(name_cursor &in) {
  // The old value comes back on every return. Within nested function types it is already true, so
  // the inner list does not switch numbering on again for the outer one.
  const scoped_value nested(forgetting_types_, true);
  return demangle_args(in);
}

/// One type, or one of the forms that repeat an earlier one.
bool work_stuff::read_parameters(name_cursor &in, std::vector<std::string> &list) {
  if (in.accept('n')) {
    // The count is of further copies: "in2" gives three ints. These copies get no number in
    // typevec, unlike those made by "T" and "N", which go through do_arg.
    const size_t repeats = consume_count(in).value_or(0);
    if (repeats == 0 || list.empty() || (repeats >= two_digits && !in.accept('_'))) return false;
    // Paid before the list grows, so that a huge count fails without the memory being allocated.
    if (!budget_.spend(repeats * (list.back().size() + sizeof(std::string)))) return false;
    list.resize(list.size() + repeats, std::string(list.back()));
    return true;
  }
  if (!in.at_one_of("TN")) return do_arg(in, list);

  const auto repeats = in.next() == 'N' ? get_count(in) : 1;
  // This is a view of the mangled name and not of an element of typevec, so it stays valid while
  // do_arg adds to that vector.
  const auto type = remembered_parameter(in);
  if (!repeats || !type) return false;
  for (size_t i = 0; i < *repeats; ++i)
    if (name_cursor again(*type); !do_arg(again, list)) return false;
  return true;
}

std::optional<std::string_view> work_stuff::remembered_parameter(name_cursor &in) {
  // These schemes do not end a long index with an underscore, so its length follows from the number of types.
  const bool long_index =
      in_style(DEMANGLE_OPT_HP | DEMANGLE_OPT_ARM | DEMANGLE_OPT_EDG) && remembered_.typevec.size() >= two_digits;
  const auto number = long_index ? consume_count(in) : get_count(in);
  const size_t first_number = manual_style() ? 1 : 0;
  // With three types remembered, the manual styles accept 1 to 3 and the others 0 to 2. The lower
  // bound is tested first because the unsigned subtraction would wrap.
  if (!number || *number < first_number || *number - first_number >= remembered_.typevec.size()) return std::nullopt;
  return remembered_.typevec[*number - first_number];
}

bool work_stuff::do_arg(name_cursor &in, std::vector<std::string> &list) {
  const name_cursor start = in;
  auto type = type_name(in);
  if (!type || !budget_.spend(sizeof(std::string) + in.since(start).size())) return false;
  list.push_back(std::move(*type));
  // The mangled form is kept because do_type may have to read it under further constructors: with
  // "Fi_v" remembered as number 0, "PT0" must put the star inside, as "void (*)(int)".
  if (!forgetting_types_) remembered_.typevec.push_back(in.since(start));
  return true;
}

work_stuff::maybe_text work_stuff::remembered_prefix(name_cursor &in) {
  const auto index = consume_count_with_underscores(in);
  if (!index || *index >= remembered_.ktypevec.size()) return std::nullopt;
  return remembered_.ktypevec[*index];
}

/// "Q", a count and that many parts; or "K" and the number of an earlier prefix.
std::optional<work_stuff::class_text> work_stuff::demangle_qualified(name_cursor &in) {
  const size_t slot = register_Btype();
  // Without a "Q" there is a single part, the "K" that qualified_part reads.
  size_t parts = 1;
  if (in.accept('Q')) {
    const bool one_digit = in.at_digit();
    parts = consume_count_with_underscores(in).value_or(0);
    if (one_digit) in.accept('_');
  }
  if (parts == 0) return std::nullopt;

  class_text name;
  for (size_t i = 0; i < parts; ++i) {
    in.accept('_');
    const bool known = in.peek() == 'K';
    auto part = qualified_part(in);
    if (!part) return std::nullopt;
    name.text.append(i == 0 ? "" : scope_separator()).append(part->text);
    name.constructor = std::move(part->constructor);
    if (!budget_.spend(name.text.size() + sizeof(std::string))) return std::nullopt;
    // Each longer prefix gets its own number: "Q2_3foo3bar" records "foo" and then "foo::bar". The
    // constructor is that of the last part, "bar".
    if (!known) remembered_.ktypevec.push_back(name.text);
  }
  remembered_.btypevec[slot] = name.text;
  return name;
}

std::optional<work_stuff::class_text> work_stuff::qualified_part(name_cursor &in) {
  if (in.peek() == 't') return demangle_template(in);
  maybe_text part;
  if (in.accept('K'))
    part = remembered_prefix(in);
  else
    part = in_style(DEMANGLE_OPT_EDG) ? recursively_demangle(in) : type_name(in);
  if (!part) return std::nullopt;
  return class_text{*part, *part};
}

} // namespace demangling
