/*
 * Recognises files by offering them to linker plug-ins loaded at run time, and presents the
 * symbols a plug-in reports as the file's own. `object_p` goes through the candidates;
 * `is_claimed_by` loads one, whose `onload` calls back to register a hook, and then passes the
 * file to that hook. While the hook runs, the plug-in calls `add_symbols`, which fills the file's
 * `plugin_data`. `canonicalize_symtab` only reads that data, so it needs a successful `object_p`
 * first.
 */
#include "orx/plugin/plugin.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <span>
#include <sys/stat.h>

#include "formats/plugin_api.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/output_stream.h"
#include "libquarn/product.h"
#include "libquarn/relative_prefix.h"
#include "orx/core/error.h"
#include "orx/core/library.h"
#include "orx/core/operations.h"

namespace {

// Symbols made for the file point at `text` and `common` in here, so this object has to live as
// long as they do.
struct plugin_data : orx_private_data {
  // A plug-in says nothing of sections, so its symbols lie in stand-ins that are on no list.
  asection text = {.name = ".text"};
  asection common = {.name = "*COM*", .flags = SEC_IS_COMMON};
  orx_symbol_table symbols;
  /// What the plug-in reported that the interface gives no meaning to; a file with a fault cannot be listed.
  std::string fault;
};

/// The interface gives the registering call no context to keep this in.
ld_plugin_claim_file_handler registered_claim_file = nullptr;

ld_plugin_status register_claim_file(ld_plugin_claim_file_handler handler) {
  registered_claim_file = handler;
  return LDPS_OK;
}

// Formats twice: the first pass has no buffer and only measures, the second writes. The argument
// list is restarted in between because the first pass uses it up. For "%d files" with 12 the first
// pass gives 8, and the second may write 9 bytes, the last being the terminator that the string
// already holds. A negative result, which means a formatting error, is taken as length 0.
ld_plugin_status message(int /*level*/, const char *text_format, ...) {
  va_list arguments;
  va_start(arguments, text_format);
  std::string text(static_cast<size_t>(std::max(std::vsnprintf(nullptr, 0, text_format, arguments), 0)), '\0');
  va_end(arguments);
  va_start(arguments, text_format);
  std::vsnprintf(text.data(), text.size() + 1, text_format, arguments);
  va_end(arguments);
  standard_output().print("orx plugin: %s\n", text);
  return LDPS_OK;
}

constexpr bool is_known_kind(int kind) { return kind >= LDPK_DEF && kind <= LDPK_COMMON; }

// The name is copied into the file's memory, so it does not depend on how long the plug-in keeps
// its table. Weak symbols carry `BSF_GLOBAL` as well as `BSF_WEAK`; whether one is defined shows
// only in its section.
asymbol *make_symbol(orx &file, const ld_plugin_symbol &reported) {
  plugin_data &data = file.data<plugin_data>();
  asymbol *symbol = orx_make_empty_symbol(file);
  symbol->name = file.memory.copy(reported.name ? reported.name : "");
  // A kind that the interface does not have says nothing of the symbol: it is listed, with no flags, among the rest.
  orx_assert(is_known_kind(reported.def));
  symbol->flags.set(BSF_GLOBAL, is_known_kind(reported.def));
  symbol->flags.set(BSF_WEAK, reported.def == LDPK_WEAKDEF || reported.def == LDPK_WEAKUNDEF);
  if (reported.def == LDPK_COMMON)
    symbol->section = &data.common;
  else if (reported.def == LDPK_UNDEF || reported.def == LDPK_WEAKUNDEF)
    symbol->section = orx_und_section_ptr;
  else
    symbol->section = &data.text;
  return symbol;
}

// `handle` is the file that `is_claimed_by` put into the input description. The returned status
// goes to the plug-in alone, so a bad count is also kept in `fault` for `object_p` to find.
ld_plugin_status add_symbols(void *handle, int count, const ld_plugin_symbol *symbols) {
  orx &file = *static_cast<orx *>(handle);
  plugin_data &data = file.make_data<plugin_data>();
  // This has to precede the conversion to `size_t`, which would turn -1 into the largest size
  // there is.
  if (count < 0 || (count > 0 && !symbols)) {
    data.fault = count < 0 ? format("a symbol count of %d", count) : format("%d symbols but no table", count);
    return LDPS_ERR;
  }
  const std::span reported(symbols, static_cast<size_t>(count));
  for (const ld_plugin_symbol &symbol : reported) data.symbols.push_back(make_symbol(file, symbol));
  file.flags.set(HAS_SYMS, !data.symbols.empty());
  file.symcount = static_cast<unsigned>(data.symbols.size());
  return LDPS_OK;
}

/// Loads a plug-in, for good, and returns the hook that it registers; null when it is of no use.
ld_plugin_claim_file_handler load(const std::string &path) {
  // `RTLD_NOW` makes an unresolved symbol fail here and not in the middle of a later call. The
  // library is not closed, since the returned hook is code inside it.
  void *library = ::dlopen(path.c_str(), RTLD_NOW);
  if (!library) {
    orx_error_handler("%s", ::dlerror());
    return nullptr;
  }
  const auto onload = reinterpret_cast<ld_plugin_onload>(::dlsym(library, "onload"));
  // The plug-in is given no length for this list; the `LDPT_NULL` entry marks its end.
  ld_plugin_tv vector[] = {{LDPT_MESSAGE, {.message = message}},
                           {LDPT_REGISTER_CLAIM_FILE_HOOK, {.register_claim_file = register_claim_file}},
                           {LDPT_ADD_SYMBOLS, {.add_symbols = add_symbols}},
                           {LDPT_NULL, {.number = 0}}};
  return onload && onload(vector) == LDPS_OK ? registered_claim_file : nullptr;
}

bool is_claimed_by(const std::string &plugin, orx &file) {
  const ld_plugin_claim_file_handler claim_file = load(plugin);
  const orx *outermost = &file;
  while (outermost->my_archive) outermost = outermost->my_archive;
  // The plug-in reads through a descriptor, so a file that exists only in memory cannot be offered
  // to it.
  if (!claim_file || outermost->flags.any(ORX_IN_MEMORY)) return false;
  const auto descriptor = file_descriptor::open_for_reading(outermost->filename);
  if (!descriptor) return false;

  // For an archive member, `name` is the member's but the descriptor belongs to the outermost
  // archive; `offset` and `filesize` tell the plug-in which bytes to read.
  const ld_plugin_input_file input = {.name = file.filename.c_str(),
                                      .fd = descriptor.get(),
                                      .offset = static_cast<off_t>(file.origin),
                                      .filesize = static_cast<off_t>(file.image.size()),
                                      .handle = &file};
  // Until a plug-in reports some, the file has no symbols.
  add_symbols(&file, 0, nullptr);
  // Starts at 0 so that a hook which leaves it alone has not claimed the file.
  int claimed = 0;
  claim_file(&input, &claimed);
  return claimed != 0;
}

/// The regular files of the installation's plug-in directory, in directory order.
std::vector<std::string> installed_plugins(std::string_view program_path) {
  const std::string configured = format("%s/orx-plugins/", product::lib_directory);
  const std::string directory =
      make_relative_prefix(program_path, format("%s/", product::bin_directory), configured).value_or(configured);
  std::vector<std::string> plugins;
  const auto close_listing = [](DIR *listing) { ::closedir(listing); };
  const std::unique_ptr<DIR, decltype(close_listing)> listing(::opendir(directory.c_str()));
  // A directory that cannot be opened gives a null listing and so an empty result, not an error.
  while (const dirent *entry = listing ? ::readdir(listing.get()) : nullptr) {
    std::string path = directory + entry->d_name;
    struct stat status = {};
    // `stat` follows links, so a link to a regular file counts, while "." and ".." drop out as
    // directories.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) plugins.push_back(std::move(path));
  }
  return plugins;
}

// A plug-in named in the settings replaces the installed ones; it is not tried in addition to
// them.
std::vector<std::string> plugins_to_try(const orx_settings &settings) {
  if (!settings.plugin.empty()) return {settings.plugin};
  if (settings.program_path.empty()) return {};
  return installed_plugins(settings.program_path);
}

class plugin_target final : public orx_target {
public:
  constexpr plugin_target()
      : orx_target(
            {.name = "plugin",
             .byteorder = ORX_ENDIAN_LITTLE,
             .header_byteorder = ORX_ENDIAN_LITTLE,
             .object_flags =
                 HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS | DYNAMIC | WP_TEXT | D_PAGED,
             .section_flags = SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_CODE | SEC_DATA | SEC_ROM | SEC_HAS_CONTENTS,
             .archives = archive_style::system_v}) {}

  bool object_p(orx &file) const override {
    for (const std::string &plugin : plugins_to_try(file.library.settings)) {
      if (!is_claimed_by(plugin, file)) continue;
      // A fault matters only once the plug-in has claimed the file. It then ends the search, and
      // later plug-ins are not asked.
      if (const std::string &fault = file.data<plugin_data>().fault; !fault.empty()) {
        orx_error_handler("%B: %s reported %s", file, plugin, fault);
        return orx_fail(orx_error_bad_value);
      }
      file.flags |= ORX_PLUGIN;
      return true;
    }
    return orx_fail(orx_error_wrong_format);
  }

  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override {
    return file.data<plugin_data>().symbols;
  }

  bool is_local_label_name(std::string_view) const override { return false; }
};

constexpr plugin_target plugin;

} // namespace

const orx_target &plugin_vec() { return plugin; }
