/*
 * Walks the records of an IEEE debug section from start to end and replays them as calls on the
 * debug model. Blocks open and close through a stack, name records fill one table and type records
 * another, and attribute records join a name and a type into a variable, a line or C++ data. A
 * name therefore has to come before the type or attribute record that uses it, with C++
 * miscellaneous records as the exception. Pointers that may later prove to be references are
 * passed on through slots, so the type behind them can be changed after it was handed out. Errors
 * end the walk by exception, which the outer entry point turns into a false result.
 */
#include "corvel/debuginfo/ieee/reader.h"

#include "corvel/debuginfo/ieee/reader_state.h"
#include "corvel/debuginfo/model/failure.h"
#include "orx/core/handle.h"

namespace corvel {

// A debug_failure becomes false, while other exceptions, such as std::bad_alloc, pass through.
// Nothing here takes back what the model recorded before the failure.
bool parse_ieee(debug_handle &model, const orx &file, byte_view bytes) {
  try {
    ieee::ieee_reader(model, file, bytes).parse_ieee();
    return true;
  } catch (const debug_failure &) {
    return false;
  }
}

namespace ieee {
namespace {

/// Lists of names, fields and values grow by this much at a time.
constexpr size_t list_step = 10;

// Grows by a fixed step instead of doubling, since these lists are mostly short: 25 items call for
// room for 10, then 20, then 30. The item is taken by value, so it stays valid when the list
// moves.
template <class Item> void append(std::vector<Item> &list, Item item) {
  if (list.size() == list.capacity()) list.reserve(list.size() + list_step);
  list.push_back(std::move(item));
}

// A null type counts as no pointer, which lets callers pass a type that is not known.
bool is_pointer(debug_type type) { return type && debug_get_type_kind(type) == DEBUG_KIND_POINTER; }

} // namespace

void ieee_reader::parse_ieee() {
  while (!in_.at_end()) {
    const size_t position = here();
    const uint8_t first = in_.u8();
    // Byte values up to ieee_number_end begin a number, and no record starts with one.
    if (first <= ieee_number_end) ieee_error(position, "unexpected number");
    uint16_t code = first;
    // Attribute codes are two bytes long. When the first byte is the high half of that code, the
    // second is read and joined to it, so another code with the same high half ends in the default
    // case.
    if (first == ieee_atn_record_enum >> 8) code = uint16_t(first << 8 | read_byte());
    switch (code) {
    case ieee_bb_record_enum: parse_ieee_bb(); break;
    case ieee_be_record_enum: parse_ieee_be(); break;
    case ieee_nn_record: parse_ieee_nn(); break;
    case ieee_ty_record_enum: parse_ieee_ty(); break;
    case ieee_atn_record_enum: parse_ieee_atn(); break;
    default: ieee_error(position, "unexpected record type");
    }
  }
  if (!blockstack_.empty()) ieee_fail("blocks left on stack at end");
}

// Reads the operands that belong to the kind of block and pushes the block last, so parse_ieee_be
// can close it by the same kind. While the operands are read, the top of the stack is still the
// enclosing block.
void ieee_reader::parse_ieee_bb() {
  const size_t position = here();
  ieee_block block{read_byte()};
  (void)ieee_read_number();
  const std::string_view name = ieee_read_id();
  const auto set_filename = [&](std::string_view filename) {
    model_.debug_set_filename(filename);
    saw_filename_ = true;
  };

  switch (block.kind) {
  case ieee_local_types:
    set_filename(copy(name));
    vars_.clear();
    // Type indices are local to a module, so each local block starts from the global types, if
    // there were any, and an empty name table. Definitions of the module before do not carry over.
    types_ = global_types_.value_or(ieee_types());
    break;
  case ieee_global_types: set_filename("*global*"); break;
  case ieee_module: break;
  case ieee_global_function: block.fnindx = read_function(name, true); break;
  case ieee_source_file:
    skip_optional_numbers(6);
    // A types block normally names the file first; without one, the source block's own name is
    // used.
    if (!saw_filename_) set_filename(copy(name));
    // The name stays in the block because parse_ieee_be goes back to it when an included file
    // ends.
    block.filename = copy(name);
    require(model_.debug_start_source(block.filename));
    break;
  case ieee_local_function:
    // A local function without a name is a plain nested block. Changing its kind makes the
    // matching end record close a block and not a function.
    if (name.empty()) {
      require(model_.debug_start_block(read_block_start().address));
      block.kind = ieee_nested_block;
    } else if (name == ieee_cxx_procedure) {
      (void)read_block_start();
      // This pseudo procedure just carries C++ records. Its operands must still be read to reach
      // the next record, and skip keeps parse_ieee_be from ending a function that was not begun.
      block.skip = true;
    } else {
      block.fnindx = read_function(name, false);
    }
    break;
  case ieee_assembler_scope:
    if (!saw_filename_) set_filename(copy(name));
    (void)ieee_read_id();
    (void)ieee_read_number();
    (void)ieee_read_optional_id();
    skip_optional_numbers(6);
    break;
  case ieee_section_part:
    (void)ieee_read_number();
    (void)ieee_read_number();
    (void)ieee_read_expression();
    (void)ieee_read_optional_number();
    break;
  default: ieee_error(position, "unknown BB type");
  }

  // The limit is tested before the push, so deepest_block blocks may be open at once and one more
  // fails.
  if (blockstack_.size() == deepest_block) ieee_fail("stack overflow");
  blockstack_.push_back(block);
}

/// Reads the stack space, the type index and the start address of a BB4 or BB6 block.
ieee_reader::block_start ieee_reader::read_block_start() {
  (void)ieee_read_number();
  const size_t type_position = here();
  const uint64_t type_index = ieee_read_number();
  return {type_position, type_index, ieee_read_expression()};
}

/// Gives the position of the function's type in the type table, when it has one there.
std::optional<size_t> ieee_reader::read_function(std::string_view name, bool global) {
  // The model wants the return type, while the record gives the index of the function's type. A
  // built-in index is taken as the return type itself; a defined one becomes a table position by
  // subtracting ieee_first_defined_type, and a function type found there is replaced by what it
  // returns.
  const block_start start = read_block_start();
  std::optional<size_t> fnindx;
  debug_type return_type;
  if (start.type_index < ieee_first_defined_type) {
    return_type = ieee_builtin_type(start.type_position, start.type_index);
  } else {
    fnindx = start.type_index - ieee_first_defined_type;
    return_type = ieee_alloc_type(start.type_position, *fnindx, true).type;
    if (debug_get_type_kind(return_type) == DEBUG_KIND_FUNCTION) return_type = debug_get_return_type(return_type);
  }
  if (!return_type) return_type = model_.debug_make_void_type();
  require(model_.debug_record_function(copy(name), return_type, global, start.address));
  return fnindx;
}

// Takes the innermost block off and reads the end operands that its kind calls for. Kinds that
// have none fall to the default case.
void ieee_reader::parse_ieee_be() {
  if (blockstack_.empty()) ieee_error(here(), "stack underflow");
  const ieee_block block = blockstack_.back();
  blockstack_.pop_back();

  switch (block.kind) {
  case ieee_global_types:
    // Keeps the tables as they stand at the end of the global types; parse_ieee_bb copies the
    // types into each module that follows.
    global_vars_ = vars_;
    global_types_ = types_;
    break;
  case ieee_global_function:
  case ieee_local_function: {
    const uint64_t end = ieee_read_expression();
    // The record gives the last address in the function and the model takes the one after it, so
    // 0x10ff is passed on as 0x1100. Nested blocks do the same.
    if (!block.skip) require(model_.debug_end_function(end + 1));
    break;
  }
  case ieee_nested_block: require(model_.debug_end_block(ieee_read_expression() + 1)); break;
  case ieee_source_file: {
    // The ended block is already off the stack, so the search finds the nearest source file around
    // it, to which the lines that follow belong. At the outermost file there is none and nothing
    // is done.
    const auto outer =
        std::ranges::find(blockstack_.rbegin(), blockstack_.rend(), uint8_t{ieee_source_file}, &ieee_block::kind);
    if (outer != blockstack_.rend()) require(model_.debug_start_source(outer->filename));
    break;
  }
  case ieee_section_part: (void)ieee_read_expression(); break;
  default: break;
  }
}

void ieee_reader::parse_ieee_nn() {
  const size_t position = here();
  const uint64_t indx = ieee_read_number();
  const std::string_view name = ieee_read_id();
  // The lower bound is tested first, since the subtraction would wrap for a smaller index. The
  // upper bound keeps an odd index from growing the table without limit.
  if (indx < ieee_first_name || indx - ieee_first_name >= ieee_table_limit)
    ieee_error(position, "illegal variable index");
  vars_[indx - ieee_first_name].name = name;
}

// Reads the type index, the marker, the name index and then the type code with its operands. The
// table entry is filled last, after the type has been built and named.
void ieee_reader::parse_ieee_ty() {
  const size_t type_position = here();
  const uint64_t type_index = ieee_read_number();
  if (type_index < ieee_first_defined_type) ieee_error(type_position, "illegal type index");
  // This reference is used again after read_type_code, which may add entries for other indices, so
  // types_ has to keep its entries in place as it grows.
  ieee_type &table_entry = ieee_alloc_type(type_position, type_index - ieee_first_defined_type, false);

  const auto marker = peek();
  if (!marker) ieee_eof();
  if (*marker != ieee_variable_N_enum) ieee_error(here(), "unknown TY code");
  in_.skip(1);

  const size_t var_position = here();
  const uint64_t var_index = ieee_read_number();
  if (var_index < ieee_first_name) ieee_error(var_position, "illegal variable index");
  const auto found = vars_.find(var_index - ieee_first_name);
  if (found == vars_.end() || !found->second.name) ieee_error(var_position, "undefined variable in TY");
  ieee_var &var = found->second;

  type_record_position_ = type_position;
  const size_t code_position = here();
  const uint64_t code = ieee_read_number();
  bool tagged = false, typedefp = false;
  // The bit size and argument slots gather here, so a type that refers to its own index while
  // being read does not see a half-filled entry.
  ieee_type defined;
  debug_type type = read_type_code(code_position, code, var, defined, tagged, typedefp);
  if (!type) throw debug_failure{};
  var.type = type;
  // Names of pointers, arrays and the like are not passed on; just typedefs and tagged types get
  // one in the model.
  if (!var.name->empty() && (tagged || typedefp)) name_defined_type(copy(*var.name), code, type, tagged, typedefp);

  table_entry.type = type;
  table_entry.arg_slots = std::move(defined.arg_slots);
  table_entry.bitsize = defined.bitsize;
  // Types made earlier on this slot now lead to the finished type.
  if (table_entry.pslot) *table_entry.pslot = type;
}

/// Builds the type of a TY record from its code and operands. `table_entry` receives what the table keeps besides
/// the type.
debug_type ieee_reader::read_type_code(size_t code_position, uint64_t code, ieee_var &var, ieee_type &table_entry,
                                       bool &tagged, bool &typedefp) {
  switch (code) {
  case '!': return model_.debug_make_int_type(ieee_read_number(), false);
  case 'A':
  case 'a': {
    const debug_type element = ieee_read_type_index();
    // Declarators in one statement are initialized from left to right, which keeps the operands in
    // file order.
    const uint64_t lower = ieee_read_number(), upper = ieee_read_number();
    return model_.debug_make_array_type(element, ieee_builtin_type(code_position, builtin_int), orx_signed_vma(lower),
                                        orx_signed_vma(upper), false);
  }
  case 'C': {
    // The bound after the lower one is one past the high bound.
    const debug_type element = ieee_read_type_index();
    const uint64_t lower = ieee_read_number(), beyond = ieee_read_number();
    // A lower bound of 0 and a second number of 10 give the indices 0 to 9. A second number of 0
    // gives a high bound of -1.
    return model_.debug_make_array_type(element, ieee_builtin_type(code_position, builtin_int), orx_signed_vma(lower),
                                        orx_signed_vma(beyond - 1), false);
  }
  case 'E': {
    (void)ieee_read_number();
    std::vector<debug_enumerator> members;
    // The size before the append is the member's value, so the names get 0, 1, 2 in turn.
    while (const auto name = ieee_read_optional_id())
      append(members, debug_enumerator{copy(*name), orx_signed_vma(members.size())});
    tagged = true;
    return model_.debug_make_enum_type(std::move(members));
  }
  case 'G': {
    const uint64_t size = ieee_read_number();
    std::vector<debug_field> fields = read_struct_fields(true);
    tagged = true;
    return model_.debug_make_struct_type(true, size, std::move(fields));
  }
  case 'N': {
    std::vector<debug_enumerator> members;
    while (const auto name = ieee_read_optional_id()) {
      // The value is read even when the name is empty, because the two come in pairs; such a pair
      // is then left out.
      const uint64_t value = ieee_read_number();
      if (!name->empty()) append(members, debug_enumerator{copy(*name), orx_signed_vma(value)});
    }
    tagged = true;
    return model_.debug_make_enum_type(std::move(members));
  }
  case 'O':
  case 'P': return model_.debug_make_pointer_type(ieee_read_type_index());
  case 'R': {
    const uint64_t low = ieee_read_number(), high = ieee_read_number();
    const uint64_t signedp = ieee_read_number(), size = ieee_read_number();
    return model_.debug_make_range_type(model_.debug_make_int_type(size, signedp == 0), orx_signed_vma(low),
                                        orx_signed_vma(high));
  }
  case 'S':
  case 'U': {
    const uint64_t size = ieee_read_number();
    std::vector<debug_field> fields = read_struct_fields(false);
    tagged = true;
    return model_.debug_make_struct_type(code == 'S', size, std::move(fields));
  }
  // The target is returned as it is, and name_defined_type turns it into a typedef.
  case 'T': typedefp = true; return ieee_read_type_index();
  case 'V':
  case 'v': return model_.debug_make_void_type();
  case 'X': {
    (void)ieee_read_number();
    debug_type return_type = ieee_read_type_index();
    (void)ieee_read_number();
    while (ieee_read_optional_id()) {
    }
    var.kind = IEEE_EXTERNAL;
    // This may put an indirect type in return_type, so it has to run before the function type is
    // made.
    make_return_slot(var, return_type);
    return model_.debug_make_function_type(return_type);
  }
  case 'Z': {
    const debug_type element = ieee_read_type_index();
    const uint64_t high = ieee_read_number();
    return model_.debug_make_array_type(element, ieee_builtin_type(code_position, builtin_int), 0, orx_signed_vma(high),
                                        false);
  }
  case 'c':
  case 'd': (void)ieee_read_id(); return model_.debug_make_complex_type(code == 'c' ? 4 : 8);
  case 'f': ieee_error(code_position, "Pascal file name not supported");
  case 'g': {
    const uint64_t signedp = ieee_read_number();
    // A nonzero bit size in the table tells read_struct_fields that offsets for this type are in
    // bits.
    table_entry.bitsize = ieee_read_number();
    const byte_reader before = in_;
    // The underlying type is optional. The number is read once to see whether it is there, then
    // the reader is set back so that it can be read again as a type index. Without it the field is
    // a 4-byte integer of the given sign.
    if (!ieee_read_optional_number()) return model_.debug_make_int_type(4, signedp == 0);
    in_ = before;
    return ieee_read_type_index();
  }
  case 'n': {
    const uint64_t kind = ieee_read_number();
    const debug_type target = ieee_read_type_index();
    constexpr uint64_t const_kind = 1, volatile_kind = 2;
    if (kind == const_kind) return model_.debug_make_const_type(target);
    if (kind == volatile_kind) return model_.debug_make_volatile_type(target);
    ieee_error(type_record_position_, "unsupported qualifier");
  }
  case 's': {
    (void)ieee_read_number();
    return model_.debug_make_set_type(ieee_read_type_index(), false);
  }
  case 'x': return read_procedure_type(var, table_entry);
  default: ieee_error(code_position, "unknown TY code");
  }
}

/// The fields of 'G' records (`with_bits`) give a type, a bit position and a bit size; those of 'S' and 'U' records a
/// type index and an offset in bytes, or in bits for a bit-field type.
std::vector<debug_field> ieee_reader::read_struct_fields(bool with_bits) {
  // The list has no count and ends at the first thing that is not a name.
  std::vector<debug_field> fields;
  while (const auto name = ieee_read_optional_id()) {
    debug_field field{copy(*name)};
    if (with_bits) {
      field.type = ieee_read_type_index();
      field.bitpos = ieee_read_number();
      field.bitsize = ieee_read_number();
    } else {
      const size_t type_position = here();
      const uint64_t type_index = ieee_read_number();
      uint64_t offset = ieee_read_number();
      if (type_index < ieee_first_defined_type) {
        field.type = ieee_builtin_type(type_position, type_index);
        offset *= bits_per_byte;
      } else {
        const ieee_type &entry = ieee_alloc_type(type_position, type_index - ieee_first_defined_type, true);
        field.type = entry.type;
        field.bitsize = entry.bitsize;
        // Offset 8 of a whole type becomes bit 64, while offset 5 of a bit-field type stays bit 5.
        // The entry's bit size is looked up here, so a 'g' record has to come before the structure
        // that uses it, which is the order the writer keeps.
        if (field.bitsize == 0) offset *= bits_per_byte;
      }
      field.bitpos = offset;
    }
    append(fields, field);
  }
  return fields;
}

debug_type ieee_reader::read_procedure_type(ieee_var &var, ieee_type &table_entry) {
  (void)ieee_read_number();
  (void)ieee_read_number();
  (void)ieee_read_number();
  debug_type return_type = ieee_read_type_index();
  const uint64_t count = ieee_read_number();

  std::optional<debug_arguments> arguments;
  // A count of all ones means that the arguments are unknown, and arguments stays empty. A count
  // of 0 gives a known, empty list instead.
  if (count != ~uint64_t{0}) {
    // Each argument takes a byte at least.
    if (count > in_.remaining()) ieee_eof();
    arguments.emplace();
    auto &types = arguments->types;
    types.reserve(count + 1);
    for (uint64_t i = 0; i < count; ++i) types.push_back(ieee_read_type_index());
    // A last argument of type pointer to void stands for the variable part: int and void * become
    // int with varargs set. This runs before the slots are made, so they match the arguments that
    // remain.
    if (!types.empty() && is_pointer(types.back()) &&
        debug_get_type_kind(debug_get_target_type(types.back())) == DEBUG_KIND_VOID) {
      types.pop_back();
      arguments->varargs = true;
    }
    for (size_t i = 0; i < types.size(); ++i) {
      if (!is_pointer(types[i])) continue;
      // arg_slots stays empty if no argument is a pointer. Otherwise it has one element for each
      // argument, in the same order, and those that are not pointers stay unset.
      if (table_entry.arg_slots.empty()) table_entry.arg_slots.resize(types.size());
      table_entry.arg_slots[i] = model_.make_slot();
      *table_entry.arg_slots[i] = types[i];
      types[i] = model_.debug_make_indirect_type(table_entry.arg_slots[i]);
    }
  }
  (void)ieee_read_number();
  (void)ieee_read_optional_number();
  var.kind = IEEE_FUNCTION;
  make_return_slot(var, return_type);
  return model_.debug_make_function_type(return_type, std::move(arguments));
}

/// A pointer that a function returns may turn out to be a reference.
void ieee_reader::make_return_slot(ieee_var &var, debug_type &return_type) {
  // Without a name there is no function whose return type could be corrected later, so no slot is
  // made.
  if (var.name->empty() || !is_pointer(return_type)) return;
  var.pslot = model_.make_slot();
  *var.pslot = return_type;
  return_type = model_.debug_make_indirect_type(var.pslot);
}

// Replaces type by its named form, which the caller then stores in the table.
void ieee_reader::name_defined_type(std::string_view name, uint64_t code, debug_type &type, bool tagged,
                                    bool typedefp) {
  if (typedefp) {
    type = require(model_.debug_name_type(name, type));
  } else if (tagged && (code == 'E' || code == 'N')) {
    type = require(model_.debug_tag_type(name, type));
  } else {
    // Structures and unions are tagged through a slot kept in tags_, so what stands behind the tag
    // can be replaced while references to the tag stay valid. Enumerations are tagged directly.
    ieee_tag &tag = tags_.emplace_back(ieee_tag{name, nullptr, model_.make_slot()});
    *tag.slot = type;
    type = require(model_.debug_tag_type(name, model_.debug_make_indirect_type(tag.slot, name)));
    tag.type = type;
  }
}

/// The name entry of an ATN record; null without a name.
ieee_var *ieee_reader::atn_name_entry(size_t position, uint64_t indx, uint64_t attribute, debug_type type) {
  if (indx == 0) return nullptr;
  if (indx < ieee_first_name || indx - ieee_first_name >= ieee_table_limit)
    ieee_error(position, "illegal variable index");
  auto found = vars_.find(indx - ieee_first_name);
  if (found == vars_.end() || !found->second.name) {
    // C++ records may use an index that has no name record, and they get an entry with an empty
    // name. For other attributes that is an error.
    if (attribute != ieee_procedure_misc) ieee_error(position, "undefined variable in ATN");
    found = vars_.try_emplace(indx - ieee_first_name).first;
    found->second.name = std::string_view();
  }
  found->second.type = type;
  return &found->second;
}

void ieee_reader::record_variable(std::string_view name, debug_type type, debug_var_kind kind, orx_vma value) {
  // A type that is still unknown is recorded as void.
  if (!type) type = model_.debug_make_void_type();
  require(model_.debug_record_variable(copy(name), {kind, type, value}));
}

void ieee_reader::parse_ieee_atn() {
  const size_t name_position = here();
  const uint64_t indx = ieee_read_number();
  debug_type type = ieee_read_type_index();
  const size_t attribute_position = here();
  const uint64_t attribute = ieee_read_number();

  // Indices from 1 up to ieee_first_name name nothing, and just the lifetime attribute may use
  // them. Index 0 goes on and means a record without a name.
  if (indx >= 1 && indx < ieee_first_name) {
    if (attribute != ieee_lifetime) ieee_error(name_position, "illegal variable index");
    (void)ieee_read_number();
    return;
  }
  ieee_var *const var = atn_name_entry(name_position, indx, attribute, type);
  const std::string_view name = var ? *var->name : std::string_view();

  constexpr uint64_t pointer_attributes[] = {ieee_automatic,         ieee_register, ieee_static,
                                             ieee_external_variable, ieee_global,   ieee_locked_register};
  // A pointer variable is recorded through a slot, as a later C++ record may show it to be a
  // reference. Both the local type and the entry's type are switched, so that they share the slot.
  if (var && is_pointer(type) && std::ranges::find(pointer_attributes, attribute) != std::end(pointer_attributes)) {
    var->pslot = model_.make_slot();
    *var->pslot = type;
    type = var->type = model_.debug_make_indirect_type(var->pslot);
  }
  const auto set_kind = [&](ieee_var_kind kind) {
    if (var) var->kind = kind;
  };

  switch (attribute) {
  case ieee_automatic: set_kind(IEEE_LOCAL); return record_variable(name, type, DEBUG_LOCAL, ieee_read_number());
  case ieee_register:
    set_kind(IEEE_LOCAL);
    return record_variable(name, type, DEBUG_REGISTER, ieee_regno_to_genreg(file_.arch(), ieee_read_number()));
  case ieee_static: {
    const uint64_t address = ieee_require_asn();
    // The innermost open block decides whether the variable counts as static in a function or in
    // the file.
    const bool in_function = !blockstack_.empty() && (blockstack_.back().kind == ieee_global_function ||
                                                      blockstack_.back().kind == ieee_local_function);
    set_kind(in_function ? IEEE_LOCAL : IEEE_STATIC);
    return record_variable(name, type, in_function ? DEBUG_LOCAL_STATIC : DEBUG_STATIC, address);
  }
  case ieee_external_function:
  case ieee_external_variable: set_kind(IEEE_EXTERNAL); return;
  case ieee_line_number: {
    const uint64_t line = ieee_read_number();
    (void)ieee_read_number();
    // The second optional number can be there only if the first is. The line's address follows in
    // an assignment record.
    if (ieee_read_optional_number()) (void)ieee_read_optional_number();
    require(model_.debug_record_line(line, ieee_require_asn()));
    return;
  }
  case ieee_global: set_kind(IEEE_GLOBAL); return record_variable(name, type, DEBUG_GLOBAL, ieee_require_asn());
  case ieee_lifetime: (void)ieee_read_number(); return;
  case ieee_locked_register: {
    set_kind(IEEE_LOCAL);
    const uint64_t regno = ieee_read_number();
    (void)ieee_read_optional_number();
    return record_variable(name, type, DEBUG_REGISTER, regno);
  }
  case ieee_fortran_common: return ieee_warning(attribute_position, "unsupported ATN11");
  case ieee_based:
    (void)ieee_read_number();
    (void)ieee_read_number();
    skip_optional_numbers(3);
    return ieee_warning(attribute_position, "unsupported ATN12");
  case ieee_constant:
    (void)ieee_read_number();
    // Each operand may follow only if the one before it was present, so reading stops at the first
    // gap. The assignment record after them is optional too and is recognized by its first byte.
    if (ieee_read_optional_number() && ieee_read_optional_number()) (void)ieee_read_optional_id();
    if (peek() == ieee_asn_record_enum >> 8) (void)ieee_require_asn();
    return;
  case ieee_assembler_static: {
    (void)ieee_read_number();
    // Without this number the symbol counts as not global.
    const uint64_t global = ieee_read_optional_number().value_or(0);
    const uint64_t address = ieee_require_asn();
    return record_variable(name, model_.debug_make_void_type(), global != 0 ? DEBUG_GLOBAL : DEBUG_STATIC, address);
  }
  case ieee_procedure_misc:
  case ieee_variable_misc:
  case ieee_module_misc: {
    // The count is the number of items after the header, as the writer's pmisccount gives it. C++
    // items are read for their content, and those of the other kinds are stepped over.
    const uint64_t misc_type = ieee_read_number(), count = ieee_read_number();
    const bool named = ieee_read_optional_id().has_value();
    if (attribute == ieee_procedure_misc && misc_type == ieee_cxx_misc) {
      if (named) ieee_error(attribute_position, "unexpected string in C++ misc");
      return ieee_read_cxx_misc(count);
    }
    return skip_misc_record(count);
  }
  default: ieee_error(attribute_position, "unknown ATN type");
  }
}

// Tells the two sorts of item apart by their first byte and reads each in full, so the next record
// is met at its start. An oversized count ends at the end of the data, because each item takes up
// bytes.
void ieee_reader::skip_misc_record(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    const auto next = peek();
    if (!next) ieee_eof();
    if (*next == ieee_atn_record_enum >> 8)
      (void)ieee_require_atn65();
    else if (*next == ieee_asn_record_enum >> 8)
      (void)ieee_require_asn();
    else
      ieee_error(here(), "bad misc record");
  }
}

} // namespace ieee
} // namespace corvel
