// Registers over the remote protocol: where each lies in the stub's "g" block, reading with "g" and "p", writing with
// "G" and "P", the thread that register packets address ("Hg"), and a description chosen by the size of the block.
#pragma once

#include "vesk/support/ptid.h"

namespace vesk {

class regcache;
class veskarch;
struct target_desc;

/// Selects the thread that later register and memory packets address ("Hg"), or that resumes address ("Hc"),
/// unless it is already the one selected.
void set_general_thread(ptid_t ptid);
void set_continue_thread(ptid_t ptid);
/// For an extended, multi-process stub: the current thread's process as the one addressed.
void set_general_process();

/// REGNUM -1 means every register.
void remote_fetch_registers(regcache &cache, int regnum);
void remote_store_registers(regcache &cache, int regnum);
void remote_prepare_to_store(regcache &cache);

/// The stub's number and the offset in the "g" block of a raw register; false when it is not transferred.
bool remote_register_number_and_offset(veskarch &arch, int regnum, int &pnum, int &poffset);
/// A description to use when the stub's "g" block has BYTES bytes.
void register_remote_g_packet_guess(veskarch &arch, int bytes, const target_desc *tdesc);
/// Whether ARCH has descriptions to choose by the size of the "g" block.
bool remote_register_g_packet_guesses_p(veskarch &arch);
const target_desc *remote_read_description();

void _initialize_remote_registers();

} // namespace vesk
