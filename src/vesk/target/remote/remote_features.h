// What the stub supports: one record for each optional packet, with what the user asked for and what is known, the
// "qSupported" exchange that fills most of them at the start of a connection, the classification of replies that
// every request uses, and the settings under "set remote".
#pragma once

#include "vesk/commands/command.h"

#include <string>
#include <string_view>

namespace vesk {

enum packet_support : int { PACKET_SUPPORT_UNKNOWN, PACKET_ENABLE, PACKET_DISABLE };
enum packet_result : int { PACKET_ERROR, PACKET_OK, PACKET_UNKNOWN };

struct packet_config {
  const char *name;
  const char *title;
  auto_boolean detect = AUTO_BOOLEAN_AUTO;
  packet_support support = PACKET_SUPPORT_UNKNOWN;
};

// The optional packets, in the order of their table.
enum remote_packet : int {
  PACKET_vCont,
  PACKET_X,
  PACKET_qSymbol,
  PACKET_P,
  PACKET_p,
  PACKET_Z0,
  PACKET_Z1,
  PACKET_Z2,
  PACKET_Z3,
  PACKET_Z4,
  PACKET_vFile_open,
  PACKET_vFile_pread,
  PACKET_vFile_pwrite,
  PACKET_vFile_close,
  PACKET_vFile_unlink,
  PACKET_vFile_readlink,
  PACKET_qXfer_auxv,
  PACKET_qXfer_features,
  PACKET_qXfer_libraries,
  PACKET_qXfer_libraries_svr4,
  PACKET_qXfer_memory_map,
  PACKET_qXfer_spu_read,
  PACKET_qXfer_spu_write,
  PACKET_qXfer_osdata,
  PACKET_qXfer_threads,
  PACKET_qXfer_statictrace_read,
  PACKET_qXfer_traceframe_info,
  PACKET_qXfer_uib,
  PACKET_qGetTIBAddr,
  PACKET_qGetTLSAddr,
  PACKET_qSupported,
  PACKET_qTStatus,
  PACKET_QPassSignals,
  PACKET_QProgramSignals,
  PACKET_qSearch_memory,
  PACKET_vAttach,
  PACKET_vRun,
  PACKET_QStartNoAckMode,
  PACKET_vKill,
  PACKET_qXfer_siginfo_read,
  PACKET_qXfer_siginfo_write,
  PACKET_qAttached,
  PACKET_ConditionalTracepoints,
  PACKET_ConditionalBreakpoints,
  PACKET_BreakpointCommands,
  PACKET_FastTracepoints,
  PACKET_StaticTracepoints,
  PACKET_InstallInTrace,
  PACKET_bc,
  PACKET_bs,
  PACKET_TracepointSource,
  PACKET_QAllow,
  PACKET_qXfer_fdpic,
  PACKET_QDisableRandomization,
  PACKET_QAgent,
  PACKET_QTBuffer_size,
  PACKET_Qbtrace_off,
  PACKET_Qbtrace_bts,
  PACKET_qXfer_btrace,
  PACKET_MAX
};

packet_config &remote_protocol_packet(remote_packet which);
inline packet_support packet_support_of(remote_packet which) { return remote_protocol_packet(which).support; }

packet_result packet_check_result(std::string_view reply);
/// Classifies REPLY and learns from it whether the stub knows the packet.
packet_result packet_ok(std::string_view reply, packet_config &config);
inline packet_result packet_ok(std::string_view reply, remote_packet which) {
  return packet_ok(reply, remote_protocol_packet(which));
}
/// Every packet's support from the user's choice again, as a connection opens.
void init_all_packet_configs();
/// The "qSupported" exchange of a connection's start.
void remote_query_supported();
void register_remote_support_xml(std::string_view name);

long get_memory_read_packet_size();
long get_memory_write_packet_size();

/// The "set remote" and "show remote" tables, for the settings of the other remote modules.
command_table &remote_set_cmdlist();
command_table &remote_show_cmdlist();

void _initialize_remote_features();

} // namespace vesk
