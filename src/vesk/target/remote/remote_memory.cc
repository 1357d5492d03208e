#include "vesk/target/remote/remote_memory.h"

#include "libquarn/digest.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/remote/remote_tracepoints.h"

#include <algorithm>

namespace vesk {
namespace {

/// Flash operations may take long: replies are waited for this many seconds.
constexpr int remote_flash_timeout = 1000;

struct memory_settings {
  unsigned remote_address_size = 0;
};

memory_settings &settings() {
  static memory_settings s;
  return s;
}

void trace(std::string_view text) {
  if (common().remote_debug) fputs_unfiltered(text, *vesk_stdlog());
}

int address_bits() {
  veskarch *arch = target_veskarch();
  return arch ? veskarch_addr_bit(arch) : 32;
}

/// Whether the stub takes binary data in "X" packets: asked once per connection with an empty write.
void check_binary_download(CORE_ADDR address) {
  packet_config &config = remote_protocol_packet(PACKET_X);
  if (config.support != PACKET_SUPPORT_UNKNOWN) return;
  remote_state &rs = get_remote_state_raw();
  putpkt("X" + hexnumstr(address) + ",0:");
  getpkt(rs.buf, false);
  if (rs.buf.empty()) {
    trace("binary downloading NOT supported by target\n");
    config.support = PACKET_DISABLE;
  } else {
    trace("binary downloading supported by target\n");
    config.support = PACKET_ENABLE;
  }
}

int64_t remote_read_bytes(CORE_ADDR address, uint8_t *buffer, LONGEST length) {
  if (length <= 0) return 0;
  long size = std::min(get_memory_read_packet_size(), get_remote_packet_size()) / 2;
  LONGEST count = std::min<LONGEST>(size, length);
  remote_state &rs = get_remote_state_raw();
  putpkt("m" + hexnumstr(remote_address_masked(address)) + "," + hexnumstr(static_cast<ULONGEST>(count)));
  if (getpkt_sane(rs.buf, false) < 0) return -1;
  if (rs.buf.size() == 3 && rs.buf[0] == 'E' && std::isxdigit(static_cast<unsigned char>(rs.buf[1])) &&
      std::isxdigit(static_cast<unsigned char>(rs.buf[2])))
    return -1;
  return static_cast<int64_t>(hex2bin(rs.buf, std::span(buffer, static_cast<size_t>(count))));
}

int64_t remote_write_bytes(CORE_ADDR address, const uint8_t *bytes, LONGEST length) {
  check_binary_download(address);
  bool binary = packet_support_of(PACKET_X) == PACKET_ENABLE;
  return remote_write_bytes_aux(binary ? "X" : "M", address, bytes, length, binary ? 'X' : 'M', true);
}

/// Runs BODY with the flash time-out, restoring the usual one whatever happens.
template <class Body> auto with_flash_timeout(Body &&body) {
  scoped_restore restore(common().remote_timeout, remote_flash_timeout);
  return body();
}

} // namespace

CORE_ADDR remote_address_masked(CORE_ADDR address) {
  unsigned bits = settings().remote_address_size != 0 ? settings().remote_address_size : unsigned(address_bits());
  if (bits > 0 && bits < 64) address &= (CORE_ADDR(1) << bits) - 1;
  return address;
}

int64_t remote_write_bytes_aux(std::string_view header, CORE_ADDR address, const uint8_t *bytes, LONGEST length,
                               char packet_format, bool use_length) {
  if (packet_format != 'X' && packet_format != 'M')
    internal_error(__FILE__, __LINE__, "remote_write_bytes_aux: bad packet format");
  if (length <= 0) return 0;

  long room =
      get_memory_write_packet_size() - 6 + (use_length ? 0 : 1) - static_cast<long>(header.size()) - hexnumlen(address);
  LONGEST todo;
  if (packet_format == 'X') {
    todo = std::min<LONGEST>(length, room);
    if (use_length) {
      room -= hexnumlen(static_cast<ULONGEST>(todo));
      todo = std::min<LONGEST>(length, room);
    }
  } else {
    todo = std::min<LONGEST>(length, room / 2);
    if (use_length) {
      room -= hexnumlen(static_cast<ULONGEST>(todo));
      todo = std::min<LONGEST>(length, room / 2);
    }
  }
  if (todo <= 0) internal_error(__FILE__, __LINE__, "minimum packet size too small to write data");
  // A write split over several packets keeps each one after the first on a 16-byte boundary.
  if (todo > 32 && todo < length) todo = static_cast<LONGEST>(((address + todo) & ~CORE_ADDR(15)) - address);

  CORE_ADDR masked = remote_address_masked(address);
  std::string packet = std::string(header) + hexnumstr(masked);
  size_t length_field = 0;
  int length_digits = 0;
  if (use_length) {
    packet += ",";
    length_field = packet.size();
    length_digits = hexnumlen(static_cast<ULONGEST>(todo));
    packet += hexnumstr(static_cast<ULONGEST>(todo));
  }
  packet += ":";

  LONGEST sent = todo;
  if (packet_format == 'X') {
    size_t consumed;
    std::string escaped =
        remote_escape_output(std::span(bytes, static_cast<size_t>(todo)), static_cast<size_t>(room), consumed);
    if (static_cast<LONGEST>(consumed) < todo && consumed > 32 && ((masked + consumed) & 15) != 0) {
      LONGEST cut = static_cast<LONGEST>(((masked + consumed) & ~CORE_ADDR(15)) - masked);
      escaped = remote_escape_output(std::span(bytes, static_cast<size_t>(cut)), static_cast<size_t>(room), consumed);
    }
    sent = static_cast<LONGEST>(consumed);
    if (use_length && sent < todo)
      packet.replace(length_field, static_cast<size_t>(length_digits),
                     hexnumnstr(static_cast<ULONGEST>(sent), length_digits));
    packet += escaped;
  } else {
    packet += bin2hex(std::span(bytes, static_cast<size_t>(todo)));
  }

  remote_state &rs = get_remote_state_raw();
  putpkt_binary(packet.data(), static_cast<int>(packet.size()));
  // A reply that never came says nothing of the write: it failed as far as anyone knows.
  if (getpkt_sane(rs.buf, false) < 0) return -1;
  if (rs.buf.starts_with('E')) return -1;
  return sent;
}

int64_t remote_read_qxfer(std::string_view object_name, const char *annex, uint8_t *readbuf, ULONGEST offset,
                          LONGEST length, int packet) {
  packet_config &config = remote_protocol_packet(static_cast<remote_packet>(packet));
  if (config.support == PACKET_DISABLE) return -1;
  remote_state &rs = get_remote_state_raw();
  std::string_view annex_text = annex ? annex : "";
  if (!rs.finished_object.empty()) {
    if (rs.finished_object == object_name && rs.finished_annex == annex_text && rs.finished_offset == offset) return 0;
    rs.finished_object.clear();
    rs.finished_annex.clear();
  }
  LONGEST count = std::min<LONGEST>(length, get_remote_packet_size() - 5);
  std::string request = "qXfer:" + std::string(object_name) + ":read:" + std::string(annex_text) + ":" +
                        hexnumstr(offset) + "," + hexnumstr(static_cast<ULONGEST>(count));
  if (putpkt(request) < 0 || getpkt_sane(rs.buf, false) < 0 || packet_ok(rs.buf, config) != PACKET_OK) return -1;
  if (rs.buf[0] != 'm' && rs.buf[0] != 'l') error("Unknown remote qXfer reply: %s", peer_text(rs.buf));
  if (rs.buf[0] == 'm' && rs.buf.size() == 1) error("Remote qXfer reply contained no data.");
  std::vector<uint8_t> data =
      remote_unescape_input(std::string_view(rs.buf).substr(1), static_cast<size_t>(std::max<LONGEST>(count, 0)));
  std::copy(data.begin(), data.end(), readbuf);
  if (rs.buf[0] == 'l' && offset + data.size() > 0) {
    rs.finished_object = object_name;
    rs.finished_annex = annex_text;
    rs.finished_offset = offset + data.size();
  }
  return static_cast<int64_t>(data.size());
}

int64_t remote_write_qxfer(std::string_view object_name, const char *annex, const uint8_t *writebuf, ULONGEST offset,
                           LONGEST length, int packet) {
  packet_config &config = remote_protocol_packet(static_cast<remote_packet>(packet));
  if (config.support == PACKET_DISABLE) return -1;
  std::string request =
      "qXfer:" + std::string(object_name) + ":write:" + std::string(annex ? annex : "") + ":" + hexnumstr(offset) + ":";
  size_t room = static_cast<size_t>(std::max<long>(get_memory_write_packet_size() - long(request.size()), 0));
  size_t consumed;
  request += remote_escape_output(std::span(writebuf, static_cast<size_t>(length)), room, consumed);
  remote_state &rs = get_remote_state_raw();
  if (putpkt(request) < 0 || getpkt_sane(rs.buf, false) < 0 || packet_ok(rs.buf, config) != PACKET_OK) return -1;
  // The stub cannot have written more than it was sent: a larger count would move the caller past its data.
  std::string_view reply = rs.buf;
  ULONGEST written = unpack_varlen_hex(reply);
  if (written > consumed) return -1;
  return static_cast<int64_t>(written);
}

int64_t remote_xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                            ULONGEST offset, ULONGEST length) {
  set_remote_traceframe();
  set_general_thread(inferior_ptid());
  auto len = static_cast<LONGEST>(length);
  auto read_only = [&](std::string_view name, remote_packet packet) -> int64_t {
    if (writebuf != nullptr) return -1;
    return remote_read_qxfer(name, annex, readbuf, offset, len, packet);
  };
  auto no_annex = [&] {
    if (annex != nullptr)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "remote_xfer_partial", "annex == NULL");
  };
  switch (object) {
  case TARGET_OBJECT_MEMORY:
  case TARGET_OBJECT_RAW_MEMORY:
  case TARGET_OBJECT_STACK_MEMORY:
  case TARGET_OBJECT_CODE_MEMORY:
    if (!target_has_execution_current()) return 0;
    if (writebuf != nullptr) return remote_write_bytes(offset, writebuf, len);
    return remote_read_bytes(offset, readbuf, len);
  case TARGET_OBJECT_SIGNAL_INFO:
    if (writebuf != nullptr)
      return remote_write_qxfer("siginfo", annex, writebuf, offset, len, PACKET_qXfer_siginfo_write);
    return remote_read_qxfer("siginfo", annex, readbuf, offset, len, PACKET_qXfer_siginfo_read);
  case TARGET_OBJECT_STATIC_TRACE_DATA: return read_only("statictrace", PACKET_qXfer_statictrace_read);
  case TARGET_OBJECT_FLASH:
    if (writebuf == nullptr) return -1;
    return with_flash_timeout(
        [&] { return remote_write_bytes_aux("vFlashWrite:", offset, writebuf, len, 'X', false); });
  case TARGET_OBJECT_AUXV: no_annex(); return read_only("auxv", PACKET_qXfer_auxv);
  case TARGET_OBJECT_MEMORY_MAP: no_annex(); return read_only("memory-map", PACKET_qXfer_memory_map);
  case TARGET_OBJECT_AVAILABLE_FEATURES: return read_only("features", PACKET_qXfer_features);
  case TARGET_OBJECT_LIBRARIES: return read_only("libraries", PACKET_qXfer_libraries);
  case TARGET_OBJECT_LIBRARIES_SVR4: return read_only("libraries-svr4", PACKET_qXfer_libraries_svr4);
  case TARGET_OBJECT_OSDATA:
    // The extended-remote layer is the default run target even before it is connected; asking it then for the
    // OS tables is a plain failure, which "info os" reports as data it cannot fetch now.
    if (get_remote_state_raw().remote_desc == nullptr) return TARGET_XFER_E_IO;
    return read_only("osdata", PACKET_qXfer_osdata);
  case TARGET_OBJECT_THREADS: no_annex(); return read_only("threads", PACKET_qXfer_threads);
  case TARGET_OBJECT_TRACEFRAME_INFO: no_annex(); return read_only("traceframe-info", PACKET_qXfer_traceframe_info);
  case TARGET_OBJECT_FDPIC: return read_only("fdpic", PACKET_qXfer_fdpic);
  case TARGET_OBJECT_OPENVMS_UIB: return read_only("uib", PACKET_qXfer_uib);
  case TARGET_OBJECT_BTRACE: return read_only("btrace", PACKET_qXfer_btrace);
  default: return -1;
  }
}

packet_result remote_send_packet_checked(std::string packet) {
  if (static_cast<long>(packet.size()) >= get_remote_packet_size())
    internal_error(__FILE__, __LINE__, "Too long remote packet.");
  if (putpkt(packet) < 0) error("Communication problem with target.");
  remote_state &rs = get_remote_state_raw();
  rs.buf.clear();
  // A reply that never came says nothing of what the stub did: the request failed as far as anyone knows.
  if (getpkt_sane(rs.buf, false) < 0) return PACKET_ERROR;
  return packet_check_result(rs.buf);
}

void remote_flash_erase(ULONGEST address, LONGEST length) {
  int digits = (address_bits() + 3) / 4;
  packet_result result = with_flash_timeout([&] {
    return remote_send_printf("vFlashErase:%s,%s", hexnumnstr(address, digits),
                              hexnumnstr(static_cast<ULONGEST>(length), 8));
  });
  if (result == PACKET_ERROR) error("Error erasing flash with vFlashErase packet");
  if (result == PACKET_UNKNOWN) error("Remote target does not support flash erase");
}

void remote_flash_done() {
  packet_result result = with_flash_timeout([] { return remote_send_printf("vFlashDone"); });
  if (result == PACKET_ERROR) error("Error finishing flash operation");
  if (result == PACKET_UNKNOWN) error("Remote target does not support vFlashDone");
}

int remote_verify_memory(const uint8_t *data, CORE_ADDR address, ULONGEST size) {
  set_general_process();
  putpkt("qCRC:" + hexnumstr(address) + "," + hexnumstr(size));
  uint32_t host_crc = xcrc32(byte_view(data, static_cast<size_t>(size)), 0xffffffff);
  remote_state &rs = get_remote_state_raw();
  if (getpkt_sane(rs.buf, false) < 0) return -1;
  if (rs.buf.starts_with('E')) return -1;
  if (!rs.buf.starts_with('C')) error("remote target does not support this operation");
  std::string_view digits = std::string_view(rs.buf).substr(1);
  return unpack_varlen_hex(digits) == host_crc ? 1 : 0;
}

int remote_search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                         CORE_ADDR &found) {
  if (length < pattern_length) return 0;
  if (pattern_length == 0) {
    found = start;
    return 1;
  }
  packet_config &config = remote_protocol_packet(PACKET_qSearch_memory);
  if (config.support != PACKET_DISABLE) {
    set_general_process();
    std::string request = "qSearch:memory:" + hexnumstr(start) + ";" + hexnumstr(length) + ";";
    size_t room = static_cast<size_t>(std::max<long>(get_memory_write_packet_size() - long(request.size()), 0));
    size_t consumed;
    request += remote_escape_output(std::span(pattern, static_cast<size_t>(pattern_length)), room, consumed);
    if (consumed != pattern_length) error("Pattern is too large to transmit to remote target.");
    remote_state &rs = get_remote_state_raw();
    if (putpkt(request) >= 0 && getpkt_sane(rs.buf, false) >= 0 && packet_ok(rs.buf, config) == PACKET_OK) {
      if (rs.buf == "0") return 0;
      if (rs.buf.starts_with("1,")) {
        std::string_view address = std::string_view(rs.buf).substr(2);
        found = static_cast<CORE_ADDR>(unpack_varlen_hex(address));
        return 1;
      }
      error("Unknown qSearch:memory reply: %s", peer_text(rs.buf));
    }
    if (config.support != PACKET_DISABLE) return -1;
  }
  return simple_search_memory(current_target(), start, length, pattern, pattern_length, found);
}

void compare_sections_command(command_args args, int) {
  program_space *space = current_program_space();
  orx *exec = space != nullptr ? space->eorx : nullptr;
  if (exec == nullptr) error("command cannot be used without an exec file");
  set_general_process();
  const veskarch *arch = target_veskarch();
  std::string_view wanted = args != nullptr ? args : "";
  bool found = false;
  int mismatched = 0;
  for (asection &section : exec->sections) {
    if (!section.flags.any(SEC_LOAD) || section.size == 0) continue;
    if (!wanted.empty() && section.name != wanted) continue;
    found = true;
    std::vector<uint8_t> contents(section.size);
    if (!orx_get_section_contents(section, byte_span(contents.data(), contents.size()), 0))
      error("Can't read the contents of section %s: %s", section.name, orx_errmsg());
    const CORE_ADDR lma = section.lma;
    const std::string low = paddress(arch, lma), high = paddress(arch, lma + section.size);
    int result = current_target().verify_memory(contents.data(), lma, section.size);
    if (result == -1) error("target memory fault, section %s, range %s -- %s", section.name, low, high);
    printf_filtered("Section %s, range %s -- %s: ", section.name, low, high);
    if (result != 0) {
      printf_filtered("matched.\n");
    } else {
      printf_filtered("MIS-MATCHED!\n");
      ++mismatched;
    }
  }
  if (mismatched > 0) warning("One or more sections of the remote executable does not match\nthe loaded file\n");
  if (!wanted.empty() && !found) printf_filtered("No loaded section named '%s'.\n", std::string(wanted));
}

void _initialize_remote_memory() {
  memory_settings &s = settings();
  command_tables &t = tables();
  add_setshow_zuinteger_cmd("remoteaddresssize", class_obscure, &s.remote_address_size,
                            "Set the maximum size of the address (in bits) in a memory packet.",
                            "Show the maximum size of the address (in bits) in a memory packet.", {}, {}, {}, t.setlist,
                            t.showlist);
  add_cmd("compare-sections", class_obscure, compare_sections_command,
          "Compare section data on target to the exec file.\n"
          "Argument is a single section name (default: all loaded sections).",
          t.cmdlist);
}

} // namespace vesk
