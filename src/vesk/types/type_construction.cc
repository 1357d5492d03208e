/*
 * Allocates type records in the arena of their owner, an object file or an architecture, and
 * builds derived types on top of them. A type is split in two: a main type, shared by a ring of
 * variants linked through `chain`, and a small record for each variant with its own instance
 * flags, length and cache of derived types. Pointers, references and most arrays are looked up in
 * that cache first, so that repeated requests give the same type. Other builders fill in a fresh
 * type or one handed to them. The object file services must be set before a type owned by an
 * object file is made. Sizes that depend on an incomplete type are flagged here and computed later
 * by `check_typedef`.
 */
#include "vesk/types/type_construction.h"

#include "libquarn/objalloc.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace vesk {

namespace {

// Its function pointers are null until `set_objfile_type_services` runs, and every path for a type
// owned by an object file calls through them.
objfile_type_services objfile_services;

// Architecture-owned types live as long as the program; each architecture has an arena of them.
objalloc &arch_storage(const veskarch *arch) {
  // A map keeps references to its elements valid while others are added, so an arena handed out
  // earlier survives the arrival of a new architecture. A null architecture is a key like any
  // other and gets an arena of its own.
  static std::map<const veskarch *, objalloc> arenas;
  return arenas[arch];
}

// `flag_objfile_owned` tells which member of `owner` is in use, so the two must change together.
objalloc &owner_storage(const main_type &m) {
  if (m.flag_objfile_owned) return objfile_services.storage(*m.owner.objfile);
  return arch_storage(m.owner.arch);
}

objalloc &owner_storage(const type *t) { return owner_storage(*t->main_type); }

} // namespace

// The field number and base type are kept in one of three ways. Numbers -1 and 0 are encoded in
// `vptr_kind_` alone, with the base type directly in the union. Any other number, say 3, needs a
// separate record that holds both, and the kind becomes `vptr_apart`.
void main_type::set_vptr(struct type *basetype, int fieldno) {
  const auto number = int16_t(fieldno);
  // A range keeps its bounds in the same union, so storing a base type here would overwrite them.
  // Only the kind is recorded, and the base type is dropped.
  if (holds_bounds_) {
    vptr_kind_ = number == 0 ? vptr_first : vptr_unknown;
    return;
  }
  if (number == -1 || number == 0) {
    vptr_kind_ = number == 0 ? vptr_first : vptr_unknown;
    bounds_or_class_.vptr_basetype = basetype;
    return;
  }
  // A new record each time: a copy of this main type may share the one it has.
  bounds_or_class_.vptr = owner_storage(*this).make<vptr_field>(vptr_field{.basetype = basetype, .fieldno = number});
  vptr_kind_ = vptr_apart;
}

namespace {

// Clears everything but the owner, and leaves the type alone in its own ring.
void smash_type(type *t) {
  // The owner has to outlive the reset, because later allocations for this type find their arena
  // through it. The main type is shared, so every variant still pointing at it sees the cleared
  // contents. Instance flags, length and derived types belong to the variant's own record and are
  // not touched.
  main_type &m = *t->main_type;
  const bool objfile_owned = m.flag_objfile_owned;
  const auto owner = m.owner;
  m = main_type{};
  m.flag_objfile_owned = objfile_owned;
  m.owner = owner;
  m.set_vptr_fieldno(0);
  t->chain = t;
}

// The cache is made on first use, in the arena of the type itself, so it lives as long as the
// type. It belongs to one variant: a pointer to `const T` is cached apart from a pointer to `T`.
derived_types &derived_types_of(type *t) {
  if (t->derived == nullptr) t->derived = owner_storage(t).make<derived_types>();
  return *t->derived;
}

// Takes a type out of the ring it is in.
void unlink_variant(type *t) {
  // The ring is singly linked, so the predecessor is found by walking all the way round. A type
  // alone in its ring is its own predecessor, and the two assignments then change nothing.
  type *previous = t;
  while (previous->chain != t) previous = previous->chain;
  previous->chain = t->chain;
  t->chain = t;
}

// Length is stored in each variant and not in the shared main type, so setting it on one would
// leave the others with a stale size.
void set_ring_length(type *t, uint32_t length) {
  type *variant = t;
  do {
    variant->length = length;
    variant = variant->chain;
  } while (variant != t);
}

// The type in the slot, reset for reuse with its ring kept, or a new type of the owner of `like`.
type *fresh_or_reused(const type *like, type **typeptr) {
  // Both a null TYPEPTR and a pointer to a null slot lead to a new type; in the second case the
  // slot is filled too. A type already in the slot keeps its address, so whatever refers to it
  // sees the new contents.
  if (typeptr == nullptr || *typeptr == nullptr) {
    type *t = alloc_type_copy(like);
    if (typeptr != nullptr) *typeptr = t;
    return t;
  }
  type *t = *typeptr;
  // `smash_type` makes the type a ring of one, so the link is saved before and restored after.
  // Otherwise the other variants would still lead to this type, but it would no longer lead back
  // to them.
  type *chain = t->chain;
  smash_type(t);
  t->chain = chain;
  return t;
}

} // namespace

void set_objfile_type_services(const objfile_type_services &services) { objfile_services = services; }

objalloc &type_storage(const type *t) { return owner_storage(t); }

const objfile_type_services &get_objfile_type_services() { return objfile_services; }

type *alloc_type(objfile *owner) {
  vesk_assert(owner != nullptr);
  objalloc &storage = objfile_services.storage(*owner);
  type *t = storage.make<type>();
  t->main_type = storage.make<main_type>();
  t->main_type->flag_objfile_owned = true;
  t->main_type->owner.objfile = owner;
  // Only types owned by object files are counted; `alloc_type_arch` has no counterpart.
  objfile_services.count_type(*owner);
  return t;
}

type *alloc_type_arch(veskarch *arch) {
  objalloc &storage = arch_storage(arch);
  type *t = storage.make<type>();
  t->main_type = storage.make<main_type>();
  t->main_type->owner.arch = arch;
  return t;
}

// Only the owner is taken from T, not its code, length, flags or fields. `copy_type` is the one
// that duplicates contents.
type *alloc_type_copy(const type *t) {
  return t->main_type->flag_objfile_owned ? alloc_type(t->main_type->owner.objfile)
                                          : alloc_type_arch(t->main_type->owner.arch);
}

veskarch *get_type_arch(const type *t) {
  if (t->main_type->flag_objfile_owned) return objfile_services.arch(*t->main_type->owner.objfile);
  return t->main_type->owner.arch;
}

field_list &allocate_fields(main_type &m, size_t count) {
  if (count > UINT32_MAX) error("Too many fields in a type.");
  // A count of zero gives an empty list and takes nothing from the arena.
  m.fields = count == 0 ? field_list{} : field_list{owner_storage(m).make_array<field>(count).data(), count};
  return m.fields;
}

void set_fields(main_type &m, std::span<const field> fields) {
  // FIELDS may be the list being replaced: its array stays in the arena.
  field_list &fresh = allocate_fields(m, fields.size());
  std::copy(fields.begin(), fields.end(), fresh.begin());
}

void set_fields(main_type &m, std::initializer_list<field> fields) {
  set_fields(m, std::span<const field>(fields.begin(), fields.size()));
}

// Every call copies the whole list, so adding three fields one at a time leaves arrays of one, two
// and three fields in the arena. For a long list, gather the fields first and call `set_fields`
// once. References to fields obtained before the call still point into the old array and no longer
// affect the type.
field &append_field(main_type &m, const field &f) {
  const field_list old = m.fields;
  const field copy = f;
  field_list &fresh = allocate_fields(m, old.size() + 1);
  std::copy(old.begin(), old.end(), fresh.begin());
  return fresh.back() = copy;
}

void remove_field(main_type &m, size_t index) {
  const field_list old = m.fields;
  vesk_assert(index < old.size());
  field_list &fresh = allocate_fields(m, old.size() - 1);
  // The fields on either side of INDEX are copied in order. Removing index 1 from a, b, c copies a
  // to place 0 and then c to place 1. Removing the only field leaves an empty list.
  std::copy(old.begin(), old.begin() + ptrdiff_t(index), fresh.begin());
  std::copy(old.begin() + ptrdiff_t(index) + 1, old.end(), fresh.begin() + ptrdiff_t(index));
}

std::string_view type_owned_text(const type *t, std::string_view text) {
  // Absent text stays absent, while empty text becomes a non-null pointer to a terminator. The
  // difference matters: `type_name_no_tag` tests `data()` for null to decide whether there is a
  // tag name.
  if (text.data() == nullptr) return {};
  char *copy = static_cast<char *>(owner_storage(t).allocate(text.size() + 1, 1));
  std::memcpy(copy, text.data(), text.size());
  // The terminator is not counted in the returned view, but lets its `data()` be used as a C
  // string.
  copy[text.size()] = '\0';
  return {copy, text.size()};
}

type *init_type(type_code code, unsigned length, int flags, const char *name, objfile *owner) {
  vesk_assert(!(flags & (TYPE_FLAG_MIN - 1)));
  type *t = alloc_type(owner);
  main_type &m = *t->main_type;
  m.code = code;
  t->length = length;
  m.flag_unsigned = flags & TYPE_FLAG_UNSIGNED;
  m.flag_nosign = flags & TYPE_FLAG_NOSIGN;
  m.flag_stub = flags & TYPE_FLAG_STUB;
  m.flag_target_stub = flags & TYPE_FLAG_TARGET_STUB;
  m.flag_static = flags & TYPE_FLAG_STATIC;
  m.flag_prototyped = flags & TYPE_FLAG_PROTOTYPED;
  m.flag_incomplete = flags & TYPE_FLAG_INCOMPLETE;
  m.flag_varargs = flags & TYPE_FLAG_VARARGS;
  m.flag_vector = flags & TYPE_FLAG_VECTOR;
  m.flag_fixed_instance = flags & TYPE_FLAG_FIXED_INSTANCE;
  m.flag_stub_supported = flags & TYPE_FLAG_STUB_SUPPORTED;
  m.flag_gnu_ifunc = flags & TYPE_FLAG_GNU_IFUNC;
  if (name != nullptr) {
    m.name = name;
    // Plain `char` is marked as having no stated sign by its name, even when the caller did not
    // pass the flag.
    if (m.name == "char") m.flag_nosign = true;
  }
  switch (code) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_NAMESPACE:
    m.type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
    // All these types start out sharing one constant record, which saves room for those that never
    // need C++ data. Code that wants to write must go through `allocate_cplus_struct_type`, or it
    // would be writing to the record they all share.
    m.type_specific.cplus_stuff = &cplus_struct_default;
    break;
  case TYPE_CODE_FUNC:
    m.type_specific_field = TYPE_SPECIFIC_FUNC;
    m.type_specific.func_stuff = owner_storage(t).make<func_type>();
    break;
  case TYPE_CODE_FLT:
    m.type_specific_field = TYPE_SPECIFIC_FLOATFORMAT;
    m.type_specific.floatformat = nullptr;
    break;
  default: break;
  }
  return t;
}

cplus_struct_type &allocate_cplus_struct_type(type *t) {
  main_type &m = *t->main_type;
  // Pointing at the shared default counts as having no data. A later call finds the record made
  // here and returns it unchanged, so callers may ask repeatedly.
  if (m.type_specific_field != TYPE_SPECIFIC_CPLUS_STUFF || m.type_specific.cplus_stuff == &cplus_struct_default) {
    m.type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
    m.type_specific.cplus_stuff = owner_storage(t).make<cplus_struct_type>();
  }
  // The cast is for writing to the type's own record; the shared constant one has been replaced by
  // this point.
  return const_cast<cplus_struct_type &>(*m.type_specific.cplus_stuff);
}

// Returns the variant of T's ring whose flags are exactly NEW_FLAGS, or adds one. The flags
// replace those of T and are not merged with them, so callers that want to keep some must pass
// them in. T itself is returned when its flags already match. If a matching variant exists,
// STORAGE is left unused.
type *make_qualified_type(type *t, int new_flags, type *storage) {
  type *variant = t;
  do {
    if (variant->instance_flags == new_flags) return variant;
    variant = variant->chain;
  } while (variant != t);
  type *result;
  if (storage == nullptr) {
    objalloc &arena = owner_storage(t);
    result = arena.make<type>();
  } else {
    vesk_assert(storage->owner_objfile() == t->owner_objfile());
    result = storage;
    // Storage that was a variant of another type leaves that ring, which would otherwise lose its way back.
    unlink_variant(result);
  }
  result->main_type = t->main_type;
  // Types derived from another variant must not be reused for this one: a pointer cached for `T`
  // would be wrong for `const T`.
  result->derived = nullptr;
  // The new variant goes in right after T: a ring T, A becomes T, result, A. Its own link is set
  // first, since the next line overwrites the one it is taken from.
  result->chain = t->chain;
  t->chain = result;
  result->instance_flags = new_flags;
  result->length = t->length;
  return result;
}

type *make_cv_type(bool const_p, bool volatile_p, type *t, type **typeptr) {
  // Both qualifiers are cleared first, so passing false removes one that T has. Other flags, such
  // as restrict or an address space, are kept.
  int flags = t->instance_flags & ~(TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE);
  if (const_p) flags |= TYPE_INSTANCE_FLAG_CONST;
  if (volatile_p) flags |= TYPE_INSTANCE_FLAG_VOLATILE;
  type *storage = nullptr;
  if (typeptr != nullptr && *typeptr != nullptr) {
    vesk_assert((*typeptr)->owner_objfile() == t->owner_objfile());
    storage = *typeptr;
  }
  type *result = make_qualified_type(t, flags, storage);
  // The slot may end up with a different type from the one it held, because an existing variant
  // with the right flags is preferred to the storage offered.
  if (typeptr != nullptr) *typeptr = result;
  return result;
}

type *make_restrict_type(type *t) {
  return make_qualified_type(t, t->instance_flags | TYPE_INSTANCE_FLAG_RESTRICT, nullptr);
}

type *make_type_with_address_space(type *t, int space_flags) {
  constexpr int spaces = TYPE_INSTANCE_FLAG_CODE_SPACE | TYPE_INSTANCE_FLAG_DATA_SPACE |
                         TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 | TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2;
  // The old space and class bits are cleared together, so the new ones replace them. Moving a type
  // from code space to data space leaves only the data bit.
  return make_qualified_type(t, (t->instance_flags & ~spaces) | space_flags, nullptr);
}

// No architecture of this system names address classes of its own.
int address_space_name_to_int(veskarch *, std::string_view name) {
  if (name == "code") return TYPE_INSTANCE_FLAG_CODE_SPACE;
  if (name == "data") return TYPE_INSTANCE_FLAG_DATA_SPACE;
  // An unknown name ends in an error, so callers never see a value that stands for "none".
  error("Unknown address space specifier: \"%s\"", name);
}

const char *address_space_int_to_name(veskarch *, int instance_flags) {
  if (instance_flags & TYPE_INSTANCE_FLAG_CODE_SPACE) return "code";
  if (instance_flags & TYPE_INSTANCE_FLAG_DATA_SPACE) return "data";
  return nullptr;
}

type *make_pointer_type(type *t, type **typeptr) {
  // The cached pointer serves callers with no slot or an empty one. A slot that already holds a
  // type is different: others may refer to that type, so it is rebuilt in place and takes over as
  // the cached pointer.
  if (type *cached = t->pointer_type()) {
    if (typeptr == nullptr) return cached;
    if (*typeptr == nullptr) return *typeptr = cached;
  }
  type *result = fresh_or_reused(t, typeptr);
  result->main_type->target_type = t;
  derived_types_of(t).pointer_type = result;
  result->main_type->code = TYPE_CODE_PTR;
  result->main_type->flag_unsigned = true;
  // A reused type kept its ring, so every variant needs the new size. A pointer of 64 bits gives a
  // length of 8.
  set_ring_length(result, get_type_layout(get_type_arch(t)).ptr_bit / 8);
  return result;
}

type *lookup_pointer_type(type *t) { return make_pointer_type(t, nullptr); }

type *make_reference_type(type *t, type **typeptr) {
  // The slot rules are those of `make_pointer_type`, with a cache entry of its own.
  if (type *cached = t->reference_type()) {
    if (typeptr == nullptr) return cached;
    if (*typeptr == nullptr) return *typeptr = cached;
  }
  type *result = fresh_or_reused(t, typeptr);
  result->main_type->target_type = t;
  derived_types_of(t).reference_type = result;
  result->main_type->code = TYPE_CODE_REF;
  set_ring_length(result, get_type_layout(get_type_arch(t)).ptr_bit / 8);
  return result;
}

type *lookup_reference_type(type *t) { return make_reference_type(t, nullptr); }

type *make_function_type(type *return_type, type **typeptr) {
  type *result;
  if (typeptr == nullptr || *typeptr == nullptr) {
    result = alloc_type_copy(return_type);
    if (typeptr != nullptr) *typeptr = result;
  } else {
    result = *typeptr;
    // The type has to leave its ring before the reset, which overwrites its link; the neighbour
    // before it would otherwise still point here and its ring would never close.
    unlink_variant(result);
    smash_type(result);
  }
  main_type &m = *result->main_type;
  m.target_type = return_type;
  result->length = 1;
  m.code = TYPE_CODE_FUNC;
  m.type_specific_field = TYPE_SPECIFIC_FUNC;
  m.type_specific.func_stuff = owner_storage(result).make<func_type>();
  return result;
}

type *lookup_function_type(type *return_type) { return make_function_type(return_type, nullptr); }

type *lookup_function_type_with_arguments(type *return_type, std::span<type *const> params) {
  type *fn = make_function_type(return_type, nullptr);
  size_t count = params.size();
  if (count > 0) {
    // A null or void last entry is a marker and gets no field. The list `int, null` gives one
    // field and variable arguments; a lone `void` gives no fields and a prototyped function. A
    // plain `int` gives one field and sets neither flag.
    if (params[count - 1] == nullptr) {
      fn->main_type->flag_varargs = true;
      --count;
    } else if (check_typedef(params[count - 1])->code() == TYPE_CODE_VOID) {
      --count;
      // Void is accepted only as the sole parameter; anything before it fails here. Typedefs are
      // looked through, so a typedef of void counts as well.
      vesk_assert(count == 0);
      fn->main_type->flag_prototyped = true;
    }
  }
  allocate_fields(*fn->main_type, count);
  for (size_t i = 0; i < count; ++i) fn->main_type->fields[i].type = params[i];
  return fn;
}

type *create_range_type(type *result, type *index_type, int64_t low, int64_t high) {
  if (result == nullptr) result = alloc_type_copy(index_type);
  main_type &m = *result->main_type;
  m.code = TYPE_CODE_RANGE;
  m.target_type = index_type;
  // The size of an incomplete index type is not known yet. The flag makes `check_typedef` fill in
  // the length once the index type is complete.
  if (index_type->main_type->flag_stub)
    m.flag_target_stub = true;
  else
    result->length = check_typedef(index_type)->length;
  m.set_bounds(owner_storage(result).make<range_bounds>());
  m.bounds()->low = low;
  m.bounds()->high = high;
  if (low >= 0) m.flag_unsigned = true;
  return result;
}

type *create_array_type(type *result, type *element_type, type *range_type) {
  if (result == nullptr) result = alloc_type_copy(range_type);
  main_type &m = *result->main_type;
  m.code = TYPE_CODE_ARRAY;
  m.target_type = element_type;
  int64_t low, high;
  // A range without usable bounds is treated as 0 to 0, which is one element. With bounds 0 to 9
  // and elements of 4 bytes the length below is 40; with 0 to -1 it is 0.
  if (get_discrete_bounds(range_type, low, high) < 0) low = high = 0;
  const uint64_t element_length = check_typedef(element_type)->length;
  // The length field keeps the low 32 bits of a larger product.
  result->length = high < low ? 0 : uint32_t(uint64_t(high - low + 1) * element_length);
  allocate_fields(m, 1);
  m.fields[0].type = range_type;
  m.set_vptr_fieldno(-1);
  // A zero length may only mean that the element type is still incomplete, so `check_typedef` is
  // told to compute it again. An array that really is empty gets zero once more and loses the
  // flag.
  if (result->length == 0) m.flag_target_stub = true;
  return result;
}

type *create_string_type(type *result, type *char_type, type *range_type) {
  result = create_array_type(result, char_type, range_type);
  result->main_type->code = TYPE_CODE_STRING;
  return result;
}

/// The arrays and strings of one element variant, by index type, bounds, code and whether the upper bound is
/// undefined: open addressing with linear probing, in the arena of the element's owner. A table half full gives way to
/// one twice its size, and the old one stays in the arena, so all the tables together take less than twice the last
/// one.
struct array_type_table {
  // Everything that tells two shared arrays of one element apart must be here and take part in the
  // comparison, or different requests would get the same type.
  struct key {
    type *index = nullptr;
    int64_t low = 0, high = 0;
    type_code code = TYPE_CODE_UNDEF;
    bool open = false;
    bool operator==(const key &) const = default;
  };
  struct slot {
    key k;
    // Null marks an empty slot, whatever the key holds.
    type *array = nullptr;
  };
  std::span<slot> slots;
  size_t used = 0;

  static size_t hash(const key &k) {
    uint64_t h = uint64_t(k.low) * 0x9e3779b97f4a7c15u ^
                 (uint64_t(k.high) + uint64_t(k.code) + (uint64_t(k.open) << 8)) * 0xbf58476d1ce4e5b9u ^
                 uint64_t(reinterpret_cast<uintptr_t>(k.index)) * 0xd6e8feb86659fd93u;
    h ^= h >> 31;
    // The product is taken before the shift, which drops its low bits: those depend on the fewest
    // bits of `h`, and `find` uses the low end of the result as its index.
    return size_t(h * 0x94d049bb133111ebu >> 17);
  }

  /// The slot of the type with this key, or the empty one where it would go. The table is never more than half full,
  /// so there is one.
  slot &find(const key &k) {
    // The mask works only for a table size that is a power of two, which starting at 8 and
    // doubling ensures. The table must have been grown once before the first search.
    const size_t mask = slots.size() - 1;
    for (size_t i = hash(k) & mask;; i = (i + 1) & mask) {
      slot &s = slots[i];
      if (s.array == nullptr || s.k == k) return s;
    }
  }

  void grow(objalloc &arena) {
    const std::span<slot> old = slots;
    // The new array is installed before the loop, so `find` places the old entries in it. `used`
    // stays as it is, since the number of entries does not change.
    slots = arena.make_array<slot>(old.empty() ? 8 : 2 * old.size());
    for (const slot &s : old)
      if (s.array != nullptr) find(s.k) = s;
  }
};

namespace {

// A new array of ELEMENT over INDEX, with the owner of ELEMENT, so that it lives as long as its element does and is
// copied with it when an object file's values are kept.
type *new_array_of(type *element, const array_type_table::key &k) {
  type *range = create_range_type(alloc_type_copy(element), k.index, k.low, k.high);
  // The range was made just above for this array alone, so marking its bound cannot affect another
  // type.
  range->main_type->bounds()->high_undefined = k.open;
  type *array = create_array_type(alloc_type_copy(element), element, range);
  array->main_type->code = k.code;
  return array;
}

type *builtin_index(type *element) { return get_builtin_type(get_type_arch(element)).builtin_int; }

// One array type for each element and key, whatever asks for it: a literal evaluated a million times takes no more
// room than one evaluated once.
type *shared_array_of(type *element, const array_type_table::key &k) {
  derived_types &derived = derived_types_of(element);
  objalloc &arena = owner_storage(element);
  if (derived.arrays == nullptr) {
    derived.arrays = arena.make<array_type_table>();
    // The first growth gives the table its 8 slots, which `find` below relies on.
    derived.arrays->grow(arena);
  }
  array_type_table &table = *derived.arrays;
  if (type *found = table.find(k).array) return found;
  // Made before its slot is taken: completing the element type may look symbols up, and nothing says that this
  // cannot come back here.
  type *array = new_array_of(element, k);
  // The test counts the entry about to be added. With 8 slots, four entries fit and the fifth
  // makes the table grow to 16.
  if (2 * (table.used + 1) > table.slots.size()) table.grow(arena);
  // The slot is searched for again because growing moves the entries, and a nested call may have
  // added this very key. In that case the earlier array wins and the new one stays unused in the
  // arena, so callers still share one type.
  array_type_table::slot &s = table.find(k);
  if (s.array == nullptr) {
    s = {.k = k, .array = array};
    ++table.used;
  }
  return s.array;
}

} // namespace

type *lookup_array_range_type(type *element_type, int64_t low, int64_t high) {
  return shared_array_of(element_type,
                         {.index = builtin_index(element_type), .low = low, .high = high, .code = TYPE_CODE_ARRAY});
}

type *lookup_string_range_type(type *char_type, int64_t low, int64_t high) {
  return shared_array_of(char_type,
                         {.index = builtin_index(char_type), .low = low, .high = high, .code = TYPE_CODE_STRING});
}

// The bounds in the key stay 0 and 0, so the length is that of one element. The `open` mark keeps
// this type apart from an ordinary array from 0 to 0, and `get_array_bounds` refuses to give its
// upper bound.
type *lookup_open_array_type(type *element_type) {
  return shared_array_of(element_type, {.index = builtin_index(element_type), .code = TYPE_CODE_ARRAY, .open = true});
}

type *lookup_array_over(type *element_type, type *index_type, int64_t low, int64_t high, type_code code) {
  // A range lives with its index type. Where that is an object file's and the element is not that file's, no table
  // outlives both: the array is made afresh, with the index type's owner.
  if (index_type->main_type->flag_objfile_owned && index_type->owner_objfile() != element_type->owner_objfile()) {
    type *array = create_array_type(nullptr, element_type, create_range_type(nullptr, index_type, low, high));
    array->main_type->code = code;
    return array;
  }
  return shared_array_of(element_type, {.index = index_type, .low = low, .high = high, .code = code});
}

// Bypasses the table in both directions: the result is neither looked up nor entered, so changing
// it cannot affect a shared array.
type *new_array_range_type(type *element_type, int64_t low, int64_t high) {
  return new_array_of(element_type,
                      {.index = builtin_index(element_type), .low = low, .high = high, .code = TYPE_CODE_ARRAY});
}

type *create_set_type(type *result, type *domain_type) {
  if (result == nullptr) result = alloc_type_copy(domain_type);
  main_type &m = *result->main_type;
  m.code = TYPE_CODE_SET;
  allocate_fields(m, 1);
  // The length of a set over an incomplete domain is not computed here.
  if (!domain_type->main_type->flag_stub) {
    int64_t low, high;
    if (get_discrete_bounds(domain_type, low, high) < 0) {
      result->length = 1;
      m.flag_unsigned = true;
    } else {
      // One bit for each member, rounded up to whole bytes: bounds 0 to 7 give 15 / 8 = 1 byte,
      // and 0 to 8 give 16 / 8 = 2.
      result->length = uint32_t((high - low + 8) / 8);
      if (low >= 0) m.flag_unsigned = true;
    }
  }
  m.fields[0].type = domain_type;
  return result;
}

// Changes the array in place, so it must not be given one of the shared arrays. For nested arrays
// the innermost element type is the one adjusted, while the vector flag goes on the outermost
// array. Integer elements are replaced by a variant marked as not text; the element type itself
// keeps its flags.
void make_vector_type(type *array_type) {
  type *inner = array_type;
  while (inner->target() != nullptr && check_typedef(inner->target())->code() == TYPE_CODE_ARRAY)
    inner = check_typedef(inner->target());
  type *element = inner->target();
  if (element != nullptr && element->code() == TYPE_CODE_INT)
    inner->main_type->target_type =
        make_qualified_type(element, element->instance_flags | TYPE_INSTANCE_FLAG_NOTTEXT, nullptr);
  array_type->main_type->flag_vector = true;
}

type *init_vector_type(type *element_type, int n) {
  // N elements are numbered 0 to N - 1. An unshared array is needed because the next call modifies
  // it.
  type *array = new_array_range_type(element_type, 0, n - 1);
  make_vector_type(array);
  return array;
}

namespace {

// With pointers of 64 bits this gives 2 * 64 / 8 = 16 bytes.
unsigned two_words(type *method_type) { return 2 * get_type_layout(get_type_arch(method_type)).ptr_bit / 8; }

} // namespace

unsigned (*method_pointer_size)(type *method_type) = two_words;

void smash_to_memberptr_type(type *t, type *domain, type *member_type) {
  smash_type(t);
  t->main_type->target_type = member_type;
  // The class the member belongs to is kept in the base type slot of the main type. It must be set
  // after the reset, which clears that slot.
  t->main_type->set_vptr_basetype(domain);
  t->length = get_type_layout(get_type_arch(member_type)).ptr_bit / 8;
  t->main_type->code = TYPE_CODE_MEMBERPTR;
}

type *lookup_memberptr_type(type *member_type, type *domain) {
  type *t = alloc_type_copy(member_type);
  smash_to_memberptr_type(t, domain, member_type);
  return t;
}

void smash_to_methodptr_type(type *t, type *method_type) {
  smash_type(t);
  t->main_type->target_type = method_type;
  // The class is taken from the method type, so that one must already have its domain set, and
  // must not be T, which has just been cleared.
  t->main_type->set_vptr_basetype(method_type->main_type->vptr_basetype());
  t->length = method_pointer_size(method_type);
  t->main_type->code = TYPE_CODE_METHODPTR;
}

type *lookup_methodptr_type(type *method_type) {
  type *t = alloc_type_copy(method_type);
  smash_to_methodptr_type(t, method_type);
  return t;
}

void smash_to_method_type(type *t, type *domain, type *return_type, std::span<const field> params, bool varargs) {
  smash_type(t);
  main_type &m = *t->main_type;
  m.target_type = return_type;
  m.set_vptr_basetype(domain);
  // PARAMS may be the list T had before: the reset drops the list from the main type, but its
  // array is still in the arena to copy from.
  set_fields(m, params);
  m.flag_varargs = varargs;
  t->length = 1;
  m.code = TYPE_CODE_METHOD;
}

type *allocate_stub_method(type *return_type) {
  type *t = alloc_type_copy(return_type);
  t->main_type->code = TYPE_CODE_METHOD;
  t->length = 1;
  t->main_type->flag_stub = true;
  t->main_type->target_type = return_type;
  return t;
}

void allocate_ombrin_aux_type(type *t) {
  t->main_type->type_specific_field = TYPE_SPECIFIC_OMBRIN_STUFF;
  t->main_type->type_specific.ombrin_descriptive_type = nullptr;
}

void replace_type(type *target, type *source) {
  *target->main_type = *source->main_type;
  // Variants share the main type, so one assignment changes what they all describe; only the
  // lengths have to be set one by one.
  type *variant = target;
  do {
    vesk_assert((variant->instance_flags & (TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 | TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2)) ==
                0);
    variant->length = source->length;
    variant = variant->chain;
  } while (variant != target);
  vesk_assert(target->instance_flags == source->instance_flags);
}

type *copy_type(const type *t) {
  vesk_assert(t->main_type->flag_objfile_owned);
  // The copy starts alone in its ring and with no cached derived types. It shares the field array
  // with the original, so writing to a field in place shows in both, while `set_fields` and its
  // relatives give the copy an array of its own.
  type *result = alloc_type_copy(t);
  result->instance_flags = t->instance_flags;
  result->length = t->length;
  *result->main_type = *t->main_type;
  return result;
}

bool field_is_static(const field &f) {
  return f.loc_kind == FIELD_LOC_KIND_PHYSADDR || f.loc_kind == FIELD_LOC_KIND_PHYSNAME;
}

std::string_view type_name_no_tag(const type *t) {
  return t->main_type->tag_name.data() != nullptr ? t->main_type->tag_name : t->main_type->name;
}

// LOW and HIGH are meaningful only when the result is not negative. For a range they are the
// stored numbers even if a bound is marked undefined; `get_array_bounds` makes that check.
int get_discrete_bounds(type *t, int64_t &low, int64_t &high) {
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_RANGE:
    low = t->main_type->bounds()->low;
    high = t->main_type->bounds()->high;
    return 1;
  case TYPE_CODE_ENUM:
    if (t->fields().empty()) {
      low = 0;
      // No enumerators means an empty range, and an array over it has length zero.
      high = -1;
      return 0;
    }
    low = high = t->fields()[0].loc.enumval;
    // Enumerators need not be in order of value, so all of them are examined. As a side effect, an
    // enumeration without negative values is marked unsigned.
    for (const field &f : t->fields()) {
      low = std::min(low, f.loc.enumval);
      high = std::max(high, f.loc.enumval);
    }
    if (low >= 0) t->main_type->flag_unsigned = true;
    return 0;
  case TYPE_CODE_BOOL:
    low = 0;
    high = 1;
    return 0;
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR: {
    if (t->length > 8 || t->length == 0) return -1;
    const unsigned bits = t->length * 8;
    // Characters count as unsigned whatever their flag says. One byte gives 0 to 255 here, and
    // -128 to 127 for a signed integer below. The case of 64 bits is handled apart, because
    // shifting a 64-bit value by 64 is undefined.
    if (t->is_unsigned() || t->code() == TYPE_CODE_CHAR) {
      low = 0;
      high = int64_t(bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1);
    } else {
      low = bits == 64 ? INT64_MIN : -(int64_t(1) << (bits - 1));
      high = bits == 64 ? INT64_MAX : (int64_t(1) << (bits - 1)) - 1;
    }
    return 0;
  }
  default: return -1;
  }
}

// Either pointer may be null when that bound is not wanted, and an undefined bound matters only if
// it was asked for: an open array still gives its lower bound. On failure neither output is
// written.
bool get_array_bounds(type *array, int64_t *low, int64_t *high) {
  array = check_typedef(array);
  if (array->fields().empty() || array->fields()[0].type == nullptr) return false;
  type *index = array->fields()[0].type;
  int64_t l, h;
  const int result = get_discrete_bounds(index, l, h);
  if (result < 0) return false;
  if (result == 1) {
    const range_bounds &bounds = *check_typedef(index)->main_type->bounds();
    if ((low != nullptr && bounds.low_undefined) || (high != nullptr && bounds.high_undefined)) return false;
  }
  if (low != nullptr) *low = l;
  if (high != nullptr) *high = h;
  return true;
}

type *get_target_type(type *t) {
  if (t == nullptr || t->target() == nullptr) return nullptr;
  return check_typedef(t->target());
}

} // namespace vesk
