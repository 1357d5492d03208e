// Stop replies: why and where the stub's program stopped ("T", "S", "W" and "X" replies, and the payload of a Stop
// notification), parsed into a record that becomes the wait status, registers and threads of the debugger.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/target/target.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk {

/// A register that a stop reply carried.
struct cached_reg {
  int num = 0;
  std::array<uint8_t, 64> data{};
};

struct stop_reply {
  /// The thread or process that stopped; null when the stub named none.
  ptid_t ptid = null_ptid;
  target_waitstatus ws;
  std::vector<cached_reg> regcache;
  bool stopped_by_watchpoint_p = false;
  CORE_ADDR watch_data_address = 0;
  int core = -1;
};

/// Parses a stop reply; a reply that does not follow the grammar raises with the reason.
stop_reply remote_parse_stop_reply(std::string_view text);
/// Makes the stop the debugger's: the status, the registers sent with it, the watchpoint and the thread. Returns
/// the thread the stop is for.
ptid_t process_stop_reply(stop_reply &&reply, target_waitstatus &status);
/// Makes run control know a thread that the stub reported.
void remote_notice_new_inferior(ptid_t currthread, bool running);

} // namespace vesk
