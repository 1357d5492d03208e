#include "vesk/arch/veskarch.h"

#include "libquarn/floatformat.h"
#include "orx/core/architecture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/value.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

/// The generated functions reach the components through this.
struct veskarch_access {
  static veskarch *make() { return new veskarch(); }
  static void destroy(veskarch *arch) { delete arch; }

#define VESK_VALUE(name, type, init, predicate, dump)                                                                  \
  static type &name(veskarch *arch) { return arch->name; }
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset) VESK_VALUE(name, type, init, predicate, dump)
#define VESK_METHOD(name, vector, result, params, args, init, predicate)                                               \
  static veskarch_##name##_ftype *&name(veskarch *arch) { return arch->name; }
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
};

namespace {

/// What the rows say of themselves, so that a lost or doubled row shows when compiling.
struct component_row {
  std::string_view name;
  bool predicate;
};
#define VESK_VALUE(name, type, init, predicate, dump) {#name, predicate},
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset) {#name, predicate},
#define VESK_METHOD(name, vector, result, params, args, init, predicate) {#name, predicate},
constexpr component_row component_rows[] = {
#include "vesk/arch/veskarch_components.def"
};
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
static_assert(std::size(component_rows) == 161 &&
              std::ranges::count_if(component_rows, &component_row::predicate) == 67);

/// The accessor and predicate checks: an internal error whose assertion names the accessor.
[[noreturn]] void failed(const char *function, const char *condition) {
  assertion_failed(__FILE__, __LINE__, function, condition);
}

void check_vector(veskarch *arch, const char *function) {
  if (arch == nullptr) failed(function, "veskarch != NULL");
}

void trace(const char *function) {
  if (veskarch_debug() >= 2) fprintf_unfiltered(*vesk_stdlog(), "%s called\n", function);
}

} // namespace

unsigned &veskarch_debug() {
  static unsigned level = 0;
  return level;
}

void veskarch_data_failed(const char *condition) { assertion_failed(__FILE__, __LINE__, "veskarch_data", condition); }

// Accessors, setters and predicates. Each row's functions bind its name to one of these.

namespace {

template <class T> bool is_set(const T &value) { return value != T{}; }

/// The accessor of a value: the vector must exist, and `set debug arch 2` traces every call.
template <auto component> auto read_value(veskarch *arch, const char *function) {
  check_vector(arch, function);
  trace(function);
  return component(arch);
}

/// The accessor of a value that must be given: one left `unset` is an internal error.
template <auto component, class T>
T read_given_value(veskarch *arch, const char *function, T unset, const char *condition) {
  check_vector(arch, function);
  if (component(arch) == unset) failed(function, condition);
  trace(function);
  return component(arch);
}

/// Whether a method is passed the vector as its first argument.
template <class Method> constexpr bool takes_vector = false;
template <class Result, class... Parameters> constexpr bool takes_vector<Result (*)(veskarch *, Parameters...)> = true;

/// The accessor of a method: a method that the vector lacks is an internal error.
template <auto component, class... Arguments>
decltype(auto) call_method(veskarch *arch, const char *function, const char *condition, Arguments &&...arguments) {
  check_vector(arch, function);
  auto *method = component(arch);
  if (method == nullptr) failed(function, condition);
  trace(function);
  if constexpr (takes_vector<decltype(method)>)
    return method(arch, std::forward<Arguments>(arguments)...);
  else
    return method(std::forward<Arguments>(arguments)...);
}

/// A predicate: whether the component differs from its empty value.
template <auto component> int has_component(veskarch *arch, const char *function) {
  check_vector(arch, function);
  return is_set(component(arch));
}

/// The accessor of what the vector was requested with.
template <class T> T read_request(veskarch *arch, const char *function, T veskarch::*member) {
  check_vector(arch, function);
  trace(function);
  return arch->*member;
}

} // namespace

#define VESK_PREDICATE_0(name)
#define VESK_PREDICATE_1(name)                                                                                         \
  int veskarch_##name##_p(veskarch *arch) { return has_component<veskarch_access::name>(arch, "veskarch_" #name "_p"); }
#define VESK_VALUE(name, type, init, predicate, dump)                                                                  \
  type veskarch_##name(veskarch *arch) { return read_value<veskarch_access::name>(arch, "veskarch_" #name); }          \
  void set_veskarch_##name(veskarch *arch, type name) { veskarch_access::name(arch) = name; }                          \
  VESK_PREDICATE_##predicate(name)
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset)                                                   \
  type veskarch_##name(veskarch *arch) {                                                                               \
    return read_given_value<veskarch_access::name>(arch, "veskarch_" #name, static_cast<type>(unset),                  \
                                                   "veskarch->" #name " != " #unset);                                  \
  }                                                                                                                    \
  void set_veskarch_##name(veskarch *arch, type name) { veskarch_access::name(arch) = name; }                          \
  VESK_PREDICATE_##predicate(name)
#define VESK_METHOD(name, vector, result, params, args, init, predicate)                                               \
  result veskarch_##name VESK_SIG_arch params {                                                                        \
    return call_method<veskarch_access::name>(arch, "veskarch_" #name,                                                 \
                                              "veskarch->" #name " != NULL" VESK_ARGUMENTS args);                      \
  }                                                                                                                    \
  void set_veskarch_##name(veskarch *arch, veskarch_##name##_ftype *name) { veskarch_access::name(arch) = name; }      \
  VESK_PREDICATE_##predicate(name)
#define VESK_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
#undef VESK_ARGUMENTS
#undef VESK_PREDICATE_0
#undef VESK_PREDICATE_1

const orx_arch_info *veskarch_orx_arch_info(veskarch *arch) {
  return read_request(arch, "veskarch_orx_arch_info", &veskarch::arch_info);
}
orx_endian veskarch_byte_order(veskarch *arch) {
  return read_request(arch, "veskarch_byte_order", &veskarch::byte_order);
}
orx_endian veskarch_byte_order_for_code(veskarch *arch) {
  return read_request(arch, "veskarch_byte_order_for_code", &veskarch::byte_order_for_code);
}
vesk_osabi veskarch_osabi(veskarch *arch) { return read_request(arch, "veskarch_osabi", &veskarch::osabi); }
const target_desc *veskarch_target_desc(veskarch *arch) {
  return read_request(arch, "veskarch_target_desc", &veskarch::tdesc);
}

struct veskarch_tdep *veskarch_tdep(veskarch *arch) {
  trace("veskarch_tdep");
  return arch->tdep;
}

// Life.

veskarch *veskarch_alloc(const veskarch_info &info, struct veskarch_tdep *tdep) {
  veskarch *arch = veskarch_access::make();
  arch->tdep = tdep;
  arch->arch_info = info.arch_info;
  arch->byte_order = info.byte_order;
  arch->byte_order_for_code = info.byte_order_for_code;
  arch->osabi = info.osabi;
  arch->tdesc = info.tdesc;
#define VESK_VALUE(name, type, init, predicate, dump) veskarch_access::name(arch) = init;
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset) veskarch_access::name(arch) = init;
#define VESK_METHOD(name, vector, result, params, args, init, predicate) veskarch_access::name(arch) = init;
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
  return arch;
}

void veskarch_free(veskarch *arch) {
  if (arch == nullptr) failed("veskarch_free", "arch != NULL");
  if (arch->initialized_p) failed("veskarch_free", "!arch->initialized_p");
  veskarch_access::destroy(arch);
}

void *veskarch_obstack_zalloc(veskarch *arch, size_t size) {
  void *memory = arch->obstack.allocate(size == 0 ? 1 : size);
  std::memset(memory, 0, size);
  return memory;
}

void verify_veskarch(veskarch *arch) {
  using a = veskarch_access;
  std::string labels;
  auto label = [&](const char *name) { labels += ::format("\n\t%s", name); };
  if (arch->byte_order == ORX_ENDIAN_UNKNOWN) label("byte-order");
  if (arch->arch_info == nullptr) label("orx_arch_info");
  if (a::half_format(arch) == nullptr) a::half_format(arch) = floatformats_ieee_half;
  if (a::float_format(arch) == nullptr) a::float_format(arch) = floatformats_ieee_single;
  if (a::double_format(arch) == nullptr) a::double_format(arch) = floatformats_ieee_double;
  if (a::long_double_format(arch) == nullptr) a::long_double_format(arch) = floatformats_ieee_double;
  if (a::addr_bit(arch) == 0) a::addr_bit(arch) = a::ptr_bit(arch);
  if (a::dwarf2_addr_size(arch) == 0) a::dwarf2_addr_size(arch) = a::ptr_bit(arch) / 8;
  if (a::char_signed(arch) == -1) a::char_signed(arch) = 1;
  if (a::num_regs(arch) == -1) label("num_regs");
  if (a::register_name(arch) == nullptr) label("register_name");
  if (a::skip_prologue(arch) == nullptr) label("skip_prologue");
  if (a::inner_than(arch) == nullptr) label("inner_than");
  if (a::breakpoint_from_pc(arch) == nullptr) label("breakpoint_from_pc");
  if (a::print_insn(arch) == nullptr) label("print_insn");
  if ((a::displaced_step_free_closure(arch) == nullptr) != (a::displaced_step_copy_insn(arch) == nullptr))
    label("displaced_step_free_closure");
  if ((a::displaced_step_location(arch) == nullptr) != (a::displaced_step_copy_insn(arch) == nullptr))
    label("displaced_step_location");
  if (!labels.empty()) internal_error(__FILE__, __LINE__, "verify_veskarch: the following are invalid ...%s", labels);
  set_type_layout(arch, type_layout{
                            .short_bit = unsigned(a::short_bit(arch)),
                            .int_bit = unsigned(a::int_bit(arch)),
                            .long_bit = unsigned(a::long_bit(arch)),
                            .long_long_bit = unsigned(a::long_long_bit(arch)),
                            .ptr_bit = unsigned(a::ptr_bit(arch)),
                            .addr_bit = unsigned(a::addr_bit(arch)),
                            .half_bit = unsigned(a::half_bit(arch)),
                            .float_bit = unsigned(a::float_bit(arch)),
                            .double_bit = unsigned(a::double_bit(arch)),
                            .long_double_bit = unsigned(a::long_double_bit(arch)),
                            .char_signed = a::char_signed(arch) != 0,
                            .order = arch->byte_order == ORX_ENDIAN_LITTLE ? ::byte_order::little : ::byte_order::big,
                            .half_format = a::half_format(arch),
                            .float_format = a::float_format(arch),
                            .double_format = a::double_format(arch),
                            .long_double_format = a::long_double_format(arch),
                        });
}

// The dump.

namespace {

std::string dump_int(LONGEST value) { return plongest(value); }
std::string dump_addr(CORE_ADDR value) { return core_addr_to_string_nz(value); }
std::string dump_format(const floatformat *const *pair) {
  return pair != nullptr && pair[0] != nullptr ? std::string(pair[0]->name) : "(null)";
}
std::string dump_string(const char *text) { return text != nullptr ? text : "(null)"; }
std::string dump_strings(const char *const *list) {
  if (list == nullptr) return "(null)";
  std::string text;
  for (const char *const *entry = list; *entry != nullptr; ++entry) {
    if (!text.empty()) text += ", ";
    text += *entry;
  }
  return text.substr(0, 99);
}
std::string dump_host(const void *pointer) { return host_address_to_string(pointer); }
template <class F> std::string dump_method(F *method) { return "<" + host_address_to_string(method) + ">"; }

struct dump_item {
  std::string name, lines;
};

} // namespace

void veskarch_dump(veskarch *arch, ui_file &file) {
  std::vector<dump_item> items;
  auto add = [&](const char *name, const std::string &text, int predicate = -1) {
    std::string lines;
    if (predicate >= 0) lines = ::format("veskarch_dump: veskarch_%s_p() = %d\n", name, predicate);
    lines += ::format("veskarch_dump: %s = %s\n", name, text);
    items.push_back({name, lines});
  };
#define VESK_PREDICATE_0(name) -1
#define VESK_PREDICATE_1(name) veskarch_##name##_p(arch)
#define VESK_VALUE(name, type, init, predicate, dump)                                                                  \
  add(#name, dump_##dump(veskarch_access::name(arch)), VESK_PREDICATE_##predicate(name));
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset) VESK_VALUE(name, type, init, predicate, dump)
#define VESK_METHOD(name, vector, result, params, args, init, predicate)                                               \
  add(#name, dump_method(veskarch_access::name(arch)), VESK_PREDICATE_##predicate(name));
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
#undef VESK_PREDICATE_0
#undef VESK_PREDICATE_1
  add("orx_arch_info", arch->arch_info ? std::string(arch->arch_info->printable_name) : "(null)");
  add("byte_order", dump_int(arch->byte_order));
  add("byte_order_for_code", dump_int(arch->byte_order_for_code));
  add("osabi", dump_int(arch->osabi));
  add("target_desc", host_address_to_string(arch->tdesc));
  std::stable_sort(items.begin(), items.end(), [](const dump_item &x, const dump_item &y) {
    return std::strcmp(x.name.c_str(), y.name.c_str()) < 0;
  });
  fprintf_unfiltered(file, "veskarch_dump: VESK_NM_FILE = %s\n", "<not-defined>");
  for (const dump_item &item : items) fputs_unfiltered(item.lines, file);
  if (arch->dump_tdep != nullptr) arch->dump_tdep(arch, file);
}

} // namespace vesk
