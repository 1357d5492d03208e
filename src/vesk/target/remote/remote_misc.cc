/*
 * Runs small request-and-reply exchanges with the remote stub. Apart from the monitor command, a
 * request goes out only after the support state of its packet has been checked, so a disabled
 * packet causes no traffic. The signal lists are kept as text in the connection's remote_state,
 * which lets a repeat be skipped. Branch tracing has an order: enabling yields an object that
 * disabling or teardown later consumes, while the trace itself is read through the target stack as
 * an object transfer.
 */
#include "vesk/target/remote/remote_misc.h"

#include "vesk/breakpoints/agent_expr.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/btrace_data.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

/// "PREFIX:" and each flagged signal's number in hex, each followed by ";".
std::string signal_list(std::string_view prefix, std::span<const unsigned char> flags) {
  // The highest signal number that can be listed is therefore 254, which needs no more than two
  // hex digits.
  if (flags.size() >= 256)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "signal_list", "numsigs < 256");
  std::string text = std::string(prefix) + ":";
  // With flags 2 and 20 set, the prefix "QPassSignals" gives "QPassSignals:2;14;". With no flag
  // set the result is the bare "QPassSignals:", an empty list rather than no request.
  for (size_t signal = 0; signal < flags.size(); ++signal)
    if (flags[signal]) text += hexnumstr(signal) + ";";
  return text;
}

/// Sends a signal list unless it is the one sent last.
void send_signal_list(remote_packet packet, std::string_view prefix, std::span<const unsigned char> flags,
                      std::string &last) {
  // This return leaves LAST alone, so a list that was held back is not mistaken for one that was
  // sent.
  if (packet_support_of(packet) == PACKET_DISABLE) return;
  std::string text = signal_list(prefix, flags);
  if (text == last) return;
  std::string &reply = remote_exchange(text);
  packet_ok(reply, packet);
  // Recorded only after the exchange: if that throws, LAST keeps the older list and the next call
  // sends this one again.
  last = text;
}

/// The error reply's text in "E.TEXT", if it has that form.
std::string_view error_text(std::string_view reply) { return reply.starts_with("E.") ? reply.substr(2) : ""; }

} // namespace

// Sends the command once, then reads replies until one ends the exchange: "OK", an error, an empty
// reply or a block of hex output. Console packets may come in any number before that.
void remote_rcmd(const char *command, ui_file &output) {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) error("remote rcmd is only available after target open");
  std::string_view text = command ? command : "";
  // Each command byte becomes two hex digits, on top of the 6 characters of "qRcmd," and 8 spare
  // ones. With a packet size of 400, a command of 193 bytes still fits (6 + 386 + 8 = 400) and one
  // of 194 does not.
  if (static_cast<long>(std::string_view("qRcmd,").size() + 2 * text.size() + 8) > get_remote_packet_size())
    error("\"monitor\" command ``%s'' is too long.", std::string(text));
  if (putpkt("qRcmd," + bin2hex(text)) < 0) error("Communication problem with target.");
  for (;;) {
    quit_if_interrupted();
    // A failed read is simply tried again without resending the command, so the interrupt check
    // above is the way out when the stub stays silent.
    if (getpkt_sane(rs.buf, false) < 0) continue;
    const std::string &reply = rs.buf;
    if (reply.empty()) error("Target does not support this command.");
    // "OK" also starts with 'O', so the second character decides. A lone "O" counts as console
    // output with no text. Neither letter is a hex digit, so hex output cannot be taken for either
    // form.
    if (reply[0] == 'O' && (reply.size() < 2 || reply[1] != 'K')) {
      remote_console_output(std::string_view(reply).substr(1));
      continue;
    }
    if (reply == "OK") return;
    // Hex output comes in pairs and has an even length, so a three-character reply such as "E01"
    // cannot be a complete block of it.
    if (reply.size() == 3 && reply[0] == 'E' && std::isdigit(static_cast<unsigned char>(reply[1])) &&
        std::isdigit(static_cast<unsigned char>(reply[2])))
      error("Protocol error with Rcmd");
    std::string decoded;
    // Two digits make one byte: "4869" decodes to "Hi". The bound stops at the last full pair, so
    // an odd digit at the end is dropped.
    for (size_t i = 0; i + 1 < reply.size(); i += 2)
      decoded += static_cast<char>(fromhex(reply[i]) * 16 + fromhex(reply[i + 1]));
    fputs_unfiltered(decoded, output);
    return;
  }
}

void remote_pass_signals(std::span<const unsigned char> pass_signals) {
  send_signal_list(PACKET_QPassSignals, "QPassSignals", pass_signals, get_remote_state_raw().last_pass_packet);
}

// Has its own remembered text, apart from that of remote_pass_signals, so that sending one list
// does not suppress the other.
void remote_program_signals(std::span<const unsigned char> signals) {
  send_signal_list(PACKET_QProgramSignals, "QProgramSignals", signals,
                   get_remote_state_raw().last_program_signals_packet);
}

CORE_ADDR remote_get_thread_local_address(ptid_t ptid, CORE_ADDR load_module, CORE_ADDR offset) {
  packet_config &config = remote_protocol_packet(PACKET_qGetTLSAddr);
  if (config.support == PACKET_DISABLE) throw_error(TLS_GENERIC_ERROR, "TLS not supported or disabled on this target");
  // The offset goes before the load module on the wire, the reverse of the parameter order.
  std::string &reply =
      remote_exchange("qGetTLSAddr:" + write_ptid(ptid) + "," + hexnumstr(offset) + "," + hexnumstr(load_module));
  switch (packet_ok(reply, config)) {
  case PACKET_OK: {
    std::string_view digits = reply;
    return static_cast<CORE_ADDR>(unpack_varlen_hex(digits));
  }
  case PACKET_UNKNOWN: throw_error(TLS_GENERIC_ERROR, "Remote target doesn't support qGetTLSAddr packet");
  case PACKET_ERROR: break;
  }
  // Reached only for PACKET_ERROR; all failures here carry TLS_GENERIC_ERROR.
  throw_error(TLS_GENERIC_ERROR, "Remote target failed to process qGetTLSAddr request");
}

// Does not return false: each failure raises an error instead. ADDRESS may be null, and the value
// is then dropped, which leaves a plain query of whether the stub answers.
bool remote_get_tib_address(ptid_t ptid, CORE_ADDR *address) {
  packet_config &config = remote_protocol_packet(PACKET_qGetTIBAddr);
  if (config.support == PACKET_DISABLE) error("qGetTIBAddr not supported or disabled on this target");
  std::string &reply = remote_exchange("qGetTIBAddr:" + write_ptid(ptid));
  switch (packet_ok(reply, config)) {
  case PACKET_OK: {
    std::string_view digits = reply;
    CORE_ADDR value = static_cast<CORE_ADDR>(unpack_varlen_hex(digits));
    if (address) *address = value;
    return true;
  }
  case PACKET_UNKNOWN: error("Remote target doesn't support qGetTIBAddr packet");
  case PACKET_ERROR: break;
  }
  error("Remote target failed to process qGetTIBAddr request");
}

bool remote_use_agent(bool use) {
  if (packet_support_of(PACKET_QAgent) == PACKET_DISABLE) return false;
  // Any reply but "OK" leaves the use_agent() flag as it was, so the flag changes only together
  // with the stub.
  if (remote_exchange(use ? "QAgent:1" : "QAgent:0") != "OK") return false;
  use_agent() = use;
  return true;
}

// Being not disabled is enough here, whereas branch tracing demands packets that are positively
// enabled.
bool remote_can_use_agent() { return packet_support_of(PACKET_QAgent) != PACKET_DISABLE; }

// Starting, stopping and reading are separate packets, and tracing is offered only when the stub
// has all three.
bool remote_supports_btrace() {
  return packet_support_of(PACKET_Qbtrace_off) == PACKET_ENABLE &&
         packet_support_of(PACKET_Qbtrace_bts) == PACKET_ENABLE &&
         packet_support_of(PACKET_qXfer_btrace) == PACKET_ENABLE;
}

std::unique_ptr<btrace_target_info> remote_enable_btrace(ptid_t ptid) {
  packet_config &config = remote_protocol_packet(PACKET_Qbtrace_bts);
  if (config.support != PACKET_ENABLE) error("Target does not support branch tracing.");
  // "Qbtrace:bts" names no thread, so the thread has to be selected before it is sent. Disabling
  // works the same way.
  set_general_thread(ptid);
  std::string &reply = remote_exchange("Qbtrace:bts");
  if (packet_ok(reply, config) == PACKET_ERROR) {
    std::string thread = target_pid_to_str(ptid);
    // A reply such as "E.No buffer" adds "No buffer" to the message; an error reply without that
    // form gets the general message below.
    if (std::string_view text = error_text(reply); !text.empty())
      error("Could not enable branch tracing for %s: %s", thread, peer_text(text));
    error("Could not enable branch tracing for %s.", thread);
  }
  return std::make_unique<btrace_target_info>(btrace_target_info{ptid});
}

// INFO must not be null, as its thread is read here. It is owned by this call and is destroyed
// even when an error is thrown.
void remote_disable_btrace(std::unique_ptr<btrace_target_info> info) {
  packet_config &config = remote_protocol_packet(PACKET_Qbtrace_off);
  if (config.support != PACKET_ENABLE) error("Target does not support branch tracing.");
  set_general_thread(info->ptid);
  std::string &reply = remote_exchange("Qbtrace:off");
  if (packet_ok(reply, config) == PACKET_ERROR) {
    std::string thread = target_pid_to_str(info->ptid);
    if (std::string_view text = error_text(reply); !text.empty())
      error("Could not disable branch tracing for %s: %s", thread, peer_text(text));
    error("Could not disable branch tracing for %s.", thread);
  }
}

// Taking the pointer by value is the whole work: the object is freed when the parameter goes away.
void remote_teardown_btrace(std::unique_ptr<btrace_target_info>) {}

std::optional<std::vector<btrace_block>> remote_read_btrace(target_ops &self, btrace_target_info &, int type) {
  if (packet_support_of(PACKET_qXfer_btrace) != PACKET_ENABLE) error("Target does not support branch tracing.");
  const char *annex = nullptr;
  switch (type) {
  case btrace_read_all: annex = "all"; break;
  case btrace_read_new: annex = "new"; break;
  // Checked before anything is read, so a bad type never reaches the target with a null annex.
  default: internal_error(__FILE__, __LINE__, "Bad branch tracing read type: %u.", unsigned(type));
  }
  std::optional<std::string> document = target_read_stralloc(self, TARGET_OBJECT_BTRACE, annex);
  if (!document) return std::nullopt;
  return parse_xml_btrace(*document);
}

} // namespace vesk
