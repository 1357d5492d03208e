// The half of the stabs writer that spells types. It numbers them as it goes, so that each is defined once.
#pragma once

#include "corvel/debuginfo/model/writer.h"
#include "corvel/debuginfo/stabs/entry_table.h"

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace corvel {

class stab_type_writer : public debug_write_fns {
public:
  void empty_type() override;
  void void_type() override;
  void int_type(unsigned size, bool unsignedp) override;
  void float_type(unsigned size) override;
  void complex_type(unsigned size) override;
  void bool_type(unsigned size) override;
  void enum_type(std::string_view tag, const debug_enum_type *members) override;
  void pointer_type() override;
  void function_type(std::optional<debug_argument_count> arguments) override;
  void reference_type() override;
  void range_type(orx_signed_vma lower, orx_signed_vma upper) override;
  void array_type(orx_signed_vma lower, orx_signed_vma upper, bool stringp) override;
  void set_type(bool bitstringp) override;
  void offset_type() override;
  void method_type(bool domainp, std::optional<debug_argument_count> arguments) override;
  void const_type() override { qualify('k'); }
  void volatile_type() override { qualify('B'); }
  void start_struct_type(const debug_aggregate &aggregate) override;
  void struct_field(const debug_field &field) override;
  void end_struct_type() override;
  void start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) override;
  void class_static_member(const debug_field &field) override;
  void class_baseclass(const debug_baseclass &base) override;
  void class_start_method(std::string_view name) override;
  void class_method_variant(const debug_method_variant &variant) override;
  void class_static_method_variant(const debug_method_variant &variant) override { class_method_variant(variant); }
  void class_end_method() override { open_.back().methods += ';'; }
  void end_class_type() override { end_struct_type(); }
  void typedef_type(std::string_view name) override;
  void tag_type(std::string_view tag, unsigned id, debug_type_kind kind) override;
  void typdef(std::string_view name) override;

protected:
  using type_number = int64_t;

  struct stab_type {
    std::string string;
    type_number index = 0;   ///< The number that the string is or defines; 0 for none, negative when built in.
    bool definition = false; ///< The string defines a number somewhere, so it must not be dropped.
    unsigned size = 0;
  };

  /// `filename` is for messages.
  explicit stab_type_writer(std::string_view filename) : filename_(filename) {}
  ~stab_type_writer() = default;

  stab_type pop();
  /// `type` in a form that starts with a number, where a letter would be mistaken for something else.
  stab_type numbered(stab_type type);

  stab_entry_table entries;

private:
  /// A type that can be referred to by its number.
  struct known_type {
    type_number index = 0;
    unsigned size = 0;
  };

  struct open_aggregate {
    stab_type type; ///< Up to its size.
    size_t base_count = 0;
    std::string baseclasses = {}, fields = {}, methods = {}, vtable = {};
  };

  type_number next_number() { return ++last_number_; }
  void push(stab_type type) { stack_.push_back(std::move(type)); }
  void stab_push_defined_type(known_type type);
  /// Gives `text` the number `index`.
  void push_definition(type_number index, std::string_view text, unsigned size);
  /// Takes a type that becomes part of `whole`, and gives its text.
  std::string take_part(stab_type &whole);
  /// Writes the definitions in `type` as an entry of their own.
  void define_separately(const stab_type &type);
  void stab_modify_type(char letter, unsigned size);
  void qualify(char letter);
  void push_flagged(stab_type type, bool stringp);
  known_type &stab_get_struct_index(unsigned id);

  std::string_view filename_;
  std::vector<stab_type> stack_;
  std::vector<open_aggregate> open_; ///< The innermost is last.
  type_number last_number_ = 0;

  type_number void_number_ = 0;
  std::map<std::pair<unsigned, bool>, type_number> integers_;    ///< By size and signedness.
  std::map<unsigned, type_number> floats_;                       ///< By size.
  std::map<std::pair<char, type_number>, type_number> derived_;  ///< By descriptor and operand.
  std::unordered_map<unsigned, known_type> aggregates_;          ///< By identifier.
  std::map<std::pair<char, std::string_view>, known_type> tags_; ///< Those without an identifier, by letter and tag.
  std::unordered_map<std::string_view, known_type> typedefs_;
  type_number awaited_number_ = 0; ///< Promised to the typedef being defined, which has referred to itself.
};

} // namespace corvel
