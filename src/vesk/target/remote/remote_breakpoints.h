// Breakpoints and watchpoints that the stub plants itself ("Z" and "z" packets), with the conditions and commands it
// evaluates, the hardware limits that the user sets, and the watchpoint that a stop reported.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

class veskarch;
struct bp_target_info;
struct expression;
class target_ops;

/// 0 on success. A stub that does not know "Z0" gets the breakpoint written into memory, as the layers beneath
/// LAYER would.
int remote_insert_breakpoint(target_ops &layer, veskarch &arch, bp_target_info &bp);
int remote_remove_breakpoint(target_ops &layer, veskarch &arch, bp_target_info &bp);
/// 0 on success, -1 on a failure.
int remote_insert_hw_breakpoint(veskarch &arch, bp_target_info &bp);
int remote_remove_hw_breakpoint(veskarch &arch, bp_target_info &bp);
/// TYPE: write 0, read 1, access 2. Inserting gives 0, 1 when the stub cannot, -1 on an error.
int remote_insert_watchpoint(CORE_ADDR address, int length, int type);
int remote_remove_watchpoint(CORE_ADDR address, int length, int type);
/// TYPE is a breakpoint type (hardware breakpoint or a watchpoint kind): 1 yes, 0 no hardware, -1 too many.
int remote_check_watch_resources(int type, int count, int other_type);
int remote_region_ok_for_hw_watchpoint(CORE_ADDR address, int length);
bool remote_stopped_by_watchpoint();
bool remote_stopped_data_address(CORE_ADDR &address);
bool remote_watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length);

void _initialize_remote_breakpoints();

} // namespace vesk
