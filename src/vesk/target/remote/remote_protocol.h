// The remote protocol's bottom layer: the one connection state, packets framed as "$data#checksum" (notifications
// with "%"), acknowledgements and retries, run-length decoding, binary escaping, the hexadecimal encodings that every
// request and reply uses, thread identifiers, interrupts, and the packet trace of "set debug remote".
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/support/signals.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

class serial;
class veskarch;

/// The largest packet this side accepts, and the least a memory packet may carry.
inline constexpr long max_remote_packet_size = 16384;
inline constexpr long min_memory_packet_size = 20;
inline constexpr long default_remote_packet_size = 399;

/// How much of a stub's text an error or a warning shows: a reply can be as long as the stub likes.
inline constexpr size_t peer_text_shown = 200;
/// The stub's text as a message quotes it: its first `peer_text_shown` bytes, and "..." when there was more.
std::string peer_text(std::string_view text);

/// A thread of the older thread-list query: eight bytes, most significant first.
using threadref = std::array<uint8_t, 8>;

/// Where each raw register lies in a "g" reply, and what the stub calls it.
struct packet_reg {
  long offset = 0;
  long regnum = 0;
  /// The stub's number; -1 when the register is not transferred.
  long pnum = -1;
  /// Its size in bytes.
  long size = 0;
  bool in_g_packet = false;
};

/// The register layout that the remote protocol uses for one architecture, made the first time it is asked for.
struct remote_arch_state {
  long sizeof_g_packet = 0;
  std::vector<packet_reg> regs;
  /// For each stub number, the first of `regs` that has it, or -1; empty when the numbers go too far for a table.
  std::vector<int> regnum_of_pnum;
  /// The hex length of the first "g" reply seen; 0 until then.
  long actual_register_packet_size = 0;
  long remote_packet_size = default_remote_packet_size;
};
/// The layout for ARCH, computed from its registers on first use.
remote_arch_state &get_remote_arch_state(veskarch &arch);

/// The one state of the remote connection.
struct remote_state {
  /// Requests are built in it and replies read into it; it only grows.
  std::string buf;
  long buf_size = 400;
  bool starting_up = false;
  /// The packet size that the stub announced; 0 when none.
  long explicit_packet_size = 0;
  /// `buf` holds a stop reply from the connection's start that the next wait takes.
  bool cached_wait_status = false;
  bool noack_mode = false;
  bool extended = false;
  bool multi_process_aware = false;
  bool waiting_for_stop_reply = false;
  /// When set, no read from the stub waits past it, however the bytes come: a wait bounded in all sets it.
  std::optional<std::chrono::steady_clock::time_point> read_deadline;
  bool non_stop_aware = false;
  struct {
    bool t = false, r = false;
  } supports_vCont;
  bool cond_tracepoints = false, cond_breakpoints = false, breakpoint_commands = false, fast_tracepoints = false,
       static_tracepoints = false, install_in_trace = false, disconnected_tracing = false,
       enable_disable_tracepoints = false, string_tracing = false, augmented_libraries_svr4_read = false;
  bool ctrlc_pending_p = false;
  serial *remote_desc = nullptr;
  ptid_t general_thread = null_ptid, continue_thread = null_ptid;
  int remote_traceframe_number = -1;
  std::string last_pass_packet, last_program_signals_packet;
  vesk_signal last_sent_signal = VESK_SIGNAL_0;
  bool last_sent_step = false;
  std::string finished_object, finished_annex;
  ULONGEST finished_offset = 0;
  bool use_threadinfo_query = false, use_threadextra_query = false;
  CORE_ADDR remote_watch_data_address = 0;
  bool remote_stopped_by_watchpoint_p = false;
  threadref echo_nextthread{}, nextthread{};
  std::array<threadref, 32> resultthreadlist{};
  /// Handed each notification that arrives ("%" frames), with its text.
  std::function<void(std::string_view)> handle_notification;
  /// Whether a resumed all-stop program reports its stop asynchronously, so that no request may go to the stub
  /// before the stop has come: the connection sets it.
  std::function<bool()> is_async_non_stop_running;
};
remote_state &get_remote_state_raw();

/// The special thread identifiers, all of process 42000 and lwp 1.
extern const ptid_t magic_null_ptid, not_sent_ptid, any_thread_ptid;

// Framing and transfer.
/// 1 when the packet was acknowledged; 0 in no-acknowledgement mode or after four tries. Never raises for a lost
/// acknowledgement.
int putpkt(std::string_view packet);
int putpkt_binary(const char *data, int count);
/// Reads one packet into `buf`: its length, or -1 after time-outs or repeated errors. Notifications that come first
/// are handled and skipped.
int getpkt_sane(std::string &buf, bool forever);
/// The same, but returns once a notification has been handled, with `is_notif` set; when not FOREVER it takes only
/// what has already arrived.
int getpkt_or_notif_sane(std::string &buf, bool forever, bool *is_notif);
inline void getpkt(std::string &buf, bool forever) { (void)getpkt_sane(buf, forever); }
/// One byte, or SERIAL_TIMEOUT; the end of the connection or an error pops the target and raises.
int remote_readchar(int timeout);
/// Writes to the stub. A stub that takes nothing within the reply timeout is given up as one that fails; a
/// termination request or an interrupt ends the write with a quit, unless the wait for the program counts the
/// interrupt key itself, which then acts on the press. A press ends only a write of which nothing went out.
void remote_serial_write(std::string_view bytes);
/// The setting "watchdog": the seconds that a wait without limit for the stub lasts at most; 0 for none.
int remote_watchdog();
/// Ends a wait that the watchdog bounds: a pending interrupt quits; else the targets above the file stratum go, with
/// the target-closed error "Watchdog timeout has expired.  Target detached.".
[[noreturn]] void remote_watchdog_expired();
/// Bounds the connection's writes by the reply timeout as it is now.
void remote_bound_writes(serial &scb);
void send_interrupt_sequence();
/// Sends a request built in the state's buffer and reads its reply into it.
std::string &remote_exchange(std::string_view request);
/// The same, but null when no reply came: a lost reply says nothing of what the stub did with the request.
std::string *remote_exchange_sane(std::string_view request);

// Sizes.
long get_remote_packet_size();
/// The hex length of the first "g" reply of the current architecture; 0 until one came.
long remote_actual_register_packet_size();

// Encodings: lowercase hexadecimal out, either case in.
/// The value of a hex digit; any other character raises "Reply contains invalid hex digit %d".
int fromhex(int c);
int tohex(int n);
/// The value of each hex digit, and -1 for any other character.
inline constexpr std::array<int8_t, 256> hex_digit_values = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int c = 0; c < 10; ++c) values[size_t('0' + c)] = int8_t(c);
  for (int c = 0; c < 6; ++c) values[size_t('a' + c)] = values[size_t('A' + c)] = int8_t(10 + c);
  return values;
}();
/// Converts up to COUNT digit pairs, stopping at the end of HEX: the bytes made.
size_t hex2bin(std::string_view hex, std::span<uint8_t> bin);
std::string bin2hex(std::span<const uint8_t> bin);
std::string bin2hex(std::string_view text);
/// A number without leading zeros ("0" for zero), and with exactly WIDTH digits.
std::string hexnumstr(ULONGEST n);
int hexnumlen(ULONGEST n);
std::string hexnumnstr(ULONGEST n, int width);
/// Reads hex digits up to the first other character, which TEXT is left on.
ULONGEST unpack_varlen_hex(std::string_view &text);
/// A field of WIDTH hex digits.
ULONGEST stub_unpack_int(std::string_view text, int width);
threadref unpack_threadid(std::string_view text);
threadref int_to_threadref(int value);
int threadref_to_int(const threadref &ref);
/// Escapes "#", "$" and "}" as "}" and the byte xor 0x20, stopping before what would pass OUT_MAXLEN bytes; returns
/// the text and sets CONSUMED to the bytes taken.
std::string remote_escape_output(std::span<const uint8_t> bytes, size_t out_maxlen, size_t &consumed);
/// The reverse, into at most OUT_MAXLEN bytes.
std::vector<uint8_t> remote_unescape_input(std::string_view text, size_t out_maxlen);

/// Appends to a request being built within ROOM bytes: "Packet too long for target." when it does not fit.
class remote_buffer {
public:
  remote_buffer(std::string &out, size_t room) : out_(out), room_(room) {}
  void add_string(std::string_view text);
  void add_bytes(std::span<const uint8_t> bytes);
  void add_int(ULONGEST value);
  size_t room() const { return room_; }

private:
  std::string &out_;
  size_t room_;
};

// Thread identifiers.
std::string write_ptid(ptid_t ptid);
/// Reads a thread identifier, moving TEXT past it.
ptid_t read_ptid(std::string_view &text);

/// Writes the hex-encoded console output of an "O" message to the target's output stream.
void remote_console_output(std::string_view message);
/// The text between double quotes, with embedded double quotes escaped.
std::string print_packet(std::string_view text);

/// Whether "set remote interrupt-on-connect" is on.
bool remote_interrupt_on_connect();

void _initialize_remote_protocol();

} // namespace vesk
