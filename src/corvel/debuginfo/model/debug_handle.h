// The debugging information of one object, in a form that belongs to no format. A reader builds it up while it walks
// its input; `debug_write` hands it to a writer.
#pragma once

#include "corvel/debuginfo/model/declarations.h"
#include "corvel/debuginfo/model/type_factory.h"

#include <unordered_map>

namespace corvel {

/// Names are kept as views, so their text must outlive the model. An operation that does not fit where the reader
/// stands says so on standard error, gives false or null, and changes nothing.
class debug_handle : public debug_type_factory {
public:
  const std::vector<debug_unit> &units() const { return units_; }

  /// Starts the next compilation unit.
  void debug_set_filename(std::string_view name);
  /// Moves to another source file of the unit.
  [[nodiscard]] bool debug_start_source(std::string_view name);
  [[nodiscard]] bool debug_record_line(unsigned lineno, orx_vma address);

  /// Opens a function and its outermost block.
  [[nodiscard]] bool debug_record_function(std::string_view name, debug_type return_type, bool global, orx_vma address);
  [[nodiscard]] bool debug_record_parameter(const debug_parameter &parameter);
  [[nodiscard]] bool debug_end_function(orx_vma address);
  [[nodiscard]] bool debug_start_block(orx_vma address);
  [[nodiscard]] bool debug_end_block(orx_vma address);

  // These go to the innermost open block, or else to the file; globals and file statics always go to the file.
  [[nodiscard]] bool debug_record_variable(std::string_view name, const debug_variable &variable);
  [[nodiscard]] bool debug_record_int_const(std::string_view name, orx_vma value);
  [[nodiscard]] bool debug_record_float_const(std::string_view name, double value);
  [[nodiscard]] bool debug_record_typed_const(std::string_view name, debug_type type, orx_vma value);

  // The model has no place for common blocks and labels, and refuses them.
  [[nodiscard]] static bool debug_start_common_block();
  [[nodiscard]] static bool debug_end_common_block();
  [[nodiscard]] static bool debug_record_label();

  // These define the name in the current file, also from within a function, and give the type wrapped in it.
  debug_type debug_name_type(std::string_view name, debug_type type);
  debug_type debug_tag_type(std::string_view name, debug_type type);
  /// A tag whose members are not known.
  debug_type debug_make_undefined_tagged_type(std::string_view name, debug_type_kind kind);

  /// The first typedef of that name in the current unit, or null.
  debug_type debug_find_named_type(std::string_view name) const;
  /// The first tag of that name in any unit, or null.
  debug_type debug_find_tagged_type(std::string_view name) const;

  /// Numbers the aggregates that are written; the numbers run on from one pass to the next.
  unsigned next_class_id() { return ++class_id_; }

private:
  /// The first definition of a name, in the order of units and of their files.
  struct first_definition {
    std::pair<size_t, size_t> unit_and_file;
    debug_type wrapper;
  };
  using type_index = std::unordered_map<std::string_view, first_definition>;

  debug_namespace &globals() { return units_.back().files[current_file_].globals; }
  bool debug_add_to_current_namespace(const debug_name &entry);
  debug_type define(type_index &index, debug_type_kind kind, std::string_view name, debug_type type);

  std::vector<debug_unit> units_;
  size_t current_file_ = 0;
  debug_function *current_function_ = nullptr;
  std::vector<debug_block *> open_blocks_; ///< Of the current function, from its body inwards.

  std::unordered_map<std::string_view, size_t> unit_files_;
  type_index unit_typedefs_;
  type_index tags_;
  unsigned class_id_ = 0;
};

} // namespace corvel
