// What the two printers share: the texts of all types but the definitions of aggregates.
#pragma once

#include "corvel/debuginfo/model/writer.h"
#include "corvel/debuginfo/printers/type_text.h"

namespace corvel {

class type_printer : public debug_write_fns {
public:
  void empty_type() override { push("<undefined>"); }
  void void_type() override { push("void"); }
  void int_type(unsigned size, bool unsignedp) override;
  void float_type(unsigned size) override;
  void complex_type(unsigned size) override;
  void bool_type(unsigned size) override;
  void enum_type(std::string_view tag, const debug_enum_type *members) override;
  void pointer_type() override;
  void function_type(std::optional<debug_argument_count> arguments) override;
  void reference_type() override { top().derive("&"); }
  void range_type(orx_signed_vma lower, orx_signed_vma upper) override;
  void array_type(orx_signed_vma lower, orx_signed_vma upper, bool stringp) override;
  void set_type(bool bitstringp) override;
  void offset_type() override;
  void method_type(bool domainp, std::optional<debug_argument_count> arguments) override;
  void const_type() override { top().derive("const "); }
  void volatile_type() override { top().derive("volatile "); }
  void typedef_type(std::string_view name) override { push(std::string(name)); }
  void tag_type(std::string_view tag, unsigned id, debug_type_kind kind) override;
  void class_end_method() override {}
  void end_function() override {}

protected:
  ~type_printer() = default;

  void push(std::string text) { stack_.emplace_back(std::move(text)); }
  type_text &top() { return stack_.back(); }
  type_text pop();

  // Each takes a type off the stack.
  std::string take_method(std::string_view name, const debug_method_variant &variant);
  std::string take_parameter(std::string_view name, debug_parm_kind kind);
  /// `base` is the text that was taken.
  static std::string base_specifier(std::string_view text, const debug_baseclass &base);

  /// The tag, or a name made from the identifier.
  static std::string aggregate_name(std::string_view tag, unsigned id);
  static std::string_view visibility_name(debug_visibility visibility);
  /// Takes the base that holds the pointer, if any, and gives the words that tell of it.
  std::string take_vtable_note(debug_vptr vptr);

private:
  std::string take_arguments(std::optional<debug_argument_count> arguments);

  std::vector<type_text> stack_;
};

} // namespace corvel
