// The half of the current ABI that deals with objects of dynamic classes: the virtual table an object points to,
// its run-time type found through the table's linker symbol, virtual bases found through the offsets in the table,
// virtual functions, and `info vtbl`.
#include "vesk/languages/cplus/ostrel_v3_abi.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/cplus/class_layout.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <map>
#include <memory>

namespace vesk {
namespace {

// Reads the virtual tables of a debugged program by laying a made-up structure type over their
// memory. ostrelv3_get_vtable turns an object's address into a lazy value of that type, and the
// run-time type, virtual base offsets, virtual functions and the printed listing are all read
// relative to it. ostrelv3_dynamic_class decides beforehand whether a class has a table at all.
// The structure is kept per architecture behind a key, which initialize_vtable_key must install
// before anything asks for the type; vtable_of asserts this.
struct vtable_types {
  type *vtable = nullptr;
  type *ptrdiff = nullptr;
};

// Lays out the fields in the order of enum vtable_field, which other code uses as field numbers,
// so the two must change together. With 8-byte pointers offset_to_top is at byte 0, type_info at 8
// and virtual_functions at 16; with 4-byte pointers they are at 0, 4 and 8.
vtable_types build_vtable_type(veskarch &arch) {
  veskarch *a = &arch;
  const builtin_type &builtins = get_builtin_type(a);
  vtable_types made;
  made.ptrdiff = arch_integer_type(a, veskarch_ptr_bit(a), false, "ptrdiff_t");
  type *t = arch_composite_type(a, "vesk_ostrel_v3_abi_vtable", TYPE_CODE_STRUCT);
  std::vector<field> fields;
  const auto add = [&](const char *name, type *field_type, int byte_position) {
    field f;
    f.name = name;
    f.type = field_type;
    f.loc.bitpos = 8 * byte_position;
    fields.push_back(f);
  };
  const int ptrdiff_size = int(made.ptrdiff->length);
  const int pointer_size = int(builtins.builtin_data_ptr->length);
  // The two arrays have no elements: the offsets lie before the table's start, the functions after its end.
  add("vcall_and_vbase_offsets", lookup_array_range_type(made.ptrdiff, 0, -1), 0);
  add("offset_to_top", made.ptrdiff, 0);
  add("type_info", builtins.builtin_data_ptr, ptrdiff_size);
  add("virtual_functions", lookup_array_range_type(builtins.builtin_func_ptr, 0, -1), ptrdiff_size + pointer_size);
  set_fields(*t->main_type, fields);
  // The length covers just the two single words, so fetching a table value never reads the
  // functions or the base offsets; those are read separately by address.
  t->length = unsigned(ptrdiff_size + pointer_size);
  made.vtable = t;
  return made;
}

// Returns the slot itself by reference, so that initialize_vtable_key can fill it. It is null
// until then.
const veskarch_data_key<vtable_types> *&vtable_key() {
  static const veskarch_data_key<vtable_types> *key = nullptr;
  return key;
}

const vtable_types &vtable_of(veskarch *arch) {
  if (vtable_key() == nullptr) assertion_failed(__FILE__, __LINE__, "vtable_type", "vtable_type_veskarch_data != NULL");
  return *vtable_key()->get(arch);
}

int pointer_size(veskarch *arch) { return int(get_builtin_type(arch).builtin_data_ptr->length); }

} // namespace

type *vtable_type(veskarch *arch) { return vtable_of(arch).vtable; }
type *vtable_ptrdiff_type(veskarch *arch) { return vtable_of(arch).ptrdiff; }

// Objects point at the virtual_functions field, not at the table's start, so this distance (16
// with 8-byte pointers) is subtracted to reach the start and added to reach function 0.
int vtable_address_point_offset(veskarch *arch) {
  return vtable_type(arch)->fields()[vtable_field_virtual_functions].loc.bitpos / 8;
}

bool ostrelv3_dynamic_class(type *t) {
  t = check_typedef(t);
  if (t->code() != TYPE_CODE_STRUCT) return false;
  // The cache has three states: 0 is not yet known, 1 is dynamic and -1 is not dynamic.
  const int8_t known = cplus_of(t).is_dynamic;
  if (known != 0) return known > 0;
  cplus_struct_type &cplus = allocate_cplus_struct_type(t);
  const auto answer = [&](bool dynamic) {
    cplus.is_dynamic = dynamic ? 1 : -1;
    return dynamic;
  };
  // A virtual base is enough by itself, even in a class without virtual functions, because its
  // offset is kept in the table. Asking about a base also caches the answer for that base.
  for (int i = 0; i < cplus.n_baseclasses && size_t(i) < t->fields().size(); ++i)
    if (base_is_virtual(t, i) || ostrelv3_dynamic_class(t->fields()[size_t(i)].type)) return answer(true);
  // Table indexes are stored with 2 added, so a voffset of 0 or 1 names no table entry.
  for (const fn_fieldlist &list : cplus.fn_fieldlists)
    for (const fn_field &method : list.fn_fields)
      if (method.voffset > 1) return answer(true);
  return answer(false);
}

value_ref_ptr ostrelv3_get_vtable(veskarch *arch, type *container_type, CORE_ADDR container_addr) {
  if (!ostrelv3_dynamic_class(check_typedef(container_type))) return {};
  type *vtable = vtable_type(arch);
  // The first word of the object; what the debugging information says of the field is not needed.
  value_ref_ptr pointer = value_at(lookup_pointer_type(vtable), container_addr);
  // A pointer of 0x4010 with an address point of 16 gives a table starting at 0x4000. The table is
  // returned lazily, so an unreadable one is noticed when a field is first used and not here.
  const CORE_ADDR address = value_as_address(*pointer);
  return value_at_lazy(vtable, address - CORE_ADDR(vtable_address_point_offset(arch)));
}

// Names the class by the linker symbol that covers the object's table, then uses the table's
// offset_to_top to tell where the whole object starts. A default result means the type could not
// be determined; a missing symbol is silent, while a symbol of another kind gives a warning.
rtti_result ostrel_v3_abi::rtti_type(value &v) const {
  type *values_type = check_typedef(v.type);
  if (values_type->code() != TYPE_CODE_STRUCT || cplus_of(values_type).is_java) return {};
  // Without a virtual table there is nothing to read; the answer is cached in the class.
  if (!ostrelv3_dynamic_class(values_type)) return {};
  veskarch *arch = type_arch(values_type);
  value_ref_ptr vtable = ostrelv3_get_vtable(arch, values_type, value_as_address(*value_addr(v)));
  if (!vtable) return {};
  const bound_minimal_symbol symbol = lookup_minimal_symbol_by_pc(value_address(*vtable) + vtable->embedded_offset);
  if (!symbol) return {};
  const std::string_view static_name = values_type->name().empty() ? "<unnamed type>" : values_type->name();
  const std::string_view demangled = symbol.minsym->ginfo.demangled_name;
  constexpr std::string_view prefix = "vtable for ";
  if (demangled.empty() || !demangled.starts_with(prefix)) {
    warning("can't find linker symbol for virtual table for `%s' value", static_name);
    if (!demangled.empty()) warning("  found `%s' instead", demangled);
    return {};
  }
  // "vtable for Shape@@V2" becomes "Shape@@V2" here and "Shape" after the cut below.
  std::string_view class_name = demangled.substr(prefix.size());
  // A version or linker suffix follows an "@".
  if (const size_t at = class_name.find('@'); at != class_name.npos) class_name = class_name.substr(0, at);
  type *run_time_type = cp_lookup_rtti_type(class_name, nullptr);
  if (run_time_type == nullptr) return {};
  // The stored offset leads back from this part to the start of the whole object: -16 means the
  // part lies 16 bytes in, and top becomes 16.
  const int64_t offset_to_top = value_as_long(*value_field(*vtable, vtable_field_offset_to_top));
  rtti_result found;
  found.type = run_time_type;
  // The value already holds the whole object only if its part sits as far into the enclosing
  // contents as the table says and those contents are long enough. With an offset of -16 and
  // embedded_offset 0 the start of the object is not in the contents, so full is false.
  found.full = -offset_to_top == v.embedded_offset &&
               check_typedef(v.enclosing_type)->length >= check_typedef(run_time_type)->length;
  found.top = int(-offset_to_top);
  found.using_enclosing = false;
  return found;
}

// For a virtual base the offset is read from the table in memory; the contents passed in are not
// used. The table's number is returned as it stands, without embedded_offset added.
int ostrel_v3_abi::baseclass_offset(type *t, int index, const uint8_t *, int embedded_offset, CORE_ADDR address,
                                    const value *v) const {
  t = check_typedef(t);
  const field &base = t->fields()[size_t(index)];
  if (!base_is_virtual(t, index) || cplus_of(t).is_java) return base.loc.bitpos / 8;
  // An object in registers or pieces has no address at which to find its table.
  if (v != nullptr && !value_has_virtual_table(*v)) throw_error(OPTIMIZED_OUT_ERROR, "value has been optimized out");
  // A virtual base's recorded position is that of the table slot holding its offset, relative to the address point.
  veskarch *arch = type_arch(t);
  const int address_point = vtable_address_point_offset(arch);
  // With 8-byte words a bitpos of -192 is -24 bytes from the address point. Words -16 and -8 are
  // offset_to_top and type_info, so -24 is the nearest slot a base offset can have. Adding the
  // address point of 16 gives -8, counted from the table's start.
  int slot = base.loc.bitpos / 8;
  if (slot >= -address_point) error("Expected a negative vbase offset (old compiler?)");
  slot += address_point;
  const int word = pointer_size(arch);
  if ((-slot) % word != 0) error("Misaligned vbase offset.");
  value_ref_ptr vtable = ostrelv3_get_vtable(arch, t, address + CORE_ADDR(embedded_offset));
  // Cannot be null here: a class with a virtual base counts as dynamic.
  if (!vtable) assertion_failed(__FILE__, __LINE__, "gnuv3_baseclass_offset", "vtable != NULL");
  // Element slot / word of the offsets array, which lies before the table's start.
  value_ref_ptr offset = value_at(vtable_ptrdiff_type(arch), value_address(*vtable) + CORE_ADDR(int64_t(slot)));
  return int(value_as_long(*offset));
}

// INDEX must already be free of the bias of 2 that voffset carries, and the object's class must be
// dynamic or the assertion fires. With 8-byte function pointers entry 2 lies 16 bytes after the
// address point.
value_ref_ptr ostrelv3_get_virtual_fn(veskarch *arch, value &object, type *function_type, int index) {
  value_ref_ptr vtable = ostrelv3_get_vtable(arch, object.type, value_as_address(*value_addr(object)));
  if (!vtable) assertion_failed(__FILE__, __LINE__, "gnuv3_get_virtual_fn", "vtable != NULL");
  type *func_ptr = get_builtin_type(arch).builtin_func_ptr;
  const CORE_ADDR entry_address =
      value_address(*vtable) + CORE_ADDR(vtable_address_point_offset(arch)) + CORE_ADDR(index) * func_ptr->length;
  // Lazy because on architectures that keep function descriptors in the table just the entry's
  // address is needed: that address is itself the function pointer.
  value_ref_ptr entry = value_at_lazy(func_ptr, entry_address);
  if (veskarch_vtable_function_descriptors(arch)) entry = value_addr(*entry);
  return value_cast(lookup_pointer_type(function_type), *entry);
}

value_ref_ptr ostrel_v3_abi::virtual_fn_field(value_ref_ptr &object, type *t, int list, int index, type *declaring,
                                              int) const {
  type *values_type = check_typedef(object->type);
  if (values_type->code() != TYPE_CODE_STRUCT) error("Only classes can have virtual functions.");
  // Replaces the caller's object, so that the table searched and the `this` passed later are those
  // of the declaring class. With a null DECLARING the object is used as it is.
  if (declaring != nullptr && check_typedef(declaring) != values_type) object = value_cast(declaring, *object);
  const fn_field &method = method_lists(check_typedef(t))[size_t(list)].fn_fields[size_t(index)];
  return ostrelv3_get_virtual_fn(type_arch(values_type), *object, method.type, int(method.voffset) - 2);
}

namespace {

/// One subobject of `info vtbl`: the value at one address and the highest virtual index a class there declares.
struct value_and_voffset {
  value_ref_ptr v;
  // Stays -1 when no class at this address declares a virtual function, and print_vtable then
  // skips the record.
  int max_voffset = -1;
};

// Walks the object and its bases depth first. A base at the same address as its derived class
// shares that class's record, which keeps the derived value, since it was visited first, and takes
// the larger index. The map orders the subobjects by address for printing, while the records stay
// in order of discovery.
void compute_vtable_size(std::map<CORE_ADDR, size_t> &by_address, std::vector<value_and_voffset> &records, value &v) {
  type *t = check_typedef(v.type);
  // Stopping here loses nothing, since a class with a dynamic base would be dynamic itself.
  if (!ostrelv3_dynamic_class(t)) return;
  const CORE_ADDR address = value_address(v) + CORE_ADDR(int64_t(v.embedded_offset));
  auto [at, inserted] = by_address.try_emplace(address, records.size());
  if (inserted) records.push_back({value_ref_ptr(&v), -1});
  // This reference must not be used after the recursion below, where push_back may move the
  // records.
  value_and_voffset &record = records[at->second];
  for (const fn_fieldlist &list : method_lists(t))
    for (const fn_field &method : list.fn_fields)
      if (method.voffset > 1) record.max_voffset = std::max(record.max_voffset, int(method.voffset) - 2);
  for (int i = 0; i < n_baseclasses(t); ++i) {
    value_ref_ptr base = value_field(v, i);
    compute_vtable_size(by_address, records, *base);
  }
}

void print_one_vtable(veskarch *arch, value &v, int max_voffset, const value_print_options &options) {
  type *t = check_typedef(v.type);
  const CORE_ADDR subobject = value_address(v) + CORE_ADDR(int64_t(v.embedded_offset));
  value_ref_ptr vtable = ostrelv3_get_vtable(arch, t, subobject);
  const CORE_ADDR functions = value_address(*vtable) + CORE_ADDR(vtable_address_point_offset(arch));
  const std::string_view name = t->name().empty() ? "<unnamed type>" : t->name();
  printf_filtered("vtable for '%s' @ %s (subobject @ %s):\n", name, paddress(arch, functions),
                  paddress(arch, subobject));
  type *func_ptr = get_builtin_type(arch).builtin_func_ptr;
  // MAX_VOFFSET is the last index, not a count: 3 prints entries 0 to 3. Each entry is read inside
  // its own catch, so one unreadable slot prints an error and the rest still follow.
  for (int i = 0; i <= max_voffset; ++i) {
    printf_filtered("[%d]: ", i);
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
      value_ref_ptr entry = value_at(func_ptr, functions + CORE_ADDR(i) * func_ptr->length);
      CORE_ADDR address = veskarch_vtable_function_descriptors(arch) ? value_address(*entry) : value_as_address(*entry);
      print_function_pointer_address(options, arch, address, *vesk_stdout());
    });
    if (caught) printf_filtered("<error: %s>", caught->message);
    printf_filtered("\n");
  }
}

} // namespace

void ostrel_v3_abi::print_vtable(value &original) const {
  value_ref_ptr v = coerce_ref(original);
  if (check_typedef(v->type)->code() == TYPE_CODE_PTR) v = value_ind(*v);
  const value_print_options options = get_user_print_options();
  // With objectprint on, the listing starts from the run-time type; if that cannot be found, the
  // declared type is kept.
  if (options.objectprint) {
    const rtti_result found = value_rtti_type(*v);
    if (found.type != nullptr) {
      v = value_full_object(*v, found.type, found.full, found.top, found.using_enclosing);
      // The tables of the whole object, all its subobjects', not only those of the part the value was.
      if (v->lval == lval_memory && check_typedef(v->enclosing_type) != check_typedef(v->type))
        v = value_at_lazy(v->enclosing_type, value_address(*v));
    }
  }
  type *t = check_typedef(v->type);
  // The address is needed even when nothing is printed: the value must lie in memory.
  (void)value_addr(*v);
  if (t->code() != TYPE_CODE_STRUCT || !ostrelv3_dynamic_class(t)) {
    printf_filtered("This object does not have a virtual function table\n");
    return;
  }
  veskarch *arch = type_arch(t);
  std::map<CORE_ADDR, size_t> by_address;
  std::vector<value_and_voffset> records;
  compute_vtable_size(by_address, records, *v);
  bool first = true;
  for (const auto &[address, index] : by_address) {
    const value_and_voffset &record = records[index];
    if (record.max_voffset < 0) continue;
    if (!first) printf_filtered("\n");
    // Cleared just before a table is printed, so skipped records leave no stray blank lines.
    first = false;
    print_one_vtable(arch, *record.v, record.max_voffset, options);
  }
}

// Has external linkage because _initialize_ostrel_v3_abi calls it from another source file. The
// key is static, so the pointer put in the slot stays valid.
void initialize_vtable_key() {
  static const auto key = veskarch_data_key<vtable_types>::post(build_vtable_type);
  vtable_key() = &key;
}

} // namespace vesk
