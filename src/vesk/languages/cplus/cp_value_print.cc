// Members of structures, unions and classes as the C family prints them: base classes as nested groups (a virtual
// base once), static members (without recursing through a member of the class's own type), bit-fields, the
// virtual-table pointer, and pointers to data members. Also the three print settings of C++ objects.
#include "vesk/languages/cplus/cp_value_print.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/class_printing.h"
#include "vesk/languages/cplus/class_layout.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/language.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/symbol_printing.h"
#include "vesk/target/target.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/types/type_predicates.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include "libquarn/demangle/demangle.h"

#include <algorithm>
#include <utility>

namespace vesk {
namespace {

/// The guards against printing a static member forever, kept while one value is printed.
struct printer_state {
  /// Addresses of struct-typed static members being printed.
  std::vector<CORE_ADDR> statmem;
  /// Element types of array-typed static members being printed.
  std::vector<type *> stat_array;
  /// The depth at which the static-array guard was last opened.
  int last_set_recurse = -1;
};

// One state is shared by all nested calls of a print, which is how a static member deep inside a
// value finds out that an outer call is already printing it.
printer_state &state() {
  static printer_state s;
  return s;
}

bool pretty(const value_print_options &options) { return options.prettyformat == Val_prettyformat; }

// The entries pushed here are not popped here. They stay for the nested prints that must see them,
// and the enclosing cp_print_value_fields cuts the address list back when its members are done.
void print_static_field(type *t, value &v, ui_file &stream, int recurse, const value_print_options &options) {
  printer_state &s = state();
  type *real_type = check_typedef(t);
  if (real_type->code() == TYPE_CODE_STRUCT) {
    const CORE_ADDR address = value_address(v);
    // Structures are told apart by address, not type. If class A has a static member of type A,
    // its first print records the address; the same member met again inside it has that address,
    // and the print stops there.
    if (std::ranges::find(s.statmem, address) != s.statmem.end()) {
      fputs_filtered("<same as static member of an already seen type>", stream);
      return;
    }
    s.statmem.push_back(address);
    // Passing true keeps the nested call from cutting back the guard lists, so the address just
    // pushed stays until the enclosing object is finished.
    cp_print_value_fields(t, v.enclosing_type, v.embedded_offset, address, stream, recurse, v, options, nullptr, true);
    return;
  }
  if (real_type->code() == TYPE_CODE_ARRAY) {
    // Arrays are guarded by element type instead of address. A static array of A inside A is
    // printed once; its elements lead back to the same member, and the element type is then found.
    // Resolving typedefs first lets the types be compared by pointer.
    type *element = check_typedef(real_type->target());
    if (std::ranges::find(s.stat_array, element) != s.stat_array.end()) {
      fputs_filtered("<same as static member of an already seen type>", stream);
      return;
    }
    s.stat_array.push_back(element);
  }
  // Arrays met for the first time and types other than structures end up here.
  val_print(t, v.embedded_offset, value_address(v), stream, recurse, v, options, current_language());
}

// The order of the tests matters: members stored outside the value come first, then bit-fields,
// ignored fields, statics and the virtual-table pointer. What is left is an ordinary member at a
// whole byte offset.
void print_field_value(type *t, int i, int vptr_fieldno, type *vptr_basetype, int offset, CORE_ADDR address,
                       ui_file &stream, int recurse, value &val, const value_print_options &options) {
  const field &f = t->fields()[size_t(i)];
  value_print_options opts = options;
  opts.deref_ref = false;
  if (!field_is_static(f) && !field_is_ignored(t, i) &&
      print_member_outside_value(t, i, offset, address, stream, recurse, val, opts))
    return;
  if (!field_is_static(f) && f.bitsize != 0) {
    print_bitfield_member(t, i, offset, stream, recurse, val, opts);
    return;
  }
  if (field_is_ignored(t, i)) {
    fputs_filtered("<optimized out or zero length>", stream);
    return;
  }
  if (field_is_static(f)) {
    value_ref_ptr v;
    // An error while reading a static member is shown in its place, so the remaining members are
    // still printed.
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { v = value_static_field(t, i); })) {
      fprintf_filtered(stream, "<error reading variable: %s>", caught->message);
      return;
    }
    if (value_entirely_optimized_out(*v)) {
      val_print_optimized_out(v.get(), stream);
      return;
    }
    print_static_field(f.type, *v, stream, recurse + 1, opts);
    return;
  }
  // Bit positions count from the start of the class: with OFFSET 16, a member at bit 64 lies at
  // byte 24 of the contents.
  const int field_offset = offset + f.loc.bitpos / 8;
  // The field number has a meaning only within the class it was found in. Without the type
  // comparison, an unrelated member of T with the same index would be printed as the table
  // pointer.
  if (i == vptr_fieldno && t == vptr_basetype) {
    // The pointer is extracted only when its bytes pass the check.
    if (valprint_check_validity(stream, f.type, field_offset, val)) {
      // The pointer may be named by a typedef.
      const CORE_ADDR pointer =
          extract_typed_address(std::as_const(val.contents).data() + field_offset, check_typedef(f.type));
      print_function_pointer_address(opts, type_arch(f.type), pointer, stream);
    }
    return;
  }
  val_print(f.type, field_offset, address, stream, recurse + 1, val, opts, current_language());
}

/// Field FIELDNO of the class that holds bit OFFSET of SELF, searching base classes; SELF becomes that class, or
/// null when no member starts there.
void find_class_member(type *&self, int &fieldno, int64_t offset) {
  // OFFSET is in bits and relative to SELF. Typedefs are resolved here at each level, so callers
  // may pass the type as declared.
  type *t = check_typedef(self);
  const int bases = n_baseclasses(t);
  // The base classes take the first field slots, so the class's own members start after them. A
  // member must start exactly at OFFSET; a position in the middle of one does not match.
  for (int i = bases; i < int(t->fields().size()); ++i) {
    if (t->fields()[size_t(i)].loc.bitpos == offset) {
      self = t;
      fieldno = i;
      return;
    }
  }
  for (int i = 0; i < bases; ++i) {
    const int64_t position = t->fields()[size_t(i)].loc.bitpos;
    const int64_t size = 8 * int64_t(check_typedef(t->fields()[size_t(i)].type)->length);
    // The range excludes its end. A base of 8 bytes at bit 64 covers bits 64 to 127, so offset 96
    // is searched for in it as offset 32. The first base that covers the offset settles the
    // result, even when the search inside it ends with null.
    if (offset >= position && offset < position + size) {
      self = t->fields()[size_t(i)].type;
      find_class_member(self, fieldno, offset - position);
      return;
    }
  }
  self = nullptr;
}

class cplus_class_printer final : public class_printer {
public:
  void print_value_fields_rtti(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                               value &original, const value_print_options &options) override {
    // The null list makes cp_print_value start a new record of virtual bases, and false makes this
    // call restore the static-member guard itself.
    cp_print_value_fields_rtti(t, embedded_offset, address, stream, recurse, original, options, nullptr, false);
  }
  void print_class_member(const uint8_t *contents, type *t, ui_file &stream, std::string_view prefix) override {
    cp_print_class_member(contents, t, stream, prefix);
  }
  void print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) override {
    cplus_print_method_ptr(contents, t, stream);
  }
  bool is_vtbl_ptr_type(type *t) override { return cp_is_vtbl_ptr_type(t); }
  bool is_vtbl_member(type *t) override { return cp_is_vtbl_member(t); }
};

} // namespace

void cp_print_value_fields(type *t, type *real_type, int offset, CORE_ADDR address, ui_file &stream, int recurse,
                           value &val, const value_print_options &options, std::vector<type *> *dont_print_vb,
                           bool dont_print_statmem) {
  printer_state &s = state();
  t = check_typedef(t);
  if (recurse == 0) {
    // An error in an earlier print may have left entries behind.
    s.statmem.clear();
    s.stat_array.clear();
  }
  fputs_filtered("{", stream);
  const int fields = int(t->fields().size());
  const int bases = n_baseclasses(t);
  // The base groups come before the class's own members and share the list of virtual bases, so
  // that one printed higher up is not repeated.
  if (bases > 0) cp_print_value(t, real_type, offset, address, stream, recurse + 1, val, options, dont_print_vb);

  // Equal counts mean that there are base classes but no members of its own, so this text can
  // follow base groups. Static members are counted even when the settings hide them, so a class
  // with nothing but hidden statics does not get it.
  if (fields == 0 || fields == bases) {
    fputs_filtered("<No data fields>", stream);
  } else {
    size_t statmem_mark = 0, stat_array_mark = 0;
    if (!dont_print_statmem) {
      // Remembers how long the list was before this object's members. Cutting back to it
      // afterwards lets a static member shown here be shown again in a sibling object, while
      // entries from outer levels stay in force.
      statmem_mark = s.statmem.size();
      if (s.last_set_recurse != recurse) {
        stat_array_mark = s.stat_array.size();
        s.last_set_recurse = recurse;
      }
    }
    type *vptr_basetype = nullptr;
    const int vptr_fieldno = get_vptr_fieldno(t, &vptr_basetype);
    bool fields_seen = false;
    for (int i = bases; i < fields; ++i) {
      // Checked before each member, so that a long structure can be interrupted part way.
      quit_if_interrupted();
      const field &f = t->fields()[size_t(i)];
      // Skipped ahead of the lead-in, so a hidden member leaves no separator behind and does not
      // count as seen.
      if (!options.static_field_print && field_is_static(f)) continue;
      print_member_lead_in(stream, fields_seen, bases > 0, t->name(), recurse, options);
      fields_seen = true;
      annotate_field_begin(can_dereference(f.type));
      if (field_is_static(f)) fputs_filtered("static ", stream);
      // The symbol printer takes a C string, so the name is first copied into a terminated one.
      const std::string name(f.name);
      fprintf_symbol_filtered(stream, name.c_str(), current_language()->la_language,
                              (DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI).bits());
      annotate_field_name_end();
      // An anonymous union has no name to assign to.
      if (!f.name.empty()) fputs_filtered(" = ", stream);
      annotate_field_value();
      print_field_value(t, i, vptr_fieldno, vptr_basetype, offset, address, stream, recurse, val, options);
      annotate_field_end();
    }
    if (!dont_print_statmem) {
      // The comparison makes sure the list is only ever shortened: resize on a shorter list would
      // add zero addresses to the guard.
      if (s.statmem.size() > statmem_mark) s.statmem.resize(statmem_mark);
      if (s.last_set_recurse != recurse) {
        if (s.stat_array.size() > stat_array_mark) s.stat_array.resize(stat_array_mark);
        s.last_set_recurse = -1;
      }
    }
    if (pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
  }
  fputs_filtered("}", stream);
}

void cp_print_value_fields_rtti(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                                const value_print_options &options, std::vector<type *> *dont_print_vb,
                                bool dont_print_statmem) {
  type *real_type = nullptr;
  type *resolved = check_typedef(t);
  // Only trust the object's bits to find its run-time type when they are all there, and it has an address at
  // which its table is found.
  if (value_has_virtual_table(val) && size_t(offset) + resolved->length <= val.contents.size() &&
      value_bits_valid(val, 8 * offset, int(8 * resolved->length))) {
    // A temporary value is made of just this sub-object, at its own address, so that the lookup
    // starts from its table pointer and not from that of the whole value. With OFFSET 16 and a
    // length of 24, the contents must hold at least 40 bytes to get here.
    value_ref_ptr object = value_from_contents_and_address(t, std::as_const(val.contents).data() + offset,
                                                           address + CORE_ADDR(int64_t(offset)));
    real_type = value_rtti_type(*object).type;
  }
  // Covers both a lookup that was skipped and one that found no type; the declared type is used
  // then.
  if (real_type == nullptr) real_type = t;
  cp_print_value_fields(t, real_type, offset, address, stream, recurse, val, options, dont_print_vb,
                        dont_print_statmem);
}

void cp_print_value(type *t, type *real_type, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                    const value_print_options &options, std::vector<type *> *dont_print_vb) {
  // The outermost call of a structure starts the list of virtual bases already printed.
  std::vector<type *> fresh;
  // Nested calls get the same list by reference. If B and C both derive virtually from A, and D
  // from B and C, then A is printed inside B's group and skipped inside C's.
  std::vector<type *> &printed = dont_print_vb != nullptr ? *dont_print_vb : fresh;
  t = check_typedef(t);
  const int bases = n_baseclasses(t);
  for (int i = 0; i < bases; ++i) {
    // Typedefs are resolved so that the list can recognize a base by its type pointer.
    type *baseclass = check_typedef(t->fields()[size_t(i)].type);
    if (base_is_virtual(t, i)) {
      if (std::ranges::find(printed, baseclass) != printed.end()) continue;
      // Recorded before the offset is known, so a base that cannot be located is reported once and
      // not again along other paths.
      printed.push_back(baseclass);
    }
    bool unavailable = false, optimized_out = false, invalid = false;
    int boffset = 0;
    // Finding a base may need the object's table, which can be unreadable. The error is kept to
    // this base: its group shows the reason, and the loop goes on with the next one.
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
          boffset = cp_baseclass_offset(t, i, std::as_const(val.contents).data(), offset, address, &val);
        })) {
      if (caught->error == NOT_AVAILABLE_ERROR)
        unavailable = true;
      else if (caught->error == OPTIMIZED_OUT_ERROR)
        optimized_out = true;
      else
        invalid = true;
    }
    value *base_val = &val;
    value_ref_ptr copied;
    int this_offset = offset;
    CORE_ADDR base_address = address;
    type *this_real_type = real_type;
    if (!unavailable && !optimized_out && !invalid && base_is_virtual(t, i) &&
        (boffset + offset < 0 || size_t(boffset + offset) + baseclass->length > val.contents.size())) {
      // The base lies outside the contents we have (its pointer may have been clobbered): read it where the table
      // says it is. An object inside an array or a record has its bases in the same contents.
      const CORE_ADDR at = address + CORE_ADDR(int64_t(offset + boffset));
      std::vector<uint8_t> bytes(baseclass->length);
      // After a failed read the value is still built, but the invalid flag keeps its bytes from
      // being printed.
      if (!target_read_memory(at, bytes.data(), bytes.size())) invalid = true;
      copied = value_from_contents_and_address(baseclass, bytes.data(), at);
      // COPIED keeps the new value alive while BASE_VAL points to it. Its contents begin at the
      // base itself, so both offsets become zero and the address moves along with them; changing
      // one without the others would make the members read from the wrong place.
      base_val = copied.get();
      this_offset = 0;
      boffset = 0;
      base_address = at;
      this_real_type = baseclass;
    }
    if (pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
    fputs_filtered("<", stream);
    fputs_filtered(baseclass->name(), stream);
    fputs_filtered("> = ", stream);
    // RECURSE is passed on unchanged, because cp_print_value_fields already added one level when
    // it called this function.
    if (unavailable)
      val_print_unavailable(stream);
    else if (optimized_out)
      val_print_optimized_out(nullptr, stream);
    else if (invalid)
      val_print_invalid_address(stream);
    else
      cp_print_value_fields(baseclass, this_real_type, this_offset + boffset, base_address, stream, recurse, *base_val,
                            options, &printed, false);
    fputs_filtered(", ", stream);
  }
}

void cp_print_class_member(const uint8_t *contents, type *t, ui_file &stream, std::string_view prefix) {
  // Read as signed, since the null member pointer is -1. Zero cannot serve for it, being the
  // offset of a first member.
  const int64_t offset = extract_signed_integer(contents, t->length, type_byte_order(t));
  if (offset == -1) {
    fputs_filtered("NULL", stream);
    return;
  }
  type *self = t->main_type->vptr_basetype();
  int fieldno = 0;
  // The pointer holds bytes while field positions are in bits, so byte 4 is looked up as bit 32.
  // On success SELF becomes the class that declares the member, which may be a base of the one the
  // pointer type names.
  if (self != nullptr) find_class_member(self, fieldno, offset * 8);
  // Reached with null both when the type names no class and when no member starts at the offset;
  // the bare number is printed then, without the prefix.
  if (self == nullptr) {
    fprintf_filtered(stream, "%s", plongest(offset));
    return;
  }
  fputs_filtered(prefix, stream);
  // A class without a name is written out by the C++ type printer instead. With prefix "&", a
  // member x of class A comes out as "&A::x".
  const std::string_view name = type_name_no_tag(self);
  if (!name.empty())
    fputs_filtered(name, stream);
  else
    language_def(language_cplus)->print_type(self, "", stream, 0, 0, type_print_raw_options);
  fputs_filtered("::", stream);
  // FIELDNO counts all fields of the resolved type, base-class slots included, so it must index
  // that same list.
  fputs_filtered(check_typedef(self)->fields()[size_t(fieldno)].name, stream);
}

bool cp_is_vtbl_ptr_type(type *t) { return type_name_no_tag(t) == "__vtbl_ptr_type"; }

// Two shapes qualify: a pointer to a table entry, and a pointer to an array of entries. A missing
// target at either level gives false.
bool cp_is_vtbl_member(type *t) {
  if (t->code() != TYPE_CODE_PTR) return false;
  t = t->target();
  if (t == nullptr) return false;
  if (t->code() == TYPE_CODE_ARRAY) {
    t = t->target();
    // Tables of entry structures without thunks, of pointers with them.
    return t != nullptr && (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_PTR) && cp_is_vtbl_ptr_type(t);
  }
  return (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_PTR) && cp_is_vtbl_ptr_type(t);
}

void _initialize_cp_valprint() {
  // The commands store straight into these options through the pointers given below, so a changed
  // setting applies to later prints that start from the user's options.
  value_print_options &options = user_print_options();
  command_tables &t = tables();
  add_setshow_boolean_cmd("static-members", class_support, &options.static_field_print,
                          "Set printing of C++ static members.", "Show printing of C++ static members.", {}, {},
                          show_sentence("Printing of C++ static members is %s.\n"), t.setprintlist, t.showprintlist);
  add_setshow_boolean_cmd("vtbl", class_support, &options.vtblprint, "Set printing of C++ virtual function tables.",
                          "Show printing of C++ virtual function tables.", {}, {},
                          show_sentence("Printing of C++ virtual function tables is %s.\n"), t.setprintlist,
                          t.showprintlist);
  add_setshow_boolean_cmd("object", class_support, &options.objectprint,
                          "Set printing of object's derived type based on vtable info.",
                          "Show printing of object's derived type based on vtable info.", {}, {},
                          show_sentence("Printing of object's derived type based on vtable info is %s.\n"),
                          t.setprintlist, t.showprintlist);
  // Static because its address is kept after this function returns.
  static cplus_class_printer printer;
  installed_class_printer() = &printer;
}

} // namespace vesk
