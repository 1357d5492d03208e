#include "vesk/target/remote/remote_protocol.h"

#include "libquarn/format.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/maintenance.h"
#include "vesk/commands/settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

namespace vesk {

const ptid_t magic_null_ptid{42000, 1, -1};
const ptid_t not_sent_ptid{42000, 1, -2};
const ptid_t any_thread_ptid{42000, 1, 0};

namespace {

constexpr int send_attempts = 4;
constexpr int receive_attempts = 3;

const char interrupt_sequence_control_c[] = "Ctrl-C";
const char interrupt_sequence_break[] = "BREAK";
const char interrupt_sequence_break_g[] = "BREAK-g";
const char *const interrupt_sequence_modes[] = {interrupt_sequence_control_c, interrupt_sequence_break,
                                                interrupt_sequence_break_g, nullptr};

struct protocol_settings {
  const char *interrupt_sequence_mode = interrupt_sequence_control_c;
  bool interrupt_on_connect = false;
  bool remote_break = false;
};

protocol_settings &settings() {
  static protocol_settings state;
  return state;
}

bool remote_debug() { return common().remote_debug != 0; }

/// The packet text as the trace shows it, with what does not print escaped.
std::string escape_buffer(std::string_view text) {
  std::string out;
  for (unsigned char c : text) append_escaped_char(out, c, '\\');
  return out;
}

void trace(std::string_view text) {
  if (!remote_debug()) return;
  fputs_unfiltered(text, *vesk_stdlog());
}

/// A read or write that the termination signal, or an interrupt that was to end it, cut short ended at the user's
/// request, not by a fault of the line: it quits as every other wait does then, and the connection stays for the
/// leaving to close.
void quit_if_ended_by_request() {
  if (errno != EINTR) return;
  if (termination_requested() || check_quit_flag()) quit();
}

[[noreturn]] void connection_lost(std::string_view message) {
  pop_all_targets_above(file_stratum);
  throw_error(TARGET_CLOSE_ERROR, "%s", std::string(message));
}

/// The most that one reply may hold once its runs are expanded: what the packet size allows, or the buffer that a
/// long register block made room for. A stub that sends more has lost the frame or means harm: the connection goes.
size_t reply_limit() { return size_t(std::max(max_remote_packet_size, get_remote_state_raw().buf_size)); }

[[noreturn]] void reply_too_long(const std::string &buf) {
  connection_lost(
      format("Remote reply is longer than %zu bytes: %s\nTarget disconnected.", reply_limit(), peer_text(buf)));
}

/// The length of the run of BYTES before the first that means something to a frame: its end, a new frame or a
/// repeat count.
size_t plain_run(std::string_view bytes) {
  // An empty run may have no bytes to point at, which no search may be given.
  if (bytes.empty()) return 0;
  size_t end = bytes.size();
  for (const char special : {'#', '$', '*'})
    if (const void *found = std::memchr(bytes.data(), special, end))
      end = size_t(static_cast<const char *>(found) - bytes.data());
  return end;
}

/// Reads the rest of a frame after its "$" or "%": the data's length, or -1.
int read_frame(std::string &buf) {
  remote_state &rs = get_remote_state_raw();
  const size_t limit = reply_limit();
  buf.clear();
  unsigned char csum = 0;
  for (;;) {
    int c = remote_readchar(common().remote_timeout);
    switch (c) {
    case SERIAL_TIMEOUT: trace("Timeout in mid-packet, retrying\n"); return -1;
    case '$': trace("Saw new packet start in middle of old one\n"); return -1;
    case '#': {
      int check1 = remote_readchar(common().remote_timeout);
      int check2 = check1 == SERIAL_TIMEOUT ? SERIAL_TIMEOUT : remote_readchar(common().remote_timeout);
      if (check1 == SERIAL_TIMEOUT || check2 == SERIAL_TIMEOUT) {
        trace("Timeout in checksum, retrying\n");
        return -1;
      }
      if (check1 < 0 || check2 < 0) {
        trace("Communication error in checksum\n");
        return -1;
      }
      if (rs.noack_mode) return static_cast<int>(buf.size());
      // A digit that is not hex is a damaged checksum, to be asked for again, not an error of the reply.
      int high = std::isxdigit(check1) ? fromhex(check1) : -1, low = std::isxdigit(check2) ? fromhex(check2) : -1;
      int sent = high < 0 || low < 0 ? -1 : (high << 4) | low;
      if (sent == csum) return static_cast<int>(buf.size());
      if (remote_debug())
        fprintf_unfiltered(*vesk_stdlog(), "Bad checksum, sentsum=0x%x, csum=0x%x, buf=%s\n", sent, unsigned(csum),
                           escape_buffer(buf));
      return -1;
    }
    case '*': {
      csum += c;
      int count = remote_readchar(common().remote_timeout);
      if (count != SERIAL_TIMEOUT) csum += static_cast<unsigned char>(count);
      int repeat = count == SERIAL_TIMEOUT ? 0 : count - ' ' + 3;
      if (repeat > 0 && !buf.empty()) {
        if (buf.size() + size_t(repeat) > limit) reply_too_long(buf);
        if (static_cast<long>(buf.size() + repeat) >= rs.buf_size)
          rs.buf_size = std::min(static_cast<long>(buf.size()) + repeat + 1, long(limit));
        buf.append(static_cast<size_t>(repeat), buf.back());
        break;
      }
      printf_filtered("Invalid run length encoding: %s\n", peer_text(buf));
      return -1;
    }
    default: {
      if (buf.size() >= limit) reply_too_long(buf);
      csum += static_cast<unsigned char>(c);
      buf += static_cast<char>(c);
      // The plain bytes that are already buffered, up to the next one that means something to the frame or the
      // limit, go in at once.
      const std::string_view ahead = serial_buffered(*rs.remote_desc);
      const size_t plain = plain_run(ahead.substr(0, std::min(ahead.size(), limit - buf.size())));
      // Without acknowledgements the checksum is not compared.
      if (!rs.noack_mode)
        for (const char byte : ahead.substr(0, plain)) csum += static_cast<unsigned char>(byte);
      buf.append(ahead.data(), plain);
      serial_consume(*rs.remote_desc, plain);
      // The buffer grows with the replies, but never past the limit, which it would raise.
      while (static_cast<long>(buf.size()) + 1 >= rs.buf_size && rs.buf_size > 0 && rs.buf_size < long(limit))
        rs.buf_size = std::min(rs.buf_size * 2, long(limit));
    }
    }
  }
}

/// Reads past a packet that came when an acknowledgement was expected: the bytes read. A frame that does not end
/// within the reply limit is given up there.
size_t skip_frame() {
  const size_t limit = reply_limit();
  size_t skipped = 0;
  while (skipped < limit) {
    int c = remote_readchar(common().remote_timeout);
    ++skipped;
    if (c == SERIAL_TIMEOUT) break;
    if (c == '*') {
      ++skipped;
      if (remote_readchar(common().remote_timeout) == SERIAL_TIMEOUT) break;
    } else if (c == '#') {
      skipped += 2;
      if (remote_readchar(common().remote_timeout) == SERIAL_TIMEOUT) break;
      remote_readchar(common().remote_timeout);
      break;
    }
  }
  return skipped;
}

/// Counts the bytes that arrive where a packet or an acknowledgement should. A peer that sends more of them than a
/// reply may hold, with nothing that counts, is not answering: the attempt ends as a lost one does, so that a flood
/// of noise cannot hold the debugger for ever. A termination request ends the wait at once.
class noise_budget {
public:
  /// Whether `bytes` more of noise use up the budget.
  bool spent(size_t bytes) {
    if (termination_requested()) quit();
    noise_ += bytes;
    return noise_ > reply_limit();
  }

private:
  size_t noise_ = 0;
};

/// Writes BYTES to the stub; false, with `errno` telling why, when the line failed them.
bool written_to_stub(std::string_view bytes) {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) return false;
  // A stub that takes nothing for as long as a reply may take is given up, as one that sends nothing is.
  remote_bound_writes(*rs.remote_desc);
  if (serial_write(*rs.remote_desc, bytes) == 0) return true;
  quit_if_ended_by_request();
  // The wait for the program counted a press of the interrupt key before any byte went out, and acts on it; a
  // frame is never left cut short on the line.
  return errno == EINTR;
}

[[noreturn]] void write_failed() {
  connection_lost(format("%s: %s.", "Remote communication error.  Target disconnected.", safe_strerror(errno)));
}

/// Acknowledges a reply that was read whole. A stub may end as soon as it has answered, as one told to detach does,
/// and take no acknowledgement any more: the reply counts all the same, and the next exchange, if any, meets the
/// connection's end. A stub that is there and does not take it would send the reply again, and still fails here.
void acknowledge_reply() {
  if (get_remote_state_raw().noack_mode) return;
  if (written_to_stub("+") || errno == EPIPE || errno == ECONNRESET) return;
  write_failed();
}

} // namespace

int remote_watchdog() { return std::max(maint_settings().watchdog, 0); }

void remote_watchdog_expired() {
  if (check_quit_flag()) quit();
  pop_all_targets_above(file_stratum);
  throw_error(TARGET_CLOSE_ERROR, "Watchdog timeout has expired.  Target detached.");
}

namespace {

int getpkt_or_notif_sane_1(std::string &buf, bool forever, bool expecting_notif, bool *is_notif) {
  remote_state &rs = get_remote_state_raw();
  rs.cached_wait_status = false;
  buf = "timeout";
  int timeout;
  if (forever)
    timeout = remote_watchdog() > 0 ? remote_watchdog() : -1;
  else
    timeout = expecting_notif ? 0 : common().remote_timeout;

  for (;;) {
    int tries = 1;
    bool notification = false;
    int length = -1;
    for (; tries <= receive_attempts; ++tries) {
      int c;
      noise_budget noise;
      do c = remote_readchar(timeout);
      while (c != SERIAL_TIMEOUT && c != '$' && c != '%' && !noise.spent(1));
      if (c != SERIAL_TIMEOUT && c != '$' && c != '%') {
        trace("Too much junk, retrying\n");
      } else if (c == SERIAL_TIMEOUT) {
        if (expecting_notif) return -1;
        if (forever) remote_watchdog_expired();
        trace("Timed out.\n");
      } else {
        notification = c == '%';
        length = read_frame(buf);
        if (length >= 0) break;
      }
      // A wait bounded in all gives up when its time is spent, without asking again for what it will not wait for.
      if (rs.read_deadline && std::chrono::steady_clock::now() >= *rs.read_deadline) {
        buf = "timeout";
        return -1;
      }
      remote_serial_write("-");
    }
    if (tries > receive_attempts) {
      // What was read of a damaged frame is no reply: callers see the text of a lost one.
      buf = "timeout";
      printf_filtered("Ignoring packet error, continuing...\n");
      if (!rs.noack_mode) remote_serial_write("+");
      return -1;
    }
    if (!notification) {
      if (remote_debug()) fprintf_unfiltered(*vesk_stdlog(), "Packet received: %s\n", escape_buffer(buf));
      acknowledge_reply();
      if (is_notif) *is_notif = false;
      return length;
    }
    if (remote_debug()) fprintf_unfiltered(*vesk_stdlog(), "  Notification received: %s\n", escape_buffer(buf));
    if (is_notif) *is_notif = true;
    if (rs.handle_notification) rs.handle_notification(buf);
    if (expecting_notif) return length;
  }
}

void show_interrupt_sequence(ui_file &file, int, cmd_list_element *, std::string_view) {
  const char *mode = settings().interrupt_sequence_mode;
  if (mode == interrupt_sequence_control_c)
    fprintf_filtered(file, "Send the ASCII ETX character (Ctrl-c) to the remote target to interrupt the execution "
                           "of the program.\n");
  else if (mode == interrupt_sequence_break)
    fprintf_filtered(file, "send a break signal to the remote target to interrupt the execution of the program.\n");
  else if (mode == interrupt_sequence_break_g)
    fprintf_filtered(file, "Send a break signal and 'g' a.k.a. Magic SysRq g to the remote target to interrupt the "
                           "execution of Linux kernel.\n");
  else
    internal_error(__FILE__, __LINE__, "Invalid value for interrupt_sequence_mode: %s.", mode);
}

void set_remotebreak(command_args, int, cmd_list_element *) {
  settings().interrupt_sequence_mode =
      settings().remote_break ? interrupt_sequence_break : interrupt_sequence_control_c;
}

void maintenance_packet(command_args args, int) {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) error("command can only be used with remote target");
  if (args == nullptr || *args == 0) error("remote-packet command requires packet text as argument");
  std::string text(args);
  printf_filtered("sending: %s\n", print_packet(text));
  putpkt(text);
  getpkt(rs.buf, false);
  printf_filtered("received: %s\n", print_packet(rs.buf));
}

} // namespace

remote_state &get_remote_state_raw() {
  static remote_state state;
  return state;
}

int remote_readchar(int timeout) {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) connection_lost("Remote connection closed");
  if (rs.read_deadline) {
    // The time left, to the second above; none left is a timeout at once, whatever is buffered.
    const auto left = *rs.read_deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return SERIAL_TIMEOUT;
    const int seconds = int(std::chrono::ceil<std::chrono::seconds>(left).count());
    timeout = timeout < 0 ? seconds : std::min(timeout, seconds);
  }
  int c = serial_readchar(*rs.remote_desc, timeout);
  if (c >= 0) return c;
  switch (c) {
  case SERIAL_EOF: connection_lost("Remote connection closed");
  case SERIAL_ERROR:
    quit_if_ended_by_request();
    connection_lost(format("%s: %s.", "Remote communication error.  Target disconnected.", safe_strerror(errno)));
  default: return SERIAL_TIMEOUT;
  }
}

void remote_serial_write(std::string_view bytes) {
  if (!written_to_stub(bytes)) write_failed();
}

void remote_bound_writes(serial &scb) {
  // An unlimited reply timeout leaves writes unbounded too; the interrupt key still ends them.
  const int timeout = common().remote_timeout;
  scb.write_timeout = timeout < 0 ? -1 : std::max(timeout, 1);
}

int putpkt(std::string_view packet) { return putpkt_binary(packet.data(), static_cast<int>(packet.size())); }

int putpkt_binary(const char *data, int count) {
  remote_state &rs = get_remote_state_raw();
  if (rs.is_async_non_stop_running && rs.is_async_non_stop_running() && rs.waiting_for_stop_reply)
    error("Cannot execute this command while the target is running.");
  rs.cached_wait_status = false;

  std::string frame = "$";
  unsigned char csum = 0;
  for (int i = 0; i < count; ++i) {
    frame += data[i];
    csum += static_cast<unsigned char>(data[i]);
  }
  frame += '#';
  frame += static_cast<char>(tohex(csum >> 4));
  frame += static_cast<char>(tohex(csum & 15));

  // An interrupt or a termination request ends the acknowledgements of a stub that sends packets in place of one, and
  // so does a press of the interrupt key that a wait is to act on: the write after the one that the press cut short
  // would count from its own start, and wait for room again for as long as the reply timeout.
  const int presses = presses_to_count_from();
  for (int attempt = 0; attempt < send_attempts; ++attempt) {
    if (remote_debug()) {
      fprintf_unfiltered(*vesk_stdlog(), "Sending packet: %s...", escape_buffer(frame));
      vesk_flush(*vesk_stdlog());
    }
    remote_serial_write(frame);
    if (rs.noack_mode) return 0;
    bool junk = false;
    auto end_junk = [&] {
      if (junk) trace("\n");
      junk = false;
    };
    noise_budget noise;
    for (;;) {
      int c = remote_readchar(common().remote_timeout);
      if (c == '+') {
        end_junk();
        trace("Ack\n");
        return 1;
      }
      if (c == '-') {
        end_junk();
        trace("Nak\n");
        break;
      }
      if (c == SERIAL_TIMEOUT) {
        end_junk();
        break;
      }
      if (c == '$') {
        end_junk();
        trace("Packet instead of Ack, ignoring it\n");
        const size_t skipped = skip_frame();
        remote_serial_write("+");
        if (termination_requested() || check_quit_flag()) quit();
        if (interrupted_since(presses)) return 0;
        if (noise.spent(skipped)) break;
        continue;
      }
      if (c == '%') {
        end_junk();
        std::string notification;
        if (read_frame(notification) >= 0) {
          if (remote_debug())
            fprintf_unfiltered(*vesk_stdlog(), "  Notification received: %s\n", escape_buffer(notification));
          if (rs.handle_notification) rs.handle_notification(notification);
          // The notification may have been what held the acknowledgement up: the tries start again.
          attempt = -1;
        } else {
          if (remote_debug()) fprintf_unfiltered(*vesk_stdlog(), "Junk: %s\n", escape_buffer(notification));
          // Its "%", its data, and the "#" and checksum after them.
          if (noise.spent(notification.size() + 4)) break;
        }
        continue;
      }
      if (remote_debug()) {
        if (!junk) fputs_unfiltered("putpkt: Junk: ", *vesk_stdlog());
        junk = true;
        fprintf_unfiltered(*vesk_stdlog(), "%c", char(c & 0x7F));
      }
      if (noise.spent(1)) {
        end_junk();
        break;
      }
    }
  }
  return 0;
}

int getpkt_sane(std::string &buf, bool forever) { return getpkt_or_notif_sane_1(buf, forever, false, nullptr); }

int getpkt_or_notif_sane(std::string &buf, bool forever, bool *is_notif) {
  return getpkt_or_notif_sane_1(buf, forever, true, is_notif);
}

std::string &remote_exchange(std::string_view request) {
  remote_state &rs = get_remote_state_raw();
  putpkt(request);
  getpkt(rs.buf, false);
  return rs.buf;
}

std::string *remote_exchange_sane(std::string_view request) {
  remote_state &rs = get_remote_state_raw();
  putpkt(request);
  return getpkt_sane(rs.buf, false) < 0 ? nullptr : &rs.buf;
}

void send_interrupt_sequence() {
  remote_state &rs = get_remote_state_raw();
  const char *mode = settings().interrupt_sequence_mode;
  if (mode == interrupt_sequence_control_c) {
    remote_serial_write("\x03");
  } else if (mode == interrupt_sequence_break) {
    serial_send_break(*rs.remote_desc);
  } else if (mode == interrupt_sequence_break_g) {
    serial_send_break(*rs.remote_desc);
    remote_serial_write("g");
  } else {
    internal_error(__FILE__, __LINE__, "Invalid value for interrupt_sequence_mode: %s.", mode);
  }
}

bool remote_interrupt_on_connect() { return settings().interrupt_on_connect; }

long get_remote_packet_size() {
  remote_state &rs = get_remote_state_raw();
  if (rs.explicit_packet_size != 0) return rs.explicit_packet_size;
  veskarch *arch = target_veskarch();
  return arch ? get_remote_arch_state(*arch).remote_packet_size : default_remote_packet_size;
}

long remote_actual_register_packet_size() {
  veskarch *arch = target_veskarch();
  return arch ? get_remote_arch_state(*arch).actual_register_packet_size : 0;
}

int fromhex(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  error("Reply contains invalid hex digit %d", c);
}

int tohex(int n) { return "0123456789abcdef"[n & 15]; }

namespace {

/// Decodes PAIRS pairs of hex digits at HEX into OUT, all of them whatever they are: whether each was a digit. Without
/// a test for each, the loop is done many digits at a time.
bool decode_hex_pairs(const char *hex, size_t pairs, uint8_t *out) {
  const auto is_digit = [](uint8_t c) { return (uint8_t(c - '0') < 10) | (uint8_t((c | 0x20) - 'a') < 6); };
  // A letter's low four bits count from 1 for "a" and "A".
  const auto value = [](uint8_t c) { return uint8_t((c & 15) + (c >> 6 & 1) * 9); };
  bool digits = true;
  for (size_t i = 0; i < pairs; ++i) {
    const auto high = uint8_t(hex[2 * i]), low = uint8_t(hex[2 * i + 1]);
    digits &= is_digit(high) & is_digit(low);
    out[i] = uint8_t(value(high) << 4 | value(low));
  }
  return digits;
}

} // namespace

size_t hex2bin(std::string_view hex, std::span<uint8_t> bin) {
  const size_t pairs = std::min(bin.size(), hex.size() / 2);
  // A register of a stop reply is a few bytes, which the table decodes in fewer steps than the wide loop.
  if (pairs > 8 && decode_hex_pairs(hex.data(), pairs, bin.data())) return pairs;
  for (size_t made = 0; made < pairs; ++made) {
    const char c1 = hex[2 * made], c2 = hex[2 * made + 1];
    const int high = hex_digit_values[static_cast<unsigned char>(c1)],
              low = hex_digit_values[static_cast<unsigned char>(c2)];
    if ((high | low) >= 0) {
      bin[made] = static_cast<uint8_t>(high << 4 | low);
      continue;
    }
    if (c1 == 0 || c2 == 0) return made;
    // A character that is no digit is reported as it always was.
    bin[made] = static_cast<uint8_t>(fromhex(c1) * 16 + fromhex(c2));
  }
  return pairs;
}

std::string bin2hex(std::span<const uint8_t> bin) {
  std::string hex;
  hex.reserve(bin.size() * 2);
  for (uint8_t byte : bin) {
    hex += static_cast<char>(tohex(byte >> 4));
    hex += static_cast<char>(tohex(byte & 15));
  }
  return hex;
}

std::string bin2hex(std::string_view text) {
  return bin2hex(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

std::string hexnumstr(ULONGEST n) { return hexnumnstr(n, hexnumlen(n)); }

int hexnumlen(ULONGEST n) {
  int digits = 1;
  while (n >>= 4) ++digits;
  return digits;
}

std::string hexnumnstr(ULONGEST n, int width) {
  std::string text(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, n >>= 4) text[i] = static_cast<char>(tohex(int(n & 15)));
  return text;
}

ULONGEST unpack_varlen_hex(std::string_view &text) {
  ULONGEST value = 0;
  size_t digits = 0;
  for (int digit; digits < text.size() && (digit = hex_digit_values[static_cast<unsigned char>(text[digits])]) >= 0;
       ++digits)
    value = (value << 4) | static_cast<ULONGEST>(digit);
  text.remove_prefix(digits);
  return value;
}

ULONGEST stub_unpack_int(std::string_view text, int width) {
  ULONGEST value = 0;
  for (int i = 0; i < width && i < static_cast<int>(text.size()); ++i)
    value = (value << 4) | static_cast<ULONGEST>(fromhex(text[i]));
  return value;
}

threadref unpack_threadid(std::string_view text) {
  threadref ref{};
  for (size_t i = 0; i < ref.size(); ++i) ref[i] = static_cast<uint8_t>(stub_unpack_int(text.substr(i * 2), 2));
  return ref;
}

threadref int_to_threadref(int value) {
  threadref ref{};
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) ref[7 - i] = static_cast<uint8_t>(v >> (8 * i));
  return ref;
}

int threadref_to_int(const threadref &ref) {
  uint32_t value = 0;
  for (int i = 4; i < 8; ++i) value = (value << 8) | ref[i];
  return static_cast<int>(value);
}

std::string remote_escape_output(std::span<const uint8_t> bytes, size_t out_maxlen, size_t &consumed) {
  std::string out;
  consumed = 0;
  for (uint8_t byte : bytes) {
    bool escaped = byte == '$' || byte == '#' || byte == '}';
    if (out.size() + (escaped ? 2 : 1) > out_maxlen) break;
    if (escaped) {
      out += '}';
      out += static_cast<char>(byte ^ 0x20);
    } else {
      out += static_cast<char>(byte);
    }
    ++consumed;
  }
  return out;
}

std::vector<uint8_t> remote_unescape_input(std::string_view text, size_t out_maxlen) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (out.size() == out_maxlen) {
      warning("Received too much data from remote target; ignoring overflow.");
      return out;
    }
    if (text[i] == '}') {
      if (++i == text.size()) error("Unmatched escape character in target response.");
      out.push_back(static_cast<uint8_t>(text[i] ^ 0x20));
    } else {
      out.push_back(static_cast<uint8_t>(text[i]));
    }
  }
  return out;
}

void remote_buffer::add_string(std::string_view text) {
  if (text.size() >= room_) error("Packet too long for target.");
  out_ += text;
  room_ -= text.size();
}

void remote_buffer::add_bytes(std::span<const uint8_t> bytes) {
  if (bytes.size() * 2 >= room_) error("Packet too long for target.");
  out_ += bin2hex(bytes);
  room_ -= bytes.size() * 2;
}

void remote_buffer::add_int(ULONGEST value) { add_string(hexnumstr(value)); }

std::string write_ptid(ptid_t ptid) {
  std::string text;
  if (get_remote_state_raw().multi_process_aware) {
    long pid = ptid.pid;
    text = pid < 0 ? format("p-%x.", unsigned(-pid)) : format("p%x.", unsigned(pid));
  }
  long tid = ptid.tid;
  text += tid < 0 ? format("-%x", unsigned(-tid)) : format("%x", unsigned(tid));
  return text;
}

namespace {

/// The hex number at the start of TEXT, which it passes, as the signed field T of a thread identifier; nothing when it
/// does not fit (leading zeros aside). A larger one would be cut to another thread or process, or turn negative,
/// where -1 names all of them.
template <class T> std::optional<T> unpack_ptid_field(std::string_view &text) {
  constexpr ULONGEST most = std::numeric_limits<T>::max();
  ULONGEST value = 0;
  bool fits = true;
  size_t digits = 0;
  for (int digit; digits < text.size() && (digit = hex_digit_values[static_cast<unsigned char>(text[digits])]) >= 0;
       ++digits) {
    // Tested before the shift, which could wrap a value too large round to a small one.
    if (value > (most - ULONGEST(digit)) / 16) fits = false;
    value = value << 4 | ULONGEST(digit);
  }
  text.remove_prefix(digits);
  if (!fits) return std::nullopt;
  return static_cast<T>(value);
}

} // namespace

ptid_t read_ptid(std::string_view &text) {
  const std::string_view start = text;
  const auto invalid = [&] { error("invalid remote ptid: %s", peer_text(start)); };
  int pid;
  if (text.starts_with('p')) {
    text.remove_prefix(1);
    const std::optional<int> process = unpack_ptid_field<int>(text);
    if (!process || !text.starts_with('.')) invalid();
    text.remove_prefix(1);
    pid = *process;
  } else {
    pid = inferior_ptid() == null_ptid ? magic_null_ptid.pid : inferior_ptid().pid;
  }
  const std::optional<long> tid = unpack_ptid_field<long>(text);
  if (!tid) invalid();
  return ptid_t{pid, 0, *tid};
}

void remote_console_output(std::string_view message) {
  ui_file &out = *vesk_stdtarg();
  for (; message.size() >= 2 && message[0] != 0 && message[1] != 0; message.remove_prefix(2)) {
    char byte = static_cast<char>(fromhex(message[0]) * 16 + fromhex(message[1]));
    fputs_unfiltered(std::string_view(&byte, 1), out);
  }
  vesk_flush(out);
}

std::string peer_text(std::string_view text) {
  if (text.size() <= peer_text_shown) return std::string(text);
  return std::string(text.substr(0, peer_text_shown)) + "...";
}

std::string print_packet(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

void _initialize_remote_protocol() {
  command_tables &t = tables();
  protocol_settings &s = settings();
  remote_state &rs = get_remote_state_raw();
  rs.buf.reserve(400);
  add_cmd("packet", class_maintenance, maintenance_packet,
          "Send an arbitrary packet to a remote target.\n   maintenance packet TEXT\nIf VESK is talking to an "
          "inferior via the VESK serial protocol, then\nthis command sends the string TEXT to the inferior, and "
          "displays the\nresponse packet.  VESK supplies the initial `$' character, and the\nterminating `#' "
          "character and checksum.",
          t.maintenancelist);
  set_show_commands remotebreak = add_setshow_boolean_cmd(
      "remotebreak", class_support, &s.remote_break, "Set whether to send break if interrupted.",
      "Show whether to send break if interrupted.",
      "If set, a break, instead of a cntrl-c, is sent to the remote target.", set_remotebreak,
      [](ui_file &, int, cmd_list_element *, std::string_view) {}, t.setlist, t.showlist);
  deprecate_cmd(remotebreak.set, "set remote interrupt-sequence");
  deprecate_cmd(remotebreak.show, "show remote interrupt-sequence");
}

/// The interrupt settings live under "set remote", which the packet configuration makes.
void add_remote_interrupt_settings(command_table &set_remote, command_table &show_remote) {
  protocol_settings &s = settings();
  add_setshow_enum_cmd("interrupt-sequence", class_support, interrupt_sequence_modes, &s.interrupt_sequence_mode,
                       "Set interrupt sequence to remote target.", "Show interrupt sequence to remote target.",
                       "Valid value is \"Ctrl-C\", \"BREAK\" or \"BREAK-g\". The default is \"Ctrl-C\".", {},
                       show_interrupt_sequence, set_remote, show_remote);
  add_setshow_boolean_cmd("interrupt-on-connect", class_support, &s.interrupt_on_connect,
                          "Set whether interrupt-sequence is sent to remote target when vesk connects to.",
                          "Show whether interrupt-sequence is sent to remote target when vesk connects to.",
                          "If set, interrupt sequence is sent to remote target.", {}, {}, set_remote, show_remote);
}

} // namespace vesk
