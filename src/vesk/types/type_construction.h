// Making types and deriving new ones from old: qualified variants, pointers, references, functions, ranges, arrays,
// strings, sets and vectors. A derived type has the owner of the type it is derived from.
#pragma once

#include "vesk/types/type.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

class objalloc;

namespace vesk {

/// What types need of an object file, supplied by the floor that knows object files.
struct objfile_type_services {
  objalloc &(*storage)(objfile &);
  veskarch *(*arch)(objfile &);
  void (*count_type)(objfile &);
  /// The object file's slot for its table of basic types, null until set.
  void *&(*type_table)(objfile &);
};
void set_objfile_type_services(const objfile_type_services &services);
const objfile_type_services &get_objfile_type_services();

/// Where the records of a type and its parts live.
objalloc &type_storage(const type *t);
type *alloc_type(objfile *owner);
/// A null architecture is the default one.
type *alloc_type_arch(veskarch *arch);
type *alloc_type_copy(const type *t);
veskarch *get_type_arch(const type *t);
/// Flags are construction flags only.
type *init_type(type_code code, unsigned length, int flags, const char *name, objfile *owner);
/// A copy of the text that lives as long as the type.
std::string_view type_owned_text(const type *t, std::string_view text);
/// The fields of a type are replaced whole: each of these puts a new array in the arena of the type's owner, and the
/// old one stays there, unused, until the arena goes. COUNT fields, all clear:
field_list &allocate_fields(main_type &m, size_t count);
/// Copies of FIELDS.
void set_fields(main_type &m, std::span<const field> fields);
void set_fields(main_type &m, std::initializer_list<field> fields);
/// The fields the type has and then F; the new field.
field &append_field(main_type &m, const field &f);
/// The fields without the one at INDEX.
void remove_field(main_type &m, size_t index);
/// Gives the type C++ data of its own, unless it has some already.
cplus_struct_type &allocate_cplus_struct_type(type *t);

type *make_qualified_type(type *t, int new_flags, type *storage);
type *make_cv_type(bool const_p, bool volatile_p, type *t, type **typeptr);
type *make_restrict_type(type *t);
type *make_type_with_address_space(type *t, int space_flags);
int address_space_name_to_int(veskarch *arch, std::string_view name);
const char *address_space_int_to_name(veskarch *arch, int instance_flags);

type *make_pointer_type(type *t, type **typeptr);
type *lookup_pointer_type(type *t);
type *make_reference_type(type *t, type **typeptr);
type *lookup_reference_type(type *t);
type *make_function_type(type *return_type, type **typeptr);
type *lookup_function_type(type *return_type);
/// A null last parameter marks variable arguments; a lone void one, an empty prototyped list.
type *lookup_function_type_with_arguments(type *return_type, std::span<type *const> params);

type *create_range_type(type *result, type *index_type, int64_t low, int64_t high);
type *create_array_type(type *result, type *element_type, type *range_type);
type *create_string_type(type *result, type *char_type, type *range_type);
/// The array (or string) of the element type from LOW to HIGH over the architecture's int, with the element's owner.
/// Every call with the same arguments returns the same type, so a caller must not change it: one that marks a bound
/// undefined, makes a vector or renames the type starts from `new_array_range_type`.
type *lookup_array_range_type(type *element_type, int64_t low, int64_t high);
type *lookup_string_range_type(type *char_type, int64_t low, int64_t high);
/// The shared array of the element type over the architecture's int whose upper bound is undefined (`T []`).
type *lookup_open_array_type(type *element_type);
/// The shared array (or string, by CODE) of the element type from LOW to HIGH over INDEX_TYPE, as a cast or a slice
/// makes from the index type of the array it starts from.
type *lookup_array_over(type *element_type, type *index_type, int64_t low, int64_t high, type_code code);
/// The same array as a type of its own, for the caller to change.
type *new_array_range_type(type *element_type, int64_t low, int64_t high);
type *create_set_type(type *result, type *domain_type);
void make_vector_type(type *array_type);
type *init_vector_type(type *element_type, int n);

type *lookup_memberptr_type(type *member_type, type *domain);
void smash_to_memberptr_type(type *t, type *domain, type *member_type);
type *lookup_methodptr_type(type *method_type);
void smash_to_methodptr_type(type *t, type *method_type);
void smash_to_method_type(type *t, type *domain, type *return_type, std::span<const field> params, bool varargs);
type *allocate_stub_method(type *return_type);
/// The size of a pointer to a member function of the method type, which the C++ ABI decides: two words unless the
/// ABI says otherwise.
extern unsigned (*method_pointer_size)(type *method_type);
void allocate_ombrin_aux_type(type *t);

/// Makes TARGET, and every variant of its ring, describe SOURCE.
void replace_type(type *target, type *source);
/// A shallow copy of an object file's type: fields, names and kind-specific data are shared.
type *copy_type(const type *t);

bool field_is_static(const field &f);
std::string_view type_name_no_tag(const type *t);
/// 1 for bounds of an explicit range, 0 for bounds that follow from the type, -1 for a type without them.
int get_discrete_bounds(type *t, int64_t &low, int64_t &high);
bool get_array_bounds(type *array, int64_t *low, int64_t *high);
type *get_target_type(type *t);

} // namespace vesk
