/*
 * Reads one declaring stab from left to right and records the result in the model. The name is
 * taken first, the letter after it selects a handler, and the type parser goes on from the same
 * cursor, so a handler must read its parts in the order of the text. Typedefs and tags also write
 * back through the slot of the type's number, so that later uses of the number get the named type.
 * Malformed text ends the reading with a failure.
 */
#include "corvel/debuginfo/stabs/declaration.h"

#include "corvel/debuginfo/stabs/conventions.h"
#include "formats/stab.h"

#include <cstdlib>

namespace corvel {
namespace {

/// Constants are decimal, and as wide as an int.
orx_vma constant_value(std::string_view text) {
  // The narrowing makes 4294967295 come out as -1, which is then widened with its sign.
  return static_cast<orx_vma>(static_cast<int32_t>(scan_signed(text, decimal).value));
}

} // namespace

void stab_reader::declaration::parse_stab_string() {
  parse_name();
  // Only peeked at, because the character is already part of the type.
  if (starts_type_number(in_.peek())) return parse_variable(DEBUG_LOCAL);
  switch (in_.next()) {
  case 'F': return parse_function(true);
  case 'f': return parse_function(false);
  case 'G': return parse_variable(DEBUG_GLOBAL);
  case 'S': return parse_variable(DEBUG_STATIC);
  case 'V': return parse_variable(DEBUG_LOCAL_STATIC);
  case 'r': return parse_variable(DEBUG_REGISTER);
  case 'X':
  case 'l':
  case 's': return parse_variable(DEBUG_LOCAL);
  // In an N_FUN entry this letter introduces a list of argument types instead of a register
  // parameter.
  case 'P': return entry_.type == N_FUN ? skip_argument_types() : parse_parameter(DEBUG_PARM_REG);
  case 'R': return parse_parameter(DEBUG_PARM_REG);
  case 'a': return parse_parameter(DEBUG_PARM_REF_REG);
  case 'p': return parse_parameter(DEBUG_PARM_STACK);
  case 'v': return parse_parameter(DEBUG_PARM_REFERENCE);
  case 'c': return parse_constant();
  case 't': return parse_typedef();
  case 'T': return parse_tag();
  case 'C':
    parser_.parse_stab_type();
    require(debug_handle::debug_record_label());
    return;
  case 'Y':
    if (in_.rest().starts_with("n0")) return; // Maps a name into a namespace.
    [[fallthrough]];
  default: bad_stab(entry_.string);
  }
}

void stab_reader::declaration::parse_name() {
  // A doubled colon belongs to the name: for "A::b:t1" the loop passes "A::", then "b:", and stops
  // at the "t". The closing colon is cut off below.
  do in_.take_until(':', entry_.string);
  while (in_.accept(':'));
  name_ = in_.since(entry_.string);
  name_.remove_suffix(1);

  if (name_ == " ") {
    name_ = {};
  } else if (name_.starts_with("$t")) {
    name_ = "this";
  } else if (name_.starts_with("$e")) {
    name_ = "eh_throw";
  } else if (stab_cursor rest(name_); rest.accept('$') && !rest.accept_any("X_v")) {
    warn_stab(entry_.string, "unknown C++ encoded name");
  }
}

std::string_view stab_reader::declaration::name() const {
  require(!name_.empty());
  return name_;
}

void stab_reader::declaration::parse_function(bool global) {
  reader_.start_function(entry_.value);
  require(model_.debug_record_function(name_, parser_.parse_stab_type(), global, entry_.value));
  skip_argument_types();
}

/// They are read for the numbers that they may define.
void stab_reader::declaration::skip_argument_types() {
  while (in_.accept(';')) parser_.parse_stab_type();
}

void stab_reader::declaration::parse_variable(debug_var_kind kind) {
  debug_variable variable{kind, parser_.parse_stab_type(), entry_.value};
  // The entry's own value serves only when no address is found for the name.
  if (kind == DEBUG_GLOBAL) variable.val = reader_.address_of(name()).value_or(entry_.value);
  reader_.stab_record_variable(name(), variable);
}

void stab_reader::declaration::parse_parameter(debug_parm_kind kind) {
  // After "pF" comes the return type of a function passed as an argument, so the parameter becomes
  // a pointer to such a function.
  const bool is_procedure = kind == DEBUG_PARM_STACK && in_.accept('F');
  debug_type type = parser_.parse_stab_type();
  if (is_procedure) type = model_.debug_make_pointer_type(model_.debug_make_function_type(type));
  require(model_.debug_record_parameter({name(), type, kind, entry_.value}));
}

void stab_reader::declaration::parse_constant() {
  in_.expect('=', entry_.string);
  if (in_.accept('i')) {
    require(model_.debug_record_int_const(name(), constant_value(in_.rest())));
  } else if (in_.accept('r')) {
    require(model_.debug_record_float_const(name(), std::strtod(std::string(in_.rest()).c_str(), nullptr)));
  } else {
    in_.expect('e', entry_.string);
    const debug_type type = parser_.parse_stab_type();
    in_.expect(',', entry_.string);
    require(model_.debug_record_typed_const(name(), type, constant_value(in_.rest())));
  }
}

/// From now on the type's number stands for the name.
void stab_reader::declaration::parse_typedef() {
  const auto [type, slot] = parser_.parse_definition(name_);
  // Parsing has already dealt with the numbers that the text defines, so without a name there is
  // nothing more to record.
  if (name_.empty()) return;
  const debug_type named = require(model_.debug_name_type(name_, type));
  if (slot) *slot = named;
}

void stab_reader::declaration::parse_tag() {
  const bool is_typedef_too = in_.accept('t');
  auto [type, slot] = parser_.parse_definition(name_);
  if (name_.empty()) return;
  type = require(model_.debug_tag_type(name_, type));
  // A tag that merely refers to itself has not defined anything.
  if (!parser_.self_crossref()) reader_.types_.resolve_tag(name_, type);
  // The tag has been resolved to the tagged type by now. Only then does a typedef of the same name
  // go around it, and the slot gets the outermost type.
  if (is_typedef_too) type = require(model_.debug_name_type(name_, type));
  if (slot) *slot = type;
}

} // namespace corvel
