/*
 * Finds out from the stub which threads exist and answers questions about single threads. A
 * listing tries up to three queries, newest first: the threads document, the
 * qfThreadInfo/qsThreadInfo pair, then the batched qL. Later listings and lookups share what a
 * listing leaves behind: the thread list, the private data hung on each thread, and the flags in
 * the remote state recording that the stub left a query unanswered. Core numbers and, where the
 * stub serves the document, extra texts are read from that private data without another packet, so
 * they are as old as the last listing.
 */
#include "vesk/target/remote/remote_threads.h"

#include "vesk/run/inferior_events.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_stop_reply.h"
#include "vesk/target/target.h"

#include <array>

namespace vesk {
namespace {

/// The longest extra text of a thread that is shown.
constexpr size_t extra_info_size = 100;
/// The oldest list query gives up after this many requests that do not end the list.
constexpr int max_list_requests = 1001;

// One thread element of the document; core stays -1 and extra stays unset when the document gives
// none.
struct thread_item {
  ptid_t ptid;
  std::optional<std::string> extra;
  int core = -1;
};

// Returns the threads in document order, or an empty list when parsing fails, so entries read
// before an error are dropped too.
std::vector<thread_item> parse_threads(std::string_view document) {
  std::vector<thread_item> items;
  static const vesk_xml_attribute thread_attributes[] = {
      {"id"},
      {"core", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_ulongest},
  };
  // Built anew on each call because its handlers capture this call's items by reference; a static
  // table would keep pointing at the first call's vector.
  const vesk_xml_element thread_children[] = {{
      "thread",
      thread_attributes,
      {},
      VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        thread_item item;
        std::string_view id = xml_find_attribute(attributes, "id")->text();
        item.ptid = read_ptid(id);
        if (const vesk_xml_value *core = xml_find_attribute(attributes, "core"))
          item.core = static_cast<int>(core->number());
        items.push_back(item);
      },
      [&](vesk_xml_parser &, const vesk_xml_element &, std::string_view body) {
        // The start handler has already pushed this element's entry, so back() is the thread the
        // body belongs to. An empty body leaves extra unset.
        if (!body.empty()) items.back().extra = std::string(body);
      },
  }};
  const vesk_xml_element threads[] = {{"threads", {}, thread_children}};
  if (vesk_xml_parse_quick("threads", "threads.dtd", threads, document) != 0) return {};
  return items;
}

/// A process of 0 names no process: such an entry of a thread list is passed over, as a stop reply naming it is
/// refused. (A process number too large for one is refused as it is read.)
bool names_a_process(ptid_t ptid) { return ptid.pid > 0; }

void notice_thread(ptid_t ptid) { remote_notice_new_inferior(ptid, inferior_events().non_stop); }

/// The identifiers of one "m" reply of the thread-info queries.
void notice_listed(std::string_view list) {
  while (!list.empty()) {
    ptid_t ptid = read_ptid(list);
    if (names_a_process(ptid)) notice_thread(ptid);
    if (!list.starts_with(',')) break;
    list.remove_prefix(1);
  }
}

// True means the document settled the listing, even when it was missing, empty or unparsable; the
// caller then tries no older query.
bool threads_from_document() {
  std::optional<std::string> document = target_read_stralloc(current_target(), TARGET_OBJECT_THREADS, nullptr);
  if (!document || document->empty()) return true;
  for (thread_item &item : parse_threads(*document)) {
    if (!names_a_process(item.ptid)) continue;
    // Must come before demand_private_info, which raises an internal error for a thread that is
    // not in the thread list.
    notice_thread(item.ptid);
    private_thread_info &info = demand_private_info(item.ptid);
    info.core = item.core;
    info.extra = std::move(item.extra);
  }
  return true;
}

// False sends the caller on to an older query: the pair is already known to be unanswered, or the
// first reply is empty. A first reply that is neither empty nor an "m" list counts as a finished
// listing without threads.
bool threads_from_info_queries() {
  remote_state &rs = get_remote_state_raw();
  if (!rs.use_threadinfo_query) return false;
  std::string reply = remote_exchange("qfThreadInfo");
  if (reply.empty()) return false;
  // A stub whose list never ends is not asked without end, and the user may end the listing before that.
  for (int request = 1; reply.starts_with('m'); ++request) {
    notice_listed(std::string_view(reply).substr(1));
    if (request == max_list_requests) {
      warning("Remote fetch threadlist -infinite loop-.");
      break;
    }
    quit_if_interrupted();
    reply = remote_exchange("qsThreadInfo");
  }
  return true;
}

/// The oldest query: batches of thread references until the stub says the list is done.
void threads_from_qL() {
  remote_state &rs = get_remote_state_raw();
  // Reached once the newer pair has failed, so later listings skip it and come straight here.
  rs.use_threadinfo_query = false;
  int limit = 32;
  long packet_size = get_remote_packet_size();
  // Shrinks the batch so that a reply fits in one packet. At 16 digits a thread, a packet size of
  // 400 is below the 538 tested for, so the limit becomes 400 / 16 - 2 = 23; from 539 up it stays
  // 32.
  if (33 * 16 + 10 >= packet_size) limit = static_cast<int>(packet_size / 16 - 2);
  bool start = true;
  for (int request = 0;; ++request) {
    if (request == max_list_requests) {
      warning("Remote fetch threadlist -infinite loop-.");
      return;
    }
    quit_if_interrupted();
    std::string packet = "qL" + hexnumnstr(start ? 1 : 0, 1) + hexnumnstr(static_cast<ULONGEST>(limit), 2);
    for (uint8_t byte : rs.nextthread) packet += hexnumnstr(byte, 2);
    start = false;
    std::string_view reply = remote_exchange(packet);
    if (reply.size() < 2) return;
    reply.remove_prefix(2);
    if (reply.size() < 19) return;
    // After two leading characters come two hex digits of count, one of the done flag and 16 of
    // the echoed thread reference, 19 in all. The thread references follow, 16 digits each.
    int count = static_cast<int>(stub_unpack_int(reply, 2));
    bool done = stub_unpack_int(reply.substr(2), 1) != 0;
    rs.echo_nextthread = unpack_threadid(reply.substr(3));
    reply.remove_prefix(19);
    int got = 0;
    while (got < count && reply.size() >= 16) {
      if (got == static_cast<int>(rs.resultthreadlist.size()) || got > limit) {
        warning("RMT ERROR: threadlist response longer than requested.");
        return;
      }
      rs.resultthreadlist[static_cast<size_t>(got++)] = unpack_threadid(reply);
      reply.remove_prefix(16);
    }
    if (got == 0) {
      if (!done) warning("RMT ERROR : failed to get remote thread list.");
      return;
    }
    // The last thread of this batch goes into the next request, telling the stub where to carry
    // on.
    rs.nextthread = rs.resultthreadlist[static_cast<size_t>(got - 1)];
    for (int i = 0; i < got; ++i) {
      // These references carry no process, so each thread is filed under the current inferior's.
      ptid_t ptid{inferior_ptid().pid, 0, threadref_to_int(rs.resultthreadlist[static_cast<size_t>(i)])};
      if (!in_thread_list(ptid)) add_thread(ptid);
    }
    if (done) return;
  }
}

/// The oldest thread information query: up to five tagged fields.
std::optional<std::string> extra_from_qP(thread_info &thread) {
  // The mask 1f asks for the five tags 1, 2, 4, 8 and 16.
  std::string packet = "qP0000001f";
  for (uint8_t byte : int_to_threadref(static_cast<int>(thread.ptid.tid))) packet += hexnumnstr(byte, 2);
  std::string_view reply = remote_exchange(packet);
  if (reply.size() < 2) return std::nullopt;
  reply.remove_prefix(2);
  if (reply.size() < 24) return std::nullopt;
  auto mask = static_cast<uint32_t>(stub_unpack_int(reply, 8));
  if (mask == 0) warning("Incomplete response to threadinfo request.");
  // Skips the 8 digits of the mask and the 16 of the thread reference; the fields follow, each
  // with 8 digits of tag and 2 of length.
  reply.remove_prefix(24);
  bool active = false;
  std::string display, shortname, more_display;
  while (mask != 0 && reply.size() >= 10) {
    auto tag = static_cast<uint32_t>(stub_unpack_int(reply, 8));
    auto length = static_cast<size_t>(stub_unpack_int(reply.substr(8), 2));
    reply.remove_prefix(10);
    if ((mask & tag) == 0) {
      warning("ERROR RMT: threadinfo tag mismatch.");
      return std::nullopt;
    }
    // Clearing the bit ends the loop once each announced field has arrived, and makes a repeated
    // tag fail the mismatch test above.
    mask &= ~tag;
    // A field is the text it says it is, or the reply is cut short.
    if (length > reply.size()) return std::nullopt;
    std::string_view data = reply.substr(0, length);
    reply.remove_prefix(length);
    switch (tag) {
    case 1:
      if (length != 16) {
        warning("ERROR RMT: length of threadid is not 16.");
        return std::nullopt;
      }
      break;
    case 2:
      if (length > 8) {
        warning("ERROR RMT: 'exists' length too long.");
        return std::nullopt;
      }
      active = stub_unpack_int(data, static_cast<int>(length)) != 0;
      break;
    case 4: display = std::string(data.substr(0, 255)); break;
    case 8: shortname = std::string(data.substr(0, 31)); break;
    case 16: more_display = std::string(data.substr(0, 255)); break;
    // A zero mask stops the loop but keeps the fields read so far.
    default: warning("ERROR RMT: unknown thread info tag."); mask = 0;
    }
  }
  if (!active) return std::nullopt;
  std::string text;
  if (!shortname.empty()) text += " Name: " + shortname + ",";
  if (!display.empty()) text += " State: " + display + ",";
  if (!more_display.empty()) text += " Priority: " + more_display;
  // With the name "idle" and the display "Ready" alone, the text " Name: idle, State: Ready," ends
  // in a space instead of the comma.
  if (text.ends_with(',')) text.back() = ' ';
  if (text.empty()) return std::nullopt;
  return text.substr(0, extra_info_size);
}

} // namespace

// Creates the data on first demand. The thread's own shared pointer keeps it alive, so the
// reference must not outlive the thread's entry.
private_thread_info &demand_private_info(ptid_t ptid) {
  thread_info *thread = find_thread_ptid(ptid);
  if (thread == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "demand_private_info", "info");
  if (!thread->target_private) thread->target_private = std::make_shared<private_thread_info>();
  return *std::static_pointer_cast<private_thread_info>(thread->target_private);
}

// The thread is added first because the two state setters find it by its ptid.
void remote_add_thread(ptid_t ptid, bool running) {
  add_thread(ptid);
  set_executing(ptid, running);
  set_running(ptid, running);
}

// In non-stop mode the listing ends before qL, which also leaves use_threadinfo_query set for the
// next attempt.
void remote_threads_info() {
  if (get_remote_state_raw().remote_desc == nullptr)
    error("Command can only be used when connected to the remote target.");
  if (packet_support_of(PACKET_qXfer_threads) == PACKET_ENABLE && threads_from_document()) return;
  if (threads_from_info_queries()) return;
  if (inferior_events().non_stop) return;
  threads_from_qL();
}

// The placeholder thread and a ptid naming just a process count as alive without asking the stub.
bool remote_thread_alive(ptid_t ptid) {
  if (ptid == magic_null_ptid) return true;
  if (ptid.pid != 0 && ptid.lwp == 0 && ptid.tid == 0) return true;
  return remote_exchange("T" + write_ptid(ptid)).starts_with("OK");
}

// Process 42, thread 7 reads "Thread 42.7" on an extended, multi-process connection and "Thread 7"
// on others.
std::string remote_pid_to_str(ptid_t ptid) {
  remote_state &rs = get_remote_state_raw();
  bool bare_process = ptid.lwp == 0 && ptid.tid == 0;
  if (ptid == null_ptid || (bare_process && rs.multi_process_aware)) return normal_pid_to_str(ptid);
  if (bare_process) return "Remote target";
  if (ptid == magic_null_ptid) return "Thread <main>";
  if (rs.extended && rs.multi_process_aware) return format("Thread %d.%ld", ptid.pid, ptid.tid);
  return format("Thread %ld", ptid.tid);
}

std::optional<std::string> remote_threads_extra_info(thread_info &thread) {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) internal_error(__FILE__, __LINE__, "remote_threads_extra_info");
  ptid_t ptid = thread.ptid;
  if (ptid == magic_null_ptid || (ptid.lwp == 0 && ptid.tid == 0)) return std::nullopt;
  if (packet_support_of(PACKET_qXfer_threads) == PACKET_ENABLE) {
    auto *info = static_cast<private_thread_info *>(thread.target_private.get());
    // The stub is not asked here: a thread that no document has described yet has no extra text.
    return info ? info->extra : std::nullopt;
  }
  if (rs.use_threadextra_query) {
    std::string reply = remote_exchange("qThreadExtraInfo," + write_ptid(ptid));
    if (!reply.empty()) {
      std::string text;
      // Two hex digits make one character, so "4142" gives "AB"; an odd last digit is dropped and
      // the text stops at 100 characters.
      for (size_t i = 0; i + 1 < reply.size() && text.size() < extra_info_size; i += 2)
        text += static_cast<char>(fromhex(reply[i]) * 16 + fromhex(reply[i + 1]));
      return text;
    }
    // An empty reply turns this query off, so later calls go directly to qP.
    rs.use_threadextra_query = false;
  }
  return extra_from_qP(thread);
}

// -1 stands both for a thread without private data and for one whose core was not reported.
int remote_core_of_thread(ptid_t ptid) {
  thread_info *thread = find_thread_ptid(ptid);
  if (thread == nullptr || !thread->target_private) return -1;
  return static_cast<private_thread_info *>(thread->target_private.get())->core;
}

// The lwp argument lands in the tid field, where this target keeps its thread numbers; the second
// argument is ignored.
ptid_t remote_get_ada_task_ptid(long lwp, long) { return ptid_t{inferior_ptid().pid, 0, lwp}; }

} // namespace vesk
