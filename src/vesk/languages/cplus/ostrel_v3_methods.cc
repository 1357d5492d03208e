// The rest of the current ABI: pointers to methods (their encoding, printing and calling), the typeid operator and
// type_info objects, skipping the thunks that adjust `this`, which class values are passed in memory, the name tests,
// and the registration of the table.
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/languages/cplus/class_layout.h"
#include "vesk/languages/cplus/ostrel_v3_abi.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include "libquarn/demangle/current/current_abi.h"

namespace vesk {

// Converts between pointers to methods and their two-word form, answers typeid in both directions,
// steps through thunks, decides which classes are passed by reference and registers the ABI.
// Printing and calling both start from ostrelv3_decode_method_ptr, and a virtual method is then
// called through ostrelv3_get_virtual_fn. typeid reads the type_info slot of a dynamic object's
// table or looks for a "typeinfo for" symbol, and the reverse direction takes the class name out
// of such a symbol. _initialize_ostrel_v3_abi must run first, because it fills both
// per-architecture keys.
void initialize_vtable_key();

namespace {

type *data_pointer(veskarch *arch) { return get_builtin_type(arch).builtin_data_ptr; }

/// The class a pointer to a method belongs to.
type *domain_of(type *method_ptr_type) { return check_typedef(method_ptr_type)->main_type->vptr_basetype(); }

// Falls back to the mangled name when it cannot be demangled, so there is text to print either
// way.
std::string demangled_or_mangled(std::string_view physname) {
  return vesk_demangle(physname, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI).value_or(std::string(physname));
}

/// The method of DOMAIN at table index VOFFSET for a `this` adjusted by ADJUSTMENT, searching non-virtual bases
/// whose bytes hold the adjustment.
std::optional<std::string_view> find_method_in(type *domain, CORE_ADDR voffset, int64_t adjustment) {
  domain = check_typedef(domain);
  if (adjustment == 0) {
    // Methods read from stabs are stubs until their lists are completed.
    for (size_t i = 0; i < method_lists(domain).size(); ++i) check_stub_method_group(domain, int(i));
    // Testing voffset first keeps the subtraction from wrapping: 0 or 1 less 2 would become a huge
    // unsigned index.
    for (const fn_fieldlist &list : method_lists(domain))
      for (const fn_field &method : list.fn_fields)
        if (method.voffset > 1 && CORE_ADDR(method.voffset - 2) == voffset) return method.physname;
  }
  // Also reached with adjustment 0 when the class itself has no match, and then leads into a base
  // at position 0. The first base whose bytes cover the adjustment decides the answer. An
  // adjustment of 16 with a 24-byte base at 16 searches that base with adjustment 0.
  for (int i = 0; i < n_baseclasses(domain); ++i) {
    // The recorded position of a virtual base is a table slot and not a place in the object, so it
    // cannot be compared with the adjustment.
    if (base_is_virtual(domain, i)) continue;
    type *base = check_typedef(domain->fields()[size_t(i)].type);
    const int64_t position = domain->fields()[size_t(i)].loc.bitpos / 8;
    if (adjustment >= position && adjustment < position + int64_t(base->length))
      return find_method_in(base, voffset, adjustment - position);
  }
  return std::nullopt;
}

struct type_info_types {
  type *fallback = nullptr;
};

// Describes type_info as two pointers, the table pointer and then the name, for programs whose
// debugging information lacks std::type_info. With 8-byte pointers __name is at byte 8 and the
// length is 16.
type_info_types build_type_info_type(veskarch &arch) {
  veskarch *a = &arch;
  const builtin_type &builtins = get_builtin_type(a);
  type *t = arch_composite_type(a, "vesk_ostrel_v3_type_info", TYPE_CODE_STRUCT);
  const int pointer = int(builtins.builtin_data_ptr->length);
  field vptr;
  vptr.name = "_vptr.type_info";
  vptr.type = builtins.builtin_data_ptr;
  field name;
  name.name = "__name";
  name.type = lookup_pointer_type(make_cv_type(true, false, builtins.builtin_char, nullptr));
  name.loc.bitpos = 8 * pointer;
  set_fields(*t->main_type, {vptr, name});
  t->length = unsigned(2 * pointer);
  return {t};
}

// Null until _initialize_ostrel_v3_abi fills it, so get_typeid_type must not run before that.
const veskarch_data_key<type_info_types> *&type_info_key() {
  static const veskarch_data_key<type_info_types> *key = nullptr;
  return key;
}

// Put before a class name to find its symbol in get_typeid, and stripped again in
// get_typename_from_type_info.
constexpr std::string_view typeinfo_prefix = "typeinfo for ";

} // namespace

ctor_kinds ostrel_v3_abi::is_constructor_name(std::string_view mangled) const {
  const std::optional<ostrel_v3_ctor_kinds> kind = is_ostrel_v3_mangled_ctor(mangled);
  // The cast carries the number over unchanged, so the values of ctor_kinds must agree with those
  // of the demangler's enumeration; the same holds for the destructor kinds below.
  return kind ? ctor_kinds(*kind) : not_a_ctor;
}

dtor_kinds ostrel_v3_abi::is_destructor_name(std::string_view mangled) const {
  const std::optional<ostrel_v3_dtor_kinds> kind = is_ostrel_v3_mangled_dtor(mangled);
  return kind ? dtor_kinds(*kind) : not_a_dtor;
}

// Splits the two words into a virtual flag, an address or table offset, and an adjustment of
// `this`. The architecture decides which word has the flag in its lowest bit.
decoded_method_ptr ostrelv3_decode_method_ptr(veskarch *arch, const uint8_t *contents) {
  type *function_pointer = get_builtin_type(arch).builtin_func_ptr;
  type *ptrdiff = vtable_ptrdiff_type(arch);
  const orx_endian order = veskarch_byte_order(arch);
  // The first word is read twice: as an address in the architecture's own sense for an ordinary
  // function, and as a plain integer for the flag and the table offset.
  const CORE_ADDR typed = extract_typed_address(contents, function_pointer);
  const int64_t pointer = extract_signed_integer(contents, function_pointer->length, order);
  const int64_t second = extract_signed_integer(contents + function_pointer->length, ptrdiff->length, order);
  decoded_method_ptr decoded;
  int64_t offset;
  if (!veskarch_vbit_in_delta(arch)) {
    // A first word of 17 is virtual with table offset 16, which is entry 2 when entries have 8
    // bytes. The second word is the adjustment as it stands.
    decoded.is_virtual = (pointer & 1) != 0;
    offset = pointer & ~int64_t(1);
    decoded.adjustment = second;
  } else {
    // Here the second word is twice the adjustment plus the flag: 33 means virtual with adjustment
    // 16. The signed shift keeps negative adjustments, so -15 means virtual with -8.
    decoded.is_virtual = (second & 1) != 0;
    decoded.adjustment = second >> 1;
    offset = pointer;
  }
  decoded.value = decoded.is_virtual ? CORE_ADDR(offset) : typed;
  return decoded;
}

// Tries the most telling form first: NULL, then the name of the virtual method, then the raw table
// offset or function address. The adjustment is appended to the raw forms alone.
void ostrel_v3_abi::print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) const {
  type *domain = domain_of(t);
  veskarch *arch = type_arch(t);
  const decoded_method_ptr decoded = ostrelv3_decode_method_ptr(arch, contents);
  // The flag has to be tested too, because a virtual method with offset 0 is the table's first
  // entry and not a null pointer.
  if (decoded.value == 0 && !decoded.is_virtual) {
    fputs_filtered("NULL", stream);
    return;
  }
  if (decoded.is_virtual && domain != nullptr) {
    // The decoded value counts bytes while find_method_in wants an entry number: 24 with 8-byte
    // words is entry 3. If no method matches, the raw offset is printed further down.
    const CORE_ADDR index = decoded.value / vtable_ptrdiff_type(arch)->length;
    if (const std::optional<std::string_view> physname = find_method_in(domain, index, decoded.adjustment)) {
      fputs_filtered("&virtual ", stream);
      fputs_filtered(demangled_or_mangled(*physname), stream);
      return;
    }
  }
  if (!decoded.is_virtual) {
    fputs_filtered("(", stream);
    language_def(language_cplus)->print_type(t, "", stream, -1, 0, type_print_raw_options);
    fputs_filtered(") ", stream);
  }
  if (decoded.is_virtual) {
    fprintf_filtered(stream, "&virtual table offset %s", plongest(int64_t(decoded.value)));
  } else {
    const value_print_options options = get_user_print_options();
    print_services().print_address_demangle(options, arch, decoded.value, stream, demangle());
  }
  if (decoded.adjustment != 0) fprintf_filtered(stream, ", this adjustment %s", plongest(decoded.adjustment));
}

int ostrel_v3_abi::method_ptr_size(type *t) const { return 2 * int(data_pointer(type_arch(t))->length); }

// The inverse of ostrelv3_decode_method_ptr for an adjustment of 0. CONTENTS must have room for
// method_ptr_size bytes, and for a virtual method VALUE is a byte offset in the table. A virtual
// offset of 16 is stored as the words 17 and 0, or as 16 and 1 where the flag belongs in the
// second word.
void ostrel_v3_abi::make_method_ptr(type *t, uint8_t *contents, CORE_ADDR value, bool is_virtual) const {
  veskarch *arch = type_arch(t);
  const unsigned size = data_pointer(arch)->length;
  const orx_endian order = veskarch_byte_order(arch);
  if (!veskarch_vbit_in_delta(arch)) {
    store_unsigned_integer(contents, size, order, value | (is_virtual ? 1 : 0));
    store_unsigned_integer(contents + size, size, order, 0);
  } else {
    store_unsigned_integer(contents, size, order, value);
    store_unsigned_integer(contents + size, size, order, is_virtual ? 1 : 0);
  }
}

// OBJECT comes in as a pointer and is replaced by the adjusted pointer, which is the `this` to
// pass with the returned function.
value_ref_ptr ostrel_v3_abi::method_ptr_to_value(value_ref_ptr &object, value &method_ptr) const {
  type *domain = domain_of(method_ptr.type);
  type *final_type = lookup_pointer_type(domain);
  type *method_type = check_typedef(method_ptr.type)->target();
  veskarch *arch = type_arch(domain);
  const decoded_method_ptr decoded = ostrelv3_decode_method_ptr(arch, value_contents(method_ptr).data());
  // Cast to the domain first, which adjusts for a base class, then apply the pointer's own adjustment.
  object = value_cast(final_type, *object);
  const CORE_ADDR adjusted = value_as_address(*object) + CORE_ADDR(decoded.adjustment);
  // The type stays a pointer to the domain even though the address may now be that of another part
  // of the object.
  object = value_from_pointer(final_type, adjusted);
  if (decoded.is_virtual) {
    // The table is found through the adjusted object, so the adjustment must come before this
    // step.
    const int index = int(decoded.value / vtable_ptrdiff_type(arch)->length);
    value_ref_ptr target = value_ind(*object);
    return ostrelv3_get_virtual_fn(arch, *target, method_type, index);
  }
  return value_from_pointer(lookup_pointer_type(method_type), decoded.value);
}

type *ostrel_v3_abi::get_typeid_type(veskarch *arch) const {
  // The program's own description is preferred, since it may show more than the two fields of the
  // fallback.
  if (symbol *sym = lookup_symbol("std::type_info", nullptr, STRUCT_DOMAIN, nullptr)) return sym->type;
  return type_info_key()->get(arch)->fallback;
}

value_ref_ptr ostrel_v3_abi::get_typeid(value &original) const {
  value_ref_ptr v(&original);
  // A value not in memory is a type's: typeid of a type.
  if (original.lval == lval_memory) v = coerce_ref(original);
  type *t = check_typedef(v->type);
  if (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  // Typedefs, a reference and const or volatile are removed, so that `const Shape &` asks for the
  // same type_info as `Shape`.
  type *container = make_cv_type(false, false, t, nullptr);
  std::string name = type_to_string(container).value_or(std::string());
  if (name.empty()) error("cannot find typeinfo for unnamed type");
  // The name has to be spelled as in the demangled symbol for the lookup below to find it; if no
  // canonical form is returned, the printed name is used.
  if (std::optional<std::string> canonical = cp_canonicalize_string(name)) name = std::move(*canonical);
  veskarch *arch = type_arch(t);
  type *typeinfo_type = get_typeid_type(arch);
  // For an object in memory the table gives the type_info of its run-time class, which may be
  // derived from the declared one. Other values, and classes without a table, are looked up by the
  // name of their static type.
  if (container->code() == TYPE_CODE_STRUCT && v->lval == lval_memory && ostrelv3_dynamic_class(container)) {
    value_ref_ptr vtable =
        ostrelv3_get_vtable(arch, container, value_address(*v) + CORE_ADDR(int64_t(v->embedded_offset)));
    if (!vtable) error("cannot find typeinfo for object of type '%s'", name);
    value_ref_ptr pointer = value_field(*vtable, vtable_field_type_info);
    // A program built without run-time type information leaves the slot 0: there is no object to read there.
    if (value_as_address(*pointer) == 0) error("cannot find typeinfo for object of type '%s'", name);
    value_ref_ptr typed = value_cast(make_pointer_type(typeinfo_type, nullptr), *pointer);
    return value_ind(*typed);
  }
  const std::string symbol_name = std::string(typeinfo_prefix) + name;
  const bound_minimal_symbol found = lookup_minimal_symbol(symbol_name);
  if (!found) error("could not find typeinfo symbol for '%s'", name);
  return value_at_lazy(typeinfo_type, found.address());
}

std::string ostrel_v3_abi::get_typename_from_type_info(value &type_info_ptr) const {
  veskarch *arch = type_arch(type_info_ptr.type);
  const CORE_ADDR address = value_as_address(type_info_ptr);
  const bound_minimal_symbol found = lookup_minimal_symbol_by_pc(address);
  if (!found) error("could not find minimal symbol for typeinfo address %s", paddress(arch, address));
  const std::string_view demangled = found.minsym->ginfo.demangled_name;
  // The address may lie in a symbol that is not a type_info object, and then there is no class
  // name to take from it.
  if (!demangled.starts_with(typeinfo_prefix))
    error("typeinfo symbol '%s' has unexpected name", found.minsym->ginfo.name);
  std::string_view rest = demangled.substr(typeinfo_prefix.size());
  // Drops a suffix after the name, so that "typeinfo for Shape@@V2" yields "Shape".
  if (const size_t at = rest.find('@'); at != rest.npos) rest = rest.substr(0, at);
  return std::string(rest);
}

type *ostrel_v3_abi::get_type_from_type_info(value &type_info_ptr) const {
  // The type is reached by way of its name: the text goes through the expression parser, and just
  // the type of the result is used.
  const std::string name = get_typename_from_type_info(type_info_ptr);
  expression_up exp = parse_expression(name);
  value_ref_ptr typed = evaluate_type(*exp);
  return typed->type;
}

// Returns the address of the method behind a thunk, or 0 when STOP_PC does not lead to one.
CORE_ADDR ostrel_v3_abi::skip_trampoline(frame_info *frame, CORE_ADDR stop_pc) const {
  veskarch *arch = frame != nullptr ? get_frame_arch(frame) : target_veskarch();
  if (arch == nullptr) return 0;
  // STOP_PC may be in a linker stub that leads to the thunk, so that is followed first; 0 means
  // there was no stub and the address is kept.
  CORE_ADDR real_stop_pc = veskarch_skip_trampoline_code(arch, frame, stop_pc);
  if (real_stop_pc == 0) real_stop_pc = stop_pc;
  const bound_minimal_symbol thunk = lookup_minimal_symbol_by_pc(real_stop_pc);
  if (!thunk || thunk.objfile == nullptr || thunk.minsym->ginfo.section < 0) return 0;
  constexpr std::string_view marker = " thunk to ";
  const std::string_view thunk_name = thunk.minsym->ginfo.demangled_name;
  // Matches both "virtual thunk to Shape::draw()" and "non-virtual thunk to Shape::draw()"; what
  // follows the marker is the name of the real method.
  const size_t at = thunk_name.find(marker);
  if (at == thunk_name.npos) return 0;
  const std::string function_name(thunk_name.substr(at + marker.size()));
  // The search is given the thunk's own object file, since another one may define a function of
  // the same name.
  const bound_minimal_symbol function = lookup_minimal_symbol(function_name, nullptr, thunk.objfile);
  if (!function) return 0;
  CORE_ADDR method_stop_pc = function.address();
  // The symbol's address may be that of a function descriptor, which is converted to the code
  // address; 0 keeps the address as it is. The method may in turn sit behind a stub, hence the
  // second skip below.
  const CORE_ADDR converted = veskarch_convert_from_func_ptr_addr(arch, method_stop_pc, &current_target());
  if (converted != 0) method_stop_pc = converted;
  const CORE_ADDR real = veskarch_skip_trampoline_code(arch, frame, method_stop_pc);
  return real != 0 ? real : method_stop_pc;
}

bool ostrel_v3_abi::pass_by_reference(type *t) const {
  t = check_typedef(t);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION) return false;
  for (const fn_fieldlist &list : method_lists(t)) {
    for (const fn_field &method : list.fn_fields) {
      // Methods the compiler made do not count by themselves; what makes them matter is found in
      // the bases and members below.
      if (method.is_artificial) continue;
      // A user-written destructor, or a user-written copy constructor.
      if (list.name.starts_with("~") || cp_copy_constructor_p(method, t)) return true;
    }
  }
  // Base classes are fields too, so this covers them. Static members must be left out: they are
  // not part of the object, and one may have the class's own type, which would make the recursion
  // endless.
  for (const field &f : t->fields())
    if (!field_is_static(f) && pass_by_reference(f.type)) return true;
  return false;
}

void _initialize_ostrel_v3_abi() {
  // Both keys are in place before the table is registered, so no call through it can find them
  // null. The table is registered before it is named as the default.
  initialize_vtable_key();
  static const auto key = veskarch_data_key<type_info_types>::post(build_type_info_type);
  type_info_key() = &key;
  static ostrel_v3_abi abi;
  register_cp_abi(abi);
  set_cp_abi_as_auto_default(abi.shortname);
}

} // namespace vesk
