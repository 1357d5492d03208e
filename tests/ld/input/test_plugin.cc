// A linker plug-in that its options steer.
//
//   claim=TEXT    claims the files that contain TEXT...
//   KIND=NAME     ...and says that they have this symbol; KIND is def, weak, undef or common
//   add=FILE      adds a file once all symbols are read
//   lib=NAME      the same for a library, which is looked for in "extra" too
//   fail=HOOK     makes onload, claim, read or cleanup fail; "message" reports an error
#include "formats/plugin_api.h"

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::map<ld_plugin_tag, decltype(ld_plugin_tv::tv_u)> linker;
std::multimap<std::string, std::string> options;
std::vector<ld_plugin_symbol> symbols;
void *claimed_file;

std::string option(const char *name) { return options.contains(name) ? options.find(name)->second : ""; }
ld_plugin_status status_of(const char *hook) { return option("fail") == hook ? LDPS_ERR : LDPS_OK; }

ld_plugin_status claim_file(const ld_plugin_input_file *file, int *claimed) {
  std::string contents(file->filesize, '\0');
  if (pread(file->fd, contents.data(), contents.size(), file->offset) != file->filesize) return LDPS_ERR;
  *claimed = options.contains("claim") && contents.find(option("claim")) != std::string::npos;
  if (!*claimed) return status_of("claim");
  linker[LDPT_MESSAGE].message(LDPL_INFO, "claimed %s", file->name);
  claimed_file = file->handle;
  return linker[LDPT_ADD_SYMBOLS].add_symbols(file->handle, static_cast<int>(symbols.size()), symbols.data());
}

ld_plugin_status all_symbols_read() {
  constexpr const char *resolutions[] = {"unknown",      "undefined",           "prevailing", "prevailing, IR only",
                                         "preempted",    "preempted by IR",     "in IR",      "in an object",
                                         "in a library", "prevailing, exported"};
  if (claimed_file) {
    linker[LDPT_GET_SYMBOLS_V2].get_symbols(claimed_file, static_cast<int>(symbols.size()), symbols.data());
    for (const ld_plugin_symbol &symbol : symbols)
      linker[LDPT_MESSAGE].message(LDPL_INFO, "%s: %s", symbol.name, resolutions[symbol.resolution]);
  }
  if (options.contains("add")) linker[LDPT_ADD_INPUT_FILE].add_path(option("add").c_str());
  if (options.contains("lib")) {
    linker[LDPT_SET_EXTRA_LIBRARY_PATH].add_path("extra");
    linker[LDPT_ADD_INPUT_LIBRARY].add_path(option("lib").c_str());
  }
  if (option("fail") == "message") linker[LDPT_MESSAGE].message(LDPL_ERROR, "%d problems", -2);
  return status_of("read");
}

} // namespace

extern "C" ld_plugin_status onload(ld_plugin_tv *vector) {
  const std::map<std::string, int> kinds = {
      {"def", LDPK_DEF}, {"weak", LDPK_WEAKDEF}, {"undef", LDPK_UNDEF}, {"common", LDPK_COMMON}};
  for (; vector->tv_tag != LDPT_NULL; ++vector) {
    linker[vector->tv_tag] = vector->tv_u;
    if (vector->tv_tag != LDPT_OPTION) continue;
    const std::string text = vector->tv_u.text;
    const auto &[name, value] = *options.emplace(text.substr(0, text.find('=')), text.substr(text.find('=') + 1));
    if (kinds.contains(name)) symbols.push_back({.name = value.c_str(), .def = kinds.at(name), .size = 4});
  }
  linker[LDPT_MESSAGE].message(LDPL_INFO, "output %s of kind %d, %u options", linker[LDPT_OUTPUT_NAME].text,
                               linker[LDPT_LINKER_OUTPUT].number, static_cast<unsigned>(options.size()));
  linker[LDPT_REGISTER_CLAIM_FILE_HOOK].register_claim_file(claim_file);
  linker[LDPT_REGISTER_ALL_SYMBOLS_READ_HOOK].register_all_symbols_read(all_symbols_read);
  linker[LDPT_REGISTER_CLEANUP_HOOK].register_cleanup([] { return status_of("cleanup"); });
  return status_of("onload");
}
