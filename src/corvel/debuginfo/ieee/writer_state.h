// The IEEE-695 writer: a model's traversal becomes records, gathered in lists for the global types and for each unit's
// types, variables and functions, C++ records and line numbers.
#pragma once

#include "corvel/debuginfo/ieee/record_buffer.h"
#include "corvel/debuginfo/ieee/records.h"
#include "corvel/debuginfo/model/writer.h"
#include "orx/core/handle.h"
#include "orx/core/hash_table.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace corvel::ieee {

/// A type that has an index, as a name refers to it.
struct ieee_type_description {
  uint64_t indx = 0;
  unsigned size = 0; ///< 0 when it is not known.
  std::string_view name = {};
  bool unsignedp = false;
  bool referencep = false; ///< A reference, written as a pointer.
  bool localp = false;     ///< Defined in the unit's type block, not in the global one.
};

/// What a class gathers for its C++ record.
struct ieee_type_class {
  uint64_t indx = 0; ///< The name index of the record.
  ieee_buflist pmiscbuf;
  uint64_t pmisccount = 0;
  std::string_view vclass; ///< The class that holds the vtable pointer, when it is another.
  bool ownvptr = false;
  orx_vma voffset = 0;
  std::string_view method; ///< Whose variants are being written.
  ieee_buflist refs;       ///< C++ records for members that are references.
};

struct ieee_write_type : ieee_type_description {
  ieee_buflist fndef;  ///< A function type's record, written when the type is used.
  ieee_buflist strdef; ///< A structure's record, written when it ends.
  std::unique_ptr<ieee_type_class> classdef;
  bool ignorep = false; ///< A global structure defined again, which is written nowhere.
};

/// A definition under a typedef name or a tag.
struct ieee_name_type {
  unsigned id = 0; ///< A tag's identifier.
  ieee_type_description type;
  debug_type_kind kind = DEBUG_KIND_ILLEGAL; ///< Of a tag referred to and not yet defined.
};

/// The definitions under one name. The table is the library's, since the walk over the tags orders what is written.
struct ieee_name_type_hash_entry : orx_hash_entry {
  std::vector<ieee_name_type> types; ///< The newest last.
};
using ieee_name_type_hash_table = orx_hash_table<ieee_name_type_hash_entry>;

struct ieee_defined_enum {
  uint64_t indx;
  bool defined;
  std::string_view tag;
  const debug_enum_type *members = nullptr;
};

/// The types made from one global type, so that each is written once.
struct ieee_modified_type {
  uint64_t pointer = 0, function = 0, const_qualified = 0, volatile_qualified = 0;
  struct array {
    uint64_t indx;
    orx_signed_vma low, high;
  };
  std::vector<array> arrays; ///< The newest last.
};

struct ieee_range {
  orx_vma low, high; ///< High excluded.
};

struct ieee_pending_parm {
  std::string_view name;
  uint64_t type;
  bool referencep;
  debug_parm_kind kind;
  orx_vma val;
};

class ieee_writer final : public debug_write_fns {
public:
  explicit ieee_writer(const orx &output) : aorx_(output) {}

  /// After the traversal: the whole section, empty when there is nothing to write.
  byte_vector finish();

  void start_compilation_unit(std::string_view filename) override;
  void start_source(std::string_view) override {}
  void empty_type() override { ieee_push_type(builtin_unknown, 0, false, false); }
  void void_type() override { ieee_push_type(builtin_void, 0, false, false); }
  void int_type(unsigned size, bool unsignedp) override;
  void float_type(unsigned size) override;
  void complex_type(unsigned size) override;
  void bool_type(unsigned size) override { int_type(size, true); }
  void enum_type(std::string_view tag, const debug_enum_type *members) override;
  void pointer_type() override;
  void function_type(std::optional<debug_argument_count> arguments) override;
  void reference_type() override;
  void range_type(orx_signed_vma lower, orx_signed_vma upper) override;
  void array_type(orx_signed_vma lower, orx_signed_vma upper, bool stringp) override;
  void set_type(bool bitstringp) override;
  void offset_type() override;
  void method_type(bool domainp, std::optional<debug_argument_count> arguments) override;
  void const_type() override { qualify(1); }
  void volatile_type() override { qualify(2); }
  void start_struct_type(const debug_aggregate &aggregate) override;
  void struct_field(const debug_field &field) override;
  void end_struct_type() override;
  void start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) override;
  void class_static_member(const debug_field &field) override;
  void class_baseclass(const debug_baseclass &base) override;
  void class_start_method(std::string_view name) override { classdef().method = name; }
  void class_method_variant(const debug_method_variant &variant) override;
  void class_static_method_variant(const debug_method_variant &variant) override;
  void class_end_method() override { classdef().method = {}; }
  void end_class_type() override;
  void typedef_type(std::string_view name) override;
  void tag_type(std::string_view tag, unsigned id, debug_type_kind kind) override;
  void typdef(std::string_view name) override;
  void tag(std::string_view) override { (void)ieee_pop_type(); }
  void int_constant(std::string_view, orx_vma) override {}
  void float_constant(std::string_view, double) override {}
  void typed_constant(std::string_view, orx_vma) override { (void)ieee_pop_unused_type(); }
  void variable(std::string_view name, debug_var_kind kind, orx_vma value) override;
  void start_function(std::string_view name, bool global) override;
  void function_parameter(std::string_view name, debug_parm_kind kind, orx_vma value) override;
  void start_block(orx_vma address) override;
  void end_block(orx_vma address) override;
  void end_function() override;
  void lineno(std::string_view filename, unsigned line, orx_vma address) override;

private:
  // The type stack.
  ieee_write_type &top();
  ieee_write_type &below_top();
  void ieee_push_type(uint64_t indx, unsigned size, bool unsignedp, bool localp);
  void ieee_push_description(const ieee_type_description &type);
  ieee_write_type ieee_pop_type_used(bool used);
  ieee_write_type ieee_pop_type() { return ieee_pop_type_used(true); }
  ieee_write_type ieee_pop_unused_type() { return ieee_pop_type_used(false); }
  /// Pushes the type and starts its record, into `list` or else into the block that its locality chooses. Gives the
  /// list, in which the caller goes on with the type code.
  ieee_buflist &ieee_define_named_type(std::string_view name, std::optional<uint64_t> indx, unsigned size,
                                       bool unsignedp, bool localp, ieee_buflist *list = nullptr);
  ieee_buflist &ieee_define_type(unsigned size, bool unsignedp, bool localp) {
    return ieee_define_named_type({}, std::nullopt, size, unsignedp, localp);
  }
  ieee_modified_type &ieee_get_modified_info(uint64_t indx) { return modified_[indx]; }
  ieee_buflist &type_block(bool localp);
  void qualify(uint64_t kind);
  void define_function_type(std::optional<debug_argument_count> arguments);
  uint64_t next_name_index() { return name_indx_++; }

  // Names, structures and classes.
  void start_aggregate(std::string_view tag, std::string_view lookup_name, unsigned id, bool structp, unsigned size);
  ieee_type_class &classdef();
  void write_struct_field(ieee_write_type &structure, std::string_view name, uint64_t type, uint64_t position);
  void ieee_class_method_var(const debug_method_variant &variant, bool is_static);
  void ieee_write_undefined_tags();

  // Units, functions and ranges.
  void ieee_finish_compilation_unit();
  void write_unit_ranges();
  void ieee_add_range(bool global, orx_vma low, orx_vma high);
  void ieee_write_pending_lineno();
  void ieee_add_bb11_blocks(const asection &section);
  void ieee_add_bb11(const asection &section, orx_vma low, orx_vma high);
  void write_section_part(ieee_buflist &list, const asection &section, orx_vma low, orx_vma high);

  const orx &aorx_;
  std::optional<std::string_view> filename_; ///< Of the current unit.
  std::string modname_;
  ieee_buflist global_types_, data_, types_, vars_, cxx_, linenos_;
  std::vector<ieee_range> ranges_, global_ranges_;
  std::vector<orx_vma> pending_ranges_;
  std::vector<ieee_write_type> type_stack_;
  uint64_t type_indx_ = ieee_first_defined_type;
  uint64_t name_indx_ = ieee_first_name;
  ieee_name_type_hash_table typedefs_, tags_;
  std::vector<ieee_defined_enum> enums_; ///< The newest last.
  std::unordered_map<uint64_t, ieee_modified_type> modified_;
  uint64_t complex_float_index_ = 0, complex_double_index_ = 0;

  unsigned block_depth_ = 0;
  std::string_view fnname_;
  ieee_buflist fntype_, fnargs_;
  uint64_t fnargcount_ = 0;
  std::vector<ieee_pending_parm> pending_parms_;

  std::string_view lineno_filename_;
  uint64_t lineno_name_indx_ = 0;
  std::optional<std::string_view> pending_lineno_filename_;
  unsigned pending_lineno_ = 0;
  orx_vma pending_lineno_addr_ = 0;
  orx_vma highaddr_ = 0;
};

} // namespace corvel::ieee
