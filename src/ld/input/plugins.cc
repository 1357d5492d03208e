#include "ld/input/plugins.h"

#include "ld/input/plugin_symbols.h"
#include "ld/linker.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/number_parsing.h"
#include "libquarn/product.h"
#include "orx/core/file_io.h"
#include "orx/core/open.h"

#include <cstdarg>
#include <dlfcn.h>

namespace ld {
namespace {

/// The host whose plug-in is running. The interface gives its entry points no other way to find it.
plugin_host *calling_host = nullptr;

/// Major * 100 + minor.
int version_number() {
  constexpr unsigned decimal = 10;
  constexpr uint64_t minor_range = 100;
  const auto major = scan_unsigned(product::corvel_version, decimal);
  const auto minor = scan_unsigned(product::corvel_version.substr(major.length + 1), decimal);
  return static_cast<int>(major.value * minor_range + minor.value);
}

ld_plugin_output_file_type output_kind(const orx_link_info &info) {
  if (info.relocatable) return LDPO_REL;
  if (!info.executable) return LDPO_DYN;
  return info.pie ? LDPO_PIE : LDPO_EXEC;
}

/// The arguments of a message, up to the first that is of a kind that a plug-in cannot have.
std::vector<message_argument> message_arguments(std::string_view format, va_list list) {
  std::vector<message_argument> arguments;
  while (format.find('%') != std::string_view::npos) {
    format.remove_prefix(format.find('%') + 1);
    const auto directive = message_directive::take(format);
    const argument_kind kind = directive.argument();
    if (kind == argument_kind::text) {
      const char *text = va_arg(list, const char *);
      arguments.emplace_back(std::string_view(text ? text : ""));
    } else if (kind == argument_kind::file) {
      arguments.emplace_back(va_arg(list, const orx *));
    } else if (directive.letter == 'd' && !directive.is_long) {
      arguments.emplace_back(static_cast<uint64_t>(va_arg(list, int)));
    } else if (directive.letter == 'u' && !directive.is_long) {
      arguments.emplace_back(uint64_t{va_arg(list, unsigned)});
    } else if (kind == argument_kind::number) {
      arguments.emplace_back(va_arg(list, uint64_t));
    } else if (kind != argument_kind::none) {
      break;
    }
  }
  return arguments;
}

} // namespace

/// What the transfer vector offers. These may only be called from within a plug-in's hook.
struct plugin_entry_points {
  static plugin_host &host() {
    if (!calling_host) {
      standard_error().print("%s: a plugin has called the linker out of turn\n", program_name());
      xexit(EXIT_FAILURE);
    }
    return *calling_host;
  }

  template <auto Slot, class Handler> static ld_plugin_status register_hook(Handler handler) {
    host().called_plugin_->*Slot = handler;
    return LDPS_OK;
  }

  static ld_plugin_status add_symbols(void *handle, int count, const ld_plugin_symbol *symbols) {
    if (!handle || count < 0) return LDPS_ERR;
    return add_plugin_symbols(host().link_, *static_cast<orx *>(handle), {symbols, static_cast<size_t>(count)});
  }

  template <ld_plugin_symbol_resolution Exported>
  static ld_plugin_status get_symbols(const void *handle, int count, ld_plugin_symbol *symbols) {
    if (!handle || count < 0) return LDPS_ERR;
    resolve_plugin_symbols(host().link_, host().called_plugin_->name, *static_cast<const orx *>(handle),
                           {symbols, static_cast<size_t>(count)}, Exported);
    return LDPS_OK;
  }

  template <input_file_kind Kind> static ld_plugin_status add_input(const char *path) {
    host().link_.tree.lang_add_input_file(path, Kind);
    return LDPS_OK;
  }

  static ld_plugin_status set_extra_library_path(const char *path) {
    host().link_.search.ldfile_add_library_path(path, false);
    return LDPS_OK;
  }

  static ld_plugin_status message(int level, const char *format, ...) {
    va_list list;
    va_start(list, format);
    const std::vector<message_argument> arguments = message_arguments(format, list);
    va_end(list);
    const bool is_error = level != LDPL_INFO && level != LDPL_WARNING;
    const std::string prefix = !is_error ? "" : level == LDPL_FATAL ? "%P%F: " : "%P%X: ";
    host().link_.report.vfinfo(is_error ? standard_error() : standard_output(), prefix + format + "\n", arguments,
                               level != LDPL_INFO);
    return LDPS_OK;
  }
};

void plugin_host::library_closer::operator()(void *handle) const { dlclose(handle); }

template <class Hook, class... Args> ld_plugin_status plugin_host::call(plugin &called, Hook hook, Args... arguments) {
  // The plug-in may write to the same streams by its own means.
  standard_output().flush();
  calling_host = this;
  called_plugin_ = &called;
  const ld_plugin_status status = hook(arguments...);
  calling_host = nullptr;
  return status;
}

void plugin_host::plugin_opt_plugin(std::string_view name) {
  plugin opened{std::string(name), {}};
  opened.dlhandle.reset(dlopen(opened.name.c_str(), RTLD_NOW));
  if (!opened.dlhandle) link_.report.fatal("%P%F: %s: error loading plugin: %s\n", name, dlerror());
  plugins_.push_back(std::move(opened));
}

bool plugin_host::plugin_opt_plugin_arg(std::string_view argument) {
  if (plugins_.empty()) return false;
  // These name libraries to be searched again, which this linker does by itself.
  if (!argument.starts_with("-pass-through=") && !argument.starts_with("--pass-through="))
    plugins_.back().args.emplace_back(argument);
  return true;
}

std::vector<ld_plugin_tv> plugin_host::transfer_vector(const plugin &receiver) const {
  using entry = plugin_entry_points;
  std::vector<ld_plugin_tv> vector = {
      {LDPT_MESSAGE, {.message = entry::message}},
      {LDPT_API_VERSION, {.number = LD_PLUGIN_API_VERSION}},
      {LDPT_OSTREL_LD_VERSION, {.number = version_number()}},
      {LDPT_LINKER_OUTPUT, {.number = output_kind(link_.link_info)}},
      {LDPT_OUTPUT_NAME, {.text = link_.tree.keep(link_.options.output_filename).data()}},
      {LDPT_REGISTER_CLAIM_FILE_HOOK, {.register_claim_file = entry::register_hook<&plugin::claim_file_handler>}},
      {LDPT_REGISTER_ALL_SYMBOLS_READ_HOOK,
       {.register_all_symbols_read = entry::register_hook<&plugin::all_symbols_read_handler>}},
      {LDPT_REGISTER_CLEANUP_HOOK, {.register_cleanup = entry::register_hook<&plugin::cleanup_handler>}},
      {LDPT_ADD_SYMBOLS, {.add_symbols = entry::add_symbols}},
      {LDPT_GET_INPUT_FILE, {.get_input_file = [](const void *, ld_plugin_input_file *) { return LDPS_ERR; }}},
      {LDPT_RELEASE_INPUT_FILE, {.release_input_file = [](const void *) { return LDPS_ERR; }}},
      {LDPT_GET_SYMBOLS, {.get_symbols = entry::get_symbols<LDPR_PREVAILING_DEF>}},
      {LDPT_GET_SYMBOLS_V2, {.get_symbols = entry::get_symbols<LDPR_PREVAILING_DEF_IRONLY_EXP>}},
      {LDPT_ADD_INPUT_FILE, {.add_path = entry::add_input<input_file_kind::file>}},
      {LDPT_ADD_INPUT_LIBRARY, {.add_path = entry::add_input<input_file_kind::library>}},
      {LDPT_SET_EXTRA_LIBRARY_PATH, {.add_path = entry::set_extra_library_path}},
  };
  for (const std::string &argument : receiver.args) vector.push_back({LDPT_OPTION, {.text = argument.c_str()}});
  vector.push_back({LDPT_NULL, {}});
  return vector;
}

void plugin_host::plugin_load_plugins() {
  for (plugin &each : plugins_) {
    void *onload = dlsym(each.dlhandle.get(), "onload");
    if (!onload) onload = dlsym(each.dlhandle.get(), "_onload");
    if (!onload) link_.report.fatal("%P%F: %s: error loading plugin: %s\n", each.name, dlerror());
    std::vector<ld_plugin_tv> vector = transfer_vector(each);
    if (const int status = call(each, reinterpret_cast<ld_plugin_onload>(onload), vector.data()); status != LDPS_OK)
      link_.report.fatal("%P%F: %s: plugin error: %d\n", each.name, status);
    link_.link_info.notice_all = link_.link_info.lto_plugin_active = true;
  }
}

void plugin_host::plugin_maybe_claim(lang_input_statement_type &input) {
  orx &original = *input.the_orx;
  const orx *container = &original;
  while (container->my_archive) container = container->my_archive;
  const file_descriptor descriptor = file_descriptor::open_for_reading(container->filename);
  if (!descriptor) return;

  std::unique_ptr<orx> dummy = plugin_get_ir_dummy_orx(link_, original);
  input.claimed = offer({.name = link_.tree.keep(container->filename).data(),
                         .fd = descriptor.get(),
                         .offset = static_cast<off_t>(original.origin),
                         .filesize = static_cast<off_t>(orx_get_size(original)),
                         .handle = dummy.get()});
  if (!input.claimed) return;
  if (!orx_make_readable(*dummy)) link_.report.fatal("could not create dummy IR orx: %F%E\n");
  input.the_orx = dummy.get();
  input.owned_orx = std::move(dummy);
}

bool plugin_host::offer(const ld_plugin_input_file &file) {
  for (plugin &each : plugins_) {
    int claimed = 0;
    if (each.claim_file_handler && call(each, each.claim_file_handler, &file, &claimed) != LDPS_OK)
      link_.report.fatal("%P%F: %s: plugin reported error claiming file\n", each.name);
    if (claimed) return true;
  }
  return false;
}

void plugin_host::plugin_call_all_symbols_read() {
  no_more_claiming_ = true;
  const plugin *error_plugin = nullptr;
  for (plugin &each : plugins_)
    if (each.all_symbols_read_handler && call(each, each.all_symbols_read_handler) != LDPS_OK) error_plugin = &each;
  if (error_plugin) link_.report.fatal("%P%F: %s: plugin reported error after all symbols read\n", error_plugin->name);
}

void plugin_host::plugin_call_cleanup() {
  for (plugin &each : plugins_) {
    const ld_plugin_cleanup_handler cleanup = std::exchange(each.cleanup_handler, nullptr);
    if (!cleanup) continue;
    if (const int status = call(each, cleanup); status != LDPS_OK)
      link_.report.einfo("%P: %s: error in plugin cleanup: %d (ignored)\n", each.name, status);
    each.dlhandle.reset();
  }
  calling_host = nullptr;
}

void plugin_host::plugin_notice(orx_link_hash_entry &noticed, orx_link_hash_entry *target, const link_place &place,
                                symbol_flags flags) {
  orx_link_hash_entry &entry = noticed.type == orx_link_hash_warning ? *noticed.link : noticed;
  if (is_ir_dummy(place.file)) return;
  if (target) {
    if (entry.type != orx_link_hash_new) entry.non_ir_ref = true;
    if (entry.type != orx_link_hash_new || target->type == orx_link_hash_new) target->non_ir_ref = true;
  } else if (flags.any(BSF_WARNING | BSF_CONSTRUCTOR)) {
    return;
  } else if (orx_is_und_section(place.section)) {
    // Messages should name a real file.
    if (entry.is_undefined() && (!entry.aorx || is_ir_dummy(entry.aorx))) entry.aorx = place.file;
    entry.non_ir_ref = true;
  } else if (orx *owner = entry.owner(); !entry.is_undefined() && is_ir_dummy(owner)) {
    // The real definition takes the place of the plug-in's without counting as a second one.
    entry.type = orx_link_hash_undefweak;
    entry.aorx = owner;
  }
}

} // namespace ld
