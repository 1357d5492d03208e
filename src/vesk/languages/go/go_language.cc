#include "vesk/languages/go/go_language.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/c/c_type_print.h"
#include "vesk/languages/c/c_value_print.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/value_format.h"

#include <cctype>
#include <optional>

namespace vesk {

namespace {

std::optional<veskarch_data_key<builtin_go_type>> &types_key() {
  static std::optional<veskarch_data_key<builtin_go_type>> key;
  return key;
}

builtin_go_type build_go_types(veskarch &arch) {
  veskarch *a = &arch;
  builtin_go_type t;
  t.builtin_void = arch_type(a, TYPE_CODE_VOID, 1, "void");
  t.builtin_char = arch_character_type(a, 8, true, "char");
  t.builtin_bool = arch_boolean_type(a, 8, false, "bool");
  t.builtin_int = arch_integer_type(a, veskarch_int_bit(a), false, "int");
  t.builtin_uint = arch_integer_type(a, veskarch_int_bit(a), true, "uint");
  t.builtin_uintptr = arch_integer_type(a, veskarch_ptr_bit(a), true, "uintptr");
  t.builtin_int8 = arch_integer_type(a, 8, false, "int8");
  t.builtin_int16 = arch_integer_type(a, 16, false, "int16");
  t.builtin_int32 = arch_integer_type(a, 32, false, "int32");
  t.builtin_int64 = arch_integer_type(a, 64, false, "int64");
  t.builtin_uint8 = arch_integer_type(a, 8, true, "uint8");
  t.builtin_uint16 = arch_integer_type(a, 16, true, "uint16");
  t.builtin_uint32 = arch_integer_type(a, 32, true, "uint32");
  t.builtin_uint64 = arch_integer_type(a, 64, true, "uint64");
  t.builtin_float32 = arch_float_type(a, 32, "float32", nullptr);
  t.builtin_float64 = arch_float_type(a, 64, "float64", nullptr);
  t.builtin_complex64 = arch_complex_type(a, "complex64", t.builtin_float32);
  t.builtin_complex128 = arch_complex_type(a, "complex128", t.builtin_float64);
  return t;
}

/// The package and the object of a dotted name: the text after the last dot, and the text between it and the dot
/// before (or all that is left).
std::pair<std::string, std::string> unpack_package_and_object(std::string_view buffer) {
  const size_t last_dot = buffer.rfind('.');
  vesk_assert(last_dot != std::string_view::npos);
  const std::string object(buffer.substr(last_dot + 1));
  const std::string_view rest = buffer.substr(0, last_dot);
  const size_t dot = rest.rfind('.');
  return {std::string(dot == std::string_view::npos ? rest : rest.substr(dot + 1)), object};
}

/// Go's string header: a pointer to the bytes and their count.
void print_go_string(type *t, int embedded_offset, ui_file &stream, value &original,
                     const value_print_options &options) {
  type *element = t->fields()[0].type->target();
  const uint8_t *bytes = value_contents_for_printing(original).data();
  const std::optional<int64_t> address = unpack_value_field_as_long(t, bytes, embedded_offset, 0, &original);
  if (!address) error("Unable to read string address");
  const std::optional<int64_t> length = unpack_value_field_as_long(t, bytes, embedded_offset, 1, &original);
  if (!length) error("Unable to read string length");
  if (options.addressprint) {
    fputs_filtered(paddress(get_type_arch(t), CORE_ADDR(*address)), stream);
    fputs_filtered(" ", stream);
  }
  if (*length < 0) {
    fprintf_filtered(stream, "<invalid length: %s>", plongest(*length));
    return;
  }
  val_print_string(element, {}, CORE_ADDR(*address), int(std::min<int64_t>(*length, INT32_MAX)), stream, options);
}

const op_print go_op_print_tab[] = {
    {",", BINOP_COMMA, PREC_COMMA, false},
    {"=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"|", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"^", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"&", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
    {"==", BINOP_EQUAL, PREC_EQUAL, false},
    {"!=", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {">>", BINOP_RSH, PREC_SHIFT, false},
    {"<<", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"%", BINOP_REM, PREC_MUL, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"^", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"*", UNOP_IND, PREC_PREFIX, false},
    {"&", UNOP_ADDR, PREC_PREFIX, false},
    {"unsafe.Sizeof ", UNOP_SIZEOF, PREC_PREFIX, false},
    {"++", UNOP_POSTINCREMENT, PREC_SUFFIX, false},
    {"--", UNOP_POSTDECREMENT, PREC_SUFFIX, false},
    {"", OP_NULL, PREC_PREFIX, false},
};

class go_language_defn final : public c_language_defn {
public:
  go_language_defn() : c_language_defn("go", "Go", language_go) {
    la_macro_expansion = macro_expansion_no;
    la_op_print_tab = go_op_print_tab;
  }
  int la_parser(parser_state &state) const override { return go_parse(state); }
  [[noreturn]] void la_error(const char *message) const override { go_error(pstate(), message); }
  std::string demangle(std::string_view mangled, int /*options*/) const override { return go_demangle(mangled); }
  void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) const override {
    if (show > 0) t = check_typedef(t);
    // A character array is what Go calls a string.
    if (t->code() == TYPE_CODE_ARRAY && check_typedef(t->target())->code() == TYPE_CODE_CHAR) {
      fputs_filtered("string", stream);
      return;
    }
    c_print_type(t, varstring, stream, show, level, flags);
  }
  void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) const override {
    type *resolved = check_typedef(t);
    if (resolved->code() == TYPE_CODE_STRUCT && go_classify_struct_type(resolved) == GO_TYPE_STRING && !options.raw) {
      print_go_string(resolved, embedded_offset, stream, original, options);
      return;
    }
    c_val_print(resolved, embedded_offset, address, stream, recurse, original, options);
  }
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override {
    const builtin_go_type &b = get_builtin_go_type(arch);
    info.primitive_type_vector = {b.builtin_void,      b.builtin_char,      b.builtin_bool,    b.builtin_int,
                                  b.builtin_uint,      b.builtin_uintptr,   b.builtin_int8,    b.builtin_int16,
                                  b.builtin_int32,     b.builtin_int64,     b.builtin_uint8,   b.builtin_uint16,
                                  b.builtin_uint32,    b.builtin_uint64,    b.builtin_float32, b.builtin_float64,
                                  b.builtin_complex64, b.builtin_complex128};
    info.string_char_type = b.builtin_char;
    info.bool_type_symbol = "bool";
    info.bool_type_default = b.builtin_bool;
  }
};

} // namespace

const builtin_go_type &get_builtin_go_type(veskarch *arch) { return *types_key()->get(arch); }

go_type go_classify_struct_type(type *t) {
  t = check_typedef(t);
  if (t->fields().size() != 2) return GO_TYPE_NONE;
  const field &data = t->fields()[0];
  const field &length = t->fields()[1];
  if (data.name == "__data" && length.name == "__length" && data.type != nullptr && length.type != nullptr) {
    type *data_type = check_typedef(data.type);
    if (data_type->code() == TYPE_CODE_PTR && check_typedef(length.type)->code() == TYPE_CODE_INT) {
      type *target = check_typedef(data_type->target());
      if (target->code() == TYPE_CODE_INT && target->length == 1 && target->name() == "uint8") return GO_TYPE_STRING;
    }
  }
  if (t->main_type->tag_name == "string") return GO_TYPE_STRING;
  return GO_TYPE_NONE;
}

std::optional<go_symbol_parts> unpack_mangled_go_symbol(std::string_view mangled) {
  go_symbol_parts parts;
  if (mangled == "__go_init_main") {
    parts.package = "main";
    parts.object = "init";
    return parts;
  }
  if (mangled == "main.main") {
    parts.package = "main";
    parts.object = "main";
    return parts;
  }
  if (!mangled.starts_with("go.") && !mangled.starts_with("libgo_")) return std::nullopt;
  if (mangled.find('@') != std::string_view::npos) return std::nullopt;
  const size_t last_dot = mangled.rfind('.');
  const size_t first_dot = mangled.find('.');
  if (first_dot == last_dot) return std::nullopt;
  if (last_dot + 1 == mangled.size() || mangled[last_dot - 1] == '.') return std::nullopt;

  std::string buffer(mangled);
  // The receiver of a method: ".N<len>_<type>" or ".pN<len>_<type>" where <len> is the length of <type>.
  for (size_t i = buffer.size(); i-- > 0;) {
    if (!std::isdigit(static_cast<unsigned char>(buffer[i]))) continue;
    const size_t digits_end = i + 1;
    size_t digits_start = i;
    while (digits_start > 0 && std::isdigit(static_cast<unsigned char>(buffer[digits_start - 1]))) --digits_start;
    i = digits_start;
    if (digits_end >= buffer.size() || buffer[digits_end] != '_') continue;
    if (digits_start == 0 || buffer[digits_start - 1] != 'N') continue;
    size_t marker;
    bool pointer = false;
    if (digits_start >= 2 && buffer[digits_start - 2] == '.') {
      marker = digits_start - 2;
    } else if (digits_start >= 3 && buffer[digits_start - 2] == 'p' && buffer[digits_start - 3] == '.') {
      marker = digits_start - 3;
      pointer = true;
    } else {
      continue;
    }
    const std::string receiver = buffer.substr(digits_end + 1);
    size_t number = 0;
    for (size_t k = digits_start; k < digits_end && number <= buffer.size(); ++k)
      number = number * 10 + size_t(buffer[k] - '0');
    if (number != receiver.size()) continue;
    if (marker == 0 || buffer[marker - 1] == '.') break;
    if (receiver.find('.') == std::string::npos) continue;
    auto [type_package, type_object] = unpack_package_and_object(receiver);
    parts.method_type_package = std::move(type_package);
    parts.method_type_object = std::move(type_object);
    parts.method_type_is_pointer = pointer;
    parts.is_method = true;
    buffer.resize(marker);
    break;
  }
  if (buffer.find('.') == std::string::npos) return std::nullopt;
  auto [package, object] = unpack_package_and_object(buffer);
  parts.package = std::move(package);
  parts.object = std::move(object);
  return parts;
}

std::string go_demangle(std::string_view mangled) {
  if (mangled.empty()) return {};
  std::optional<go_symbol_parts> parts = unpack_mangled_go_symbol(mangled);
  if (!parts) return {};
  std::string result;
  if (parts->is_method) {
    if (parts->method_type_is_pointer) result += "(*";
    result += parts->method_type_package + "." + parts->method_type_object;
    if (parts->method_type_is_pointer) result += ")";
    result += ".";
  } else {
    result += parts->package + ".";
  }
  result += parts->object;
  return result;
}

std::string go_main_name() {
  if (lookup_minimal_symbol("main.main")) return "main.main";
  return {};
}

std::optional<std::string> go_symbol_package_name(const symbol &sym) {
  if (sym.ginfo.language != language_go)
    internal_error(__FILE__, __LINE__, "%s", "SYMBOL_LANGUAGE (sym) == language_go");
  std::optional<go_symbol_parts> parts = unpack_mangled_go_symbol(sym.ginfo.name);
  if (!parts) return std::nullopt;
  return parts->package;
}

std::optional<std::string> go_block_package_name(const block *b) {
  for (; b != nullptr; b = b->superblock) {
    if (b->function == nullptr) continue;
    // Go expressions are also read in the functions of other languages, which have no package.
    if (b->function->ginfo.language != language_go) return std::nullopt;
    return go_symbol_package_name(*b->function);
  }
  return std::nullopt;
}

void _initialize_go_language() {
  types_key().emplace(veskarch_data_key<builtin_go_type>::post(build_go_types));
  static const go_language_defn language;
  add_language(language);
  set_language_demangler(language_go, [](std::string_view mangled) { return go_demangle(mangled); });
  add_main_name_hook(go_main_name);
  set_go_package_name_hook([](std::string_view linkage_name) {
    std::optional<go_symbol_parts> parts = unpack_mangled_go_symbol(linkage_name);
    return parts ? parts->package : std::string();
  });
}

} // namespace vesk
