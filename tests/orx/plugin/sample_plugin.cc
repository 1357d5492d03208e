// A plug-in that claims files beginning with "IR", and reports one symbol of each kind for them. For a file that goes
// on with "!" it also reports one of a kind that the interface does not have.

#include <unistd.h>

#include "formats/plugin_api.h"

namespace {

decltype(ld_plugin_tv::tv_u) messages, symbols;

ld_plugin_status claim_file(const ld_plugin_input_file *file, int *claimed) {
  char magic[3] = {};
  *claimed = ::pread(file->fd, magic, sizeof magic, file->offset) >= 2 && magic[0] == 'I' && magic[1] == 'R';
  if (*claimed == 0) return LDPS_OK;
  messages.message(LDPL_INFO, "%s: %ld bytes at %ld", file->name, file->filesize, file->offset);
  const ld_plugin_symbol found[] = {{.name = "def", .def = LDPK_DEF},       {.name = "weak", .def = LDPK_WEAKDEF},
                                    {.name = "undef", .def = LDPK_UNDEF},   {.name = "maybe", .def = LDPK_WEAKUNDEF},
                                    {.name = "common", .def = LDPK_COMMON}, {.name = "odd", .def = LDPK_COMMON + 1}};
  const int count = sizeof found / sizeof found[0] - (magic[2] == '!' ? 0 : 1);
  return symbols.add_symbols(file->handle, count, found);
}

} // namespace

extern "C" ld_plugin_status onload(ld_plugin_tv *entry) {
  for (; entry->tv_tag != LDPT_NULL; ++entry) {
    if (entry->tv_tag == LDPT_MESSAGE) messages = entry->tv_u;
    if (entry->tv_tag == LDPT_ADD_SYMBOLS) symbols = entry->tv_u;
    if (entry->tv_tag == LDPT_REGISTER_CLAIM_FILE_HOOK) entry->tv_u.register_claim_file(claim_file);
  }
  return LDPS_OK;
}
