/*
 * Writes types as stab text with the help of a stack. A call for a compound type takes the texts
 * of its parts off the stack and pushes the text of the whole, so parts must be written before
 * what contains them. A numbered type is spelled out as "N=..." once and appears as plain N later.
 * The definition flag marks text that holds such a first spelling; it must end up in some entry,
 * or later uses of the number would lead nowhere. Aggregates collect their members in open_ until
 * end_struct_type.
 */
#include "corvel/debuginfo/stabs/type_writer.h"

#include "corvel/common/messages.h"
#include "corvel/debuginfo/model/failure.h"
#include "corvel/debuginfo/stabs/conventions.h"

namespace corvel {
namespace {

/// A member that is not to be shown counts as public.
char visibility_digit(debug_visibility visibility) {
  return stab_visibility_digits[visibility == DEBUG_VISIBILITY_IGNORE ? DEBUG_VISIBILITY_PUBLIC : visibility];
}

std::string visibility_prefix(debug_visibility visibility) {
  // Public is the default and needs no prefix, and so a member that is not to be shown gets none
  // either.
  const char digit = visibility_digit(visibility);
  return digit == visibility_digit(DEBUG_VISIBILITY_PUBLIC) ? std::string() : std::string{'/', digit};
}

/// The letter with which a cross reference names a kind of tag.
char tag_letter(debug_type_kind kind) {
  if (kind == DEBUG_KIND_ENUM) return 'e';
  return kind == DEBUG_KIND_UNION || kind == DEBUG_KIND_UNION_CLASS ? 'u' : 's';
}

} // namespace

stab_type_writer::stab_type stab_type_writer::pop() {
  stab_type type = std::move(stack_.back());
  stack_.pop_back();
  return type;
}

stab_type_writer::stab_type stab_type_writer::numbered(stab_type type) {
  // Built-in types have negative numbers and get a new one here too: "-16" turns into, say,
  // "5=-16".
  if (type.index > 0) return type;
  push_definition(next_number(), type.string, type.size);
  return pop();
}

void stab_type_writer::stab_push_defined_type(known_type type) {
  push({std::to_string(type.index), type.index, false, type.size});
}

void stab_type_writer::push_definition(type_number index, std::string_view text, unsigned size) {
  // The text may itself hold definitions, as in "5=*4=r4;-128;127;", which a reader takes in along
  // with the outer one.
  push({format("%ld=%s", index, text), index, true, size});
}

std::string stab_type_writer::take_part(stab_type &whole) {
  stab_type part = pop();
  // The whole now carries whatever its part defines, so the flag has to move up with the text.
  whole.definition = whole.definition || part.definition;
  return std::move(part.string);
}

void stab_type_writer::define_separately(const stab_type &type) {
  // Saves the definitions in a text that will not be used, by means of an entry without a name.
  if (type.definition) entries.stab_write_symbol(N_LSYM, 0, ":t" + type.string);
}

/// Written as void. Nothing else refers to the number, so the text may be dropped.
void stab_type_writer::empty_type() {
  if (void_number_ != 0) return stab_push_defined_type({void_number_});
  // void_number_ stays untouched, because a void_type that relied on this number would break if
  // the text were dropped.
  const type_number index = next_number();
  push({format("%ld=%ld", index, index), index});
}

void stab_type_writer::void_type() {
  if (void_number_ != 0) return stab_push_defined_type({void_number_});
  void_number_ = next_number();
  // A type defined as itself, such as "4=4", is read back as void.
  push_definition(void_number_, std::to_string(void_number_), 0);
}

void stab_type_writer::int_type(unsigned size, bool unsignedp) {
  if (size == 0 || size > sizeof(uint64_t)) {
    non_fatal("stab_int_type: bad size %u", size);
    throw debug_failure{};
  }
  type_number &index = integers_[{size, unsignedp}];
  if (index != 0) return stab_push_defined_type({index, size});
  index = next_number();

  const uint64_t largest = largest_unsigned(size);
  // A range over itself marks a basic type: a signed byte with number 5 becomes "5=r5;-128;127;",
  // and an unsigned one with number 6 "6=r6;0;255;".
  if (!unsignedp) return push_definition(index, format("r%ld;%ld;%ld;", index, ~(largest / 2), largest / 2), size);
  // For 8 bytes the bound is written in the exact form that the range parser compares with.
  const std::string upper = largest == UINT64_MAX ? std::string(stab_largest_unsigned) : std::to_string(largest);
  push_definition(index, format("r%ld;0;%s;", index, upper), size);
}

void stab_type_writer::float_type(unsigned size) {
  type_number &index = floats_[size];
  if (index != 0) return stab_push_defined_type({index, size});
  // The int is defined in an entry of its own. Defined in place, inside the floating type, its bounds would be read
  // as those of a true range, and a floating type written before any int would come back as an integer.
  int_type(stab_int_size, false);
  const stab_type base = pop();
  define_separately(base);
  index = next_number();
  // The size takes the place of the lower bound, and 0 that of the upper: 8 bytes over int number
  // 5 give "6=r5;8;0;".
  push_definition(index, format("r%ld;%u;0;", base.index, size), size);
}

void stab_type_writer::complex_type(unsigned size) {
  const type_number index = next_number();
  // Being a range over itself is what sets this apart from a floating type. The size kept for the
  // type is twice the one written.
  push_definition(index, format("r%ld;%u;0;", index, size), 2 * size);
}

void stab_type_writer::bool_type(unsigned size) {
  // These are built-in numbers that the type table knows as boolean, logical*1, logical*2 and
  // logical*8, so no definition is needed. Other sizes are written as boolean but keep the given
  // size for the layout of what contains them.
  constexpr type_number boolean = -16, logical_1 = -21, logical_2 = -22, logical_8 = -33;
  switch (size) {
  case sizeof(uint8_t): return stab_push_defined_type({logical_1, size});
  case sizeof(uint16_t): return stab_push_defined_type({logical_2, size});
  case sizeof(uint64_t): return stab_push_defined_type({logical_8, size});
  default: return stab_push_defined_type({boolean, size});
  }
}

void stab_type_writer::enum_type(std::string_view tag, const debug_enum_type *members) {
  // An enum without known members can only be referred to by its tag, as in "xecolor:".
  if (!members && !tag.empty()) return push({format("xe%s:", tag), 0, false, stab_int_size});
  std::string text = "e";
  if (members)
    for (const auto &[name, value] : members->members) format_to(text, "%s:%ld,", name, value);
  text += ';';
  if (tag.empty()) return push({std::move(text), 0, false, stab_int_size});

  const known_type type{next_number(), stab_int_size};
  // Remembered so that tag_type finds the number instead of writing a cross reference.
  tags_[{tag_letter(DEBUG_KIND_ENUM), tag}] = type;
  // A tagged enum gets its own entry, like "color:T7=ered:0,green:1,;", and only the number 7 goes
  // on the stack.
  entries.stab_write_symbol(N_LSYM, 0, format("%s:T%ld=%s", tag, type.index, text));
  stab_push_defined_type(type);
}

/// What is derived from a numbered type gets a number too, which is used again.
void stab_type_writer::stab_modify_type(char letter, unsigned size) {
  const stab_type operand = pop();
  // Without a positive number there is no key to remember the result by, so the text is written
  // out each time.
  if (operand.index <= 0) return push({letter + operand.string, 0, operand.definition, size});
  type_number &index = derived_[{letter, operand.index}];
  // A number from before can be used only if the operand defines nothing, since its text would be
  // lost. So "3" gives "8=*3" the first time and "8" after that, but an operand "3=..." is always
  // written out under a new number.
  if (index != 0 && !operand.definition) return stab_push_defined_type({index, size});
  index = next_number();
  push_definition(index, letter + operand.string, size);
}

void stab_type_writer::qualify(char letter) {
  const stab_type operand = pop();
  push({letter + operand.string, 0, operand.definition, operand.size});
}

void stab_type_writer::pointer_type() { stab_modify_type('*', stab_int_size); }

void stab_type_writer::reference_type() { stab_modify_type('&', stab_int_size); }

/// Stabs have no place for the arguments of a function, but the numbers that they define may be needed later.
void stab_type_writer::function_type(std::optional<debug_argument_count> arguments) {
  // The arguments lie above the return type and have to be taken off before it can be modified.
  for (size_t left = arguments ? arguments->count : 0; left > 0; --left) define_separately(pop());
  stab_modify_type('f', 0);
}

void stab_type_writer::range_type(orx_signed_vma lower, orx_signed_vma upper) {
  stab_type operand = pop();
  // The range parser expects a number right behind the 'r', so a bare description gets one first.
  // Built-in numbers will do as they are.
  if (operand.index == 0) operand = numbered(std::move(operand));
  push({format("r%s;%ld;%ld;", operand.string, lower, upper), 0, operand.definition, operand.size});
}

/// Only a definition can bear the attribute that marks a string.
void stab_type_writer::push_flagged(stab_type type, bool stringp) {
  if (stringp)
    push_definition(next_number(), "@S;" + type.string, type.size);
  else
    push(std::move(type));
}

void stab_type_writer::array_type(orx_signed_vma lower, orx_signed_vma upper, bool stringp) {
  stab_type array;
  const std::string index = take_part(array);
  // Bounds 0 and 9 give 10 elements, and an upper bound below the lower gives none. The unsigned
  // subtraction cannot overflow.
  const orx_vma count = upper < lower ? 0 : static_cast<orx_vma>(upper) - static_cast<orx_vma>(lower) + 1;
  // With the index gone, the element is on top. Its size must be read before take_part removes it
  // below.
  array.size = static_cast<unsigned>(stack_.back().size * count);
  array.string = format("ar%s;%ld;%ld;%s", index, lower, upper, take_part(array));
  push_flagged(std::move(array), stringp);
}

void stab_type_writer::set_type(bool bitstringp) {
  stab_type set;
  set.string = 'S' + take_part(set);
  push_flagged(std::move(set), bitstringp);
}

void stab_type_writer::offset_type() {
  stab_type offset;
  const std::string member = take_part(offset);
  stab_type base = pop();
  // Behind "N=", an '@' and a letter would be read as an attribute.
  if (base.index == 0) base = numbered(std::move(base));
  // Base 5 and member type 3 give "@5,3".
  push({format("@%s,%s", base.string, member), 0, offset.definition || base.definition});
}

void stab_type_writer::method_type(bool domainp, std::optional<debug_argument_count> arguments) {
  stab_type method;
  // The domain is always written, so void stands in for a missing one.
  if (!domainp) empty_type();
  const std::string domain = take_part(method);

  size_t count = arguments ? arguments->count : 0;
  if (arguments && !arguments->varargs) {
    empty_type(); // Closes a fixed list.
    ++count;
  }
  std::vector<std::string> result_and_arguments(count + 1);
  // The last argument is on top and the return type at the bottom, so the list is filled from the
  // back. Domain 1, return type 2 and one argument 3 in a fixed list closed by void number 4 give
  // "#1,2,3,4;".
  for (size_t i = count + 1; i-- > 0;) result_and_arguments[i] = take_part(method);
  method.string = '#' + domain;
  for (const std::string &part : result_and_arguments) method.string.append(",").append(part);
  method.string += ';';
  push(std::move(method));
}

/// A forward reference and the definition share the number.
stab_type_writer::known_type &stab_type_writer::stab_get_struct_index(unsigned id) {
  known_type &type = aggregates_[id];
  if (type.index == 0) type.index = next_number();
  return type;
}

void stab_type_writer::start_struct_type(const debug_aggregate &aggregate) {
  const std::string head = format("%c%u", aggregate.structp ? 's' : 'u', aggregate.size);
  if (aggregate.id != 0) {
    known_type &type = stab_get_struct_index(aggregate.id);
    // Kept for later references by identifier, which need it to work out the size of fields and
    // arrays.
    type.size = aggregate.size;
    // The text is only begun here, as in "5=s8". It moves from the stack to open_, so that the
    // types of the members can use the stack meanwhile.
    push_definition(type.index, head, type.size);
  } else {
    push({head, 0, false, aggregate.size});
  }
  open_.push_back({pop()});
}

void stab_type_writer::start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) {
  start_struct_type(aggregate);
  open_aggregate &opened = open_.back();
  // A class with a table pointer of its own names itself, as in "~%5;". Otherwise the type that
  // holds the pointer is waiting on the stack.
  if (vptr == debug_vptr::own) opened.vtable = format("~%%%ld;", opened.type.index);
  if (vptr == debug_vptr::in_base) opened.vtable = format("~%%%s;", take_part(opened.type));
}

void stab_type_writer::struct_field(const debug_field &field) {
  // No size at position 0 is how stabs mark a field that is not to be shown.
  unsigned bitsize = field.bitsize;
  if (bitsize == 0 && field.visibility != DEBUG_VISIBILITY_IGNORE) {
    // The size has to be read while the field's type is still on top of the stack; 4 bytes make 32
    // bits.
    bitsize = stack_.back().size * bits_per_byte;
    if (bitsize == 0) non_fatal("%s: warning: unknown size for field `%s' in struct", filename_, field.name);
  }
  open_aggregate &owner = open_.back();
  // A public field x of type 1 at the start of a struct becomes "x:1,0,32;".
  format_to(owner.fields, "%s:%s%s,%u,%u;", field.name, visibility_prefix(field.visibility), take_part(owner.type),
            field.bitpos, bitsize);
}

void stab_type_writer::class_static_member(const debug_field &field) {
  open_aggregate &owner = open_.back();
  // A second ':' with the physical name takes the place of position and size, which tells a static
  // member from a field.
  format_to(owner.fields, "%s:%s%s:%s;", field.name, visibility_prefix(field.visibility), take_part(owner.type),
            field.physname.value_or(""));
}

void stab_type_writer::class_baseclass(const debug_baseclass &base) {
  open_aggregate &owner = open_.back();
  format_to(owner.baseclasses, "%c%c%u,%s;", base.is_virtual ? '1' : '0', visibility_digit(base.visibility),
            base.bitpos, take_part(owner.type));
  // The count is written in front of the list, so the bases are collected until the end.
  ++owner.base_count;
}

void stab_type_writer::class_start_method(std::string_view name) { format_to(open_.back().methods, "%s::", name); }

void stab_type_writer::class_method_variant(const debug_method_variant &variant) {
  open_aggregate &owner = open_.back();
  // The index is 0 for neither qualifier, 1 for const, 2 for volatile and 3 for both.
  const char qualifier = stab_qualifier_letters[(variant.constp ? 1u : 0u) + (variant.volatilep ? 2u : 0u)];
  format_to(owner.methods, "%s:%s;%c%c", take_part(owner.type), variant.physname, visibility_digit(variant.visibility),
            qualifier);
  // A context marks a virtual method. Its type lies below that of the method, which the line above
  // has already taken off.
  if (variant.context)
    format_to(owner.methods, "*%ld;%s;", variant.voffset, take_part(owner.type));
  else
    owner.methods += variant.is_static ? '?' : '.';
}

void stab_type_writer::end_struct_type() {
  auto &[type, base_count, baseclasses, fields, methods, vtable] = open_.back();
  // The order is fixed: bases, fields, methods, a closing ';' and then the table pointer. Two int
  // fields give "5=s8x:1,0,32;y:1,32,32;;".
  if (base_count != 0) format_to(type.string, "!%u,%s", base_count, baseclasses);
  format_to(type.string, "%s%s;%s", fields, methods, vtable);
  // The names above are references into open_.back(), so the text has to move out before the
  // aggregate is removed.
  push(std::move(type));
  open_.pop_back();
}

void stab_type_writer::typedef_type(std::string_view name) {
  known_type &type = typedefs_[name];
  // A typedef not seen before gets its number now, and the next call of typdef writes the
  // definition under it.
  if (type.index == 0) type.index = awaited_number_ = next_number();
  stab_push_defined_type(type);
}

/// Without an identifier the tag is all there is to go by; until it is defined, a cross reference stands in.
void stab_type_writer::tag_type(std::string_view tag, unsigned id, debug_type_kind kind) {
  // The number holds even before the aggregate is written, because its definition will use the
  // same one.
  if (id != 0) return stab_push_defined_type(stab_get_struct_index(id));
  const char letter = tag_letter(kind);
  known_type &type = tags_[{letter, tag}];
  if (type.index != 0) return stab_push_defined_type(type);
  // The first mention is written as "9=xsfoo:" and later ones as "9". The size of a struct or
  // union is not known here and stays 0.
  type = {next_number(), kind == DEBUG_KIND_ENUM ? stab_int_size : 0};
  push_definition(type.index, format("x%c%s:", letter, tag), type.size);
}

void stab_type_writer::typdef(std::string_view name) {
  if (awaited_number_ != 0) {
    const stab_type inner = pop();
    // The number is cleared as it is used, so that it cannot be given to another typedef as well.
    push_definition(std::exchange(awaited_number_, 0), inner.string, inner.size);
  }
  // A type that already has a number shares it with the typedef, as in "myint:t5". Another gets a
  // new one, so that typedefs_ has something to refer to.
  const stab_type type = numbered(pop());
  entries.stab_write_symbol(N_LSYM, 0, format("%s:t%s", name, type.string));
  typedefs_[name] = {type.index, type.size};
}

} // namespace corvel
