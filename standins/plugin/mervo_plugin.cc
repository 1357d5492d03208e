// Stands in for the link-time-optimisation plug-in that the archiver wrappers name. Nothing here makes such objects,
// so it claims no file.
#include "formats/plugin_api.h"

namespace {

ld_plugin_status claim_no_file(const ld_plugin_input_file *, int *claimed) {
  *claimed = false;
  return LDPS_OK;
}

} // namespace

extern "C" ld_plugin_status onload(ld_plugin_tv *entry) {
  for (; entry->tv_tag != LDPT_NULL; ++entry)
    if (entry->tv_tag == LDPT_REGISTER_CLAIM_FILE_HOOK) return entry->tv_u.register_claim_file(claim_no_file);
  return LDPS_ERR;
}
