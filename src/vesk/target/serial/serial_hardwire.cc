// Terminal devices: a serial line to a board, and the debugger's own terminal when it wraps its descriptors.

#include "libquarn/format.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vesk {
namespace {

class hardwire_ttystate : public serial_ttystate {
public:
  termios attributes{};
};

struct baud_entry {
  int rate;
  speed_t code;
};

/// The rates a line can be set to, ascending.
constexpr std::array baudtab{
    baud_entry{50, B50},         baud_entry{75, B75},         baud_entry{110, B110},       baud_entry{134, B134},
    baud_entry{150, B150},       baud_entry{200, B200},       baud_entry{300, B300},       baud_entry{600, B600},
    baud_entry{1200, B1200},     baud_entry{1800, B1800},     baud_entry{2400, B2400},     baud_entry{4800, B4800},
    baud_entry{9600, B9600},     baud_entry{19200, B19200},   baud_entry{38400, B38400},   baud_entry{57600, B57600},
    baud_entry{115200, B115200}, baud_entry{230400, B230400}, baud_entry{460800, B460800},
};

/// The speed code of RATE, or -1 after warning about a rate the table does not have.
speed_t rate_to_code(int rate) {
  for (size_t i = 0; i < baudtab.size(); ++i) {
    if (baudtab[i].rate == rate) return baudtab[i].code;
    if (rate < baudtab[i].rate) {
      if (i == 0)
        warning("Invalid baud rate %d.  Minimum value is %d.", rate, baudtab[0].rate);
      else
        warning("Invalid baud rate %d.  Closest values are %d and %d.", rate, baudtab[i - 1].rate, baudtab[i].rate);
      return static_cast<speed_t>(-1);
    }
  }
  warning("Invalid baud rate %d.  Maximum value is %d.", rate, baudtab.back().rate);
  return static_cast<speed_t>(-1);
}

void report_tty_failure(const char *what) {
  fprintf_unfiltered(*vesk_stderr(), "%s failed: %s\n", what, safe_strerror(errno));
}

class hardwire_ops : public serial_ops {
public:
  std::string_view name() const override { return "hardwire"; }

  int open(serial &scb, const char *device) override {
    scb.fd = vesk_open_cloexec(device, O_RDWR, 0);
    return scb.fd < 0 ? -1 : 0;
  }

  void close(serial &scb) override {
    if (scb.fd < 0) return;
    ::close(scb.fd);
    scb.fd = -1;
  }

  int flush_output(serial &scb) override { return ::tcflush(scb.fd, TCOFLUSH); }

  int flush_input(serial &scb) override {
    serial_ops::flush_input(scb);
    return ::tcflush(scb.fd, TCIFLUSH);
  }

  int send_break(serial &scb) override { return ::tcsendbreak(scb.fd, 0); }

  void go_raw(serial &scb) override {
    termios t{};
    if (::tcgetattr(scb.fd, &t) < 0) report_tty_failure("get_tty_state");
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CLOCAL | CS8;
    if (serial_hwflow())
      t.c_cflag |= CRTSCTS;
    else
      t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    scb.current_timeout = 0;
    if (::tcsetattr(scb.fd, TCSANOW, &t) < 0) report_tty_failure("set_tty_state");
  }

  std::unique_ptr<serial_ttystate> get_tty_state(serial &scb) override {
    auto state = std::make_unique<hardwire_ttystate>();
    if (::tcgetattr(scb.fd, &state->attributes) < 0) return nullptr;
    return state;
  }

  std::unique_ptr<serial_ttystate> copy_tty_state(serial &, const serial_ttystate &state) override {
    return std::make_unique<hardwire_ttystate>(static_cast<const hardwire_ttystate &>(state));
  }

  int set_tty_state(serial &scb, const serial_ttystate &state) override {
    return ::tcsetattr(scb.fd, TCSANOW, &static_cast<const hardwire_ttystate &>(state).attributes);
  }

  int noflush_set_tty_state(serial &scb, const serial_ttystate &new_state, const serial_ttystate &) override {
    return set_tty_state(scb, new_state);
  }

  void print_tty_state(serial &, const serial_ttystate &state, ui_file &stream) override {
    const termios &t = static_cast<const hardwire_ttystate &>(state).attributes;
    std::string text =
        format("c_iflag = 0x%x, c_oflag = 0x%x,\n", static_cast<unsigned>(t.c_iflag), static_cast<unsigned>(t.c_oflag));
    format_to(text, "c_cflag = 0x%x, c_lflag = 0x%x\n", static_cast<unsigned>(t.c_cflag),
              static_cast<unsigned>(t.c_lflag));
    text += "c_cc: ";
    for (size_t i = 0; i < NCCS; ++i) format_to(text, "0x%x ", static_cast<unsigned>(t.c_cc[i]));
    text += "\n";
    fputs_filtered(text, stream);
  }

  int setbaudrate(serial &scb, int rate) override {
    speed_t code = rate_to_code(rate);
    if (code == static_cast<speed_t>(-1)) {
      errno = EINVAL;
      return -1;
    }
    termios t{};
    if (::tcgetattr(scb.fd, &t) < 0) return -1;
    ::cfsetospeed(&t, code);
    ::cfsetispeed(&t, code);
    return ::tcsetattr(scb.fd, TCSANOW, &t) < 0 ? -1 : 0;
  }

  int setstopbits(serial &scb, int num) override {
    termios t{};
    if (::tcgetattr(scb.fd, &t) < 0) return -1;
    if (num == SERIAL_1_STOPBITS)
      t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    else if (num == SERIAL_1_AND_A_HALF_STOPBITS || num == SERIAL_2_STOPBITS)
      t.c_cflag |= CSTOPB;
    else
      return 1;
    return ::tcsetattr(scb.fd, TCSANOW, &t) < 0 ? -1 : 0;
  }

  int drain_output(serial &scb) override { return ::tcdrain(scb.fd); }

  ssize_t read_prim(serial &scb, size_t count) override {
    ssize_t got;
    do got = ::read(scb.fd, scb.buffer(), count);
    while (got < 0 && errno == EINTR);
    return got;
  }

  ssize_t write_prim(serial &scb, const void *buffer, size_t count) override { return ::write(scb.fd, buffer, count); }

  /// The line itself times the read out: its time-out is programmed in tenths of a second, a second at a time.
  int read_step(serial &scb, int timeout) override {
    if (timeout > 0) ++timeout;
    int delta = timeout == 0 ? 0 : 1;
    for (;;) {
      scb.timeout_remaining = timeout < 0 ? timeout : timeout - delta;
      if (scb.current_timeout != delta) {
        scb.current_timeout = delta;
        termios t{};
        if (::tcgetattr(scb.fd, &t) < 0) report_tty_failure("get_tty_state");
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = static_cast<cc_t>(delta * 10);
        if (::tcsetattr(scb.fd, TCSANOW, &t) < 0) report_tty_failure("set_tty_state");
      }
      if (interrupt_ends_reads()) {
        errno = EINTR;
        return SERIAL_ERROR;
      }
      ssize_t got = ::read(scb.fd, scb.buffer(), serial_buffer_size);
      if (got > 0) {
        scb.bufcnt = static_cast<int>(got) - 1;
        scb.bufp = scb.buffer();
        return *scb.bufp++;
      }
      if (got == 0) {
        if (scb.timeout_remaining > 0) {
          timeout = scb.timeout_remaining;
          continue;
        }
        if (scb.timeout_remaining < 0) continue;
        return SERIAL_TIMEOUT;
      }
      // As for the other drivers' waits: a termination request, or an interrupt that is to end the read, ends it.
      if (errno == EINTR && !read_interrupted()) continue;
      return SERIAL_ERROR;
    }
  }
};

} // namespace

void _initialize_ser_hardwire() {
  static hardwire_ops ops;
  serial_add_interface(ops);
}

} // namespace vesk
