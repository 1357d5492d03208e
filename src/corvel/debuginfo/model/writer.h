// What a format implements to be written from a model, and the walk that drives it.
#pragma once

#include "corvel/debuginfo/model/declarations.h"

namespace corvel {

class debug_handle;

/// What opens the definition of a structure, union or class.
struct debug_aggregate {
  std::string_view tag; ///< Empty when it has none.
  unsigned id = 0;      ///< Shared by equal aggregates with the same tag; 0 when the members are not known.
  bool structp = true;  ///< Not a union.
  unsigned size = 0;
};

/// Where a class has its virtual-table pointer.
enum class debug_vptr : uint8_t { none, own, in_base };

/// How many argument types a function or method has on the stack.
struct debug_argument_count {
  size_t count = 0;
  bool varargs = false;
};

/// Types arrive bottom-up on a stack that the writer keeps: each operation takes the types that its comment names, the
/// last of them from the top, and those that end in `_type` leave one. The model's records are passed for their names
/// and numbers; the types in them have been announced already. To stop the walk, a writer reports why and throws
/// `debug_failure`.
class debug_write_fns {
public:
  /// Names the unit's first file.
  virtual void start_compilation_unit(std::string_view filename) = 0;
  /// Names a further file of the unit.
  virtual void start_source(std::string_view filename) = 0;

  /// A type that is not known.
  virtual void empty_type() = 0;
  virtual void void_type() = 0;
  virtual void int_type(unsigned size, bool unsignedp) = 0;
  virtual void float_type(unsigned size) = 0;
  virtual void complex_type(unsigned size) = 0;
  virtual void bool_type(unsigned size) = 0;
  /// The tag may be empty; `members` is null when they are not known.
  virtual void enum_type(std::string_view tag, const debug_enum_type *members) = 0;
  /// Takes the target.
  virtual void pointer_type() = 0;
  /// Takes the return type and the arguments, if those are known.
  virtual void function_type(std::optional<debug_argument_count> arguments) = 0;
  /// Takes the target.
  virtual void reference_type() = 0;
  /// Takes the underlying type.
  virtual void range_type(orx_signed_vma lower, orx_signed_vma upper) = 0;
  /// Takes the element type and the index type.
  virtual void array_type(orx_signed_vma lower, orx_signed_vma upper, bool stringp) = 0;
  /// Takes the element type.
  virtual void set_type(bool bitstringp) = 0;
  /// Takes the class and the member's type.
  virtual void offset_type() = 0;
  /// Takes the return type, the arguments and, with `domainp`, the class.
  virtual void method_type(bool domainp, std::optional<debug_argument_count> arguments) = 0;
  /// These two take the type to qualify.
  virtual void const_type() = 0;
  virtual void volatile_type() = 0;

  /// The aggregate stays on the stack, below the types of its members, and is the finished type after its end.
  virtual void start_struct_type(const debug_aggregate &aggregate) = 0;
  /// Takes the member's type.
  virtual void struct_field(const debug_field &field) = 0;
  virtual void end_struct_type() = 0;
  /// With `debug_vptr::in_base`, takes that base. Fields follow, then base classes, then methods.
  virtual void start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) = 0;
  /// Takes the member's type.
  virtual void class_static_member(const debug_field &field) = 0;
  /// Takes the base class.
  virtual void class_baseclass(const debug_baseclass &base) = 0;
  virtual void class_start_method(std::string_view name) = 0;
  /// Takes the context, if the variant has one, and the method type.
  virtual void class_method_variant(const debug_method_variant &variant) = 0;
  /// Takes the method type.
  virtual void class_static_method_variant(const debug_method_variant &variant) = 0;
  virtual void class_end_method() = 0;
  virtual void end_class_type() = 0;

  /// Refers to a typedef that has been defined, or is being defined.
  virtual void typedef_type(std::string_view name) = 0;
  /// Refers to a type by its tag or, when that is empty, by its identifier; the definition may come later. Only an
  /// aggregate whose members are known has an identifier other than 0.
  virtual void tag_type(std::string_view tag, unsigned id, debug_type_kind kind) = 0;

  /// These two take the type that they name.
  virtual void typdef(std::string_view name) = 0;
  virtual void tag(std::string_view name) = 0;
  virtual void int_constant(std::string_view name, orx_vma value) = 0;
  virtual void float_constant(std::string_view name, double value) = 0;
  /// These two take the type of what they declare.
  virtual void typed_constant(std::string_view name, orx_vma value) = 0;
  virtual void variable(std::string_view name, debug_var_kind kind, orx_vma value) = 0;

  /// Takes the return type. The parameters follow, then the outermost block.
  virtual void start_function(std::string_view name, bool global) = 0;
  /// Takes the parameter's type.
  virtual void function_parameter(std::string_view name, debug_parm_kind kind, orx_vma value) = 0;
  /// An inner block is announced only when it has locals.
  virtual void start_block(orx_vma address) = 0;
  virtual void end_block(orx_vma address) = 0;
  virtual void end_function() = 0;
  /// Lines come between functions and blocks, as their addresses fall.
  virtual void lineno(std::string_view filename, unsigned line, orx_vma address) = 0;

protected:
  ~debug_write_fns() = default;
};

/// Hands everything in `model` to `writer`. Each call defines every type anew. False when the walk had to stop.
[[nodiscard]] bool debug_write(debug_handle &model, debug_write_fns &writer);

} // namespace corvel
