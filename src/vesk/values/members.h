// Members of structure, union and class values: data members through base classes and anonymous unions, methods by
// name and arguments, overload resolution, scoped and member-pointer references, and the complete object.
#pragma once

#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <span>
#include <string_view>

namespace vesk {

struct symbol;
struct type;

/// "set overload-resolution".
extern bool overload_resolution;

enum oload_search_type : uint8_t { NON_METHOD, METHOD, BOTH };
enum oload_classification : uint8_t { STANDARD, NON_STANDARD, INCOMPATIBLE };

/// OBJECT is replaced by the object the member was found in (dereferenced, adjusted).
value_ref_ptr value_struct_elt(value_ref_ptr &object, std::span<value_ref_ptr> *arguments, std::string_view name,
                               bool *static_memfn, const char *kind);
value_ref_ptr value_struct_elt_bitpos(value_ref_ptr &object, int bitpos, struct type *field_type, const char *kind);
value_ref_ptr search_struct_field(std::string_view name, value &object, int offset, struct type *t,
                                  bool looking_for_baseclass);
/// The member value of a scoped name CLASS::NAME or NAMESPACE::NAME; null when there is none.
value_ref_ptr value_aggregate_elt(struct type *curtype, std::string_view name, struct type *expect_type,
                                  bool want_address, noside mode);
/// The member pointer of CLASS::NAME written after an object (obj.CLASS::name, ptr->CLASS::name): as &CLASS::NAME,
/// except that a virtual method gives a pointer to CLASS's own method, so that a call through it is not dispatched.
value_ref_ptr value_qualified_member_pointer(struct type *curtype, std::string_view name, noside mode);
/// Whether the class or one of its bases declares a method NAME, whether or not it has code.
bool class_declares_method(struct type *t, std::string_view name);
/// NAME followed by the parameter types of METHOD, as a list of them after a function's name writes them.
std::string name_with_parameters(std::string_view name, struct type &method);
/// Fails for a scoped name CLASS::NAME that names no member found: a method with no code, inlined wherever it is
/// called or never emitted, is there but cannot be reached.
[[noreturn]] void scoped_member_not_found(struct type *scope, std::string_view name);
/// Whether NAME is a destructor's, "~" and the class's own name; an error when it names another class.
bool destructor_name_p(std::string_view name, struct type *t);
/// V widened to its complete object of run-time type RTYPE (asked of the C++ ABI when null).
value_ref_ptr value_full_object(value &v, struct type *rtype, bool full, int top, bool using_enclosing);
struct type *value_rtti_indirect_type(value &v, bool *full, int *top, bool *using_enclosing);
/// 0 for a standard match, 10 for a non-standard one.
int find_overload_match(std::span<value_ref_ptr> arguments, std::string_view name, oload_search_type method,
                        value_ref_ptr *object, symbol *fsym, value_ref_ptr *valp, symbol **symp, bool *staticp,
                        bool no_adl);
/// Among the functions that FUNCTION's name may mean, the one whose parameters are exactly those of WANTED, a
/// method type of the listed parameter types; null when none is.
symbol *find_overload_of_parameters(const symbol &function, struct type *wanted);
bool integer_types_same_name_p(std::string_view first, std::string_view second);
bool compare_parameters(struct type *method_type, struct type *wanted, bool skip_artificial);

/// Completes every stub overload of one method list of a class: its physical name and parameter types come from its
/// mangled name, and a list named by an operator's old code takes the operator's name.
void check_stub_method_group(struct type *t, int method_index);
/// The type that TEXT names; void, with nothing shown, when it names none.
struct type *safe_parse_type(veskarch *arch, std::string_view text);

/// Registers "set overload-resolution".
void _initialize_valops();

} // namespace vesk
