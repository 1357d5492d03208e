// Target descriptions: what a target says it is (its architecture, OS ABI, the other architectures it can run, free
// properties, and its registers grouped into named features, with their types). They come as XML documents
// ("target.xml" and what it includes) from the target or from a local file, and read into the model below; the
// same document always gives the same description object, so that the architecture made for it is found again.
#pragma once

#include "vesk/arch/veskarch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct orx_arch_info;

namespace vesk {

class target_ops;
class ui_file;

/// The kinds of a description's types; the first 16 are predefined.
enum tdesc_type_kind : int {
  TDESC_TYPE_INT8,
  TDESC_TYPE_INT16,
  TDESC_TYPE_INT32,
  TDESC_TYPE_INT64,
  TDESC_TYPE_INT128,
  TDESC_TYPE_UINT8,
  TDESC_TYPE_UINT16,
  TDESC_TYPE_UINT32,
  TDESC_TYPE_UINT64,
  TDESC_TYPE_UINT128,
  TDESC_TYPE_CODE_PTR,
  TDESC_TYPE_DATA_PTR,
  TDESC_TYPE_IEEE_SINGLE,
  TDESC_TYPE_IEEE_DOUBLE,
  TDESC_TYPE_ARM_FPA_EXT,
  TDESC_TYPE_I387_EXT,
  TDESC_TYPE_VECTOR,
  TDESC_TYPE_STRUCT,
  TDESC_TYPE_UNION,
  TDESC_TYPE_FLAGS,
};

struct tdesc_type;

/// A member of a struct or union: typed, or (type null) a bit-field from bit `start` to `end`, counted from the
/// least significant bit.
struct tdesc_type_field {
  std::string name;
  tdesc_type *type = nullptr;
  int start = 0, end = 0;
};

struct tdesc_type_flag {
  std::string name;
  int start = 0;
};

struct tdesc_type {
  std::string name;
  tdesc_type_kind kind = TDESC_TYPE_INT8;
  /// A vector's element type and count.
  tdesc_type *element_type = nullptr;
  int count = 0;
  /// A struct's or union's members; a flags type's bits.
  std::vector<tdesc_type_field> fields;
  std::vector<tdesc_type_flag> flags;
  /// Bytes; 0 for a struct sized by its members.
  long size = 0;
};

struct tdesc_reg {
  std::string name;
  /// The register's number in the target's own numbering, which the remote protocol uses.
  long target_regnum = 0;
  /// Saved and restored across calls into the program.
  int save_restore = 1;
  /// The register group's name; none when not given.
  std::optional<std::string> group;
  int bitsize = 0;
  /// The type's name as written, "<unknown>" when created without one.
  std::string type;
  /// The type found for that name when the register was made; null for "int", "float" and names not defined yet.
  tdesc_type *tdesc_type = nullptr;
};

struct tdesc_feature {
  std::string name;
  std::vector<std::unique_ptr<tdesc_reg>> registers;
  std::vector<std::unique_ptr<tdesc_type>> types;
};

struct target_desc {
  /// A free-form property; keys are unique.
  struct property {
    std::string key, value;
  };

  const orx_arch_info *arch = nullptr;
  vesk_osabi osabi = VESK_OSABI_UNKNOWN;
  /// Other architectures the target can run, without duplicates.
  std::vector<const orx_arch_info *> compatible;
  std::vector<property> properties;
  std::vector<std::unique_ptr<tdesc_feature>> features;
};

// Creation; a wrong kind or a duplicate is an internal error.
std::unique_ptr<target_desc> allocate_target_description();
tdesc_feature *tdesc_create_feature(target_desc &desc, std::string_view name);
/// A null TYPE is stored as "<unknown>"; a null GROUP as none.
tdesc_reg *tdesc_create_reg(tdesc_feature &feature, std::string_view name, long regnum, int save_restore,
                            const char *group, int bitsize, const char *type);
tdesc_type *tdesc_create_vector(tdesc_feature &feature, std::string_view name, tdesc_type *element_type, int count);
tdesc_type *tdesc_create_struct(tdesc_feature &feature, std::string_view name);
tdesc_type *tdesc_create_union(tdesc_feature &feature, std::string_view name);
tdesc_type *tdesc_create_flags(tdesc_feature &feature, std::string_view name, long size);
void tdesc_set_struct_size(tdesc_type &type, long size);
void tdesc_add_field(tdesc_type &type, std::string_view name, tdesc_type *field_type);
void tdesc_add_bitfield(tdesc_type &type, std::string_view name, int start, int end);
void tdesc_add_flag(tdesc_type &type, int start, std::string_view name);
/// A null ARCH is ignored.
void tdesc_add_compatible(target_desc &desc, const orx_arch_info *arch);
void set_tdesc_property(target_desc &desc, std::string_view key, std::string_view value);
void set_tdesc_architecture(target_desc &desc, const orx_arch_info *arch);
void set_tdesc_osabi(target_desc &desc, vesk_osabi osabi);

// Queries.
const orx_arch_info *tdesc_architecture(const target_desc &desc);
vesk_osabi tdesc_osabi(const target_desc &desc);
/// The value of the first property with exactly that key, or null.
const std::string *tdesc_property(const target_desc &desc, std::string_view key);
/// Whether ARCH is one of the description's compatible architectures, or the two are compatible either way.
bool tdesc_compatible_p(const target_desc &desc, const orx_arch_info *arch);
/// Whether DESC is not null and some feature has a register.
bool tdesc_has_registers(const target_desc *desc);
const tdesc_feature *tdesc_find_feature(const target_desc &desc, std::string_view name);
const std::string &tdesc_feature_name(const tdesc_feature &feature);
/// The feature's first type of that name, else the predefined type of that name, else null.
tdesc_type *tdesc_named_type(const tdesc_feature &feature, std::string_view id);
/// Whether ARCH itself is listed as compatible.
bool tdesc_compatible_listed(const target_desc &desc, const orx_arch_info *arch);
/// The predefined type of that name, or null.
tdesc_type *tdesc_predefined_type(std::string_view id);

// Reading XML.
/// Gives the text of a document that another includes, or nothing.
using tdesc_fetcher = std::function<std::optional<std::string>(std::string_view name)>;
/// The description of DOCUMENT, its includes read by FETCHER; null after a warning. The description belongs to the
/// cache and lives until the debugger exits.
const target_desc *tdesc_parse_xml(std::string_view document, const tdesc_fetcher &fetcher);
/// From a local file, includes read relative to its directory: "Could not open \"FILE\"" when it cannot be read.
const target_desc *file_read_description_xml(std::string_view filename);
/// The "target.xml" annex of the target's available-features object, includes read from the same object.
const target_desc *target_read_description_xml(target_ops &ops);

/// The description fetched for the current program, or null: what the architecture selection takes by default.
/// Run control, which keeps a description for each program, installs the source.
const target_desc *target_current_description();
void set_current_description_source(std::function<const target_desc *()> source);

/// Writes C source that rebuilds DESC with the creation functions; FILENAME is the file it was read from.
void print_c_tdesc(const target_desc &desc, std::string_view filename, ui_file &out);

} // namespace vesk
