// The members of structures, unions and classes: base classes, fields, methods and the virtual table, in that order.
#include "corvel/debuginfo/stabs/conventions.h"
#include "corvel/debuginfo/stabs/method_arguments.h"
#include "corvel/debuginfo/stabs/type_parser.h"

namespace corvel {
namespace {

/// Whether the name that `text` starts with is followed by two colons.
bool starts_with_method(std::string_view text) {
  // Only the first colon counts: "get::" starts a method, while the single colon in "x:" ends the
  // name of a field.
  const size_t colon = text.find(':');
  return colon != text.npos && text.substr(colon).starts_with("::");
}

std::optional<debug_visibility> visibility_of(char digit) {
  // The position of the digit is the value of the enumerator: '2' gives 0, which is public, and
  // '0' gives 2, which is private.
  const size_t position = stab_visibility_digits.find(digit);
  return position == std::string_view::npos ? std::nullopt : std::optional(static_cast<debug_visibility>(position));
}

} // namespace

debug_type stab_type_parser::parse_stab_struct_type(const type_head &head, bool structp) {
  const unsigned size = in_.parse_unsigned();
  debug_class_type members;
  const bool lists_bases = in_.peek() == '!';
  if (lists_bases) members.baseclasses = parse_stab_baseclasses();
  members.fields = parse_stab_struct_fields();
  members.methods = parse_stab_members(head);
  const bool ownvptr = parse_stab_tilde_field(head, members);

  // Any trace of C++ makes the result an object type; a static field is known by its physname.
  // Otherwise there is nothing but fields to pass on, and a plain struct type can hold them.
  const bool has_statics = std::ranges::any_of(members.fields, [](const auto &field) { return !!field.physname; });
  if (lists_bases || has_statics || !members.methods.empty() || members.vptrbase || ownvptr)
    return model_.debug_make_object_type(structp, size, std::move(members), ownvptr);
  return model_.debug_make_struct_type(structp, size, std::move(members.fields));
}

debug_visibility stab_type_parser::parse_visibility(std::string_view start, std::string_view warning) {
  const auto visibility = visibility_of(in_.next());
  if (!visibility) warn_stab(start, warning);
  return visibility.value_or(DEBUG_VISIBILITY_PUBLIC);
}

std::vector<debug_baseclass> stab_type_parser::parse_stab_baseclasses() {
  const std::string_view start = in_.rest();
  in_.expect('!', start);
  const unsigned count = in_.parse_unsigned();
  in_.expect(',', start);

  std::vector<debug_baseclass> bases;
  while (bases.size() < count) {
    // An entry made of "020,", a type and ';' is a non-virtual public base at bit 0. The reference
    // holds until the next emplace_back, which comes only after the entry is complete.
    debug_baseclass &base = bases.emplace_back();
    const char virtuality = in_.next();
    base.is_virtual = virtuality == '1';
    if (!base.is_virtual && virtuality != '0') warn_stab(start, "unknown virtual character for baseclass");
    base.visibility = parse_visibility(start, "unknown visibility character for baseclass");
    base.bitpos = in_.parse_unsigned();
    in_.expect(',', start);
    base.type = parse_stab_type();
    require(in_.accept(';'));
  }
  return bases;
}

std::vector<debug_field> stab_type_parser::parse_stab_struct_fields() {
  std::vector<debug_field> fields;
  while (in_.peek() != ';') {
    // A marker followed by '_' does not start an abbreviation and is read as part of an ordinary
    // name. A method's name ends the fields and stays unread for parse_stab_members.
    if (is_cplus_marker(in_.peek()) && in_.peek(1) != '_')
      fields.push_back(parse_stab_cpp_abbrev());
    else if (starts_with_method(in_.rest()))
      break;
    else
      fields.push_back(parse_stab_one_struct_field());
  }
  return fields;
}

/// A pointer that the compiler added: to the virtual table, or to a virtual base.
debug_field stab_type_parser::parse_stab_cpp_abbrev() {
  in_.next();
  const std::string_view start = in_.rest();
  in_.expect('v', start);
  const char letter = in_.next();
  const debug_type context = parse_stab_type();

  // The letter 'f' keeps this name, and 'b' yields "_vb$" with the name of the base. Any other
  // letter gets a warning and a placeholder name, while the rest of the field is still read.
  debug_field field{.name = "_vptr$", .visibility = DEBUG_VISIBILITY_PRIVATE};
  if (letter == 'b') {
    const std::string_view base = debug_get_type_name(context);
    if (base.empty()) warn_stab(start, "unnamed $vb type");
    field.name = model_.savestring(format("_vb$%s", base.empty() ? "FOO" : base));
  } else if (letter != 'f') {
    warn_stab(start, "unrecognized C++ abbreviation");
    field.name = "INVALID_CPLUSPLUS_ABBREV";
  }
  in_.expect(':', start);
  field.type = parse_stab_type();
  in_.expect(',', start);
  field.bitpos = in_.parse_unsigned();
  in_.expect(';', start);
  return field;
}

debug_field stab_type_parser::parse_stab_one_struct_field() {
  const std::string_view start = in_.rest();
  // In "n:/2", a type and ",64,32;", the field n is public, starts at bit 64 and is 32 bits wide.
  // A colon in place of the first comma marks a static field, which has a physname and no
  // position.
  debug_field field{.name = in_.take_until(':', start)};
  if (in_.accept('/')) field.visibility = parse_visibility(start, "unknown visibility character for field");
  field.type = parse_stab_type();
  if (in_.accept(':')) {
    field.physname = in_.take_until(';', start);
    return field;
  }

  in_.expect(',', start);
  field.bitpos = in_.parse_unsigned();
  in_.expect(',', start);
  field.bitsize = in_.parse_unsigned();
  in_.expect(';', start);
  // Zero for both position and width marks a field to be ignored, whatever its visibility digit
  // said.
  if (field.bitpos == 0 && field.bitsize == 0) field.visibility = DEBUG_VISIBILITY_IGNORE;
  return field;
}

std::vector<debug_method> stab_type_parser::parse_stab_members(const type_head &head) {
  const std::string_view start = in_.rest();
  std::vector<debug_method> methods;
  while (in_.peek() != ';' && starts_with_method(in_.rest())) {
    debug_method method{in_.take_until(':', start), {}};
    in_.next();
    // The name of an operator may hold a colon itself, so it follows.
    if (method.name.starts_with("op$")) method.name = in_.take_until('.', start);

    // Carries a type from one variant to the next when parse_virtual_slot has read one too far;
    // parse_variant clears it on use, so it serves once.
    debug_type look_ahead = nullptr;
    do method.variants.push_back(parse_variant(head, method.name, start, look_ahead));
    while (!in_.at_end() && !in_.accept(';'));
    methods.push_back(std::move(method));
  }
  return methods;
}

/// `look_ahead` is the variant's type when the one before has read it already.
debug_method_variant stab_type_parser::parse_variant(const type_head &head, std::string_view method,
                                                     std::string_view start, debug_type &look_ahead) {
  debug_method_variant variant;
  variant.type = look_ahead ? std::exchange(look_ahead, nullptr) : parse_stab_type();
  in_.expect(':', start);
  variant.physname = in_.take_until(';', start);
  // A method type without known parameter types is a stub. The static case below adds methods
  // whose physname does not begin with the method's name.
  bool stub = debug_get_type_kind(variant.type) == DEBUG_KIND_METHOD && !debug_get_parameter_types(variant.type);
  variant.visibility = visibility_of(in_.next()).value_or(DEBUG_VISIBILITY_PUBLIC);
  parse_qualifiers(variant, start);

  if (in_.accept('*')) {
    look_ahead = parse_virtual_slot(variant, start);
  } else if (in_.accept('?')) {
    variant.is_static = true;
    stub = stub || !variant.physname.starts_with(method);
  } else if (!in_.accept('.')) {
    warn_stab(start, "member function type missing");
  }
  if (stub) complete_stub(head, method, start, variant);
  return variant;
}

void stab_type_parser::parse_qualifiers(debug_method_variant &variant, std::string_view start) {
  // Peeked first, as accept_any consumes the letter. 'A' sets neither flag. With '*', '.' or '?'
  // the letter was left out, which passes without a warning, and the character stays unread for
  // parse_variant.
  const char letter = in_.peek();
  if (in_.accept_any(stab_qualifier_letters)) {
    variant.constp = letter == 'B' || letter == 'D';
    variant.volatilep = letter == 'C' || letter == 'D';
  } else if (letter != '*' && letter != '.' && letter != '?') {
    warn_stab(start, "const/volatile indicator missing");
  }
}

/// Gives the type that follows the index when it is not the context, but the start of the next variant.
debug_type stab_type_parser::parse_virtual_slot(debug_method_variant &variant, std::string_view start) {
  variant.voffset = in_.parse_unsigned() & INT32_MAX;
  in_.expect(';', start);
  // This ';' ends the method's list of variants and is left for parse_stab_members to take.
  if (in_.peek() == ';') return nullptr;
  const debug_type type = parse_stab_type();
  // A variant opens with its type and a ':', so a type followed by one belongs to the next variant
  // and not to this slot.
  if (in_.peek() == ':') return type;
  in_.expect(';', start);
  variant.context = type;
  return nullptr;
}

/// A stub leaves its class and its arguments to be worked out from its mangled name.
void stab_type_parser::complete_stub(const type_head &head, std::string_view method, std::string_view start,
                                     debug_method_variant &variant) {
  // The class's own type is made only after its methods are read, so the owner has to be found by
  // the number in the head.
  const debug_type owner = require(table_.stab_find_type(head.number));
  const debug_type return_type = debug_get_return_type(variant.type);
  if (!return_type) bad_stab(start);
  auto [physname, arguments] = parse_stab_argtypes(table_, head.name, method, variant);
  variant.physname = physname;
  variant.type = model_.debug_make_method_type(return_type, owner, std::move(arguments));
}

/// Reads where the virtual-table pointer comes from; true when it is the class's own.
bool stab_type_parser::parse_stab_tilde_field(const type_head &head, debug_class_type &members) {
  const std::string_view start = in_.rest();
  in_.accept(';');
  if (!in_.accept('~')) return false;
  in_.accept_any("=+-");
  if (!in_.accept('%')) return false;

  // Peeking recognizes the class's own number before a type is parsed. Anything else is the type
  // of the base that holds the pointer, and what follows it up to the ';' is dropped.
  if (peek_type_number() == head.number) {
    parse_stab_type_number();
    in_.accept(';');
    return true;
  }
  members.vptrbase = parse_stab_type();
  in_.take_until(';', start);
  return false;
}

} // namespace corvel
