/*
 * Tracks, for each remote protocol packet, what the user asked for (detect) and whether the stub
 * is held to understand it (support), and offers the "set remote" and "show remote" commands over
 * that table. Support starts from the user's setting; where that is auto it stays unknown until
 * the "qSupported" reply or the first reply to the packet itself, judged by packet_ok, settles it.
 * The same reply also sets flags and a packet size on the connection's remote_state, and the
 * memory packet sizes are worked out from these when asked for. Packet records, sizes and command
 * tables share one object, reached through state(), while names and help texts are built at
 * compile time.
 */
#include "vesk/target/remote/remote_features.h"

#include "libquarn/format.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/remote/remote_protocol.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vesk {

void add_remote_interrupt_settings(command_table &set_remote, command_table &show_remote);

namespace {

struct packet_row {
  const char *name;
  // Names the packet's setting and stands in parentheses after the packet's name in help texts and
  // messages.
  const char *title;
  /// The setting also answers to the packet's name followed by "-packet".
  bool alias;
  /// The setting's name and documentation, and the name of its alias: put together by the compiler, since there are
  /// a hundred of these at every start and the commands only point at text of the program's own.
  const char *setting, *set_doc, *show_doc, *alias_name;
};

/// A string literal as a template argument, so that the compiler can join several into one text of the program's.
template <size_t N> struct literal {
  // N counts the terminating zero, which the constructor copies along with the characters.
  char text[N];
  consteval literal(const char (&s)[N]) { std::copy_n(s, N, text); }
};

/// The parts joined, as one text that lives as long as the program.
template <literal... Parts> struct joined {
  // Each part's size includes its own terminator, so one per part is taken off and a single one
  // added back. "attach" and "-packet" give 7 + 8 + 1 - 2 = 14: thirteen characters and the final
  // zero.
  static constexpr std::array<char, (sizeof(Parts.text) + ... + 1) - sizeof...(Parts)> text = [] {
    // The value-initialization matters: the parts are copied without their terminators, so the
    // zero that ends the text is the one already here.
    std::array<char, (sizeof(Parts.text) + ... + 1) - sizeof...(Parts)> out{};
    size_t at = 0;
    ((std::copy_n(Parts.text, sizeof(Parts.text) - 1, out.begin() + ptrdiff_t(at)), at += sizeof(Parts.text) - 1), ...);
    return out;
  }();
};

// Turns a packet's name and title into all its command texts. "P" with "set-register" gives the
// setting "set-register-packet" and the alias name "P-packet"; the alias name is filled in for
// every row but registered only where Alias is true.
template <literal Name, literal Title, bool Alias> consteval packet_row row() {
  return {joined<Name>::text.data(),
          joined<Title>::text.data(),
          Alias,
          joined<Title, "-packet">::text.data(),
          joined<"Set use of remote protocol `", Name, "' (", Title, ") packet">::text.data(),
          joined<"Show current use of remote protocol `", Name, "' (", Title, ") packet">::text.data(),
          joined<Name, "-packet">::text.data()};
}

// Indexed by remote_packet: features_state copies row i into packet record i, and the rest of the
// code picks records by enumerator. A row out of place would give a packet another one's name and
// setting, and too few rows would leave null names at the end, which the compiler accepts.
constexpr std::array<packet_row, PACKET_MAX> packet_rows{{
    row<"vCont", "verbose-resume", false>(),
    row<"X", "binary-download", true>(),
    row<"qSymbol", "symbol-lookup", false>(),
    row<"P", "set-register", true>(),
    row<"p", "fetch-register", true>(),
    row<"Z0", "software-breakpoint", false>(),
    row<"Z1", "hardware-breakpoint", false>(),
    row<"Z2", "write-watchpoint", false>(),
    row<"Z3", "read-watchpoint", false>(),
    row<"Z4", "access-watchpoint", false>(),
    row<"vFile:open", "hostio-open", false>(),
    row<"vFile:pread", "hostio-pread", false>(),
    row<"vFile:pwrite", "hostio-pwrite", false>(),
    row<"vFile:close", "hostio-close", false>(),
    row<"vFile:unlink", "hostio-unlink", false>(),
    row<"vFile:readlink", "hostio-readlink", false>(),
    row<"qXfer:auxv:read", "read-aux-vector", false>(),
    row<"qXfer:features:read", "target-features", false>(),
    row<"qXfer:libraries:read", "library-info", false>(),
    row<"qXfer:libraries-svr4:read", "library-info-svr4", false>(),
    row<"qXfer:memory-map:read", "memory-map", false>(),
    row<"qXfer:spu:read", "read-spu-object", false>(),
    row<"qXfer:spu:write", "write-spu-object", false>(),
    row<"qXfer:osdata:read", "osdata", false>(),
    row<"qXfer:threads:read", "threads", false>(),
    row<"qXfer:statictrace:read", "read-sdata-object", false>(),
    row<"qXfer:traceframe-info:read", "traceframe-info", false>(),
    row<"qXfer:uib:read", "unwind-info-block", false>(),
    row<"qGetTIBAddr", "get-thread-information-block-address", false>(),
    row<"qGetTLSAddr", "get-thread-local-storage-address", false>(),
    row<"qSupported", "supported-packets", false>(),
    row<"qTStatus", "trace-status", false>(),
    row<"QPassSignals", "pass-signals", false>(),
    row<"QProgramSignals", "program-signals", false>(),
    row<"qSearch:memory", "search-memory", false>(),
    row<"vAttach", "attach", false>(),
    row<"vRun", "run", false>(),
    row<"QStartNoAckMode", "noack", false>(),
    row<"vKill", "kill", false>(),
    row<"qXfer:siginfo:read", "read-siginfo-object", false>(),
    row<"qXfer:siginfo:write", "write-siginfo-object", false>(),
    row<"qAttached", "query-attached", false>(),
    row<"ConditionalTracepoints", "conditional-tracepoints", false>(),
    row<"ConditionalBreakpoints", "conditional-breakpoints", false>(),
    row<"BreakpointCommands", "breakpoint-commands", false>(),
    row<"FastTracepoints", "fast-tracepoints", false>(),
    row<"StaticTracepoints", "static-tracepoints", false>(),
    row<"InstallInTrace", "install-in-trace", false>(),
    row<"bc", "reverse-continue", false>(),
    row<"bs", "reverse-step", false>(),
    row<"TracepointSource", "TracepointSource", false>(),
    row<"QAllow", "allow", false>(),
    row<"qXfer:fdpic:read", "read-fdpic-loadmap", false>(),
    row<"QDisableRandomization", "disable-randomization", false>(),
    row<"QAgent", "agent", false>(),
    row<"QTBuffer:size", "trace-buffer-size", false>(),
    row<"Qbtrace:off", "disable-btrace", false>(),
    row<"Qbtrace:bts", "enable-btrace", false>(),
    row<"qXfer:btrace", "read-btrace", false>(),
}};

/// How a feature of the "qSupported" reply is taken: into a packet's record, a flag of the connection, or the
/// packet size.
enum class feature_kind { packet, flag, packet_size };

// The name is the one used in the "qSupported" reply, which can differ from the name in
// packet_rows: "ReverseContinue" stands for the packet listed as "bc", and "qXfer:btrace:read" for
// "qXfer:btrace".
struct protocol_feature {
  const char *name;
  feature_kind kind;
  /// The packet of a packet feature (and of the capability rows, which do not use it); -1 for none.
  int packet;
  /// The connection's flag of a flag feature.
  bool remote_state::*flag;
};

constexpr protocol_feature packet_feature(const char *name, remote_packet packet) {
  return {name, feature_kind::packet, packet, nullptr};
}
// The flag follows the stub's reply alone; apply_feature does not look at the packet's record for
// this kind.
constexpr protocol_feature flag_feature(const char *name, bool remote_state::*flag, int packet = -1) {
  return {name, feature_kind::flag, packet, flag};
}

// Every feature defaults to "disabled" when the reply does not mention it.
const std::array<protocol_feature, 40> remote_protocol_features{{
    {"PacketSize", feature_kind::packet_size, -1, nullptr},
    packet_feature("qXfer:auxv:read", PACKET_qXfer_auxv),
    packet_feature("qXfer:features:read", PACKET_qXfer_features),
    packet_feature("qXfer:libraries:read", PACKET_qXfer_libraries),
    packet_feature("qXfer:libraries-svr4:read", PACKET_qXfer_libraries_svr4),
    flag_feature("augmented-libraries-svr4-read", &remote_state::augmented_libraries_svr4_read),
    packet_feature("qXfer:memory-map:read", PACKET_qXfer_memory_map),
    packet_feature("qXfer:spu:read", PACKET_qXfer_spu_read),
    packet_feature("qXfer:spu:write", PACKET_qXfer_spu_write),
    packet_feature("qXfer:osdata:read", PACKET_qXfer_osdata),
    packet_feature("qXfer:threads:read", PACKET_qXfer_threads),
    packet_feature("qXfer:traceframe-info:read", PACKET_qXfer_traceframe_info),
    packet_feature("QPassSignals", PACKET_QPassSignals),
    packet_feature("QProgramSignals", PACKET_QProgramSignals),
    packet_feature("QStartNoAckMode", PACKET_QStartNoAckMode),
    flag_feature("multiprocess", &remote_state::multi_process_aware),
    flag_feature("QNonStop", &remote_state::non_stop_aware),
    packet_feature("qXfer:siginfo:read", PACKET_qXfer_siginfo_read),
    packet_feature("qXfer:siginfo:write", PACKET_qXfer_siginfo_write),
    flag_feature("ConditionalTracepoints", &remote_state::cond_tracepoints, PACKET_ConditionalTracepoints),
    flag_feature("ConditionalBreakpoints", &remote_state::cond_breakpoints, PACKET_ConditionalBreakpoints),
    flag_feature("BreakpointCommands", &remote_state::breakpoint_commands, PACKET_BreakpointCommands),
    flag_feature("FastTracepoints", &remote_state::fast_tracepoints, PACKET_FastTracepoints),
    flag_feature("StaticTracepoints", &remote_state::static_tracepoints, PACKET_StaticTracepoints),
    flag_feature("InstallInTrace", &remote_state::install_in_trace, PACKET_InstallInTrace),
    flag_feature("DisconnectedTracing", &remote_state::disconnected_tracing),
    packet_feature("ReverseContinue", PACKET_bc),
    packet_feature("ReverseStep", PACKET_bs),
    packet_feature("TracepointSource", PACKET_TracepointSource),
    packet_feature("QAllow", PACKET_QAllow),
    flag_feature("EnableDisableTracepoints", &remote_state::enable_disable_tracepoints),
    packet_feature("qXfer:fdpic:read", PACKET_qXfer_fdpic),
    packet_feature("qXfer:uib:read", PACKET_qXfer_uib),
    packet_feature("QDisableRandomization", PACKET_QDisableRandomization),
    packet_feature("QAgent", PACKET_QAgent),
    packet_feature("QTBuffer:size", PACKET_QTBuffer_size),
    flag_feature("tracenz", &remote_state::string_tracing),
    packet_feature("Qbtrace:off", PACKET_Qbtrace_off),
    packet_feature("Qbtrace:bts", PACKET_Qbtrace_bts),
    packet_feature("qXfer:btrace:read", PACKET_qXfer_btrace),
}};

// The user's choice for one direction of memory transfer. A size of zero or less means none was
// chosen. With fixed_p false the size is only an upper limit, lowered further by what the
// connection allows; with it true those limits are passed over. get_memory_packet_size turns this
// into the number actually used.
struct memory_packet_config {
  const char *name;
  long size = 0;
  bool fixed_p = false;
};

struct features_state {
  // Only name and title are given here; the support that follows from the detect setting is put in
  // by update_packet_config.
  std::array<packet_config, PACKET_MAX> packets = [] {
    std::array<packet_config, PACKET_MAX> made{};
    for (size_t i = 0; i < made.size(); ++i) made[i] = {packet_rows[i].name, packet_rows[i].title};
    return made;
  }();
  // The last value given to "set remote Z-packet". Later changes to a single Z setting do not come
  // back here, which is why showing Z-packet reads the five packet records instead.
  auto_boolean z_packet_detect = AUTO_BOOLEAN_AUTO;
  memory_packet_config memory_read{"memory-read-packet-size"}, memory_write{"memory-write-packet-size"};
  // Either empty or "xmlRegisters=" followed by names separated by commas, ready to be put into
  // the "qSupported" request as it stands.
  std::string remote_support_xml;
  command_table set_remote, show_remote;
  /// The settings that "show remote" leaves out: Z-packet and the aliases.
  std::vector<const cmd_list_element *> unlisted;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
// The commands keep references to records in it, which stay good because it is neither moved nor
// destroyed.
features_state &state() {
  // Never destroyed: its hundreds of settings live as long as the program, and taking them apart would only slow
  // its exit.
  static features_state &s = *new features_state;
  return s;
}

// Derives support from the user's setting. On and off are final answers; auto goes back to
// unknown, which drops whatever an earlier reply had taught and lets the next one decide again.
void update_packet_config(packet_config &config) {
  switch (config.detect) {
  case AUTO_BOOLEAN_TRUE: config.support = PACKET_ENABLE; break;
  case AUTO_BOOLEAN_FALSE: config.support = PACKET_DISABLE; break;
  case AUTO_BOOLEAN_AUTO: config.support = PACKET_SUPPORT_UNKNOWN; break;
  }
}

const char *support_name(packet_support support) {
  switch (support) {
  case PACKET_ENABLE: return "enabled";
  case PACKET_DISABLE: return "disabled";
  case PACKET_SUPPORT_UNKNOWN: return "unknown";
  }
  // Reached only with a value that is none of the enumerators.
  return "internal-error";
}

void show_packet_config_cmd(ui_file &file, const packet_config &config) {
  if (config.detect == AUTO_BOOLEAN_AUTO)
    fprintf_filtered(file, "Support for the `%s' packet is auto-detected, currently %s.\n", config.name,
                     support_name(config.support));
  else
    fprintf_filtered(file, "Support for the `%s' packet is currently %s.\n", config.name, support_name(config.support));
}

/// A packet feature: a value is not expected; the user's on or off stays.
void remote_supported_packet(packet_config &config, packet_support support, const char *value) {
  if (value != nullptr) {
    warning("Remote qSupported response supplied an unexpected value for \"%s\".", config.name);
    return;
  }
  // Only an unknown state is filled in, so an answer already learned stays too, until
  // update_packet_config resets it. An item ending in "?" brings unknown and changes nothing,
  // leaving the decision to packet_ok when the packet is first used.
  if (config.support == PACKET_SUPPORT_UNKNOWN) config.support = support;
}

// Takes the value of "PacketSize" as hexadecimal: "3fff" means 16383 bytes. A missing, malformed
// or out-of-range value gets a warning and leaves explicit_packet_size as it was, and so does a
// reply that does not mention the feature.
void remote_packet_size(packet_support support, const char *value) {
  if (support != PACKET_ENABLE) return;
  if (value == nullptr || *value == 0) {
    warning("Remote target reported \"%s\" without a size.", "PacketSize");
    return;
  }
  // strtol sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would make a good size look bad.
  errno = 0;
  char *end;
  long size = std::strtol(value, &end, 16);
  // The whole text must be digits that were used up. Holding the size to INT_MAX also keeps the
  // conversion to int in the warning below from changing the number.
  if (*end != 0 || errno != 0 || size < 0 || size > INT_MAX) {
    warning("Remote target reported \"%s\" with a bad size: \"%s\".", "PacketSize", peer_text(value));
    return;
  }
  if (size > max_remote_packet_size) {
    warning("limiting remote suggested packet size (%d bytes) to %d", static_cast<int>(size),
            static_cast<int>(max_remote_packet_size));
    size = max_remote_packet_size;
  }
  get_remote_state_raw().explicit_packet_size = size;
}

// Passes one feature to the place that keeps it. Called for each known item of the reply, and then
// with PACKET_DISABLE and no value for each feature the reply left out.
void apply_feature(const protocol_feature &feature, packet_support support, const char *value) {
  switch (feature.kind) {
  case feature_kind::packet:
    remote_supported_packet(state().packets[static_cast<size_t>(feature.packet)], support, value);
    break;
  // Anything but a clear yes clears the flag, including "?", so a flag has no unknown state and
  // does not keep its value from an earlier reply.
  case feature_kind::flag: get_remote_state_raw().*feature.flag = support == PACKET_ENABLE; break;
  case feature_kind::packet_size: remote_packet_size(support, value); break;
  }
}

// Works out the packet size to use now from the user's choice and the connection. It is more than
// a getter: it may raise the connection's buf_size, even when called just to show the setting.
long get_memory_packet_size(const memory_packet_config &config) {
  remote_state &rs = get_remote_state_raw();
  long size;
  if (config.fixed_p) {
    // Fixed without a size means the largest allowed. The remote packet size and the register
    // packet size are not consulted in this branch.
    size = config.size <= 0 ? max_remote_packet_size : config.size;
  } else {
    size = get_remote_packet_size();
    // The user's size can only lower the limit: with a remote packet size of 400, a setting of
    // 1000 still gives 400, and one of 200 gives 200.
    if (config.size > 0 && config.size < size) size = config.size;
    // Zero means the stub has reported no size. Then the size of the register packet it was seen
    // to use serves as a further limit, once there is one.
    if (rs.explicit_packet_size == 0) {
      long actual = remote_actual_register_packet_size();
      if (actual > 0 && actual < size) size = actual;
    }
  }
  // Applies to fixed sizes as well, so the size used, and printed by the show command, can differ
  // from the one the user typed.
  size = std::clamp(size, min_memory_packet_size, max_remote_packet_size);
  // Keeps the connection's buffer size above the packet size. With buf_size at 400, a size of 400
  // raises it to 800; it is not lowered here.
  if (size >= rs.buf_size) rs.buf_size = 2 * size;
  return size;
}

// Handles a word or a number. The word changes only the mode and keeps the size; the number
// changes only the size and keeps the mode. Both are worked out in local variables and stored at
// the end, so an error or a refused question leaves the setting as it was.
void set_memory_packet_size(const char *args, memory_packet_config &config) {
  if (args == nullptr || *args == 0) error("Argument required (integer, `fixed' or `limited').");
  std::string_view text = args;
  bool fixed = config.fixed_p;
  long size = config.size;
  if (text == "hard" || text == "fixed") {
    fixed = true;
  } else if (text == "soft" || text == "limit") {
    fixed = false;
  } else {
    char *end;
    // Base 0 accepts decimal, "0x" hexadecimal and leading-zero octal. The range is not checked
    // here: zero and negative numbers are stored and later read as no size chosen, and others are
    // brought into range by get_memory_packet_size.
    size = std::strtol(args, &end, 0);
    if (end == args) error("Invalid %s (bad syntax).", config.name);
  }
  // The question is asked only on the step from limited to fixed; giving a new number while
  // already fixed does not ask again.
  if (fixed && !config.fixed_p) {
    if (!query("The target may not be able to correctly handle a %s\nof %ld bytes. Change the packet size? ",
               config.name, size))
      error("Packet size not changed.");
  }
  config.fixed_p = fixed;
  config.size = size;
}

// Prints both the stored size and the one in effect, since they often differ: a stored 0 shows as
// 0 and is followed by the limit worked out from the connection.
void show_memory_packet_size(const memory_packet_config &config) {
  printf_filtered("The %s is %ld. ", config.name, config.size);
  if (config.fixed_p)
    printf_filtered("Packets are fixed at %ld bytes.\n", get_memory_packet_size(config));
  else
    printf_filtered("Packets are limited to %ld bytes.\n", get_memory_packet_size(config));
}

void set_remote_cmd(command_args, int) { help_list(state().set_remote, "set remote ", all_commands, *vesk_stdout()); }

void show_remote_cmd(command_args, int from_tty) {
  ui_out &out = *current_uiout();
  ui_out_emit_tuple showlist(out, "showlist");
  const auto &unlisted = state().unlisted;
  // Goes through the show table itself, so a setting added to it from elsewhere is listed too,
  // unless it is in unlisted.
  for (cmd_list_element *element : state().show_remote.elements()) {
    if (std::find(unlisted.begin(), unlisted.end(), element) != unlisted.end()) continue;
    ui_out_emit_tuple option(out, "option");
    out.field_string("name", element->name);
    out.text(":  ");
    // Settings made by the set/show helpers carry a variable and are shown by do_show_command. The
    // memory packet sizes are plain commands and print through their own function.
    if (element->type == show_cmd)
      do_show_command(nullptr, from_tty, element);
    else
      cmd_func(element, nullptr, from_tty);
  }
}

void add_packet_config_cmd(packet_config &config, const packet_row &row) {
  features_state &s = state();
  add_setshow_auto_boolean_cmd(
      row.setting, class_obscure, &config.detect, row.set_doc, row.show_doc, {},
      [&config](command_args, int, cmd_list_element *) { update_packet_config(config); },
      [&config](ui_file &file, int, cmd_list_element *, std::string_view) { show_packet_config_cmd(file, config); },
      s.set_remote, s.show_remote);
  if (row.alias) {
    // Aliases show the same setting under a second name, so "show remote" would otherwise print it
    // twice.
    s.unlisted.push_back(add_alias_cmd(row.alias_name, row.setting, class_obscure, false, s.set_remote));
    s.unlisted.push_back(add_alias_cmd(row.alias_name, row.setting, class_obscure, false, s.show_remote));
  }
}

} // namespace

// Gives the live record, not a copy: changes made through it are seen by the commands here and by
// the next packet_ok.
packet_config &remote_protocol_packet(remote_packet which) { return state().packets[static_cast<size_t>(which)]; }

// Sorts a reply by its form alone. Empty means the stub does not know the packet; "E01" and
// "E.some text" are errors; everything else is success, including "E1" and "E012", which merely
// begin with E.
packet_result packet_check_result(std::string_view reply) {
  if (reply.empty()) return PACKET_UNKNOWN;
  if (reply[0] == 'E') {
    // The conversion to unsigned char is needed because isxdigit is undefined for negative values,
    // which a plain char from the stub may hold.
    if (reply.size() == 3 && std::isxdigit(static_cast<unsigned char>(reply[1])) &&
        std::isxdigit(static_cast<unsigned char>(reply[2])))
      return PACKET_ERROR;
    if (reply.size() >= 2 && reply[1] == '.') return PACKET_ERROR;
  }
  return PACKET_OK;
}

// Classifies a reply and learns from it whether the packet is supported. It must be given a reply
// to that very packet, and not for one that is disabled: a non-empty answer then ends in an
// internal error. An empty answer to a packet held as enabled raises an error rather than
// returning PACKET_UNKNOWN.
packet_result packet_ok(std::string_view reply, packet_config &config) {
  packet_result result = packet_check_result(reply);
  switch (result) {
  case PACKET_OK:
  // An error reply counts as support, since the stub had to recognize the packet to refuse it.
  case PACKET_ERROR:
    if (config.support == PACKET_SUPPORT_UNKNOWN) {
      if (common().remote_debug)
        fprintf_unfiltered(*vesk_stdlog(), "Packet %s (%s) is supported\n", config.name, config.title);
      config.support = PACKET_ENABLE;
    } else if (config.support == PACKET_DISABLE) {
      internal_error(__FILE__, __LINE__, "packet_ok: attempt to use a disabled packet");
    }
    break;
  case PACKET_UNKNOWN:
    if (config.support == PACKET_SUPPORT_UNKNOWN) {
      if (common().remote_debug)
        fprintf_unfiltered(*vesk_stdlog(), "Packet %s (%s) is NOT supported\n", config.name, config.title);
      config.support = PACKET_DISABLE;
    } else if (config.support == PACKET_ENABLE) {
      // Under auto, the stub itself had earlier announced or answered the packet, so its replies
      // contradict each other. Otherwise the user forced the packet on and the stub simply does
      // not know it.
      if (config.detect == AUTO_BOOLEAN_AUTO)
        error("Protocol error: %s (%s) conflicting enabled responses.", config.name, config.title);
      error("Enabled packet %s (%s) not recognized by stub", config.name, config.title);
    }
    break;
  }
  return result;
}

// Forgets what replies have taught about packets on auto, and keeps the user's on and off. Unless
// this runs before the query on a new connection, answers from the previous stub stay, since
// remote_supported_packet fills in only unknown ones.
void init_all_packet_configs() {
  for (packet_config &config : state().packets) update_packet_config(config);
}

// Adds a name to the list sent with "qSupported": "a" then "b" gives "xmlRegisters=a,b". A name
// already there is not added again. Names registered after the request has gone out take effect
// only with the next one.
void register_remote_support_xml(std::string_view name) {
  std::string &xml = state().remote_support_xml;
  if (xml.empty()) {
    xml = "xmlRegisters=" + std::string(name);
    return;
  }
  std::string_view list = std::string_view(xml).substr(std::string_view("xmlRegisters=").size());
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    // Compares whole entries, so "ab" in the list does not keep "a" from being added. For the last
    // entry comma is npos, and substr cuts the excess length at the end of the list.
    if (list.substr(start, comma - start) == name) return;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  xml += "," + std::string(name);
}

// Asks the stub for its features and applies the answer. If the user has turned "qSupported" off,
// or the stub does not know it or answers with an error, the reply counts as empty and each
// feature falls to its default.
void remote_query_supported() {
  remote_state &rs = get_remote_state_raw();
  features_state &s = state();
  // When no request is sent, the buffer must not still hold an older reply, which would be read as
  // the feature list.
  rs.buf.clear();
  if (s.packets[PACKET_qSupported].support != PACKET_DISABLE) {
    std::string request = "qSupported:multiprocess+";
    if (!s.remote_support_xml.empty()) request += ";" + s.remote_support_xml;
    request += ";qRelocInsn+";
    putpkt(request);
    // The first request of the connection: a stub that sends nothing, or nothing whole, is no stub to talk to, and
    // every later request would fail the same way with a message about something else.
    if (getpkt_sane(rs.buf, false) < 0) {
      throw_error(TARGET_CLOSE_ERROR, "Remote connection failed: no valid reply to \"qSupported\".");
    }
    // An empty reply is accepted here and marks "qSupported" as unsupported, unless it was held as
    // enabled, in which case packet_ok raises an error.
    if (packet_ok(rs.buf, s.packets[PACKET_qSupported]) == PACKET_ERROR) {
      warning("Remote failure reply: %s", peer_text(rs.buf));
      rs.buf.clear();
    }
  }

  std::array<bool, remote_protocol_features.size()> seen{};
  std::string reply = rs.buf;
  // Splits at semicolons: "PacketSize=3fff;multiprocess+" gives two items. Start may equal the
  // length, so a semicolon at the end yields an empty item and a warning; after the last item it
  // is set past the length to end the loop.
  for (size_t start = 0; start <= reply.size() && !reply.empty();) {
    size_t end = reply.find(';', start);
    std::string item = reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? reply.size() + 1 : end + 1;
    if (item.empty()) {
      warning("empty item in \"qSupported\" response");
      continue;
    }
    packet_support support;
    std::string name, value;
    bool has_value = false;
    // The equals sign is looked for first, so in "name=1+" the plus belongs to the value. Having a
    // value implies that the feature is supported.
    if (size_t equals = item.find('='); equals != std::string::npos) {
      name = item.substr(0, equals);
      value = item.substr(equals + 1);
      has_value = true;
      support = PACKET_ENABLE;
    } else {
      switch (item.back()) {
      case '+': support = PACKET_ENABLE; break;
      case '-': support = PACKET_DISABLE; break;
      case '?': support = PACKET_SUPPORT_UNKNOWN; break;
      default: warning("unrecognized item \"%s\" in \"qSupported\" response", peer_text(item)); continue;
      }
      name = item.substr(0, item.size() - 1);
    }
    // A name that is not in the table is passed over without a warning. If an item is repeated,
    // the later one wins for a flag, while a packet keeps its first definite answer.
    for (size_t i = 0; i < remote_protocol_features.size(); ++i) {
      if (name != remote_protocol_features[i].name) continue;
      // Marked even for "?" and for a value that is refused, so that the closing loop does not
      // then treat the feature as left out.
      seen[i] = true;
      apply_feature(remote_protocol_features[i], support, has_value ? value.c_str() : nullptr);
      break;
    }
  }
  // The connection's buffer size has to cover the packets the stub has just said it takes.
  if (rs.buf_size < rs.explicit_packet_size) rs.buf_size = rs.explicit_packet_size;
  // Runs over the features table only. Packets not in it, such as "vCont", stay unknown and are
  // settled by packet_ok on first use.
  for (size_t i = 0; i < remote_protocol_features.size(); ++i)
    if (!seen[i]) apply_feature(remote_protocol_features[i], PACKET_DISABLE, nullptr);
}

long get_memory_read_packet_size() { return get_memory_packet_size(state().memory_read); }
long get_memory_write_packet_size() { return get_memory_packet_size(state().memory_write); }

command_table &remote_set_cmdlist() { return state().set_remote; }
command_table &remote_show_cmdlist() { return state().show_remote; }

// Fills both command tables. The "remote" prefixes are tied to the tables in state(), so the
// settings added to those tables afterwards appear under "set remote" and "show remote".
void _initialize_remote_features() {
  features_state &s = state();
  command_tables &t = tables();
  add_prefix_cmd("remote", class_maintenance, set_remote_cmd,
                 "Remote protocol specific variables\nConfigure various remote-protocol specific variables such "
                 "as\nthe packets being used",
                 s.set_remote, "set remote ", 0, t.setlist);
  add_prefix_cmd("remote", class_maintenance, show_remote_cmd,
                 "Remote protocol specific variables\nConfigure various remote-protocol specific variables such "
                 "as\nthe packets being used",
                 s.show_remote, "show remote ", 0, t.showlist);
  add_remote_interrupt_settings(s.set_remote, s.show_remote);

  for (size_t i = 0; i < s.packets.size(); ++i) add_packet_config_cmd(s.packets[i], packet_rows[i]);

  // One setting for the five packets Z0 to Z4. Setting it overwrites their separate settings, auto
  // included, and a separate setting given later changes its own packet again.
  set_show_commands z = add_setshow_auto_boolean_cmd(
      "Z-packet", class_obscure, &s.z_packet_detect, "Set use of remote protocol `Z' packets",
      "Show use of remote protocol `Z' packets ",
      "When set, VESK will attempt to use the remote breakpoint and watchpoint\npackets.",
      [](command_args, int, cmd_list_element *) {
        // Relies on PACKET_Z0 to PACKET_Z4 being consecutive enumerators.
        for (int i = PACKET_Z0; i <= PACKET_Z4; ++i) {
          state().packets[i].detect = state().z_packet_detect;
          update_packet_config(state().packets[i]);
        }
      },
      [](ui_file &file, int, cmd_list_element *, std::string_view) {
        for (int i = PACKET_Z0; i <= PACKET_Z4; ++i) show_packet_config_cmd(file, state().packets[i]);
      },
      s.set_remote, s.show_remote);
  // Its show command prints the state of Z0 to Z4, which "show remote" already lists one by one.
  s.unlisted.push_back(z.show);

  const char *write_doc = "Set the maximum number of bytes per memory-write packet.\nSpecify the number of bytes in a "
                          "packet or 0 (zero) for the\ndefault packet size.  The actual limit is further "
                          "reduced\ndependent on the target.  Specify ``fixed'' to disable the\nfurther restriction "
                          "and ``limit'' to enable that restriction.";
  const char *read_doc = "Set the maximum number of bytes per memory-read packet.\nSpecify the number of bytes in a "
                         "packet or 0 (zero) for the\ndefault packet size.  The actual limit is further "
                         "reduced\ndependent on the target.  Specify ``fixed'' to disable the\nfurther restriction "
                         "and ``limit'' to enable that restriction.";
  add_cmd(
      "memory-write-packet-size", no_class,
      [](command_args args, int) { set_memory_packet_size(args, state().memory_write); }, write_doc, s.set_remote);
  add_cmd(
      "memory-write-packet-size", no_class, [](command_args, int) { show_memory_packet_size(state().memory_write); },
      "Show the maximum number of bytes per memory-write packet.", s.show_remote);
  add_cmd(
      "memory-read-packet-size", no_class,
      [](command_args args, int) { set_memory_packet_size(args, state().memory_read); }, read_doc, s.set_remote);
  add_cmd(
      "memory-read-packet-size", no_class, [](command_args, int) { show_memory_packet_size(state().memory_read); },
      "Show the maximum number of bytes per memory-read packet.", s.show_remote);
  // The older command works on the same memory_write record as "set remote
  // memory-write-packet-size", so either one changes what both show.
  deprecate_cmd(add_cmd(
                    "remotewritesize", no_class,
                    [](command_args args, int) { set_memory_packet_size(args, state().memory_write); },
                    "Set the maximum number of bytes per memory write packet (deprecated).", t.setlist),
                "set remote memory-write-packet-size");
  deprecate_cmd(add_cmd(
                    "remotewritesize", no_class,
                    [](command_args, int) { show_memory_packet_size(state().memory_write); },
                    "Show the maximum number of bytes per memory write packet (deprecated).", t.showlist),
                "show remote memory-write-packet-size");
}

} // namespace vesk
