// leon3-monitor: a LEON3 board's debug monitor, in front of the simulator's own remote stub.
//
// The simulator runs the program in a network namespace of the monitor's own, its stub speaking on one end of a socket
// pair whose other end the monitor holds, so that boards run side by side and nothing listens. The monitor speaks the
// remote protocol with the debugger on standard input and output, or on a TCP port of the loopback, and passes every
// packet through, but for what a board's monitor does at a stop:
//
// - what the debugger reads of the stack at a stop shows the register windows in their save areas, as the board
//   support's flush trap would store them: the windows still in the registers are laid over the memory, or, when
//   more than a few are, the program is made to store them; before the debugger first writes into the stack or
//   writes registers, it has the program store them (the flush trap), so that the writes reach memory, where the
//   program will load them from; a stop at which the debugger looks at the registers and the code alone costs the
//   board nothing more;
// - it sends the registers with each stop, as a stop reply may carry them, so that the debugger need not ask, and
//   answers a register read at the stop with them;
// - it answers a breakpoint where the stub took one before, and the removal of one that it took, at once, and sends
//   it to the stub with whatever goes there next;
// - it takes packets as long as the debugger takes them, and splits a memory read or write that is longer than the
//   stub takes into several, one after another: a wait on the debugger's link costs more than one on the stub's;
// - it reports the program's end as its exit status, and a trap that stopped the board as the signal it stands for,
//   with the registers as they were at the trapping instruction;
// - on standard input and output, it sends what the program writes to its console as console-output packets while
//   the program runs, and keeps what comes between stops until it may send it; on a port, it copies the console to
//   its standard output as it comes, and ends the board when that cannot be written;
// - when the debugger detaches, it lets the program run on to its end, and exits with the program's status.
//
// It also offers the debugger the protocol's mode without acknowledgements, and uses that mode itself with the
// simulator's stub when the stub has it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/elf/constants.h"
#include "formats/elf/records.h"
#include "libquarn/byte_reader.h"
#include "libquarn/mapped_file.h"
#include "libquarn/product.h"

namespace {

// The board's programs are stand-ins beside the tool chain, not of its packages, and say so in their version line.
constexpr std::string_view board_package = "(Ostrel board stand-ins) ";
constexpr std::string_view board_version = "1.0";

// What runtime/leon3/traps.S leaves when the board halts: the signature in %g4, the trap's type in %g1, the trapping
// address in %g2 and the program's exit status in %g3.
constexpr uint32_t halt_signature = 0x48414C54;
constexpr uint32_t exit_trap = 0x80;
// "ta 3" stores the register windows.
constexpr uint32_t flush_trap = 0x83;
constexpr int windows = 8;

// The simulator's stub reports a halted processor with this signal; a breakpoint or a step with SIGTRAP.
constexpr int halted_signal = 3;

// The registers of the remote protocol's SPARC layout, in the order of a `g` reply.
enum reg : int {
  g1 = 1,
  o6 = 14,
  g2 = 2,
  g3 = 3,
  g4 = 4,
  l0 = 16,
  l1 = 17,
  l2 = 18,
  i6 = 30,
  y = 64,
  psr = 65,
  wim = 66,
  tbr = 67,
  pc = 68,
  npc = 69
};
constexpr int register_count = 72;

// The longest packet that the debugger is offered: the most that a debugger takes. The stub's own packets may be
// shorter, but not so short that a piece of a write leaves no room for its data.
constexpr uint32_t board_packet_size = 0x4000, smallest_split_packet = 64;

// The monitor's own exit statuses: the program trapped, or the debugger ended it (as a shell reports a killed
// program). A program ending normally gives only its own status.
constexpr int trapped_status = 125;
constexpr int killed_status = 137;

constexpr uint32_t psr_cwp = 0x1F, psr_et = 0x20, psr_ps = 0x40, psr_s = 0x80;

// The signals of the remote protocol that the board's traps stand for.
struct trap_signal {
  uint32_t trap;
  int signal;
};
constexpr std::array trap_signals{
    trap_signal{0x01, 11}, // instruction access exception: SIGSEGV
    trap_signal{0x02, 4},  // illegal instruction: SIGILL
    trap_signal{0x03, 4},  // privileged instruction
    trap_signal{0x04, 4},  // floating-point unit disabled
    trap_signal{0x07, 10}, // misaligned address: SIGBUS
    trap_signal{0x08, 8},  // floating-point exception: SIGFPE
    trap_signal{0x09, 11}, // data access exception
    trap_signal{0x0A, 7},  // tag overflow: SIGEMT
    trap_signal{0x21, 11}, // instruction access error
    trap_signal{0x29, 11}, // data access error
    trap_signal{0x2A, 8},  // division by zero
    trap_signal{0x82, 8},  // division by zero, from the software routines
};

int signal_of_trap(uint32_t trap) {
  for (const auto &entry : trap_signals)
    if (entry.trap == trap) return entry.signal;
  return 5; // Any other trap: SIGTRAP.
}

[[noreturn]] void fail(const std::string &message) {
  std::fprintf(stderr, "leon3-monitor: %s\n", message.c_str());
  std::exit(1);
}

std::string errno_text(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// The signals that end the monitor. They are held but while it waits, so that one that comes at any time ends the
// wait; the monitor then ends the simulator and goes as the signal says.
constexpr std::array termination_signals{SIGTERM, SIGHUP, SIGINT};
volatile std::sig_atomic_t termination_signal = 0;
sigset_t waiting_mask;

struct terminated {};

// The reader of standard output has gone.
struct output_closed {};

class connection;

// A write to a connection found its peer gone: the peer closed the connection, as it may at any moment, also before
// a reply or acknowledgement of ours that it did not wait for.
struct peer_gone : std::runtime_error {
  peer_gone(const std::string &what, const connection &end) : std::runtime_error(what), end(&end) {}
  const connection *end;
};

void note_termination(int signal) { termination_signal = signal; }

// Waits for one of FDS, a TIMEOUT in milliseconds (-1 for none) at most: the number ready, 0 after the time-out.
int wait_for(pollfd *fds, size_t count, int timeout) {
  for (;;) {
    timespec limit{timeout / 1000, static_cast<long>(timeout % 1000) * 1000000};
    int ready = ::ppoll(fds, count, timeout < 0 ? nullptr : &limit, &waiting_mask);
    if (ready >= 0) return ready;
    if (errno != EINTR) throw std::runtime_error(errno_text("waiting"));
    if (termination_signal != 0) throw terminated{};
  }
}

char hex_digit(unsigned value) { return "0123456789abcdef"[value & 15]; }

std::string hex8(uint32_t value) {
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = hex_digit(value);
  return text;
}

std::optional<uint32_t> parse_hex(std::string_view text) {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One end of the remote protocol: framing, checksums and acknowledgements. Packets are read whole; an interrupt
// character between packets is handed up as the packet "\x03".
class connection {
public:
  connection(int in, int out, std::string name) : in_(in), out_(out), name_(std::move(name)) {}

  int fd() const { return in_; }
  // Whether a read has found the end of the input, or failed.
  bool ended() const { return ended_; }

  // After "QStartNoAckMode": packets are neither acknowledged nor waited on for an acknowledgement.
  void stop_acknowledging() { acknowledges_ = false; }
  bool buffered() const { return read_ < buffer_.size(); }
  // A wait has just found bytes to read: the next read needs no wait of its own.
  void found_readable() { readable_ = true; }

  // A packet's acknowledgement waits until something else is sent, which it then goes before in the same write. For
  // a peer on a local socket that does not wait for acknowledgements, as the simulator's stub does not: a reply
  // reaches the debugger a write sooner, and the peer is not woken for an acknowledgement of ours. The peer
  // acknowledges each packet with a write of its own just before it answers; its acknowledgements are not waited
  // for, but passed over with what follows them, so that several packets may go in one write.
  void acknowledge_late() { late_ = true; }

  // Whether a packet sent goes without waiting for its acknowledgement, so that several may go in one write.
  bool sends_without_waiting() const { return !acknowledges_ || late_; }

  // Whether what has come holds more than acknowledgements, which a peer that acknowledges late sends on their own:
  // after a resume, the stop may be long in coming after the acknowledgement of the resume, and is waited for with
  // the other things that may come meanwhile. True at the end of the input, which `receive` then reports.
  bool holds_packet() {
    for (;;) {
      while (read_ < buffer_.size() && buffer_[read_] == '+') ++read_;
      if (read_ < buffer_.size()) return true;
      if (!readable_) return false;
      if (!fill(std::nullopt)) return true;
    }
  }

  // PACKET with its frame and checksum.
  static std::string framed(std::string_view packet) {
    unsigned sum = 0;
    for (unsigned char c : packet) sum += c;
    return "$" + std::string(packet) + "#" + hex_digit(sum >> 4 & 15) + hex_digit(sum & 15);
  }

  void send_raw(std::string_view text) {
    std::string with_owed;
    std::string_view bytes = text;
    if (owed_ != 0) {
      with_owed = std::string(owed_, '+') + std::string(text);
      owed_ = 0;
      bytes = with_owed;
    }
    while (!bytes.empty()) {
      ssize_t written = ::write(out_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && (errno == EPIPE || errno == ECONNRESET))
        throw peer_gone(errno_text("writing to " + name_), *this);
      if (written <= 0) throw std::runtime_error(errno_text("writing to " + name_));
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  // Sends a packet and waits for its acknowledgement, sending it again when the peer asks.
  void send(std::string_view packet, std::vector<std::string> *interrupts = nullptr) {
    const std::string frame = framed(packet);
    if (sends_without_waiting()) return send_raw(frame);
    for (int tries = 0; tries < 16; ++tries) {
      send_raw(frame);
      for (;;) {
        int c = next_byte(std::chrono::seconds(10));
        if (c < 0) throw std::runtime_error(name_ + " closed the connection");
        if (c == '+') return;
        if (c == '-') break;
        if (c == 3 && interrupts) interrupts->push_back("\x03");
        if (c == '$') {
          // The peer did not wait for our acknowledgement: keep what it sent for later.
          --read_;
          return;
        }
      }
    }
    throw std::runtime_error(name_ + " refuses every copy of a packet");
  }

  // The next packet or interrupt; nothing when the peer has closed the connection.
  std::optional<std::string> receive(std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
    for (;;) {
      int c = next_byte(timeout);
      if (c < 0) return std::nullopt;
      if (c == 3) return std::string("\x03");
      if (c != '$') continue; // Acknowledgements of what the other side relayed, and noise.
      std::string packet;
      unsigned sum = 0;
      // The packet's bytes are taken a buffer at a time, up to the '#' that ends them.
      for (;;) {
        if (read_ == buffer_.size() && !fill(std::chrono::seconds(10))) return std::nullopt;
        const size_t end = std::min(buffer_.find('#', read_), buffer_.size());
        for (size_t i = read_; i < end; ++i) sum += static_cast<unsigned char>(buffer_[i]);
        packet.append(buffer_, read_, end - read_);
        read_ = end;
        if (packet.size() > max_packet) throw std::runtime_error(name_ + " sent a packet too long to be one");
        if (end < buffer_.size()) {
          ++read_;
          break;
        }
      }
      int high = next_byte(std::chrono::seconds(10));
      int low = next_byte(std::chrono::seconds(10));
      auto check = parse_hex(std::string{static_cast<char>(high), static_cast<char>(low)});
      if (!acknowledges_) return packet;
      if (check && *check == (sum & 0xFF)) {
        if (late_)
          ++owed_;
        else
          send_raw("+");
        return packet;
      }
      send_raw("-");
    }
  }

  // A packet that answers a request of ours; an interrupt that comes meanwhile is kept for the caller.
  std::string reply(std::vector<std::string> &interrupts) {
    for (;;) {
      auto packet = receive(std::chrono::seconds(30));
      if (!packet) throw std::runtime_error(name_ + " closed the connection or fell silent");
      if (*packet == "\x03")
        interrupts.push_back(*packet);
      else
        return *packet;
    }
  }

private:
  static constexpr size_t max_packet = 1 << 20;

  // A byte, or -1 at the end of the input. A timeout without any byte is an error.
  int next_byte(std::optional<std::chrono::milliseconds> timeout) {
    if (read_ == buffer_.size() && !fill(timeout)) return -1;
    return static_cast<unsigned char>(buffer_[read_++]);
  }

  // Reads what has come into the buffer, once all of it has been read; false at the end of the input. A timeout
  // without any byte is an error.
  bool fill(std::optional<std::chrono::milliseconds> timeout) {
    buffer_.clear();
    read_ = 0;
    pollfd poller{in_, POLLIN, 0};
    if (!std::exchange(readable_, false) &&
        wait_for(&poller, 1, timeout ? static_cast<int>(timeout->count()) : -1) == 0)
      throw std::runtime_error(name_ + " did not answer");
    // Room for the longest packet that either side sends, so that one read takes it whole.
    char chunk[2 * board_packet_size];
    ssize_t got;
    do got = ::read(in_, chunk, sizeof chunk);
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }

  int in_, out_;
  std::string name_;
  bool acknowledges_ = true;
  bool late_ = false;
  bool ended_ = false;
  // The acknowledgements owed to the peer, which go before what is sent next.
  size_t owed_ = 0;
  // Whether a wait outside has found the descriptor readable since the buffer was last filled.
  bool readable_ = false;
  // What came and is not read yet begins at `read_`; what went before it stays until the buffer is used up.
  std::string buffer_;
  size_t read_ = 0;
};

using registers = std::array<uint32_t, register_count>;

// How the debugger's session with the board ended.
enum class ending { detached, killed, lost };

// The monitor between the debugger and the simulator's stub.
class monitor {
public:
  /// CONSOLE is the program's console: on a port (COPIES) copied to standard output, and otherwise sent to the
  /// debugger, and written to standard error once the debugger has gone.
  monitor(connection &debugger, connection &stub, int console, bool copies)
      : debugger_(debugger), stub_(stub), console_(console), copies_(copies) {}

  // Relays until the debugger detaches, kills the program or closes the connection.
  ending run() {
    for (;;) {
      auto packet = debugger_.receive();
      if (!packet) return ending::lost;
      if (*packet == "\x03") {
        stub_.send_raw("\x03");
        continue;
      }
      bool kill = packet->starts_with('k') || packet->starts_with("vKill");
      bool detach = *packet == "D" || packet->starts_with("D;");
      if (detach) {
        debugger_.send("OK");
        return ending::detached;
      }
      if (end_) {
        // The program has ended: the board answers for it, with its end for a question about a stop.
        if (kill) return ending::killed;
        debugger_.send(*packet == "?" ? *end_ : "E01");
        continue;
      }
      if (trapped_ && expects_stop(*packet)) {
        // A trap halts the board for good: whatever the debugger asks, the program stays where it trapped.
        debugger_.send(*trapped_);
        continue;
      }
      if (kill) {
        // The monitor ends the simulator itself; the remote protocol wants no answer to "k".
        if (packet->starts_with("vKill")) debugger_.send("OK");
        return ending::killed;
      }
      if (*packet == "g" && windows_unsaved_) {
        relay_registers();
        continue;
      }
      if (expects_stop(*packet)) {
        resume_with_windows_as_they_are();
      } else if (windows_unsaved_ && reaches_saved_windows(*packet)) {
        if (packet->starts_with('m') && read_through_windows(*packet)) continue;
        save_windows();
      }
      if (*packet == "QStartNoAckMode") {
        // The debugger's side; the simulator's side went without acknowledgements from the start.
        debugger_.send("OK");
        debugger_.stop_acknowledging();
        continue;
      }
      if (auto answer = beyond_the_stub(*packet)) {
        debugger_.send(*answer);
        continue;
      }
      if (!keeps_registers(*packet)) stop_answer_.reset();
      note_breakpoint(*packet);
      if (owes_breakpoint(*packet)) {
        debugger_.send("OK");
        continue;
      }
      send_to_stub(*packet);
      if (expects_stop(*packet)) {
        if (!relay_stop()) return ending::lost;
      } else {
        note_taken(*packet, relay_reply(*packet));
      }
    }
  }

  // After the debugger has gone: the program runs on without the debugger's breakpoints until it ends, and the
  // console that went to the debugger goes to standard error; on a port it goes to standard output still. The status
  // is the program's own, or the monitor's for a trap.
  int run_to_end(bool say_why) {
    if (end_) return end_status_;
    // The debugger has shown a trap that came while it was there.
    if (trapped_) return say_why ? report_trap() : trapped_status;
    for (const auto &removal : planted_) exchange(removal);
    planted_.clear();
    write_console();
    for (;;) {
      send_to_stub("c");
      std::string stop;
      for (;;) {
        std::vector<pollfd> pollers{{stub_.fd(), POLLIN, 0}, console_poller(), output_poller()};
        if (!stub_.buffered()) wait_for(pollers.data(), pollers.size(), -1);
        if (pollers[2].revents) {
          copy_some(pollers[2].revents);
          continue;
        }
        if (pollers[1].revents) {
          read_console();
          if (!copies_) write_console();
          continue;
        }
        if (pollers[0].revents) stub_.found_readable();
        if (!stub_.holds_packet()) continue;
        auto answer = stub_.receive(std::chrono::seconds(10));
        if (!answer) throw std::runtime_error("the simulator closed the connection");
        if (*answer == "\x03") continue;
        stop = *answer;
        break;
      }
      read_console();
      write_console();
      at_stop(stop);
      if (end_) return end_status_;
      if (trapped_) return report_trap();
    }
  }

  /// The program's status when it has ended.
  std::optional<int> ended() const { return end_ ? std::optional(end_status_) : std::nullopt; }

  /// Whether a trap has halted the board.
  bool trapped() const { return trapped_.has_value(); }

  /// Copies to standard output what the program has written to its console so far, on a port.
  void copy_console() {
    if (!copies_) return;
    read_console();
    write_console();
  }

  int report_trap() const {
    std::fprintf(stderr, "leon3-monitor: the program stopped at trap %#04x at %#010x\n", trap_, trap_address_);
    return trapped_status;
  }

private:
  static bool expects_stop(std::string_view packet) {
    if (packet == "?" || packet.starts_with("vAttach") || packet.starts_with("vRun")) return true;
    if (packet.starts_with("vCont;")) return true;
    return !packet.empty() && std::string_view("cCsS").find(packet[0]) != std::string_view::npos;
  }

  // The answer, and before it the console output that a monitor command's answer may come with; the answer.
  std::string relay_reply(std::string_view packet) {
    std::vector<std::string> interrupts;
    for (;;) {
      std::string answer = stub_.reply(interrupts);
      if (packet.starts_with("qSupported")) answer = with_board_features(std::move(answer));
      debugger_.send(answer);
      if (!packet.starts_with("qRcmd,") || !answer.starts_with('O') || answer == "OK") return answer;
    }
  }

  // The stub's answer to qSupported as the board gives it: with the mode without acknowledgements, and with packets
  // as long as a debugger takes when the stub's are shorter, which the monitor then splits.
  std::string with_board_features(std::string answer) {
    if (answer.find("QStartNoAckMode") == std::string::npos) answer += ";QStartNoAckMode+";
    constexpr std::string_view size_item = "PacketSize=";
    size_t item = 0;
    while (item < answer.size() && !std::string_view(answer).substr(item).starts_with(size_item)) {
      item = answer.find(';', item);
      item = item == std::string::npos ? answer.size() : item + 1;
    }
    if (item >= answer.size()) return answer;
    const size_t value = item + size_item.size(), end = std::min(answer.find(';', value), answer.size());
    const std::optional<uint32_t> size = parse_hex(std::string_view(answer).substr(value, end - value));
    // Too short to hold a piece of a write besides its address and count, and the packets go as they are.
    if (!size || *size < smallest_split_packet || *size >= board_packet_size) return answer;
    stub_packet_size_ = *size;
    answer.replace(value, end - value, hex_address(board_packet_size));
    return answer;
  }

  // The answer to a packet longer than the stub takes, which the monitor gives itself: a memory read or write in
  // pieces that the stub takes, one after another. Any other packet that long the stub could not have taken, and it
  // gets the answer to one that the stub does not know, the empty packet. Nothing for a packet that goes to the stub
  // as it is.
  std::optional<std::string> beyond_the_stub(std::string_view packet) {
    if (!stub_packet_size_) return std::nullopt;
    const std::optional<memory_range> range = range_of(packet);
    if (packet.starts_with('m') && range && packet.find(':') == std::string_view::npos &&
        range->length > stub_read_most())
      return read_memory(*range);
    // The stub keeps a byte of its packet buffer for itself.
    if (packet.size() < *stub_packet_size_) return std::nullopt;
    if (packet.starts_with('M') && range) {
      const std::string_view data = packet.substr(packet.find(':') + 1);
      if (data.size() == size_t{range->length} * 2) return write_memory(range->address, data);
    }
    return std::string();
  }

  // The most reads of a long range that go to the stub in one write.
  static constexpr size_t pieces_at_once = 8;

  // The bytes that one read of the stub may ask for: their digits fill its packet.
  uint32_t stub_read_most() const { return stub_packet_size_.value_or(0) / 2; }

  // The address and length of an "m" or "M" packet, up to the end or the colon before the data.
  struct memory_range {
    uint32_t address, length;
  };
  static std::optional<memory_range> range_of(std::string_view packet) {
    const size_t comma = packet.find(','), end = std::min(packet.find(':'), packet.size());
    if (packet.size() < 2 || comma == std::string_view::npos || comma > end) return std::nullopt;
    const std::optional<uint32_t> address = parse_hex(packet.substr(1, comma - 1));
    const std::optional<uint32_t> length = parse_hex(packet.substr(comma + 1, end - comma - 1));
    if (!address || !length) return std::nullopt;
    return memory_range{*address, *length};
  }

  // RANGE as one reply would give it, read in as few reads as the stub takes: fewer bytes when a read after the first
  // fails or comes short, or when the range runs past the end of the address space; the stub's error when the first
  // read fails. When the stub does not wait for acknowledgements, the reads of a few pieces go out in one write and
  // their replies are taken as they come, one wait on the stub for all of them: a piece after one that failed has
  // then been read too, and its bytes are dropped.
  std::string read_memory(memory_range range) {
    const uint32_t most = stub_packet_size_ ? stub_read_most() : range.length;
    const size_t at_once = stub_.sends_without_waiting() ? pieces_at_once : 1;
    std::vector<std::string> interrupts;
    // What is owed to the stub goes first, in the same write as the first reads when they may.
    std::string requests;
    if (at_once == 1)
      pay_owed_alone();
    else
      requests = take_owed();
    const auto send_requests = [&] {
      if (requests.empty()) return;
      stub_.send_raw(requests);
      requests.clear();
      settle_owed(interrupts);
    };
    std::string answer;
    uint64_t done = 0;
    std::vector<uint32_t> counts;
    while (done < range.length) {
      counts.clear();
      for (uint64_t next = done; next < range.length && counts.size() < at_once;) {
        const uint64_t address = uint64_t{range.address} + next;
        if (address > UINT32_MAX) break;
        const auto count = uint32_t(std::min<uint64_t>(most, range.length - next));
        const std::string request = "m" + hex_address(uint32_t(address)) + "," + hex_address(count);
        if (at_once == 1) {
          stub_.send(request);
        } else {
          requests += connection::framed(request);
        }
        counts.push_back(count);
        next += count;
      }
      if (counts.empty()) break;
      send_requests();
      bool ended = false;
      for (const uint32_t count : counts) {
        std::string part = stub_.reply(interrupts);
        if (ended) continue;
        if (part.starts_with('E') || part.size() % 2 != 0 || part.size() > size_t{count} * 2) {
          if (done == 0) answer = std::move(part);
          ended = true;
          continue;
        }
        answer += part;
        ended = part.size() != size_t{count} * 2;
        done += count;
      }
      if (ended) break;
    }
    send_requests();
    return answer;
  }

  // Writes the bytes whose digits are DIGITS at ADDRESS in writes that the stub takes: "OK", or the answer to the
  // first that failed.
  std::string write_memory(uint32_t address, std::string_view digits) {
    // Room for "M", an address and a count of eight digits each, the comma and the colon.
    const size_t piece = (*stub_packet_size_ - 1 - 19) / 2;
    for (size_t done = 0; done < digits.size() / 2;) {
      const size_t count = std::min(piece, digits.size() / 2 - done);
      std::string answer = exchange("M" + hex_address(uint32_t(address + done)) + "," + hex_address(uint32_t(count)) +
                                    ":" + std::string(digits.substr(2 * done, 2 * count)));
      if (answer != "OK") return answer;
      done += count;
    }
    return "OK";
  }

  // Waits for the stop, lets the interrupts through and the program's console output out, does the monitor's work
  // and reports the stop; false when the debugger has gone.
  bool relay_stop() {
    std::vector<std::string> interrupts;
    if (!send_console(interrupts)) return false;
    std::string stop;
    for (;;) {
      std::vector<pollfd> pollers{
          {stub_.fd(), POLLIN, 0}, {debugger_.fd(), POLLIN, 0}, console_poller(), output_poller()};
      if (!stub_.buffered() && !debugger_.buffered() && interrupts.empty())
        wait_for(pollers.data(), pollers.size(), -1);
      if (!interrupts.empty()) {
        stub_.send_raw("\x03");
        interrupts.clear();
        continue;
      }
      if (debugger_.buffered() || pollers[1].revents) {
        auto packet = debugger_.receive(std::chrono::seconds(10));
        if (!packet) return false;
        if (*packet == "\x03") stub_.send_raw("\x03");
        // Nothing else may come while the program runs; a confused debugger's packet is dropped.
        continue;
      }
      if (pollers[3].revents) {
        copy_some(pollers[3].revents);
        continue;
      }
      if (pollers[2].revents) {
        if (copies_) {
          read_console();
          continue;
        }
        read_whole_lines();
        if (!send_console(interrupts)) return false;
        continue;
      }
      if (pollers[0].revents) stub_.found_readable();
      if (!stub_.holds_packet()) continue;
      auto answer = stub_.receive(std::chrono::seconds(10));
      if (!answer) throw std::runtime_error("the simulator closed the connection");
      if (*answer == "\x03") continue;
      stop = *answer;
      break;
    }
    std::string report = at_stop(stop);
    if (windows_unsaved_ && report.starts_with('T')) report = with_registers(std::move(report));
    // All that the program wrote before it stopped goes before the stop.
    read_console();
    if (copies_) write_console();
    if (!send_console(interrupts)) return false;
    debugger_.send(report);
    // An interrupt that came too late for this run has nothing left to stop.
    return true;
  }

  // Takes what the program has written to its console so far.
  void read_console() {
    if (console_ < 0) return;
    char chunk[4096];
    for (;;) {
      ssize_t got = ::read(console_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) console_ = -1; // The simulator has gone; poll ignores a negative descriptor.
        return;
      }
      held_.append(chunk, static_cast<size_t>(got));
    }
  }

  // Takes what the program has written, and what it goes on writing until the end of a line or a pause: the board
  // writes a character at a time, and a line had better reach the debugger whole.
  void read_whole_lines() {
    read_console();
    for (int pauses = 0; console_ >= 0 && !held_.empty() && held_.back() != '\n' && pauses < 20; ++pauses) {
      pollfd poller{console_, POLLIN, 0};
      if (wait_for(&poller, 1, 1) == 0) continue;
      read_console();
      pauses = 0;
      if (held_.size() >= 4096) break;
    }
  }

  // Sends the console output kept so far, as console-output packets; false when the debugger has gone.
  bool send_console(std::vector<std::string> &interrupts) {
    if (copies_) return true;
    constexpr size_t piece = 200;
    try {
      while (!held_.empty()) {
        std::string packet = "O";
        size_t count = std::min(piece, held_.size());
        for (unsigned char c : std::string_view(held_).substr(0, count)) {
          packet += hex_digit(c >> 4);
          packet += hex_digit(c);
        }
        debugger_.send(packet, &interrupts);
        held_.erase(0, count);
      }
    } catch (const std::runtime_error &) {
      return false;
    }
    return true;
  }

  // The console's part of a wait. On a port the console is read only once what came before is out, so that a
  // program writes no faster than standard output takes it.
  pollfd console_poller() const { return {copies_ && !held_.empty() ? -1 : console_, POLLIN, 0}; }

  // On a port, standard output: to be written while output is held, and otherwise watched for its reader's going.
  pollfd output_poller() const {
    return {copies_ ? STDOUT_FILENO : -1, static_cast<short>(held_.empty() ? 0 : POLLOUT), 0};
  }

  // Writes what a wait on standard output found room for: no more than a pipe with room takes whole, so that the
  // write does not block.
  void copy_some(short events) {
    if (events & (POLLERR | POLLHUP)) throw output_closed{};
    if (!(events & POLLOUT) || held_.empty()) return;
    const ssize_t written = ::write(STDOUT_FILENO, held_.data(), std::min(held_.size(), size_t{PIPE_BUF}));
    if (written < 0) {
      if (errno == EPIPE) throw output_closed{};
      if (errno == EINTR || errno == EAGAIN) return;
      throw std::runtime_error(errno_text("error writing to standard output"));
    }
    held_.erase(0, static_cast<size_t>(written));
  }

  // Writes the console output kept so far: on a port to standard output, waiting for room; otherwise to standard
  // error, once the debugger has gone.
  void write_console() {
    while (copies_ && !held_.empty()) {
      pollfd output = output_poller();
      wait_for(&output, 1, -1);
      copy_some(output.revents);
    }
    while (!held_.empty()) {
      ssize_t written = ::write(STDERR_FILENO, held_.data(), held_.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        held_.clear();
        return;
      }
      held_.erase(0, static_cast<size_t>(written));
    }
  }

  // The stop as the board's monitor reports it.
  std::string at_stop(const std::string &stop) {
    if (stop.size() < 3 || (stop[0] != 'T' && stop[0] != 'S')) return stop;
    auto signal = parse_hex(std::string_view(stop).substr(1, 2));
    stop_registers_.reset();
    stop_answer_.reset();
    live_windows_.reset();
    if (signal == halted_signal) {
      const std::optional<registers> regs = parse_registers(stop_answer());
      if (!regs) throw std::runtime_error("the simulator's registers came short: " + stop_answer());
      if ((*regs)[g4] == halt_signature) return halted(stop, *regs);
      stop_registers_ = regs;
    }
    windows_unsaved_ = true;
    return stop;
  }

  // Whether the registers are as they were after the stub has taken PACKET: a read, a write of memory, a breakpoint
  // or a question about threads. A command to the simulator's own monitor may do anything.
  static bool keeps_registers(std::string_view packet) {
    if (packet.starts_with("qRcmd,")) return false;
    return !packet.empty() && std::string_view("gmMXZzqHT").find(packet[0]) != std::string_view::npos;
  }

  // The stub's answer to "g" at this stop, asked for once: while the windows are not saved, the registers are as the
  // stop left them, the monitor putting back what it changes to look at the windows; a register write saves the
  // windows first, and a packet that may change the registers otherwise drops the answer kept.
  const std::string &stop_answer() {
    if (!stop_answer_) stop_answer_ = exchange("g");
    return *stop_answer_;
  }

  // The debugger's own reading of the registers at a stop, which the monitor keeps to know where the stack is. The
  // debugger sees the window mask that saving the windows leaves, as it would had they been saved at the stop: it
  // writes back what it read, and saving the windows always comes first.
  void relay_registers() {
    std::string answer = stop_answer();
    if (!stop_registers_) stop_registers_ = parse_registers(answer);
    if (stop_registers_ && needs_flush(*stop_registers_) && answer.size() >= size_t{wim + 1} * 8)
      answer.replace(size_t{wim} * 8, 8, hex8(window_above(*stop_registers_)));
    debugger_.send(answer);
  }

  // The stop with the registers as a stop reply may carry them, the window mask as `relay_registers` shows it: the
  // debugger reads them at every stop, and need not ask for them through the monitor.
  std::string with_registers(std::string report) {
    std::string answer = stop_answer();
    std::optional<registers> regs = parse_registers(answer);
    if (!regs) return report;
    if (!stop_registers_) stop_registers_ = regs;
    if (needs_flush(*stop_registers_)) answer.replace(size_t{wim} * 8, 8, hex8(window_above(*stop_registers_)));
    if (!report.ends_with(';')) report += ';';
    for (int i = 0; i < register_count; ++i) {
      const std::string_view value = std::string_view(answer).substr(size_t(i) * 8, 8);
      // A register the stub cannot give is left for the debugger to ask about.
      if (value.find('x') != std::string_view::npos) continue;
      report += hex_digit(unsigned(i) >> 4);
      report += hex_digit(unsigned(i));
      report += ':';
      report += value;
      report += ';';
    }
    return report;
  }

  // Reading or writing memory at or above the stack pointer may meet the save area of a window that is still in the
  // registers; a register write would be undone by a later flush, which puts back the registers it found.
  bool reaches_saved_windows(std::string_view packet) {
    if (packet.starts_with('G') || packet.starts_with('P')) return true;
    if (packet.empty() || std::string_view("mMXx").find(packet[0]) == std::string_view::npos) return false;
    const size_t comma = packet.find(',');
    const auto address = parse_hex(packet.substr(1, comma == std::string_view::npos ? 0 : comma - 1));
    if (!address || comma == std::string_view::npos) return true;
    const std::string_view rest = packet.substr(comma + 1);
    const auto length = parse_hex(rest.substr(0, rest.find_first_of(":#")));
    if (!stop_registers_) stop_registers_ = read_registers();
    return uint64_t{*address} + length.value_or(1) > (*stop_registers_)[o6];
  }

  // A window still in the registers, and where its save area lies: its locals and ins, as the flush trap would
  // store them there.
  struct live_window {
    uint32_t sp;
    std::array<uint32_t, 16> words;
  };

  // The most windows above the current one that a read takes from the registers; more than that, and having the
  // program store them costs less than fetching each.
  static constexpr int windows_read_at_most = 2;

  // Answers a memory read as it would be after the windows were saved, without saving them: the memory with the
  // save areas of the windows still in the registers laid over it. False when the windows had better be saved.
  bool read_through_windows(std::string_view packet) {
    const std::optional<memory_range> range = range_of(packet);
    if (!range || packet.find(':') != std::string_view::npos) return false;
    if (!stop_registers_) stop_registers_ = read_registers();
    const registers &regs = *stop_registers_;
    // Before the board support has set up traps, nothing stores the windows.
    if (!(regs[psr] & psr_et) || (regs[tbr] & ~0xFFFu) == 0) return false;
    std::optional<std::string> read_along;
    if (!live_windows_ && !fetch_live_windows(regs, *range, read_along)) return false;
    std::string answer = read_along ? std::move(*read_along) : read_memory(*range);
    if (answer.size() % 2 != 0 || answer.size() > size_t{range->length} * 2 || answer.starts_with('E')) {
      debugger_.send(answer);
      return true;
    }
    const uint64_t start = range->address, end = start + answer.size() / 2;
    for (const live_window &window : *live_windows_) {
      for (size_t i = 0; i < window.words.size(); ++i) {
        const uint64_t word = uint64_t{window.sp} + 4 * i;
        for (unsigned byte = 0; byte < 4; ++byte) {
          if (word + byte < start || word + byte >= end) continue;
          const unsigned value = window.words[i] >> (24 - 8 * byte) & 0xFF;
          const size_t at = size_t(word + byte - start) * 2;
          answer[at] = hex_digit(value >> 4);
          answer[at + 1] = hex_digit(value);
        }
      }
    }
    debugger_.send(answer);
    return true;
  }

  // The windows from the current one up to the first that the window mask marks invalid, whose callers are all in
  // memory already; false when there are too many to fetch. Each window above the current one is read by moving the
  // current window pointer to it, which the registers as they were at the stop then put back before anything else
  // goes to the stub. The read of RANGE that the debugger asked for goes in the same write as the last window's when
  // the stub takes it in one piece and does not wait for acknowledgements: READ_ALONG is then its answer.
  bool fetch_live_windows(const registers &regs, memory_range range, std::optional<std::string> &read_along) {
    const uint32_t cwp = regs[psr] & psr_cwp;
    int above = 0;
    while (above < windows - 1 && !(regs[wim] >> ((cwp + above + 1) % windows) & 1)) ++above;
    if (above > windows_read_at_most) return false;
    std::vector<live_window> live(1);
    live[0].sp = regs[o6];
    std::copy_n(regs.begin() + l0, 16, live[0].words.begin());
    // A register write sets the window's registers before the processor state moves the pointer: each one writes
    // back the window it is in as it was read.
    registers window = regs;
    const bool one_piece = range.length > 0 && (!stub_packet_size_ || range.length <= stub_read_most());
    for (int k = 1; k <= above; ++k) {
      window[psr] = (regs[psr] & ~psr_cwp) | ((cwp + k) % windows);
      const bool along = k == above && one_piece && stub_.sends_without_waiting();
      window =
          registers_after(registers_packet(window),
                          along ? "m" + hex_address(range.address) + "," + hex_address(range.length) : "", read_along);
      live_window &next = live.emplace_back();
      next.sp = live[k - 1].words[i6 - l0];
      std::copy_n(window.begin() + l0, 16, next.words.begin());
    }
    if (above > 0) {
      window[psr] = regs[psr];
      owed_.push_back(registers_packet(window));
    }
    live_windows_ = std::move(live);
    return true;
  }

  // The registers once the stub has taken the register write WRITE: both go in one write when the stub does not wait
  // for acknowledgements, and so does the request THEN when there is one, whose answer is THEN_ANSWER.
  registers registers_after(const std::string &write, const std::string &then,
                            std::optional<std::string> &then_answer) {
    if (!stub_.sends_without_waiting()) {
      pay_owed_alone();
      write_registers(write);
      return read_registers();
    }
    stub_.send_raw(take_owed() + connection::framed(write) + connection::framed("g") +
                   (then.empty() ? "" : connection::framed(then)));
    std::vector<std::string> interrupts;
    settle_owed(interrupts);
    const bool taken = stub_.reply(interrupts) == "OK";
    std::string answer = stub_.reply(interrupts);
    if (!then.empty()) then_answer = stub_.reply(interrupts);
    if (!taken) throw std::runtime_error("the simulator refused the registers");
    std::optional<registers> regs = parse_registers(answer);
    if (!regs) throw std::runtime_error("the simulator's registers came short: " + answer);
    return *regs;
  }

  void save_windows() {
    windows_unsaved_ = false;
    stop_answer_.reset();
    live_windows_.reset();
    if (!stop_registers_) stop_registers_ = read_registers();
    if (needs_flush(*stop_registers_)) flush_windows(*stop_registers_);
  }

  // The program goes on with its windows in the registers, where they still are when nothing reached them.
  void resume_with_windows_as_they_are() {
    windows_unsaved_ = false;
    stop_answer_.reset();
    live_windows_.reset();
  }

  std::string halted(const std::string &stop, registers regs) {
    // The registers change here: a trap's are put back as they were at the trapping instruction.
    stop_answer_.reset();
    if (regs[g1] == exit_trap) {
      end_status_ = static_cast<int>(regs[g3] & 0xFF);
      end_ = std::string{'W', hex_digit(regs[g3] >> 4 & 15), hex_digit(regs[g3] & 15)};
      return *end_;
    }
    trap_ = regs[g1];
    trap_address_ = regs[g2];
    // The halt handler runs in the trapped instruction's trap window, with that instruction's pc and npc in its
    // locals; the program sees the registers as they were when it trapped.
    int signal = signal_of_trap(regs[g1]);
    uint32_t window = (regs[psr] & psr_cwp) + 1;
    regs[pc] = regs[l1];
    regs[npc] = regs[l2];
    regs[psr] = (regs[psr] & ~psr_cwp & ~psr_s) | (window % windows) | psr_et | ((regs[psr] & psr_ps) ? psr_s : 0);
    regs[g4] = 0;
    write_registers(regs);
    std::string answer = stop;
    answer[1] = hex_digit(signal >> 4 & 15);
    answer[2] = hex_digit(signal & 15);
    trapped_ = answer;
    return answer;
  }

  // The caller's windows are in the register file when the window above this one is still valid. Before the board
  // support has set up traps, there is nothing to flush.
  static bool needs_flush(const registers &regs) {
    if (!(regs[psr] & psr_et) || (regs[tbr] & ~0xFFFu) == 0) return false;
    return regs[wim] != window_above(regs);
  }

  // The window mask of a program whose windows are all saved: only the window above the current one is invalid.
  static uint32_t window_above(const registers &regs) { return 1u << (((regs[psr] & psr_cwp) + 1) % windows); }

  // Enters the flush trap as the processor would for "ta 3" and runs it to its return, which comes back to where
  // the program stopped; then puts back the registers but the window mask that the handler left.
  void flush_windows(const registers &saved) {
    registers entry = saved;
    uint32_t cwp = ((saved[psr] & psr_cwp) + windows - 1) % windows;
    entry[psr] = (saved[psr] & ~psr_cwp & ~psr_et & ~psr_ps) | cwp | psr_s | ((saved[psr] & psr_s) ? psr_ps : 0);
    write_registers(entry);
    // Now in the trap window: its locals tell the handler where to return.
    entry = read_registers();
    entry[l1] = saved[pc];
    entry[l2] = saved[pc];
    entry[pc] = (saved[tbr] & ~0xFFFu) | flush_trap << 4;
    entry[npc] = entry[pc] + 4;
    write_registers(entry);

    bool planted = !breakpoints_.contains(saved[pc]);
    if (planted) exchange("Z0," + hex_address(saved[pc]) + ",4");
    std::vector<std::string> interrupts;
    send_to_stub("c");
    std::string stop = stub_.reply(interrupts);
    if (planted) exchange("z0," + hex_address(saved[pc]) + ",4");

    registers after = read_registers();
    registers restored = saved;
    // Only the window mask of a completed flush is kept; otherwise everything is as it was.
    if (stop.size() >= 3 && parse_hex(std::string_view(stop).substr(1, 2)) == 5 && after[pc] == saved[pc])
      restored[wim] = after[wim];
    write_registers(restored);
  }

  static std::string hex_address(uint32_t address) {
    std::string text = hex8(address);
    size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
  }

  std::string exchange(const std::string &packet) {
    std::vector<std::string> interrupts;
    send_to_stub(packet);
    return stub_.reply(interrupts);
  }

  // Sends PACKET to the stub, after what is owed to it: in the same write when the stub does not wait for
  // acknowledgements.
  void send_to_stub(std::string_view packet) {
    if (owed_.empty()) return stub_.send(packet);
    if (!stub_.sends_without_waiting()) {
      pay_owed_alone();
      return stub_.send(packet);
    }
    stub_.send_raw(take_owed() + connection::framed(packet));
    std::vector<std::string> interrupts;
    settle_owed(interrupts);
  }

  // The packets owed to the stub, framed, to go in the same write as what goes next: their answers come first, and
  // `settle_owed` takes them.
  std::string take_owed() {
    std::string frames;
    for (const std::string &packet : owed_) frames += connection::framed(packet);
    settling_.insert(settling_.end(), owed_.begin(), owed_.end());
    owed_.clear();
    return frames;
  }

  // Takes the answers of the owed packets sent, each of which must be "OK".
  void settle_owed(std::vector<std::string> &interrupts) {
    for (const std::string &packet : std::exchange(settling_, {}))
      if (stub_.reply(interrupts) != "OK")
        throw std::runtime_error(packet.starts_with('G') ? "the simulator refused the registers"
                                 : packet.starts_with('Z')
                                     ? "the simulator refused a breakpoint that it took before"
                                     : "the simulator refused to remove a breakpoint that it took");
  }

  // Sends each owed packet on its own, to a stub that waits for acknowledgements.
  void pay_owed_alone() {
    std::vector<std::string> interrupts;
    for (const std::string &packet : std::exchange(owed_, {})) {
      stub_.send(packet);
      settling_.push_back(packet);
      settle_owed(interrupts);
    }
  }

  // The simulator's stub keeps its software breakpoints beside the program, not in its code, so that a breakpoint
  // where it took one before, and the removal of one that it took, can have no answer but "OK": the debugger is
  // answered at once, and the packet goes to the stub with whatever goes next, so that neither the debugger nor the
  // stub waits for it on its own. Whether PACKET is such a breakpoint packet, which is then owed.
  bool owes_breakpoint(std::string_view packet) {
    if (packet.size() < 3 || packet.substr(1, 2) != "0,") return false;
    const std::string place(packet.substr(1));
    if (packet[0] == 'Z') {
      if (!taken_before_.contains(place)) return false;
      ++taken_breakpoints_[place];
    } else if (packet[0] == 'z') {
      const auto taken = taken_breakpoints_.find(place);
      if (taken == taken_breakpoints_.end()) return false;
      if (--taken->second == 0) taken_breakpoints_.erase(taken);
    } else {
      return false;
    }
    owed_.emplace_back(packet);
    return true;
  }

  // Notes a software breakpoint that the stub took, by PACKET that planted it and the stub's ANSWER.
  void note_taken(std::string_view packet, std::string_view answer) {
    if (!packet.starts_with("Z0,") || answer != "OK") return;
    const std::string place(packet.substr(1));
    ++taken_breakpoints_[place];
    taken_before_.insert(place);
  }

  registers read_registers() {
    std::string answer = exchange("g");
    std::optional<registers> regs = parse_registers(answer);
    if (!regs) throw std::runtime_error("the simulator's registers came short: " + answer);
    return *regs;
  }

  static std::optional<registers> parse_registers(std::string_view answer) {
    if (answer.size() < register_count * 8) return std::nullopt;
    registers regs{};
    for (int i = 0; i < register_count; ++i) regs[i] = parse_hex(answer.substr(i * 8, 8)).value_or(0);
    return regs;
  }

  static std::string registers_packet(const registers &regs) {
    std::string packet = "G";
    for (uint32_t value : regs) packet += hex8(value);
    return packet;
  }

  void write_registers(const std::string &packet) {
    if (exchange(packet) != "OK") throw std::runtime_error("the simulator refused the registers");
  }
  void write_registers(const registers &regs) { write_registers(registers_packet(regs)); }

  // The debugger's breakpoints and watchpoints: software ones, so that the monitor's own does not remove one, and
  // all of them, to be removed when the debugger detaches.
  void note_breakpoint(std::string_view packet) {
    if (packet.size() < 4 || (packet[0] != 'Z' && packet[0] != 'z') || packet[2] != ',') return;
    std::string removal = "z" + std::string(packet.substr(1));
    if (packet[0] == 'Z')
      planted_.insert(removal);
    else
      planted_.erase(removal);
    if (packet[1] != '0') return;
    std::string_view rest = packet.substr(3);
    auto address = parse_hex(rest.substr(0, rest.find(',')));
    if (!address) return;
    if (packet[0] == 'Z')
      breakpoints_.insert(*address);
    else
      breakpoints_.erase(*address);
  }

  connection &debugger_, &stub_;
  /// The program's console; -1 once the simulator has gone.
  int console_;
  /// On a port: the console is copied to standard output.
  bool copies_;
  /// What the program wrote to its console that has not gone out yet.
  std::string held_;
  std::set<uint32_t> breakpoints_;
  /// The packets that remove the debugger's breakpoints and watchpoints.
  std::set<std::string> planted_;
  uint32_t trap_ = 0, trap_address_ = 0;
  int end_status_ = 0;
  /// The report of the trap that halted the board, which cannot go on from there.
  std::optional<std::string> trapped_;
  /// The report of the program's end, once it has ended.
  std::optional<std::string> end_;
  /// At a stop: the register windows may not be in their save areas yet; the registers as the stop left them.
  bool windows_unsaved_ = false;
  std::optional<registers> stop_registers_;
  /// The stub's answer to "g" at this stop, once asked for.
  std::optional<std::string> stop_answer_;
  /// The windows in the registers at this stop, once a read has fetched them.
  std::optional<std::vector<live_window>> live_windows_;
  // The packets owed to the stub whose answer can only be "OK", which go before anything else goes to it, in the same
  // write as what goes next: the register write that puts the window pointer back where the stop left it, once the
  // windows have been read, and the breakpoints of `owes_breakpoint`. Then those sent whose answers are
  // still to be taken.
  std::vector<std::string> owed_, settling_;
  /// The software breakpoints that the stub took and the debugger has not removed, by their packets without the "Z",
  /// each with how often it was planted.
  std::map<std::string, unsigned> taken_breakpoints_;
  /// The places, as those packets give them, of every software breakpoint that the stub has taken.
  std::set<std::string> taken_before_;
  /// The longest packet that the stub takes, as it said, when the debugger is offered longer ones.
  std::optional<uint32_t> stub_packet_size_;
};

// The debugger's side: standard input and output, or the one connection accepted on a loopback port.
struct debugger_end {
  int in = 0, out = 1;
  int listener = -1;
};

int listen_on_loopback(uint16_t port) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) fail(errno_text("socket"));
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0 || ::listen(listener, 1) < 0)
    fail(errno_text("port " + std::to_string(port)));
  return listener;
}

void write_file(const char *path, std::string_view text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    fail(errno_text(std::string("writing ") + path));
  ::close(fd);
}

// Moves the monitor into a network namespace of its own, with its loopback up; without the right to do that
// directly, through a user namespace in which it has it.
void enter_own_network() {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNET) < 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) < 0) fail(errno_text("a network namespace of its own"));
    write_file("/proc/self/setgroups", "deny");
    write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  if (probe < 0 || ::ioctl(probe, SIOCGIFFLAGS, &request) < 0) fail(errno_text("the loopback"));
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  if (::ioctl(probe, SIOCSIFFLAGS, &request) < 0) fail(errno_text("the loopback"));
  ::close(probe);
}

// The simulator runs in a process group of its own, so that the keys of the monitor's terminal do not reach it: it
// would answer control-C with a line of its own. The monitor ends it instead, and passes a stop (control-Z) on to it,
// so that the board stops and goes on with the monitor.
volatile std::sig_atomic_t simulator_process = 0;

void stop_with_simulator(int) {
  const int saved_errno = errno;
  if (simulator_process > 0) ::kill(simulator_process, SIGSTOP);
  struct sigaction action{}, own{};
  action.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &action, &own);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::raise(SIGTSTP);
  // Held while this handler runs, the stop takes effect here; the monitor goes on from here when it is continued.
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(SIGTSTP, &own, nullptr);
  if (simulator_process > 0) ::kill(simulator_process, SIGCONT);
  errno = saved_errno;
}

void pass_stops_to_simulator() {
  struct sigaction action{};
  action.sa_handler = stop_with_simulator;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Starts the simulator on the program, stopped at its first instruction, its console on `console` and its stub on
// the socket `stub`: a local socket costs each packet less than the loopback, and there is no port to wait for.
pid_t start_simulator(const std::string &program, int console, int stub) {
  const std::string stub_device = "socket,id=stub,fd=" + std::to_string(stub);
  pid_t parent = ::getpid();
  pid_t child = ::fork();
  if (child < 0) fail(errno_text("fork"));
  if (child == 0) {
    // The simulator takes the signals as a program does, and ends with the monitor however the monitor ends.
    ::sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) < 0 || ::getppid() != parent) ::_exit(126);
    // Outside the terminal's foreground group, it may still write its messages to the terminal.
    ::setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);
    int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(console, 1);
    ::fcntl(stub, F_SETFD, 0);
    const char *arguments[] = {"qemu-system-sparc",
                               "-M",
                               "leon3_generic",
                               "-display",
                               "none",
                               "-no-reboot",
                               "-no-shutdown",
                               "-chardev",
                               stub_device.c_str(),
                               "-gdb",
                               "chardev:stub",
                               "-S",
                               "-serial",
                               "stdio",
                               "-monitor",
                               "none",
                               "-kernel",
                               program.c_str(),
                               nullptr};
    ::execvp(arguments[0], const_cast<char *const *>(arguments));
    if (errno == ENOENT)
      std::fputs("leon3-monitor: qemu-system-sparc, the simulator, is not installed (it comes in the package "
                 "qemu-system-sparc)\n",
                 stderr);
    else
      std::fprintf(stderr, "leon3-monitor: qemu-system-sparc: %s\n", std::strerror(errno));
    ::_exit(126);
  }
  // Also here, so that the group is there before the simulator can be sent anything, whichever process runs first.
  ::setpgid(child, child);
  simulator_process = child;
  return child;
}

// Makes the stub ready to talk to: it answers once the simulator has loaded the program, and a simulator that ends
// before, closing its end of the socket pair, did not start. The stub goes without acknowledgements when it can, each
// of which would cost a wake-up of both ends for every packet; when it cannot, the monitor's go after what they answer.
void start_talking(connection &stub) {
  std::vector<std::string> interrupts;
  try {
    stub.send("QStartNoAckMode");
    if (stub.reply(interrupts) == "OK")
      stub.stop_acknowledging();
    else
      stub.acknowledge_late();
  } catch (const std::runtime_error &error) {
    fail(stub.ended() ? "the simulator did not start" : error.what());
  }
}

void end_simulator(pid_t simulator) {
  simulator_process = 0;
  ::kill(simulator, SIGKILL);
  while (::waitpid(simulator, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Ends the monitor by the termination signal that came, as it would have ended without the clean-up.
[[noreturn]] void end_as_signalled() {
  int signal = termination_signal;
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

// Ends the monitor as a program that writes to a pipe whose reader has gone ends, by SIGPIPE, which it ignores
// otherwise so that a write reports the failure.
[[noreturn]] void end_by_closed_output() {
  ::signal(SIGPIPE, SIG_DFL);
  ::raise(SIGPIPE);
  ::_exit(128 + SIGPIPE);
}

// What the ELF header says of a program: its identification, then its type and machine. The board runs only a 32-bit
// big-endian SPARC executable; a V8+ one holds V9 instructions that its processor lacks.
struct elf_name {
  uint16_t number;
  const char *name;
};
constexpr std::array elf_types{elf_name{ET_NONE, "an ELF file of no type"}, elf_name{ET_REL, "a relocatable object"},
                               elf_name{ET_DYN, "a shared object"}, elf_name{ET_CORE, "a core file"}};
constexpr std::array other_machines{elf_name{3, "x86"},
                                    elf_name{8, "MIPS"},
                                    elf_name{20, "PowerPC"},
                                    elf_name{40, "ARM"},
                                    elf_name{EM_SPARCV9, "SPARC V9"},
                                    elf_name{62, "x86-64"},
                                    elf_name{183, "AArch64"},
                                    elf_name{243, "RISC-V"}};

std::string name_of(std::span<const elf_name> names, uint16_t number, std::string_view otherwise) {
  for (const auto &entry : names)
    if (entry.number == number) return entry.name;
  return std::string(otherwise) + " " + std::to_string(number);
}

// What keeps the program from running on the board, from its header; nothing for an executable that it runs.
std::optional<std::string> header_problem(byte_view file) {
  byte_reader identification(file);
  if (!std::ranges::equal(identification.bytes(ELF_MAGIC.size()), ELF_MAGIC))
    return "not an ELF executable; the board's monitor runs SPARC executables";
  static_assert(EI_CLASS == ELF_MAGIC.size() && EI_DATA == EI_CLASS + 1);
  const uint8_t elf_class = identification.u8(), encoding = identification.u8();
  const bool big_endian = encoding == ELFDATA2MSB;
  // The type and the machine follow the identification, in the file's byte order.
  byte_reader fields(file, big_endian ? byte_order::big : byte_order::little);
  fields.seek(EI_NIDENT);
  const uint16_t kind = fields.u16(), machine = fields.u16();
  if (!fields.ok() || (elf_class != ELFCLASS32 && elf_class != ELFCLASS64) ||
      (encoding != ELFDATA2LSB && encoding != ELFDATA2MSB))
    return "a damaged ELF file, not an executable";
  const bool sparc = machine == EM_SPARC || machine == EM_SPARC32PLUS;
  // A little-endian file of no known machine is far more likely a SPARC header with a wrong byte order flag than a
  // machine of the number that the wrong order makes of it: its byte order is named, not that number.
  const bool known = std::ranges::any_of(other_machines, [machine](auto entry) { return entry.number == machine; });
  if (!sparc && (big_endian || known))
    return "an ELF file for " + name_of(other_machines, machine, "machine") + ", not for 32-bit SPARC";
  if (elf_class == ELFCLASS64) return "a 64-bit ELF file, not a 32-bit SPARC executable";
  if (!big_endian) return "a little-endian ELF file, not a SPARC executable";
  if (kind != ET_EXEC)
    return name_of(elf_types, kind, "an ELF file of type") + ", not an executable" +
           (kind == ET_REL ? "; link it first" : "");
  if (machine == EM_SPARC32PLUS)
    return "a SPARC V8+ executable, with V9 instructions that the board's processor lacks; build it for V7, V8 or "
           "LEON3";
  return std::nullopt;
}

// What keeps the simulator from loading a 32-bit big-endian executable: its program headers, and the bytes that
// they load, must lie within the file, as they do not in one cut short.
std::optional<std::string> layout_problem(byte_view file) {
  byte_reader in(file, byte_order::big);
  const auto header = elf_internal_ehdr::decode(in);
  if (!in.ok()) return "a damaged ELF file, not an executable";
  if (header.e_phnum != 0 && header.e_phentsize != elf_internal_phdr::file_size)
    return "a damaged executable: its program headers are " + std::to_string(header.e_phentsize) + " bytes long, not " +
           std::to_string(elf_internal_phdr::file_size);
  if (header.e_phoff > file.size() || header.e_phnum > (file.size() - header.e_phoff) / elf_internal_phdr::file_size)
    return "a damaged executable, cut short: its program headers run past the end of the file";
  in.seek(header.e_phoff);
  bool loads = false;
  for (uint32_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = elf_internal_phdr::decode(in);
    if (segment.p_type != PT_LOAD) continue;
    loads = true;
    if (segment.p_offset > file.size() || segment.p_filesz > file.size() - segment.p_offset)
      return "a damaged executable, cut short: what it loads at 0x" + hex8(static_cast<uint32_t>(segment.p_vaddr)) +
             " runs past the end of the file";
  }
  if (!loads) return "a damaged executable: it loads nothing";
  return std::nullopt;
}

std::optional<std::string> program_problem(byte_view file) {
  if (auto problem = header_problem(file)) return problem;
  return layout_problem(file);
}

// What a file is that is not a regular one, which the program cannot be read from: a pipe only once, and the
// simulator reads it again; opening a named pipe would wait for a writer.
std::optional<std::string> irregular_file(const std::string &program) {
  struct stat info{};
  if (::stat(program.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return std::nullopt;
  if (S_ISFIFO(info.st_mode)) return "a pipe, which can be read only once; give the program as a file";
  if (S_ISCHR(info.st_mode)) return "a character device, not a regular file";
  if (S_ISBLK(info.st_mode)) return "a block device, not a regular file";
  if (S_ISSOCK(info.st_mode)) return "a socket, not a regular file";
  return "a special file, not a regular file";
}

// Refuses a program that the simulator could not load or the board could not run, saying what it is.
void check_program(const std::string &program) {
  if (auto kind = irregular_file(program)) fail(program + ": " + *kind);
  const auto file = mapped_file::open(program);
  if (!file) fail(errno_text(program));
  if (auto problem = program_problem(file->bytes())) fail(program + ": " + *problem);
}

void print_version() {
  std::string text(product::maker);
  text.append(" leon3-monitor ").append(board_package).append(board_version).append("\n");
  text.append(product::copyright_line).append(product::warranty_notice);
  std::fputs(text.c_str(), stdout);
}

void usage(FILE *stream) {
  std::fputs("Usage: leon3-monitor [--port PORT] PROGRAM\n"
             "       leon3-monitor --check PROGRAM\n"
             "Runs PROGRAM on a simulated LEON3 board, stopped at its first instruction, for a debugger to control\n"
             "through the remote protocol: on standard input and output, or with --port on that port of the loopback.\n"
             "With standard input and output, the debugger is sent the board's console while the program runs, and\n"
             "standard error has it once the debugger detaches; with --port, standard output has it, and when that\n"
             "cannot be written the board is ended, and the monitor too: by SIGPIPE when the reader has gone.\n"
             "After a detach the program runs on to its end and the monitor exits with its status; when the debugger\n"
             "kills the program or its connection closes, it exits with 137, and after a trap with 125; on a port, it\n"
             "says why on standard error.\n"
             "  --check    only check that the board runs PROGRAM, and say what it is when it does not\n"
             "  --help     print this help\n"
             "  --version  print the version\n",
             stream);
}

// A standard file that was not open is /dev/null, as for simulate, so that no socket or pipe of the monitor takes its
// number: the console would go to it, or a wait on standard output would find it closed at every turn. Standard
// output is opened for reading only, so that the console copied there fails as on a closed file rather than being
// lost.
void open_standard_files() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) continue;
    const int null = ::open("/dev/null", fd == STDOUT_FILENO ? O_RDONLY : O_RDWR);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

// A wrong command line: what is wrong, then the usage, on standard error, since standard output may be the debugger's
// end of the protocol.
int refuse_command_line(const std::string &reason) {
  std::fprintf(stderr, "leon3-monitor: %s\n", reason.c_str());
  usage(stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  open_standard_files();
  std::optional<uint16_t> port;
  std::string program;
  bool check_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "--version") {
      if (argument == "--help")
        usage(stdout);
      else
        print_version();
      // Text that could not be written is a failure, as for the tools.
      if (std::fflush(stdout) != 0) fail(errno_text("error writing to standard output"));
      return 0;
    }
    if (argument == "--check") {
      check_only = true;
    } else if (argument == "--port") {
      if (i + 1 == argc) return refuse_command_line("--port needs a port");
      std::string_view text = argv[++i];
      unsigned value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return refuse_command_line("not a port: " + std::string(text));
      port = static_cast<uint16_t>(value);
    } else if (argument.starts_with('-')) {
      return refuse_command_line("unrecognized option '" + std::string(argument) + "'");
    } else if (!program.empty()) {
      return refuse_command_line("one program only, not both " + program + " and " + std::string(argument));
    } else {
      program = argument;
    }
  }
  if (program.empty()) return refuse_command_line("no program given");
  if (check_only && port) return refuse_command_line("--check and --port do not go together");
  check_program(program);
  if (check_only) return 0;
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t held;
  sigemptyset(&held);
  for (int signal : termination_signals) {
    struct sigaction action{};
    action.sa_handler = note_termination;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigaddset(&held, signal);
  }
  ::sigprocmask(SIG_BLOCK, &held, &waiting_mask);
  for (int signal : termination_signals) sigdelset(&waiting_mask, signal);

  debugger_end end;
  // The listening socket is opened before the monitor leaves for its own namespace, so that it stays in this one.
  if (port) end.listener = listen_on_loopback(*port);
  enter_own_network();
  // The monitor takes the console: on standard input and output it goes to the debugger, and on a port to standard
  // output, where a write that fails is seen.
  int console[2];
  if (::pipe2(console, O_CLOEXEC) < 0) fail(errno_text("pipe"));
  ::fcntl(console[0], F_SETFL, O_NONBLOCK);
  pass_stops_to_simulator();
  int stub_pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stub_pair) < 0) fail(errno_text("socketpair"));
  pid_t simulator = start_simulator(program, console[1], stub_pair[1]);
  ::close(console[1]);
  ::close(stub_pair[1]);
  connection stub(stub_pair[0], stub_pair[0], "the simulator");
  try {
    start_talking(stub);
  } catch (const terminated &) {
    end_simulator(simulator);
    end_as_signalled();
  }
  if (port) {
    pollfd poller{end.listener, POLLIN, 0};
    try {
      wait_for(&poller, 1, -1);
    } catch (const terminated &) {
      end_simulator(simulator);
      end_as_signalled();
    }
    int accepted = ::accept4(end.listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) fail(errno_text("accept"));
    int yes = 1;
    ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ::close(end.listener);
    end.in = end.out = accepted;
  }

  connection debugger(end.in, end.out, "the debugger");
  monitor board(debugger, stub, console[0], port.has_value());
  int status = 0;
  bool signalled = false, closed = false;
  try {
    ending how = ending::lost;
    try {
      how = board.run();
    } catch (const peer_gone &gone) {
      // The debugger went while the monitor still answered it: its connection closed.
      if (gone.end != &debugger) throw;
    }
    // What the program wrote before the debugger went goes before any word of why.
    board.copy_console();
    if (auto program_status = board.ended()) {
      status = *program_status;
    } else if (how == ending::detached) {
      status = board.run_to_end(port.has_value());
    } else if (board.trapped()) {
      // The debugger has shown the trap; on a port, the board's own terminal hears of it too.
      status = port ? board.report_trap() : trapped_status;
    } else {
      if (port)
        std::fprintf(stderr, "leon3-monitor: %s\n",
                     how == ending::killed ? "the debugger killed the program"
                                           : "the debugger's connection closed; the program was ended");
      status = killed_status;
    }
  } catch (const terminated &) {
    signalled = true;
  } catch (const output_closed &) {
    closed = true;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "leon3-monitor: %s\n", error.what());
    status = 1;
  }
  end_simulator(simulator);
  if (signalled) end_as_signalled();
  if (closed) end_by_closed_output();
  return status;
}
