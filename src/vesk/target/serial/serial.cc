#include "vesk/target/serial/serial.h"

#include "libquarn/format.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <list>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

/// The value that stands for a break in the traffic log.
constexpr int serial_break = 1235;

const char logbase_hex[] = "hex", logbase_octal[] = "octal", logbase_ascii[] = "ascii";
const char *const logbase_enums[] = {logbase_hex, logbase_octal, logbase_ascii, nullptr};

struct serial_module {
  std::vector<serial_ops *> interfaces;
  /// Every open record, newest first.
  std::list<serial *> open;
  std::unique_ptr<ui_file> logfp;
  std::string logfile;
  const char *logbase = logbase_ascii;
  /// The type letter of the last item logged or traced ('r', 'w', 'c'), 0 for none.
  int current_type = 0;
  unsigned global_debug = 0;
  int baud_rate = -1;
  bool hwflow = false;
  command_table serial_set, serial_show;
};

serial_module &module() {
  static serial_module state;
  return state;
}

/// One item of the log or the trace: a byte, a `serial_rc` or the break.
void serial_logchar(ui_file &stream, int ch_type, int ch, int timeout) {
  serial_module &m = module();
  std::string text;
  if (ch_type != m.current_type) {
    format_to(text, "\n%c ", ch_type);
    m.current_type = ch_type;
  }
  if (m.logbase != logbase_ascii) text += ' ';
  switch (ch) {
  case SERIAL_TIMEOUT: format_to(text, "<Timeout: %d seconds>", timeout); break;
  case SERIAL_ERROR: format_to(text, "<Error: %s>", std::strerror(errno)); break;
  case SERIAL_EOF: text += "<Eof>"; break;
  case serial_break: text += "<Break>"; break;
  default:
    if (m.logbase == logbase_hex) {
      format_to(text, "%02x", ch & 0xFF);
    } else if (m.logbase == logbase_octal) {
      format_to(text, "%03o", ch & 0xFF);
    } else {
      switch (ch) {
      case '\\': text += "\\\\"; break;
      case '\b': text += "\\b"; break;
      case '\f': text += "\\f"; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      case '\v': text += "\\v"; break;
      default:
        if (ch >= 0x20 && ch < 0x7F)
          text += static_cast<char>(ch);
        else
          format_to(text, "\\x%02x", ch & 0xFF);
      }
    }
  }
  fputs_unfiltered(text, stream);
}

void trace_item(const serial &scb, int ch_type, int ch, int timeout) {
  if (!serial_debug_p(scb)) return;
  ui_file &log = *vesk_stdlog();
  fputs_unfiltered("[", log);
  serial_logchar(log, ch_type, ch, timeout);
  fputs_unfiltered("]", log);
  vesk_flush(log);
}

serial *serial_open_ops_1(serial_ops &ops, const char *open_name) {
  // The record goes again when the driver fails, or raises an error about the name.
  std::unique_ptr<serial> scb(make_serial(ops));
  if (scb->ops->open(*scb, open_name) != 0) {
    int saved = errno;
    scb.reset();
    errno = saved;
    return nullptr;
  }
  return scb.release();
}

void do_serial_close(serial &scb, bool really_close) {
  serial_module &m = module();
  if (m.logfp) {
    fputs_unfiltered("\nEnd of log\n", *m.logfp);
    m.current_type = 0;
    m.logfp.reset();
  }
  if (scb.async_handler) serial_async(scb, {});
  if (really_close) scb.ops->close(scb);
  scb.name.reset();
  // A null buffer pointer marks the record closed.
  scb.bufp = nullptr;
  m.open.remove(&scb);
  serial_unref(scb);
}

void serial_set_cmd(command_args, int) {
  printf_unfiltered("\"set serial\" must be followed by the name of a command.\n");
  help_list(module().serial_set, "set serial ", all_commands, *vesk_stdout());
}

void serial_show_cmd(command_args, int from_tty) { cmd_show_list(module().serial_show, from_tty, ""); }

} // namespace

serial *make_serial(serial_ops &ops) {
  auto *scb = new serial;
  scb->ops = &ops;
  scb->bufp = serial::nothing_read;
  return scb;
}

void serial_add_interface(serial_ops &ops) { module().interfaces.push_back(&ops); }

serial_ops *serial_interface_lookup(std::string_view name) {
  for (serial_ops *ops : module().interfaces)
    if (ops->name() == name) return ops;
  return nullptr;
}

serial *serial_open(std::string_view name) {
  std::string open_name(name);
  serial_ops *ops;
  if (name == "pc") {
    ops = serial_interface_lookup("pc");
  } else if (name.starts_with("lpt")) {
    ops = serial_interface_lookup("parallel");
  } else if (name.starts_with('|')) {
    ops = serial_interface_lookup("pipe");
    size_t command = name.find_first_not_of(" \t", 1);
    open_name = command == std::string_view::npos ? "" : std::string(name.substr(command));
  } else if (name.find(':') != std::string_view::npos) {
    ops = serial_interface_lookup("tcp");
  } else {
    ops = serial_interface_lookup("hardwire");
  }
  if (ops == nullptr) {
    errno = ENOENT;
    return nullptr;
  }
  serial *scb = serial_open_ops_1(*ops, open_name.c_str());
  if (scb == nullptr) return nullptr;
  scb->name = std::string(name);
  scb->debug_p = false;
  scb->async_state = 0;
  scb->async_handler = {};
  serial_module &m = module();
  m.open.push_front(scb);
  if (!m.logfile.empty()) {
    m.logfp = vesk_fopen(m.logfile, "w");
    if (!m.logfp) perror_with_name(m.logfile);
  }
  return scb;
}

serial *serial_fdopen_ops(int fd, serial_ops *ops) {
  if (ops == nullptr) ops = serial_interface_lookup("terminal");
  if (ops == nullptr) ops = serial_interface_lookup("hardwire");
  if (ops == nullptr) return nullptr;
  serial *scb = make_serial(*ops);
  module().open.push_front(scb);
  if (ops->has_fdopen())
    ops->fdopen(*scb, fd);
  else
    scb->fd = fd;
  return scb;
}

serial *serial_fdopen(int fd) { return serial_fdopen_ops(fd, nullptr); }

void serial_close(serial &scb) { do_serial_close(scb, true); }
void serial_un_fdopen(serial &scb) { do_serial_close(scb, false); }
bool serial_is_open(const serial &scb) { return scb.bufp != nullptr; }
void serial_ref(serial &scb) { ++scb.refcnt; }

void serial_unref(serial &scb) {
  if (--scb.refcnt == 0) delete &scb;
}

serial *serial_for_fd(int fd) {
  for (serial *scb : module().open)
    if (scb->fd == fd) return scb;
  return nullptr;
}

int serial_pipe(serial *pair[2]) {
  serial_ops *ops = serial_interface_lookup("pipe");
  if (ops == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) < 0) return -1;
  std::signal(SIGPIPE, SIG_IGN);
  pair[0] = serial_fdopen_ops(fds[0], ops);
  pair[1] = serial_fdopen_ops(fds[1], ops);
  return 0;
}

int serial_readchar(serial &scb, int timeout) {
  int ch = scb.ops->readchar(scb, timeout);
  serial_module &m = module();
  if (m.logfp) {
    serial_logchar(*m.logfp, 'r', ch, timeout);
    vesk_flush(*m.logfp);
  }
  trace_item(scb, 'r', ch, timeout);
  return ch;
}

std::string_view serial_buffered(const serial &scb) {
  if (scb.bufcnt <= 0 || module().logfp || serial_debug_p(scb)) return {};
  return {reinterpret_cast<const char *>(scb.bufp), size_t(scb.bufcnt)};
}

void serial_consume(serial &scb, size_t count) {
  if (count == 0) return;
  if (scb.bufcnt < 0 || count > size_t(scb.bufcnt))
    internal_error(__FILE__, __LINE__, "taking %zu bytes of a buffer of %d", count, scb.bufcnt);
  scb.bufcnt -= int(count);
  scb.bufp += count;
  serial_base::reschedule(scb);
}

int serial_write(serial &scb, const void *buffer, size_t count) {
  serial_module &m = module();
  const auto *bytes = static_cast<const unsigned char *>(buffer);
  if (m.logfp) {
    for (size_t i = 0; i < count; ++i) serial_logchar(*m.logfp, 'w', bytes[i], 0);
    vesk_flush(*m.logfp);
  }
  if (serial_debug_p(scb)) {
    ui_file &log = *vesk_stdlog();
    for (size_t i = 0; i < count; ++i) {
      fputs_unfiltered("[", log);
      serial_logchar(log, 'w', bytes[i], 0);
      fputs_unfiltered("]", log);
    }
    vesk_flush(log);
  }
  return scb.ops->write(scb, buffer, count);
}

int serial_send_break(serial &scb) {
  serial_module &m = module();
  if (m.logfp) serial_logchar(*m.logfp, 'w', serial_break, 0);
  return scb.ops->send_break(scb);
}

int serial_drain_output(serial &scb) { return scb.ops->drain_output(scb); }
int serial_flush_output(serial &scb) { return scb.ops->flush_output(scb); }
int serial_flush_input(serial &scb) { return scb.ops->flush_input(scb); }
void serial_raw(serial &scb) { scb.ops->go_raw(scb); }
std::unique_ptr<serial_ttystate> serial_get_tty_state(serial &scb) { return scb.ops->get_tty_state(scb); }
std::unique_ptr<serial_ttystate> serial_copy_tty_state(serial &scb, const serial_ttystate &state) {
  return scb.ops->copy_tty_state(scb, state);
}
int serial_set_tty_state(serial &scb, const serial_ttystate &state) { return scb.ops->set_tty_state(scb, state); }
void serial_print_tty_state(serial &scb, const serial_ttystate &state, ui_file &stream) {
  scb.ops->print_tty_state(scb, state, stream);
}
int serial_noflush_set_tty_state(serial &scb, const serial_ttystate &new_state, const serial_ttystate &old_state) {
  return scb.ops->noflush_set_tty_state(scb, new_state, old_state);
}
int serial_setbaudrate(serial &scb, int rate) { return scb.ops->setbaudrate(scb, rate); }
int serial_setstopbits(serial &scb, int num) { return scb.ops->setstopbits(scb, num); }

bool serial_can_async_p(const serial &scb) { return scb.ops->has_async(); }
bool serial_is_async_p(const serial &scb) { return scb.ops->has_async() && scb.async_handler; }

void serial_async(serial &scb, serial_event_ftype handler) {
  bool changed = static_cast<bool>(handler) != static_cast<bool>(scb.async_handler);
  scb.async_handler = std::move(handler);
  // Only a change between having a handler and having none reaches the driver.
  if (changed && scb.ops->has_async()) scb.ops->async(scb, static_cast<bool>(scb.async_handler));
}

void serial_debug(serial &scb, bool flag) { scb.debug_p = flag; }
bool serial_debug_p(const serial &scb) { return scb.debug_p || module().global_debug != 0; }

void serial_log_command(std::string_view command) {
  serial_module &m = module();
  if (!m.logfp) return;
  m.current_type = 'c';
  fputs_unfiltered("\nc ", *m.logfp);
  fputs_unfiltered(command, *m.logfp);
  vesk_flush(*m.logfp);
}

int &baud_rate() { return module().baud_rate; }
bool &serial_hwflow() { return module().hwflow; }

void _initialize_serial() {
  serial_module &m = module();
  command_tables &t = tables();
  add_prefix_cmd("serial", class_maintenance, serial_set_cmd, "Set default serial/parallel port configuration.",
                 m.serial_set, "set serial ", 0, t.setlist);
  add_prefix_cmd("serial", class_maintenance, serial_show_cmd, "Show default serial/parallel port configuration.",
                 m.serial_show, "show serial ", 0, t.showlist);

  add_setshow_zinteger_cmd("baud", no_class, &m.baud_rate, "Set baud rate for remote serial I/O.",
                           "Show baud rate for remote serial I/O.",
                           "This value is used to set the speed of the serial port when debugging\nusing remote "
                           "targets.",
                           {}, show_sentence("Baud rate for remote serial I/O is %s.\n"), m.serial_set, m.serial_show);
  deprecate_cmd(add_alias_cmd("remotebaud", "serial baud", no_class, false, t.setlist), "set serial baud");
  deprecate_cmd(add_alias_cmd("remotebaud", "serial baud", no_class, false, t.showlist), "show serial baud");

  add_setshow_boolean_cmd("remoteflow", no_class, &m.hwflow, "Set use of hardware flow control for remote serial I/O.",
                          "Show use of hardware flow control for remote serial I/O.",
                          "Enable or disable hardware flow control (RTS/CTS) on the serial port\nwhen debugging "
                          "using remote targets.",
                          {}, show_sentence("Hardware flow control is %s.\n"), t.setlist, t.showlist);
  add_setshow_filename_cmd("remotelogfile", no_class, &m.logfile, "Set filename for remote session recording.",
                           "Show filename for remote session recording.",
                           "This file is used to record the remote session for future playback\nby veskserver.", {}, {},
                           t.setlist, t.showlist);
  add_setshow_enum_cmd("remotelogbase", no_class, logbase_enums, &m.logbase,
                       "Set numerical base for remote session logging",
                       "Show numerical base for remote session logging", {}, {}, {}, t.setlist, t.showlist);
  add_setshow_zuinteger_cmd("serial", class_maintenance, &m.global_debug, "Set serial debugging.",
                            "Show serial debugging.", "When non-zero, serial port debugging is enabled.", {}, {},
                            t.setdebuglist, t.showdebuglist);
}

} // namespace vesk
