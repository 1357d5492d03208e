/*
 * Turns the text of a type into model types by recursive descent. parse_definition reads an
 * optional number with its attributes, parse_described_type picks a parser by the descriptor
 * letter, and that parser calls parse_stab_type again for the types inside. They share the cursor
 * in_, so each has to leave it just behind its own text. Numbers lead to slots in the type table,
 * which lets a type be used before it is defined.
 */
#include "corvel/debuginfo/stabs/type_parser.h"

#include "corvel/debuginfo/stabs/conventions.h"

namespace corvel {
namespace {

debug_basic_type integer(int64_t size, bool unsignedp) {
  return {{}, DEBUG_KIND_INT, static_cast<unsigned>(size), unsignedp};
}

/// Wraps around instead of overflowing.
int64_t negated(int64_t value) { return static_cast<int64_t>(0 - static_cast<uint64_t>(value)); }

/// Stabs have no basic types. Compilers describe them as ranges with certain bounds, mostly over the very type that is
/// being defined (`self`).
std::optional<debug_basic_type> basic_type_of_range(int64_t lower, int64_t upper, bool self, std::string_view name) {
  if (self && lower == 0 && upper == 0) return debug_basic_type{};
  // The lower bound is the size in bytes here: "r1;8;0;" is a floating type of 8 bytes, or a
  // complex one if 1 is the type being defined.
  if (upper == 0 && lower > 0)
    return debug_basic_type{{}, self ? DEBUG_KIND_COMPLEX : DEBUG_KIND_FLOAT, static_cast<unsigned>(lower)};
  // Has to come before the test for a negative upper bound, which would take -1 for an unsigned
  // type of one byte. The bounds alone do not tell the size, so the name decides.
  if (lower == 0 && upper == -1) {
    if (name == "long long int") return integer(sizeof(int64_t), false);
    return integer(name == "long long unsigned int" ? sizeof(int64_t) : stab_int_size, true);
  }
  if (self && lower == 0 && upper == INT8_MAX) return integer(1, false);
  // A negative upper bound is a size: 0 and -4 give an unsigned integer of 4 bytes.
  if (lower == 0 && upper < 0) return integer(negated(upper), true);
  if (upper == 0 && lower < 0 && (self || negated(lower) == sizeof(int64_t))) return integer(negated(lower), true);

  for (const unsigned size : {1u, 2u, 4u, 8u}) {
    const uint64_t largest = largest_unsigned(size), low = static_cast<uint64_t>(lower);
    if (lower == 0 && static_cast<uint64_t>(upper) == largest) return integer(size, true);
    // For size 1 the half is 127, so -128 to 127 is signed. The lower bound may also be written
    // without its sign, as in 2147483648 to 2147483647 for size 4.
    const uint64_t half = largest / 2;
    if (static_cast<uint64_t>(upper) == half && (low == ~half || low == half + 1)) return integer(size, false);
  }
  return std::nullopt;
}

/// The length of the tag at the start of `text`. Template arguments may hold "::".
size_t tag_length(std::string_view text) {
  const size_t colon = text.find(':');
  // The first colon ends the tag unless it is part of a "::" that follows a '<'. In "A<b::c>:" the
  // loop below passes over the colons at nesting 1 and stops at position 7.
  if (text.find('<') > colon || colon == text.npos || !text.substr(colon).starts_with("::")) return colon;
  int64_t nesting = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':' && nesting == 0) return i;
    nesting += (text[i] == '<') - (text[i] == '>');
  }
  return text.npos;
}

} // namespace

stab_type_number stab_type_parser::parse_stab_type_number() {
  const std::string_view start = in_.rest();
  // "(1,23)" is index 23 of file 1, and a plain "23" is index 23 of file 0.
  if (!in_.accept('(')) return {0, static_cast<int32_t>(in_.parse_number())};
  const auto file = static_cast<int32_t>(in_.parse_number());
  in_.expect(',', start);
  const auto index = static_cast<int32_t>(in_.parse_number());
  in_.expect(')', start);
  return {file, index};
}

stab_type_number stab_type_parser::peek_type_number() {
  const stab_cursor start = in_;
  const stab_type_number number = parse_stab_type_number();
  // The cursor belongs to the caller, so it is put back to where the number starts.
  in_ = start;
  return number;
}

stab_type_parser::parsed_type stab_type_parser::parse_definition(std::string_view type_name) {
  const nesting_level level(depth_);
  // Nested definitions clear this too, so it tells about the type read last.
  self_crossref_ = false;
  type_head head{in_.rest(), type_name};
  if (starts_type_number(in_.peek())) {
    head.number = parse_stab_type_number();
    // A number without '=' only refers to a type. It leaves the result without a slot, as nothing
    // is defined here.
    if (!in_.accept('=')) return {require(table_.stab_find_type(head.number))};
    parse_attributes(head);
  }

  parsed_type result{parse_described_type(head)};
  if (head.number != anonymous_type) {
    // The slot is filled only after the text is read. In "1=s8next:*1,0,32;;" the inner 1
    // therefore gives a forward reference through this slot, if 1 had no type before, and leads to
    // the finished struct afterwards.
    result.slot = require(table_.stab_find_slot(head.number));
    *result.slot = result.type;
  }
  if (head.size) debug_record_type_size(result.type, *head.size);
  return result;
}

void stab_type_parser::parse_attributes(type_head &head) {
  // Before a type number, '@' is the descriptor of an offset type.
  while (!starts_type_number(in_.peek(1)) && in_.accept('@')) {
    // Attributes with other letters are read past and ignored. The size is given in bits, and one
    // that comes to no whole positive number of bytes is dropped.
    const std::string_view attribute = in_.take_until(';', head.text);
    if (attribute.starts_with('S')) head.stringp = true;
    if (attribute.starts_with('s')) {
      const int64_t size = scan_signed(attribute.substr(1), decimal).value / bits_per_byte;
      head.size = size > 0 ? std::optional(static_cast<unsigned>(size)) : std::nullopt;
    }
  }
}

debug_type stab_type_parser::parse_described_type(const type_head &head) {
  // A number straight after the '=' makes this type another name for that one.
  if (starts_type_number(in_.peek())) return parse_alias(head);
  switch (in_.next()) {
  case '*': return model_.debug_make_pointer_type(parse_stab_type());
  case '&': return model_.debug_make_reference_type(parse_stab_type());
  case 'k': return model_.debug_make_const_type(parse_stab_type());
  case 'B': return model_.debug_make_volatile_type(parse_stab_type());
  case 'f': return model_.debug_make_function_type(parse_stab_type());
  case 'S': return model_.debug_make_set_type(parse_stab_type(), head.stringp);
  case '@': return parse_offset_type(head);
  case '#': return parse_method_type(head);
  case 'R': return parse_stab_sun_floating_type();
  case 'a': return parse_stab_array_type(head);
  case 'b': return parse_stab_sun_builtin_type();
  case 'e': return parse_stab_enum_type();
  case 'r': return parse_stab_range_type(head);
  case 's': return parse_stab_struct_type(head, true);
  case 'u': return parse_stab_struct_type(head, false);
  case 'x': return parse_cross_reference(head);
  default: bad_stab(head.text);
  }
}

/// A type that is defined as itself is void.
debug_type stab_type_parser::parse_alias(const type_head &head) {
  // The other type may be defined on the spot: "1=2=*3" gives both 1 and 2 a type. For "1=1" the
  // number must still be consumed, or the caller would go on reading at it.
  if (peek_type_number() != head.number) return parse_stab_type();
  parse_stab_type_number();
  return model_.debug_make_void_type();
}

debug_type stab_type_parser::parse_offset_type(const type_head &head) {
  const debug_type base = parse_stab_type();
  in_.expect(',', head.text);
  return model_.debug_make_offset_type(base, parse_stab_type());
}

debug_type stab_type_parser::parse_method_type(const type_head &head) {
  // "##2;" gives only the return type 2, with neither a domain nor arguments. The long form
  // "#1,2,3;" has domain 1, return type 2 and one argument.
  if (in_.accept('#')) {
    const debug_type return_type = parse_stab_type();
    in_.expect(';', head.text);
    return model_.debug_make_method_type(return_type, nullptr, std::nullopt);
  }

  const debug_type domain = parse_stab_type();
  in_.expect(',', head.text);
  const debug_type return_type = parse_stab_type();
  debug_arguments arguments;
  while (!in_.accept(';')) {
    in_.expect(',', head.text);
    arguments.types.push_back(parse_stab_type());
  }
  // A fixed list is closed by void.
  arguments.varargs = arguments.types.empty() || debug_get_type_kind(arguments.types.back()) != DEBUG_KIND_VOID;
  // The closing void is a mark and no argument. If 11 is void, "#1,2,3,11;" takes exactly one
  // argument of type 3, whereas "#1,2,3;" counts as taking more.
  if (!arguments.varargs) arguments.types.pop_back();
  return model_.debug_make_method_type(return_type, domain, std::move(arguments));
}

debug_type stab_type_parser::parse_cross_reference(const type_head &head) {
  debug_type_kind kind = DEBUG_KIND_STRUCT;
  switch (in_.next()) {
  case 's': break;
  case 'u': kind = DEBUG_KIND_UNION; break;
  case 'e': kind = DEBUG_KIND_ENUM; break;
  // Reading goes on as if the letter had been 's'.
  default: warn_stab(head.text, "unrecognized cross reference type");
  }
  const std::string_view name = in_.take(tag_length(in_.rest()));
  in_.expect(':', head.text);
  // Lets the caller notice a name that is defined as a reference to a tag of the same name.
  self_crossref_ = name == head.name;
  return table_.stab_find_tagged_type(name, kind);
}

debug_type stab_type_parser::parse_stab_sun_builtin_type() {
  const std::string_view start = in_.rest();
  const bool unsignedp = in_.accept('u');
  if (!unsignedp) in_.expect('s', start);
  in_.accept_any("bcv");
  in_.parse_number(); // The width and the offset add nothing to the number of bits.
  in_.expect(';', start);
  in_.parse_number();
  in_.expect(';', start);
  const unsigned bits = in_.parse_unsigned();
  in_.accept(';');
  // The last number counts bits: "bs4;0;32;" is a signed integer of 4 bytes, and 0 bits mean void.
  return bits == 0 ? model_.debug_make_void_type() : model_.debug_make_int_type(bits / bits_per_byte, unsignedp);
}

debug_type stab_type_parser::parse_stab_sun_floating_type() {
  constexpr int64_t first_complex_format = 3, last_complex_format = 5;
  const std::string_view start = in_.rest();
  const int64_t kind = in_.parse_number();
  in_.expect(';', start);
  const unsigned size = in_.parse_unsigned();
  in_.expect(';', start);
  // "R3;16;" is a complex type of size 16, while "R1;8;" is a floating type of size 8.
  const bool complex = kind >= first_complex_format && kind <= last_complex_format;
  return complex ? model_.debug_make_complex_type(size) : model_.debug_make_float_type(size);
}

debug_type stab_type_parser::parse_stab_enum_type() {
  const std::string_view start = in_.rest();
  if (in_.peek() == '-') in_.take_until(':', start); // Some compilers name the underlying type first.
  std::vector<debug_enumerator> members;
  while (!in_.at_end() && in_.peek() != ',' && !in_.accept(';')) {
    // The braces guarantee evaluation from left to right, so the name is read before its value.
    // "ered:0,green:1,;" gives two members.
    members.push_back({in_.take_until(':', start), in_.parse_number()});
    in_.expect(',', start);
  }
  return model_.debug_make_enum_type(std::move(members));
}

debug_type stab_type_parser::parse_stab_array_type(const type_head &head) {
  in_.expect('r', head.text);
  const std::string_view start = in_.rest();

  // The number 0 by itself stands for int.
  const stab_cursor index_start = in_;
  // An index type of 0 counts as int only when no '=' follows; "0=" defines the type and is read
  // in full below. The test moves the cursor, which is why it is put back when it fails.
  const bool is_int =
      starts_type_number(in_.peek()) && parse_stab_type_number() == stab_type_number{} && in_.peek() != '=';
  if (!is_int) in_ = index_start;
  debug_type index = is_int ? model_.debug_find_named_type("int") : parse_stab_type();
  // Needed only when the model knows no type named "int" yet.
  if (!index) index = model_.debug_make_int_type(stab_int_size, false);
  in_.expect(';', start);

  // A letter before a bound says where it is found while the program runs.
  bool adjustable = false;
  const auto parse_bound = [&] {
    // The letter is skipped, but the number and its ';' are still read, since the element type
    // comes behind both bounds.
    if (!ascii::is_digit(in_.peek()) && in_.peek() != '-') {
      in_.next();
      adjustable = true;
    }
    const int64_t bound = in_.parse_number();
    in_.expect(';', start);
    return bound;
  };
  const int64_t lower = parse_bound();
  const int64_t upper = parse_bound();
  const debug_type element = parse_stab_type();
  // Bounds that are known only at run time become 0 to -1, an empty range.
  return model_.debug_make_array_type(element, index, adjustable ? 0 : lower, adjustable ? -1 : upper, head.stringp);
}

debug_type stab_type_parser::parse_stab_range_type(const type_head &head) {
  const stab_cursor index_start = in_;
  const std::string_view start = in_.rest();
  const stab_type_number index_number = parse_stab_type_number();
  const bool self = index_number == head.number;
  const bool defines_index = in_.peek() == '=';
  // An index type defined in place has to be read again from its number on, so that its definition
  // enters the table before the lookup below.
  if (defines_index) {
    in_ = index_start;
    parse_stab_type();
  }
  in_.accept(';');

  const auto lower = in_.scan_number();
  in_.expect(';', start);
  const std::string_view upper_text = in_.rest();
  const auto upper = in_.scan_number();
  // The largest 64-bit unsigned value does not fit the signed result of scan_number, so the text
  // itself is compared.
  const bool full_width = lower == 0 && in_.since(upper_text) == stab_largest_unsigned;
  in_.expect(';', start);
  if (!lower || !upper) warn_stab(start, "numeric overflow");

  // Only a range over a type that is merely referred to can stand for a basic type. A bound that
  // overflowed counts as 0.
  if (!defines_index) {
    if (full_width) return model_.debug_make_int_type(sizeof(uint64_t), true);
    if (const auto basic = basic_type_of_range(lower.value_or(0), upper.value_or(0), self, head.name))
      return model_.debug_make_basic_type(*basic);
  }
  // A type cannot be its own index, so a range over itself that matches no basic type is an error.
  if (self) bad_stab(start);

  debug_type index = table_.stab_find_type(index_number);
  // Null comes from a number that is out of range or a built-in without a type; int takes its
  // place.
  if (!index) {
    warn_stab(start, "missing index type");
    index = model_.debug_make_int_type(stab_int_size, false);
  }
  return model_.debug_make_range_type(index, lower.value_or(0), upper.value_or(0));
}

} // namespace corvel
