/*
 * Builds the text of each trace packet, sends it and turns the reply into a plain value or an
 * error. Most requests go through exchange_noisy, whose reader deals with whatever the stub sends
 * before its real answer; uploads read packets plainly, and the static marker queries and enabling
 * and disabling use remote_exchange. Noisy replies are references into the remote state's one
 * buffer, so a text must be copied if it is needed after the next packet. The remote state also
 * records which trace frame the stub has selected, and queries that depend on the frame bring the
 * stub in line with the debugger first.
 */
#include "vesk/target/remote/remote_tracepoints.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

/// Trace definitions are built within this many bytes, as the stub's buffers expect; a longer one is refused
/// before anything is sent.
constexpr size_t definition_room = 2048;

// The result refers to the shared packet buffer and holds only until the next packet is read.
std::string &exchange_noisy(std::string_view request) {
  putpkt(request);
  return remote_get_noisy_reply();
}

/// A packet that must be answered "OK".
void expect_ok(std::string_view request) {
  // An "E" reply has already raised its error inside the exchange. What remains is "OK", an empty
  // reply, by which a stub says that it does not know the packet, or something unexpected.
  std::string &reply = exchange_noisy(request);
  if (reply.empty()) error("Target does not support this command.");
  if (reply != "OK") error("Bogus reply from target: %s", peer_text(reply));
}

// Addresses in definitions, enabling, disabling and read-only regions have a fixed width of 16
// digits; the queries further down write them with hexnumstr instead.
std::string address_field(CORE_ADDR address) { return hexnumnstr(address, 16); }

// Answers the stub's request to move an instruction. The request reads "qRelocInsn:FROM;TO" in
// hexadecimal, and the answer tells how many bytes were written at TO. For
// "qRelocInsn:401000;7f0010", a relocation that advances new_to to 0x7f0015 is answered
// "qRelocInsn:5".
void answer_relocation(std::string_view request) {
  // Skips the 11 characters of "qRelocInsn:"; the caller has checked that they are there.
  std::string_view rest = request.substr(11);
  const ULONGEST from = unpack_varlen_hex(rest);
  if (!rest.starts_with(';')) error("invalid qRelocInsn packet: %s", peer_text(request));
  rest.remove_prefix(1);
  const ULONGEST to = unpack_varlen_hex(rest);
  CORE_ADDR new_to = to;
  // The answer stands at failure until the relocation succeeds. Exceptions are caught rather than
  // passed on, because the stub is waiting for an answer in the middle of another exchange.
  std::string answer = "E01";
  auto caught = catch_exception(RETURN_MASK_ALL, [&] {
    veskarch *arch = target_veskarch();
    if (arch == nullptr || !veskarch_relocate_instruction_p(arch)) error("Target does not relocate instructions.");
    veskarch_relocate_instruction(arch, &new_to, from);
  });
  if (!caught)
    answer = "qRelocInsn:" + hexnumstr(new_to - to);
  else if (caught->error != MEMORY_ERROR) {
    // A memory error is told to the stub alone; any other failure is shown to the user as well.
    fputs_unfiltered("warning: relocating instruction: ", *vesk_stderr());
    fputs_unfiltered(caught->message, *vesk_stderr());
    fputs_unfiltered("\n", *vesk_stderr());
  }
  putpkt(answer);
}

/// Upload replies: the plain reader, ending at "l" or an empty reply.
std::vector<std::string> upload(std::string_view first, std::string_view next) {
  std::vector<std::string> definitions;
  remote_state &rs = get_remote_state_raw();
  putpkt(first);
  getpkt(rs.buf, false);
  // Each reply is copied into the list before the next request overwrites the buffer. The
  // interrupt check lets the user stop a long list.
  while (!rs.buf.empty() && rs.buf[0] != 'l') {
    quit_if_interrupted();
    definitions.push_back(rs.buf);
    putpkt(next);
    getpkt(rs.buf, false);
  }
  return definitions;
}

} // namespace

// Reads packets until one is a real answer. Relocation requests and console output are dealt with
// and the loop goes round again; an "E" reply leaves by an error, so callers never see one.
std::string &remote_get_noisy_reply() {
  remote_state &rs = get_remote_state_raw();
  for (;;) {
    quit_if_interrupted();
    getpkt(rs.buf, false);
    std::string &buf = rs.buf;
    if (buf.starts_with('E')) {
      std::string_view rest = std::string_view(buf).substr(1);
      // An "E1" followed by another hexadecimal digit names the field of the request that the stub
      // could not read: "E12" reports field 2, and "E10" gives field 0, a fault with no field
      // named. "E01" or a bare "E1" does not match and is reported as a plain error code.
      if (rest.size() > 1 && rest[0] == '1' && isxdigit(static_cast<unsigned char>(rest[1]))) {
        rest.remove_prefix(1);
        const ULONGEST field = unpack_varlen_hex(rest);
        if (field == 0) error("remote: error in outgoing packet.");
        error("remote: error in outgoing packet at field #%ld.", long(field));
      }
      error("Target returns error code '%s'.", peer_text(std::string_view(buf).substr(1)));
    }
    if (buf.starts_with("qRelocInsn:")) {
      // A copy is passed because relocating may exchange packets of its own, which would overwrite
      // the buffer that holds the request.
      answer_relocation(std::string(buf));
      continue;
    }
    // "OK" also begins with "O" and must not be taken for console output.
    if (buf.starts_with('O') && !buf.starts_with("OK")) {
      remote_console_output(std::string_view(buf).substr(1));
      continue;
    }
    return buf;
  }
}

// Sends nothing when the stub is already at the wanted frame. A wanted frame of -1 means none: the
// stub's "F-1" then equals the wanted number and no warning is given.
void set_remote_traceframe() {
  remote_state &rs = get_remote_state_raw();
  const int wanted = target_ctx().trace_frame_number();
  if (rs.remote_traceframe_number == wanted) return;
  // Recorded first, so that the search below does not come back here.
  rs.remote_traceframe_number = wanted;
  int tracepoint = -1;
  const int found = remote_trace_find(tfind_number, wanted, 0, 0, tracepoint);
  if (found != wanted) warning("could not set remote traceframe");
}

void remote_trace_init() {
  std::string &reply = exchange_noisy("QTinit");
  if (reply != "OK") error("Target does not support this command.");
}

// Sends the definition first, then the actions, the stepping actions and last the source texts,
// each answered before the next goes out. An enabled tracepoint 4 at 0x401000 without counts
// begins as "QTDP:4:0000000000401000:E:0:0". All numbers are hexadecimal.
void remote_download_tracepoint(const remote_tracepoint_definition &tp) {
  remote_state &rs = get_remote_state_raw();
  const std::string address = address_field(tp.address);
  std::string packet = ::format("QTDP:%x:%s:%c:%lx:%x", unsigned(tp.number), address, tp.enabled ? 'E' : 'D',
                                tp.step_count, unsigned(tp.pass_count));
  // A fast tracepoint falls back to a regular one, with a warning, when the stub cannot place it.
  // A static one has no such fallback and is refused.
  if (tp.is_fast) {
    if (rs.fast_tracepoints) {
      if (!tp.fast_instruction_length) internal_error(__FILE__, __LINE__, "Fast tracepoint not valid during download");
      packet += ::format(":F%x", unsigned(*tp.fast_instruction_length));
    } else {
      warning("Target does not support fast tracepoints, downloading %d as regular tracepoint", tp.number);
    }
  } else if (tp.is_static) {
    if (!rs.static_tracepoints) error("Target does not support static tracepoints");
    if (!tp.static_marker_found) error("Static tracepoint not valid during download");
    packet += ":S";
  }
  if (tp.condition) {
    // The bytecode goes as its length in bytes and then two digits per byte, so 3 bytes give
    // ":X3," and six digits. Without support the condition is dropped, and the tracepoint then
    // collects at every hit.
    if (rs.cond_tracepoints) {
      packet += ::format(":X%x,", unsigned(tp.condition->size()));
      packet += bin2hex(std::span<const uint8_t>(*tp.condition));
    } else {
      warning("Target does not support conditional tracepoints, ignoring tp %d cond", tp.number);
    }
  }
  // The trailing "-" tells the stub that action packets follow for this tracepoint.
  if (tp.has_actions || !tp.actions.empty() || !tp.stepping_actions.empty()) packet += "-";
  if (packet.size() >= definition_room) error("Tracepoint definition too long for the remote target.");
  std::string &reply = exchange_noisy(packet);
  if (reply != "OK") error("Target does not support tracepoints.");

  auto send_action = [&](std::string action_packet) {
    if (action_packet.size() >= definition_room) error("Tracepoint action too long for the remote target.");
    std::string &answer = exchange_noisy(action_packet);
    if (answer != "OK") error("Error on target while setting tracepoints.");
  };
  for (size_t i = 0; i < tp.actions.size(); ++i) {
    // All action packets but the very last end in "-". With two actions and one stepping action,
    // both actions carry it and the stepping action does not.
    const bool more = i + 1 < tp.actions.size() || !tp.stepping_actions.empty();
    send_action(::format("QTDP:-%x:%s:%s%s", unsigned(tp.number), address, tp.actions[i], more ? "-" : ""));
  }
  for (size_t i = 0; i < tp.stepping_actions.size(); ++i) {
    const bool more = i + 1 < tp.stepping_actions.size();
    // The "S" goes before the first stepping action only; it marks where the stepping actions
    // begin.
    send_action(::format("QTDP:-%x:%s:%s%s%s", unsigned(tp.number), address, i == 0 ? "S" : "", tp.stepping_actions[i],
                         more ? "-" : ""));
  }
  if (packet_support_of(PACKET_TracepointSource) == PACKET_ENABLE) {
    for (const std::string &source : tp.sources) {
      // Source texts only describe the tracepoint, which is complete by now. An overlong one is
      // therefore left out, and a refusal is a warning rather than an error.
      if (source.size() >= definition_room) continue;
      std::string &answer = exchange_noisy(source);
      if (answer != "OK") warning("Target does not support source download.");
    }
  }
}

// The initial value is sent as the 16 digits of its two's complement, so -1 becomes
// "ffffffffffffffff". The name takes two digits per byte, and the whole packet must stay below the
// stub's packet size.
void remote_download_trace_state_variable(int number, int64_t initial_value, bool builtin, std::string_view name) {
  std::string packet =
      ::format("QTDV:%x:%s:%x:", unsigned(number), hexnumnstr(ULONGEST(initial_value), 16), unsigned(builtin));
  const std::string encoded = bin2hex(name);
  if (packet.size() + encoded.size() >= size_t(get_remote_packet_size()))
    error("Trace state variable name too long for tsv definition packet");
  packet += encoded;
  std::string &reply = exchange_noisy(packet);
  if (reply.empty()) error("Target does not support this command.");
  if (reply != "OK") error("Error on target while downloading trace state variable.");
}

void remote_enable_tracepoint(int number, CORE_ADDR address) {
  std::string &reply = remote_exchange(::format("QTEnable:%x:%s", unsigned(number), address_field(address)));
  // An empty reply is told apart from other failures, so the user learns that the stub lacks the
  // operation and not that this tracepoint was refused.
  if (reply.empty()) error("Target does not support enabling tracepoints while a trace run is ongoing.");
  if (reply != "OK") error("Error on target while enabling tracepoint.");
}

void remote_disable_tracepoint(int number, CORE_ADDR address) {
  std::string &reply = remote_exchange(::format("QTDisable:%x:%s", unsigned(number), address_field(address)));
  if (reply.empty()) error("Target does not support disabling tracepoints while a trace run is ongoing.");
  if (reply != "OK") error("Error on target while disabling tracepoint.");
}

// Sends as many regions as fit in one packet and leaves out the rest; with no regions nothing is
// sent.
void remote_trace_set_readonly_regions(const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> &sections) {
  if (sections.empty()) return;
  std::string packet = "QTro";
  for (const auto &[start, end] : sections) {
    const std::string region = ":" + address_field(start) + "," + address_field(end);
    // A region takes 34 characters: a colon, a comma and two addresses of 16 digits. After the 4
    // of "QTro", 60 regions make 2044 characters and fit, while a 61st would pass the limit. The
    // cut is not reported when the stub can describe its trace frames.
    if (packet.size() + region.size() >= definition_room) {
      if (packet_support_of(PACKET_qXfer_traceframe_info) != PACKET_ENABLE)
        warning("Too many sections for read-only sections definition packet.");
      break;
    }
    packet += region;
  }
  putpkt(packet);
  // The reply must be read even though its text is not used, or the next request would take it for
  // its own answer. An "E" reply still raises its error.
  remote_get_noisy_reply();
}

void remote_trace_start() { expect_ok("QTStart"); }
void remote_trace_stop() { expect_ok("QTStop"); }

std::optional<std::string> remote_get_trace_status() {
  // Only a stub known to lack the packet is passed over; while support is undecided the question
  // is sent, and packet_ok judges the reply below.
  if (packet_support_of(PACKET_qTStatus) == PACKET_DISABLE) return std::nullopt;
  std::optional<std::string> reply;
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
    putpkt("qTStatus");
    reply = remote_get_noisy_reply();
  });
  if (caught) {
    // A lost connection is passed on to the caller. Other errors are printed and count as an
    // unknown status, so that they do not end the command that asked.
    if (caught->error == TARGET_CLOSE_ERROR) throw_exception(std::move(*caught));
    fprintf_unfiltered(*vesk_stderr(), "qTStatus: %s\n", caught->message);
    return std::nullopt;
  }
  // While the connection is made, a reply that never comes whole means that it failed, not that the trace status is
  // odd: the dialogue cannot go on.
  if (get_remote_state_raw().starting_up && *reply == "timeout")
    throw_error(TARGET_CLOSE_ERROR, "Remote connection failed: no valid reply to \"qTStatus\".");
  if (packet_ok(*reply, PACKET_qTStatus) == PACKET_UNKNOWN) return std::nullopt;
  if (!reply->starts_with('T')) error("Bogus trace status reply from target: %s", peer_text(*reply));
  return reply->substr(1);
}

std::optional<std::string> remote_get_tracepoint_status(int number_on_target, CORE_ADDR address) {
  std::string &reply = exchange_noisy(::format("qTP:%x:%s", unsigned(number_on_target), hexnumstr(address)));
  if (!reply.starts_with('V')) return std::nullopt;
  return reply.substr(1);
}

int remote_trace_find(trace_find_type type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint) {
  remote_state &rs = get_remote_state_raw();
  // The other searches start from the frame the stub has selected, so it must first be the
  // debugger's. A search by number does not depend on it, and skipping the call also keeps
  // set_remote_traceframe, which searches by number, from calling itself.
  if (type != tfind_number) set_remote_traceframe();
  std::string packet = "QTFrame:";
  switch (type) {
  // Going through unsigned keeps -1, which selects no frame, to 32 bits: it is sent as "ffffffff".
  case tfind_number: packet += hexnumstr(ULONGEST(unsigned(number))); break;
  case tfind_pc: packet += "pc:" + hexnumstr(address1); break;
  case tfind_tp: packet += "tdp:" + hexnumstr(ULONGEST(unsigned(number))); break;
  case tfind_range: packet += "range:" + hexnumstr(address1) + ":" + hexnumstr(address2); break;
  case tfind_outside: packet += "outside:" + hexnumstr(address1) + ":" + hexnumstr(address2); break;
  default: error("Unknown trace find type %d", int(type));
  }
  std::string &reply = exchange_noisy(packet);
  if (reply.empty()) error("Target does not support this command.");
  const std::string text = reply;
  std::string_view rest = text;
  int target_frameno = -1, target_tracept = -1;
  // The reply is a run of pieces, each led by a letter: "F1fT2" gives frame 31 and tracepoint 2.
  // "F-1" means that no frame was found and returns at once, leaving the recorded frame number
  // untouched.
  while (!rest.empty()) {
    const char kind = rest[0];
    rest.remove_prefix(1);
    if (kind == 'F') {
      if (rest.starts_with("-1")) {
        rest.remove_prefix(2);
        target_frameno = -1;
        tracepoint = -1;
        return -1;
      }
      if (rest.empty() || !isxdigit(static_cast<unsigned char>(rest[0]))) error("Unable to parse trace frame number");
      target_frameno = int(unpack_varlen_hex(rest));
    } else if (kind == 'T') {
      if (rest.empty() || !isxdigit(static_cast<unsigned char>(rest[0]))) error("Unable to parse tracepoint number");
      target_tracept = int(unpack_varlen_hex(rest));
    } else if (kind == 'O' && rest.starts_with('K')) {
      rest.remove_prefix(1);
    } else {
      error("Bogus reply from target: %s", peer_text(text));
    }
  }
  tracepoint = target_tracept;
  // Recording the frame that the stub reports saves set_remote_traceframe from selecting it again.
  rs.remote_traceframe_number = target_frameno;
  return target_frameno;
}

std::optional<int64_t> remote_get_trace_state_variable_value(int number) {
  // A variable's value may differ between trace frames, so the stub must be at the debugger's
  // frame before it is asked.
  set_remote_traceframe();
  std::string &reply = exchange_noisy(::format("qTV:%x", unsigned(number)));
  if (!reply.starts_with('V')) return std::nullopt;
  std::string_view rest = std::string_view(reply).substr(1);
  // The digits are read as 64 bits and then taken as signed, so "ffffffffffffffff" gives -1.
  return int64_t(unpack_varlen_hex(rest));
}

// The name is written in hexadecimal, so no character in it can be mistaken for packet syntax. It
// doubles in length and, with the 7 characters of "QTSave:", must stay below the packet size.
void remote_save_trace_data(std::string_view filename) {
  const std::string packet = "QTSave:" + bin2hex(filename);
  if (packet.size() >= size_t(get_remote_packet_size())) error("Remote file name too long for trace save packet");
  std::string &reply = exchange_noisy(packet);
  if (reply.empty()) error("Target does not support this command.");
  if (reply != "OK") error("Bogus reply from target: %s", peer_text(reply));
}

// The buffer must have room for length bytes. Offset and length go out in hexadecimal: 512 bytes
// from offset 4096 are asked for as "qTBuffer:1000,200". Fewer bytes may come back, so a caller
// must go on from the returned count.
long remote_get_raw_trace_data(uint8_t *buffer, uint64_t offset, long length) {
  std::string &reply = exchange_noisy(::format("qTBuffer:%s,%s", hexnumstr(offset), hexnumstr(ULONGEST(length))));
  if (reply.empty()) return -1;
  if (reply[0] == 'l') return 0;
  // The stub decides how much it sends: never more than was asked for is taken.
  return long(hex2bin(reply, std::span(buffer, size_t(length))));
}

// Gives 0 without a running program, -1 when the stub does not know the query, and otherwise the
// length it reports, read as hexadecimal.
int remote_get_min_fast_tracepoint_insn_len() {
  if (!target_has_execution_current()) return 0;
  set_general_process();
  std::string &reply = exchange_noisy("qTMinFTPILen");
  if (reply.empty()) return -1;
  std::string_view rest = reply;
  return int(unpack_varlen_hex(rest));
}

// A stub without disconnected tracing is sent nothing, and the user is warned only when turning it
// on was asked for.
void remote_set_disconnected_tracing(bool value) {
  if (get_remote_state_raw().disconnected_tracing) {
    std::string &reply = exchange_noisy(::format("QTDisconnected:%x", unsigned(value)));
    if (reply.empty()) error("Target does not support this command.");
    if (reply != "OK") error("Bogus reply from target: %s", peer_text(reply));
  } else if (value) {
    warning("Target does not support disconnected tracing.");
  }
}

void remote_set_circular_trace_buffer(bool value) { expect_ok(::format("QTBuffer:circular:%x", unsigned(value))); }

// A size of -1 is written out as "-1", since hexnumstr would turn it into a huge positive number;
// 4096 is sent as "1000". Smaller values are a caller's mistake. A stub known to lack the packet
// is passed over silently, and an unexpected reply only warns.
void remote_set_trace_buffer_size(long size) {
  if (packet_support_of(PACKET_QTBuffer_size) == PACKET_DISABLE) return;
  if (size < -1) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "val >= -1");
  const std::string packet =
      size == -1 ? std::string("QTBuffer:size:-1") : "QTBuffer:size:" + hexnumstr(ULONGEST(size));
  std::string &reply = exchange_noisy(packet);
  if (packet_ok(reply, PACKET_QTBuffer_size) != PACKET_OK) warning("Bogus reply from target: %s", peer_text(reply));
}

// A null text leaves its field out, while an empty one is sent as an empty field. The texts are in
// hexadecimal, so a semicolon in a note cannot end its field: the user "ab" becomes "user:6162;".
bool remote_set_trace_notes(const char *user, const char *notes, const char *stop_notes) {
  std::string packet = "QTNotes:";
  if (user) packet += "user:" + bin2hex(std::string_view(user)) + ";";
  if (notes) packet += "notes:" + bin2hex(std::string_view(notes)) + ";";
  if (stop_notes) packet += "tstop:" + bin2hex(std::string_view(stop_notes)) + ";";
  if (packet.size() >= size_t(get_remote_packet_size())) error("Trace notes too long for the remote target.");
  std::string &reply = exchange_noisy(packet);
  if (reply.empty()) return false;
  if (reply != "OK") error("Bogus reply from target: %s", peer_text(reply));
  return true;
}

// The "f" query starts the list and the "s" query asks for each further piece, so the two must not
// be swapped.
std::vector<std::string> remote_upload_tracepoints() { return upload("qTfP", "qTsP"); }
std::vector<std::string> remote_upload_trace_state_variables() { return upload("qTfV", "qTsV"); }

// Follows the same first-and-next pattern as the uploads, but list replies start with "m" and any
// other reply except an error ends the list. A pointer is used because the reply has to be
// replaced on each turn, and each text is copied before the next request.
std::vector<std::string> remote_static_tracepoint_markers() {
  std::vector<std::string> lists;
  std::string *reply = &remote_exchange("qTfSTM");
  for (;;) {
    if (reply->starts_with('E')) error("Remote failure reply: %s", *reply);
    if (!reply->starts_with('m')) break;
    quit_if_interrupted();
    lists.push_back(reply->substr(1));
    reply = &remote_exchange("qTsSTM");
  }
  return lists;
}

// An "E" reply is an error, whereas any other reply without "m" means that no marker is at the
// address.
std::optional<std::string> remote_static_tracepoint_marker_at(CORE_ADDR address) {
  std::string &reply = remote_exchange("qTSTMat:" + hexnumstr(address));
  if (reply.starts_with('E')) error("Remote failure reply: %s", reply);
  if (!reply.starts_with('m')) return std::nullopt;
  return reply.substr(1);
}

} // namespace vesk
