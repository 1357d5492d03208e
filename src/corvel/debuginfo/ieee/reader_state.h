// What the IEEE-695 reader keeps while it reads one object: its cursor, its tables of names and types, and its stack of
// open blocks. The C++ records are read on the same state.
#pragma once

#include "corvel/debuginfo/ieee/records.h"
#include "corvel/debuginfo/model/debug_handle.h"
#include "libquarn/byte_reader.h"

#include <map>
#include <ranges>

namespace corvel::ieee {

enum ieee_var_kind : uint8_t { IEEE_UNKNOWN, IEEE_EXTERNAL, IEEE_GLOBAL, IEEE_STATIC, IEEE_LOCAL, IEEE_FUNCTION };

/// What an NN record named, and what later records said about it.
struct ieee_var {
  std::optional<std::string_view> name; ///< In the data itself; nothing until a record gives one.
  debug_type type = nullptr;
  debug_type *pslot = nullptr; ///< Holds a pointer type that a C++ record may turn into a reference.
  ieee_var_kind kind = IEEE_UNKNOWN;
};

struct ieee_type {
  debug_type type = nullptr;
  debug_type *pslot = nullptr;              ///< What the indirect `type` refers to, until the TY record fills it.
  std::vector<debug_type *> arg_slots = {}; ///< For a function: a slot for each argument that is a pointer.
  unsigned bitsize = 0;                     ///< Of a bit-field type.
};

/// A structure or union with a name, which a C++ record may turn into a class.
struct ieee_tag {
  std::string_view name;
  debug_type type = nullptr; ///< The tagged type handed to the model.
  debug_type *slot = nullptr;
  std::vector<debug_type *> fslots = {}; ///< For the members that C++ records make references.
};

struct ieee_block {
  uint8_t kind = 0;
  std::string_view filename = {}; ///< Of a source-file block.
  std::optional<size_t> fnindx;   ///< The position in the type table of a function's type.
  bool skip = false;              ///< The procedure of the C++ records, which ends no function.
};

/// Tables are kept by position, so that an index far out costs nothing.
using ieee_vars = std::map<uint64_t, ieee_var>;
using ieee_types = std::map<uint64_t, ieee_type>;

class ieee_reader {
public:
  ieee_reader(debug_handle &model, const orx &file, byte_view bytes)
      : model_(model), file_(file), bytes_(bytes), in_(bytes) {}

  /// Throws `debug_failure` after the first report.
  void parse_ieee();

private:
  static constexpr size_t deepest_block = 16;
  static constexpr size_t expression_stack_size = 10;

  // Reporting.
  [[noreturn]] void ieee_error(size_t position, std::string_view message) const;
  void ieee_warning(size_t position, std::string_view message) const;
  [[noreturn]] void ieee_eof() const;
  [[noreturn]] void ieee_fail(std::string_view message) const;

  // Reading.
  size_t here() const { return in_.offset(); }
  std::optional<uint8_t> peek(size_t ahead = 0) const;
  uint8_t read_byte();
  bool at_code(uint16_t code) const;
  std::optional<uint64_t> ieee_read_optional_number();
  uint64_t ieee_read_number();
  /// Reads up to `count` optional numbers, stopping at the first that is absent.
  void skip_optional_numbers(unsigned count);
  std::optional<std::string_view> ieee_read_optional_id();
  std::string_view ieee_read_id();
  uint64_t ieee_read_expression();
  uint64_t ieee_require_asn();
  std::string_view ieee_require_atn65();
  debug_type ieee_read_type_index();
  debug_type ieee_builtin_type(size_t position, uint64_t index);
  ieee_type &ieee_alloc_type(size_t position, uint64_t index, bool ref);
  std::string_view copy(std::string_view name) { return model_.savestring(name); }

  // Records.
  void parse_ieee_bb();
  void parse_ieee_be();
  void parse_ieee_nn();
  void parse_ieee_ty();
  void parse_ieee_atn();
  struct block_start {
    size_t type_position;
    uint64_t type_index;
    orx_vma address;
  };
  block_start read_block_start();
  std::optional<size_t> read_function(std::string_view name, bool global);
  debug_type read_type_code(size_t code_position, uint64_t code, ieee_var &var, ieee_type &table_entry, bool &tagged,
                            bool &typedefp);
  std::vector<debug_field> read_struct_fields(bool with_bits);
  debug_type read_procedure_type(ieee_var &var, ieee_type &table_entry);
  void make_return_slot(ieee_var &var, debug_type &return_type);
  void name_defined_type(std::string_view name, uint64_t code, debug_type &type, bool tagged, bool typedefp);
  ieee_var *atn_name_entry(size_t position, uint64_t indx, uint64_t attribute, debug_type type);
  void record_variable(std::string_view name, debug_type type, debug_var_kind kind, orx_vma value);
  void skip_misc_record(uint64_t count);

  // C++ records.
  void ieee_read_cxx_misc(uint64_t count);
  void ieee_read_cxx_class(size_t position, uint64_t count);
  void ieee_read_cxx_defaults(size_t position, uint64_t count);
  void ieee_read_reference(size_t position);
  debug_visibility cxx_visibility(size_t position, uint64_t flags) const;
  const ieee_var *find_module_var(std::string_view name) const;
  debug_type *find_reference_slot(size_t position, uint64_t kind, std::string_view class_name, std::string_view name);

  debug_handle &model_;
  const orx &file_;
  byte_view bytes_;
  byte_reader in_;

  std::vector<ieee_block> blockstack_;
  bool saw_filename_ = false;
  ieee_vars vars_;
  std::optional<ieee_vars> global_vars_;
  ieee_types types_;
  std::optional<ieee_types> global_types_;
  std::array<debug_type, builtin_count> builtins_{};
  std::vector<ieee_tag> tags_;      ///< The newest last.
  size_t type_record_position_ = 0; ///< Of the type index of the TY record being read.
};

} // namespace corvel::ieee
