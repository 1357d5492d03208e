/*
 * Builds target descriptions from XML, answers questions about them and prints one as C source
 * that builds it again. A document comes from a file or from the target, has its includes expanded
 * and is looked up by its full text in a cache; only a new text is parsed, by element handlers
 * that call the public creation functions. Features, registers and types are held through unique
 * pointers, so plain pointers to them stay valid while the lists grow. Type names are resolved
 * when a register, field or vector is created, so a type must exist before anything refers to it.
 */
#include "vesk/arch/target_descriptions.h"

#include "orx/core/architecture.h"
#include "vesk/arch/osabi.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/target/target.h"

#include <array>

namespace vesk {
namespace {

tdesc_type predefined(const char *name, tdesc_type_kind kind) {
  tdesc_type type;
  type.name = name;
  type.kind = kind;
  return type;
}

/// The predefined scalar types, in the order of their kinds.
std::array<tdesc_type, 16> &predefined_types() {
  // One set shared by all descriptions and handed out by address, so its entries must not be
  // changed through the pointers that lookups return.
  static std::array<tdesc_type, 16> types = {
      predefined("int8", TDESC_TYPE_INT8),
      predefined("int16", TDESC_TYPE_INT16),
      predefined("int32", TDESC_TYPE_INT32),
      predefined("int64", TDESC_TYPE_INT64),
      predefined("int128", TDESC_TYPE_INT128),
      predefined("uint8", TDESC_TYPE_UINT8),
      predefined("uint16", TDESC_TYPE_UINT16),
      predefined("uint32", TDESC_TYPE_UINT32),
      predefined("uint64", TDESC_TYPE_UINT64),
      predefined("uint128", TDESC_TYPE_UINT128),
      predefined("code_ptr", TDESC_TYPE_CODE_PTR),
      predefined("data_ptr", TDESC_TYPE_DATA_PTR),
      predefined("ieee_single", TDESC_TYPE_IEEE_SINGLE),
      predefined("ieee_double", TDESC_TYPE_IEEE_DOUBLE),
      predefined("arm_fpa_ext", TDESC_TYPE_ARM_FPA_EXT),
      predefined("i387_ext", TDESC_TYPE_I387_EXT),
  };
  return types;
}

/// One document read, and the description made from it; never removed.
struct tdesc_xml_cache {
  // The text with its includes already expanded, which serves as the key.
  std::string xml_document;
  // Owned here for good. The extra indirection keeps the description's address fixed when the
  // vector of entries grows.
  std::unique_ptr<target_desc> tdesc;
};

std::vector<tdesc_xml_cache> &xml_cache() {
  // Allocated and never freed, so no destructor at exit takes a description away from something
  // that still points to it.
  static auto *cache = new std::vector<tdesc_xml_cache>;
  return *cache;
}

// Names are not checked for duplicates. A lookup by name finds the first type of that name, so a
// second one could be reached only through the pointer returned here.
tdesc_type *new_type(tdesc_feature &feature, std::string_view name, tdesc_type_kind kind) {
  auto type = std::make_unique<tdesc_type>();
  type->name = std::string(name);
  type->kind = kind;
  feature.types.push_back(std::move(type));
  return feature.types.back().get();
}

void check_kind(bool ok, const char *what) {
  if (!ok) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "tdesc", what);
}

/// What one document's parse builds.
struct tdesc_parsing_data {
  target_desc *tdesc = nullptr;
  // Set when a feature opens. The handlers of its children use it without a check, as they run
  // only inside a feature.
  tdesc_feature *current_feature = nullptr;
  /// The number of the next register that gives none; runs across features.
  int next_regnum = 0;
  // The struct, union or flags type that is open, to which the field handler adds.
  tdesc_type *current_type = nullptr;
  // In bytes; 0 when the size follows from the fields. It decides which fields are allowed:
  // bitfields need a size, and typed fields are refused when there is one.
  int current_type_size = 0;
  // Tested before the size, because a flags type leaves the size above at 0 although it has one of
  // its own.
  bool current_type_is_flags = false;
};

const vesk_xml_value *attribute(const std::vector<vesk_xml_value> &attributes, std::string_view name) {
  return xml_find_attribute(attributes, name);
}

int int_attribute(const std::vector<vesk_xml_value> &attributes, std::string_view name, int absent) {
  const vesk_xml_value *value = attribute(attributes, name);
  return value ? int(value->number()) : absent;
}

void start_field(vesk_xml_parser &parser, tdesc_parsing_data &data, const std::vector<vesk_xml_value> &attributes) {
  tdesc_type &owner = *data.current_type;
  // The name is declared as a required attribute, so it is used without a check for null. The
  // optional ones below are tested first.
  const std::string &name = attribute(attributes, "name")->text();
  const int start = int_attribute(attributes, "start", -1), end = int_attribute(attributes, "end", -1);
  // A type makes a typed field; otherwise start and end together make a flag or a bitfield. The
  // checks count on the parser's error to end the parse: a null field type that got through would
  // be stored as a bitfield.
  if (const vesk_xml_value *type_name = attribute(attributes, "type")) {
    if (data.current_type_is_flags) parser.error(::format("Cannot add typed field \"%s\" to flags", name));
    if (data.current_type_size != 0)
      parser.error(::format("Explicitly sized type can not contain non-bitfield \"%s\"", name));
    tdesc_type *field_type = tdesc_named_type(*data.current_feature, type_name->text());
    if (field_type == nullptr)
      parser.error(::format("Field \"%s\" references undefined type \"%s\"", name, type_name->text()));
    tdesc_add_field(owner, name, field_type);
  } else if (start != -1 && end != -1) {
    // For a flag only the start bit is recorded, though an end has to be given as well.
    if (data.current_type_is_flags) {
      tdesc_add_flag(owner, start, name);
      return;
    }
    // A union has size 0 here too, so its bitfields are turned away with a parse error before
    // tdesc_add_bitfield could raise an internal one over the kind.
    if (data.current_type_size == 0)
      parser.error(::format("Implicitly sized type can not contain bitfield \"%s\"", name));
    if (end >= 64) parser.error(::format("Bitfield \"%s\" goes past 64 bits (unsupported)", name));
    // The engine reads numbers unsigned: a start past the end is told apart from a huge one by the cast above.
    if (start > end) parser.error(::format("Bitfield \"%s\" has start after end", name));
    // The end bit is part of the field, so a struct of 4 bytes takes ends up to 31 and refuses 32.
    if (end >= data.current_type_size * 8) parser.error(::format("Bitfield \"%s\" does not fit in struct", name));
    tdesc_add_bitfield(owner, name, start, end);
  } else {
    parser.error(::format("Field \"%s\" has neither type nor bit position", name));
  }
}

void start_reg(vesk_xml_parser &parser, tdesc_parsing_data &data, const std::vector<vesk_xml_value> &attributes) {
  const std::string &name = attribute(attributes, "name")->text();
  const int bitsize = int(attribute(attributes, "bitsize")->number());
  const vesk_xml_value *regnum_value = attribute(attributes, "regnum");
  // A given number also moves the counter. Three registers of which only the second gives a
  // number, 10, become 0, 10 and 11.
  const long regnum = regnum_value ? long(regnum_value->number()) : data.next_regnum;
  const vesk_xml_value *type_value = attribute(attributes, "type");
  const std::string type = type_value ? type_value->text() : "int";
  const vesk_xml_value *group = attribute(attributes, "group");
  const vesk_xml_value *save_restore = attribute(attributes, "save-restore");
  // The names "int" and "float" pass without a lookup because the register's size settles their
  // type later. Any other name must be predefined or defined earlier in the same feature.
  if (type != "int" && type != "float" && tdesc_named_type(*data.current_feature, type) == nullptr)
    parser.error(::format("Register \"%s\" has unknown type \"%s\"", name, type));
  // A register is saved and restored unless the document says no.
  tdesc_create_reg(*data.current_feature, name, regnum, save_restore ? int(save_restore->number()) : 1,
                   group ? group->text().c_str() : nullptr, bitsize, type.c_str());
  data.next_regnum = int(regnum + 1);
}

/// Parses an expanded document into DESC: 0, or -1 after the engine's warning.
int parse_target_description(std::string_view text, target_desc &desc) {
  tdesc_parsing_data data;
  data.tdesc = &desc;
  static const vesk_xml_enum yes_no[] = {{"yes", 1}, {"no", 0}};
  static const vesk_xml_attribute field_attributes[] = {{"name"},
                                                        {"type", VESK_XML_AF_OPTIONAL},
                                                        {"start", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_ulongest},
                                                        {"end", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_ulongest}};
  // The element tables are built anew for each parse because their handlers capture this parse's
  // data by reference; the attribute tables capture nothing and can be static. Children are
  // defined before the parents that refer to them.
  const vesk_xml_element field_element[] = {
      {"field",
       field_attributes,
       {},
       VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         start_field(parser, data, attributes);
       }}};
  static const vesk_xml_attribute reg_attributes[] = {
      {"name"},
      {"bitsize", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
      {"regnum", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_ulongest},
      {"type", VESK_XML_AF_OPTIONAL},
      {"group", VESK_XML_AF_OPTIONAL},
      {"save-restore", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_enum, yes_no}};
  static const vesk_xml_attribute struct_union_attributes[] = {
      {"id"}, {"size", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_ulongest}};
  static const vesk_xml_attribute flags_attributes[] = {{"id"},
                                                        {"size", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest}};
  static const vesk_xml_attribute vector_attributes[] = {
      {"id"}, {"type"}, {"count", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest}};
  const vesk_xml_element feature_children[] = {
      {"reg",
       reg_attributes,
       {},
       VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         start_reg(parser, data, attributes);
       }},
      {"struct", struct_union_attributes, field_element, VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         data.current_type = tdesc_create_struct(*data.current_feature, attribute(attributes, "id")->text());
         // Cleared first, since the size left by an earlier struct would otherwise let bitfields
         // into one that has no size.
         data.current_type_size = 0;
         data.current_type_is_flags = false;
         if (const vesk_xml_value *size = attribute(attributes, "size")) {
           // Kept twice: here for the checks on the fields that follow, and in the type for
           // building the value type later.
           data.current_type_size = int(size->number());
           tdesc_set_struct_size(*data.current_type, data.current_type_size);
         }
       }},
      {"union", struct_union_attributes, field_element, VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         data.current_type = tdesc_create_union(*data.current_feature, attribute(attributes, "id")->text());
         data.current_type_size = 0;
         data.current_type_is_flags = false;
       }},
      {"flags", flags_attributes, field_element, VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         data.current_type = tdesc_create_flags(*data.current_feature, attribute(attributes, "id")->text(),
                                                long(int(attribute(attributes, "size")->number())));
         data.current_type_size = 0;
         data.current_type_is_flags = true;
       }},
      {"vector",
       vector_attributes,
       {},
       VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         const std::string &id = attribute(attributes, "id")->text();
         const std::string &element = attribute(attributes, "type")->text();
         // The element type has to be there already, so a vector cannot contain itself, directly
         // or through another type.
         tdesc_type *element_type = tdesc_named_type(*data.current_feature, element);
         if (element_type == nullptr)
           parser.error(::format("Vector \"%s\" references undefined type \"%s\"", id, element));
         tdesc_create_vector(*data.current_feature, id, element_type, int(attribute(attributes, "count")->number()));
       }}};
  static const vesk_xml_attribute feature_attributes[] = {{"name"}};
  static const vesk_xml_attribute target_attributes[] = {{"version"}};
  const vesk_xml_element target_children[] = {
      {"architecture",
       {},
       {},
       VESK_XML_EF_OPTIONAL,
       {},
       [&](vesk_xml_parser &parser, const vesk_xml_element &, std::string_view body) {
         // An unknown architecture fails the whole document, whereas an unknown osabi below only
         // warns and an unknown compatible architecture is passed over in silence.
         const orx_arch_info *arch = orx_scan_arch(body);
         if (arch == nullptr) parser.error(::format("Target description specified unknown architecture \"%s\"", body));
         set_tdesc_architecture(desc, arch);
       }},
      {"osabi",
       {},
       {},
       VESK_XML_EF_OPTIONAL,
       {},
       [&](vesk_xml_parser &, const vesk_xml_element &, std::string_view body) {
         const vesk_osabi osabi = osabi_from_tdesc_string(body);
         if (osabi == VESK_OSABI_UNKNOWN)
           warning("Target description specified unknown osabi \"%s\"", body);
         else
           set_tdesc_osabi(desc, osabi);
       }},
      {"compatible",
       {},
       {},
       VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       {},
       [&](vesk_xml_parser &, const vesk_xml_element &, std::string_view body) {
         const orx_arch_info *arch = orx_scan_arch(body);
         // The list is checked first because adding an architecture twice is an internal error,
         // and a document may well name one twice.
         if (arch != nullptr && !tdesc_compatible_listed(desc, arch)) tdesc_add_compatible(desc, arch);
       }},
      {"feature", feature_attributes, feature_children, VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
       [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         data.current_feature = tdesc_create_feature(desc, attribute(attributes, "name")->text());
       }}};
  const vesk_xml_element document[] = {
      {"target", target_attributes, target_children, VESK_XML_EF_NONE,
       [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         const std::string &version = attribute(attributes, "version")->text();
         // The text is compared, not a number, so "1" is refused.
         if (version != "1.0") parser.error(::format("Target description has unsupported version \"%s\"", version));
       }}};
  return vesk_xml_parse_quick("target description", "vesk-target.dtd", document, text);
}

std::function<const target_desc *()> &description_source() {
  static auto *source = new std::function<const target_desc *()>;
  return *source;
}

} // namespace

// Null until a source has been set. The source is asked on each call and nothing is remembered
// here.
const target_desc *target_current_description() {
  const auto &source = description_source();
  return source ? source() : nullptr;
}

void set_current_description_source(std::function<const target_desc *()> source) {
  description_source() = std::move(source);
}

// Compares by identity and serves to keep duplicates out. Whether an architecture fits a
// description is the wider question that tdesc_compatible_p answers.
bool tdesc_compatible_listed(const target_desc &desc, const orx_arch_info *arch) {
  for (const orx_arch_info *listed : desc.compatible)
    if (listed == arch) return true;
  return false;
}

std::unique_ptr<target_desc> allocate_target_description() { return std::make_unique<target_desc>(); }

tdesc_feature *tdesc_create_feature(target_desc &desc, std::string_view name) {
  auto feature = std::make_unique<tdesc_feature>();
  feature->name = std::string(name);
  desc.features.push_back(std::move(feature));
  return desc.features.back().get();
}

tdesc_reg *tdesc_create_reg(tdesc_feature &feature, std::string_view name, long regnum, int save_restore,
                            const char *group, int bitsize, const char *type) {
  auto reg = std::make_unique<tdesc_reg>();
  reg->name = std::string(name);
  reg->target_regnum = regnum;
  reg->save_restore = save_restore;
  // With no group given the optional stays empty, which leaves group questions to the save-restore
  // flag and the default rule.
  if (group != nullptr) reg->group = group;
  reg->bitsize = bitsize;
  reg->type = type != nullptr ? type : "<unknown>";
  // Looked up once, now: a type of that name added to the feature later does not change this
  // register. The result is null for a name that is neither defined so far nor predefined, such as
  // "int".
  reg->tdesc_type = tdesc_named_type(feature, reg->type);
  feature.registers.push_back(std::move(reg));
  return feature.registers.back().get();
}

tdesc_type *tdesc_create_vector(tdesc_feature &feature, std::string_view name, tdesc_type *element_type, int count) {
  tdesc_type *type = new_type(feature, name, TDESC_TYPE_VECTOR);
  type->element_type = element_type;
  type->count = count;
  return type;
}

tdesc_type *tdesc_create_struct(tdesc_feature &feature, std::string_view name) {
  return new_type(feature, name, TDESC_TYPE_STRUCT);
}

tdesc_type *tdesc_create_union(tdesc_feature &feature, std::string_view name) {
  return new_type(feature, name, TDESC_TYPE_UNION);
}

tdesc_type *tdesc_create_flags(tdesc_feature &feature, std::string_view name, long size) {
  tdesc_type *type = new_type(feature, name, TDESC_TYPE_FLAGS);
  type->size = size;
  return type;
}

void tdesc_set_struct_size(tdesc_type &type, long size) {
  // Only a struct can be given a size this way; a flags type gets its size when it is created.
  check_kind(type.kind == TDESC_TYPE_STRUCT, "type->kind == TDESC_TYPE_STRUCT");
  type.size = size;
}

void tdesc_add_field(tdesc_type &type, std::string_view name, tdesc_type *field_type) {
  check_kind(type.kind == TDESC_TYPE_UNION || type.kind == TDESC_TYPE_STRUCT,
             "type->kind == TDESC_TYPE_UNION || type->kind == TDESC_TYPE_STRUCT");
  type.fields.push_back({std::string(name), field_type, 0, 0});
}

void tdesc_add_bitfield(tdesc_type &type, std::string_view name, int start, int end) {
  check_kind(type.kind == TDESC_TYPE_STRUCT, "type->kind == TDESC_TYPE_STRUCT");
  // The null type is what marks a bitfield; building the value type and printing C both go by it.
  type.fields.push_back({std::string(name), nullptr, start, end});
}

void tdesc_add_flag(tdesc_type &type, int start, std::string_view name) {
  check_kind(type.kind == TDESC_TYPE_FLAGS, "type->kind == TDESC_TYPE_FLAGS");
  type.flags.push_back({std::string(name), start});
}

void tdesc_add_compatible(target_desc &desc, const orx_arch_info *arch) {
  // Null is ignored, so the result of an architecture lookup that found nothing can be passed
  // straight in, as the generated C does.
  if (arch == nullptr) return;
  if (tdesc_compatible_listed(desc, arch))
    internal_error(__FILE__, __LINE__, "Attempted to add duplicate compatible architecture \"%s\"",
                   arch->printable_name);
  desc.compatible.push_back(arch);
}

void set_tdesc_property(target_desc &desc, std::string_view key, std::string_view value) {
  // A key can be set only once; there is no way to replace its value.
  if (tdesc_property(desc, key) != nullptr)
    internal_error(__FILE__, __LINE__, "Attempted to add duplicate property \"%s\"", key);
  desc.properties.push_back({std::string(key), std::string(value)});
}

void set_tdesc_architecture(target_desc &desc, const orx_arch_info *arch) { desc.arch = arch; }
void set_tdesc_osabi(target_desc &desc, vesk_osabi osabi) { desc.osabi = osabi; }
const orx_arch_info *tdesc_architecture(const target_desc &desc) { return desc.arch; }
vesk_osabi tdesc_osabi(const target_desc &desc) { return desc.osabi; }

const std::string *tdesc_property(const target_desc &desc, std::string_view key) {
  for (const target_desc::property &property : desc.properties)
    if (property.key == key) return &property.value;
  return nullptr;
}

bool tdesc_compatible_p(const target_desc &desc, const orx_arch_info *arch) {
  if (arch == nullptr) return false;
  // Each architecture judges by its own rule, so both directions are tried and a yes from either
  // side is enough. Null is the answer for no match.
  for (const orx_arch_info *listed : desc.compatible)
    if (listed == arch || arch->compatible(*listed) != nullptr || listed->compatible(*arch) != nullptr) return true;
  return false;
}

// Features alone are not enough: a description whose features are all without registers counts as
// having none, and tdesc_use_registers must not be called with it.
bool tdesc_has_registers(const target_desc *desc) {
  if (desc == nullptr) return false;
  for (const auto &feature : desc->features)
    if (!feature->registers.empty()) return true;
  return false;
}

const tdesc_feature *tdesc_find_feature(const target_desc &desc, std::string_view name) {
  for (const auto &feature : desc.features)
    if (feature->name == name) return feature.get();
  return nullptr;
}

const std::string &tdesc_feature_name(const tdesc_feature &feature) { return feature.name; }

tdesc_type *tdesc_predefined_type(std::string_view id) {
  for (tdesc_type &type : predefined_types())
    if (type.name == id) return &type;
  return nullptr;
}

tdesc_type *tdesc_named_type(const tdesc_feature &feature, std::string_view id) {
  // The feature's own types come first, so one of them can hide a predefined type of the same
  // name. Types of other features are not seen.
  for (const auto &type : feature.types)
    if (type->name == id) return type.get();
  return tdesc_predefined_type(id);
}

const target_desc *tdesc_parse_xml(std::string_view document, const tdesc_fetcher &fetcher) {
  // Expanded before the cache is searched, because the same main document can include parts that
  // differ from one target to another.
  std::optional<std::string> expanded = xml_process_xincludes("target description", document, fetcher, 0);
  if (!expanded) {
    warning("Could not load XML target description; ignoring");
    return nullptr;
  }
  // Equal texts give the same description, at the same address, however often they are read.
  for (const tdesc_xml_cache &entry : xml_cache())
    if (entry.xml_document == *expanded) return entry.tdesc.get();
  std::unique_ptr<target_desc> desc = allocate_target_description();
  // A failed parse is not cached. The half-built description is freed on return, and the same text
  // would be parsed again and warn again.
  if (parse_target_description(*expanded, *desc) != 0) {
    warning("Could not load XML target description; ignoring");
    return nullptr;
  }
  // Added only once the parse is over, as the text is moved away here. The description has moved
  // too, so the result is taken from the cache entry.
  xml_cache().push_back({std::move(*expanded), std::move(desc)});
  return xml_cache().back().tdesc.get();
}

const target_desc *file_read_description_xml(std::string_view filename) {
  std::optional<std::string> text = xml_fetch_content_from_file(filename, "");
  if (!text) {
    warning("Could not open \"%s\"", filename);
    return nullptr;
  }
  std::string directory;
  // Included files are sought beside the including one: for "a/b/target.xml" the directory is
  // "a/b". A bare file name leaves it empty.
  if (size_t slash = filename.rfind('/'); slash != std::string_view::npos)
    directory = std::string(filename.substr(0, slash));
  return tdesc_parse_xml(*text,
                         [directory](std::string_view name) { return xml_fetch_content_from_file(name, directory); });
}

const target_desc *target_read_description_xml(target_ops &ops) {
  std::optional<std::string> text = target_read_stralloc(ops, TARGET_OBJECT_AVAILABLE_FEATURES, "target.xml");
  // A target that offers no description is no fault, so there is no warning, unlike for a file
  // that cannot be opened.
  if (!text) return nullptr;
  // Includes are read from the target by the same kind of request as the main document. The target
  // is captured by reference, which is enough because the fetcher is used only during this call.
  return tdesc_parse_xml(*text, [&ops](std::string_view name) {
    return target_read_stralloc(ops, TARGET_OBJECT_AVAILABLE_FEATURES, std::string(name).c_str());
  });
}

namespace {

// Prints the calls that create one type. They use the variables feature, field_type and type,
// which print_c_tdesc declares at the top of the generated function.
void print_c_type(const tdesc_type &type, ui_file &out) {
  switch (type.kind) {
  case TDESC_TYPE_VECTOR:
    fprintf_filtered(out, "  field_type = tdesc_named_type (feature, \"%s\");\n", type.element_type->name);
    fprintf_filtered(out, "  tdesc_create_vector (feature, \"%s\", field_type, %d);\n", type.name, type.count);
    break;
  case TDESC_TYPE_STRUCT:
    fprintf_filtered(out, "  type = tdesc_create_struct (feature, \"%s\");\n", type.name);
    if (type.size != 0) fprintf_filtered(out, "  tdesc_set_struct_size (type, %ld);\n", type.size);
    for (const tdesc_type_field &field : type.fields) {
      if (field.type != nullptr) {
        fprintf_filtered(out, "  field_type = tdesc_named_type (feature, \"%s\");\n", field.type->name);
        fprintf_filtered(out, "  tdesc_add_field (type, \"%s\", field_type);\n", field.name);
      } else {
        fprintf_filtered(out, "  tdesc_add_bitfield (type, \"%s\", %d, %d);\n", field.name, field.start, field.end);
      }
    }
    break;
  case TDESC_TYPE_UNION:
    fprintf_filtered(out, "  type = tdesc_create_union (feature, \"%s\");\n", type.name);
    for (const tdesc_type_field &field : type.fields) {
      // Each field of a union has a type, since bitfields are accepted only in structs, so the
      // pointer is used without a test.
      fprintf_filtered(out, "  field_type = tdesc_named_type (feature, \"%s\");\n", field.type->name);
      fprintf_filtered(out, "  tdesc_add_field (type, \"%s\", field_type);\n", field.name);
    }
    break;
  case TDESC_TYPE_FLAGS:
    fprintf_filtered(out, "  field_type = tdesc_create_flags (feature, \"%s\", %d);\n", type.name, int(type.size));
    for (const tdesc_type_flag &flag : type.flags)
      fprintf_filtered(out, "  tdesc_add_flag (field_type, %d, \"%s\");\n", flag.start, flag.name);
    break;
  // The scalar kinds end here. They are predefined and found by name, so they need no creation
  // call.
  default: error("C output is not supported type \"%s\".", type.name);
  }
  fputs_filtered("\n", out);
}

} // namespace

void print_c_tdesc(const target_desc &desc, std::string_view filename, ui_file &out) {
  std::string_view base = filename;
  // The name of the generated variable comes from the file name: "features/arm-core.xml" loses its
  // directory, is cut at the first dot to "arm-core" and becomes "arm_core", since a dash cannot
  // stand in a C identifier.
  if (size_t slash = base.rfind('/'); slash != std::string_view::npos) base = base.substr(slash + 1);
  std::string name(base.substr(0, base.find('.')));
  for (char &c : name)
    if (c == '-') c = '_';

  fputs_filtered("/* THIS FILE IS GENERATED.  -*- buffer-read-only: t -*- vi:set ro:\n", out);
  fprintf_filtered(out, "  Original: %s */\n\n", base);
  fputs_filtered("#include \"defs.h\"\n#include \"osabi.h\"\n#include \"target-descriptions.h\"\n\n", out);
  fprintf_filtered(out, "struct target_desc *tdesc_%s;\n", name);
  fprintf_filtered(out, "static void\ninitialize_tdesc_%s (void)\n{\n", name);
  fputs_filtered("  struct target_desc *result = allocate_target_description ();\n", out);
  fputs_filtered("  struct tdesc_feature *feature;\n", out);

  // The features are scanned ahead so that the helper variables are declared before the
  // statements. The flag keeps field_type from being declared twice, and the break does the same
  // for type.
  bool seen_types = false;
  for (const auto &feature : desc.features) {
    if (feature->types.empty()) continue;
    if (!seen_types) fputs_filtered("  struct tdesc_type *field_type;\n", out);
    seen_types = true;
    bool composite = false;
    for (const auto &type : feature->types)
      if ((type->kind == TDESC_TYPE_STRUCT || type->kind == TDESC_TYPE_UNION) && !type->fields.empty())
        composite = true;
    if (composite) {
      fputs_filtered("  struct tdesc_type *type;\n", out);
      break;
    }
  }
  fputs_filtered("\n", out);

  if (desc.arch != nullptr)
    fprintf_filtered(out, "  set_tdesc_architecture (result, orx_scan_arch (\"%s\"));\n\n", desc.arch->printable_name);
  // Printed only for a value strictly between the two markers, so an osabi that was never
  // recognised leaves no line.
  if (desc.osabi > VESK_OSABI_UNKNOWN && desc.osabi < VESK_OSABI_INVALID)
    fprintf_filtered(out, "  set_tdesc_osabi (result, osabi_from_tdesc_string (\"%s\"));\n\n",
                     veskarch_osabi_name(desc.osabi));
  for (const orx_arch_info *arch : desc.compatible)
    fprintf_filtered(out, "  tdesc_add_compatible (result, orx_scan_arch (\"%s\"));\n", arch->printable_name);
  if (!desc.compatible.empty()) fputs_filtered("\n", out);
  for (const target_desc::property &property : desc.properties)
    fprintf_filtered(out, "  set_tdesc_property (result, \"%s\", \"%s\");\n", property.key, property.value);

  for (const auto &feature : desc.features) {
    fprintf_filtered(out, "  feature = tdesc_create_feature (result, \"%s\");\n", feature->name);
    // Types go before registers and in the order of their creation, because the generated calls
    // look names up at once and would miss a type that came later.
    for (const auto &type : feature->types) print_c_type(*type, out);
    for (const auto &reg : feature->registers) {
      fprintf_filtered(out, "  tdesc_create_reg (feature, \"%s\", %ld, %d, ", reg->name, reg->target_regnum,
                       reg->save_restore);
      // A missing group must be printed as a bare NULL, which tdesc_create_reg takes as none; in
      // quotes it would become a group of that name.
      if (reg->group)
        fprintf_filtered(out, "\"%s\", ", *reg->group);
      else
        fputs_filtered("NULL, ", out);
      fprintf_filtered(out, "%d, \"%s\");\n", reg->bitsize, reg->type);
    }
    fputs_filtered("\n", out);
  }
  // The global variable is set last, when the description is complete.
  fprintf_filtered(out, "  tdesc_%s = result;\n}\n", name);
}

} // namespace vesk
