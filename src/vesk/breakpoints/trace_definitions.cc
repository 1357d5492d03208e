// The texts that describe a trace run: its status, its tracepoints piece by piece and its trace state variables, as
// a stub sends them and a trace file keeps them. Each reader stays inside the text it is given: damaged input is an
// error naming where it went wrong, never a read past the end.

#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/trace_text.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"

#include <algorithm>
#include <array>

namespace vesk {
namespace {

// AT is the text still unread when parsing stopped, so the message shows where the trouble begins
// beside the whole line. It never returns, which lets callers dereference an optional right after
// testing it.
[[noreturn]] void malformed_status(std::string_view at, std::string_view line) {
  error("Malformed trace status, at %s\nStatus line: '%s'\n", std::string(at), std::string(line));
}

[[noreturn]] void malformed_definition(std::string_view what, std::string_view at, std::string_view line) {
  error("Malformed %s, at %s\nDefinition: '%s'\n", std::string(what), std::string(at), std::string(line));
}

/// A reader over one definition line: each step either takes what it expects or raises the malformed error.
class definition_reader {
public:
  // The reader holds views and copies nothing, so LINE must outlive it and any field taken from
  // it. WHAT names the kind of definition in the error message.
  definition_reader(std::string_view what, std::string_view line) : what_(what), line_(line), rest_(line) {}

  uint64_t hex() {
    std::optional<uint64_t> value = trace_read_hex(rest_);
    if (!value) fail();
    return *value;
  }
  void expect(char c) {
    if (rest_.empty() || rest_[0] != c) fail();
    rest_.remove_prefix(1);
  }
  // The optional counterpart of expect(): a missing C leaves the reader where it was and gives
  // false, so a caller can loop over repeated fields until none follows.
  bool take(char c) {
    if (rest_.empty() || rest_[0] != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  char next() {
    if (rest_.empty()) fail();
    const char c = rest_[0];
    rest_.remove_prefix(1);
    return c;
  }
  /// The text up to (not including) C, which is taken too.
  std::string_view until(char c) {
    const size_t at = rest_.find(c);
    if (at == std::string_view::npos) fail();
    std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at + 1);
    return field;
  }
  // HEX is decoded without moving the reader. After decode(rest()) the digits are still unread, so
  // a later fail() shows them as the place of the error.
  std::string decode(std::string_view hex) {
    std::optional<std::string> bytes = trace_hex_decode(hex);
    if (!bytes) fail();
    return *bytes;
  }
  std::string_view rest() const { return rest_; }
  void skip_rest() { rest_ = {}; }
  [[noreturn]] void fail() { malformed_definition(what_, rest_, line_); }

private:
  std::string_view what_, line_, rest_;
};

/// The status keys, in the order a key is matched against them over its own length.
enum status_key : int {
  key_tfull,
  key_tnotrun,
  key_tpasscount,
  key_tstop,
  key_tdisconnected,
  key_terror,
  key_tframes,
  key_tcreated,
  key_tfree,
  key_tsize,
  key_disconn,
  key_circular,
  key_starttime,
  key_stoptime,
  key_username,
  key_notes,
  key_unknown,
};

// Entry i is the word for status_key i, so this table and the enum must keep the same order.
// key_unknown comes last in the enum and doubles as the table's size.
constexpr std::array<std::string_view, key_unknown> status_keys = {
    "tfull", "tnotrun", "tpasscount", "tstop",    "tdisconnected", "terror",   "tframes",  "tcreated",
    "tfree", "tsize",   "disconn",    "circular", "starttime",     "stoptime", "username", "notes"};

// A key may be cut short, and the first word it begins wins. "tfr" begins both "tframes" and
// "tfree" and gives key_tframes, which stands earlier, so reordering the table changes what short
// keys mean. A key longer than its word does not match it: "tfullx" is unknown.
status_key match_status_key(std::string_view key) {
  for (size_t i = 0; i < status_keys.size(); ++i)
    if (status_keys[i].starts_with(key)) return status_key(i);
  return key_unknown;
}

} // namespace

// Reads a status such as "1;tframes:a;tfree:400": the first character is the running flag, then
// come items of the form ";key:value" with numbers in hex, here 10 frames and 1024 bytes free. The
// fields reset at the top do not carry over from an earlier status. TS is filled as the items are
// read, so an error partway leaves the items before it in place.
void parse_trace_status(std::string_view line, trace_status &ts) {
  ts.running = !line.empty() && line[0] == '1';
  ts.running_known = true;
  ts.stop_reason = trace_stop_reason_unknown;
  ts.stop_desc.reset();
  ts.user_name.reset();
  ts.notes.reset();
  // -1 marks a figure the status did not give, which tells it apart from a reported zero. The
  // status displays leave such figures out.
  ts.traceframe_count = -1;
  ts.traceframes_created = -1;
  ts.buffer_free = -1;
  ts.buffer_size = -1;
  ts.disconnected_tracing = false;
  ts.circular_buffer = false;
  ts.start_time = ts.stop_time = 0;

  std::string_view rest = line.empty() ? line : line.substr(1);
  while (!rest.empty()) {
    // Each item follows a ';'.
    if (rest[0] != ';') malformed_status(rest, line);
    rest.remove_prefix(1);
    // The last item has no ';' after it; find() then gives npos and the minimum turns that into
    // the end of the text.
    const size_t item_end = std::min(rest.find(';'), rest.size());
    std::string_view item = rest.substr(0, item_end);
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) malformed_status(rest, line);
    // REST moves on to the next item before this one's value is read, so the start of the item is
    // kept for error messages.
    const std::string_view at = rest;
    rest.remove_prefix(item_end);
    std::string_view value = item.substr(colon + 1);

    // The whole text must be one number: anything left after the digits is malformed. The digits
    // are consumed from a copy, so TEXT itself stays as it was.
    auto number = [&](std::string_view text) -> uint64_t {
      std::string_view digits = text;
      std::optional<uint64_t> read = trace_read_hex(digits);
      if (!read || !digits.empty()) malformed_status(at, line);
      return *read;
    };
    auto text_of = [&](std::string_view hex) -> std::string {
      std::optional<std::string> bytes = trace_hex_decode(hex);
      if (!bytes) malformed_status(at, line);
      return *bytes;
    };
    // "DESCRIPTION:NUMBER", the description in hex and possibly empty.
    auto description_and_number = [&](bool older_form_allowed) {
      const size_t separator = value.find(':');
      if (separator == std::string_view::npos) {
        if (!older_form_allowed) malformed_status(at, line);
        ts.stopping_tracepoint = int(number(value));
        return;
      }
      ts.stop_desc = text_of(value.substr(0, separator));
      ts.stopping_tracepoint = int(number(value.substr(separator + 1)));
    };

    switch (match_status_key(item.substr(0, colon))) {
    case key_tfull:
      // The number is read for its check alone: a bad one raises the error, a good one is dropped.
      // If several items give a stop reason, the last one stands.
      number(value);
      ts.stop_reason = trace_buffer_full;
      break;
    case key_tnotrun:
      number(value);
      ts.stop_reason = trace_never_run;
      break;
    case key_tpasscount:
      ts.stop_reason = tracepoint_passcount;
      ts.stopping_tracepoint = int(number(value));
      break;
    case key_tstop:
      ts.stop_reason = tstop_command;
      description_and_number(true);
      break;
    case key_tdisconnected:
      number(value);
      ts.stop_reason = trace_disconnected;
      break;
    case key_terror:
      ts.stop_reason = tracepoint_error;
      description_and_number(false);
      break;
    case key_tframes: ts.traceframe_count = int(number(value)); break;
    case key_tcreated: ts.traceframes_created = int(number(value)); break;
    case key_tfree: ts.buffer_free = int(number(value)); break;
    case key_tsize: ts.buffer_size = int(number(value)); break;
    case key_disconn: ts.disconnected_tracing = number(value) != 0; break;
    case key_circular: ts.circular_buffer = number(value) != 0; break;
    case key_starttime: ts.start_time = int64_t(number(value)); break;
    case key_stoptime: ts.stop_time = int64_t(number(value)); break;
    case key_username: ts.user_name = text_of(value); break;
    case key_notes: ts.notes = text_of(value); break;
    // An unknown key is passed over without looking at its value, though the item must still have
    // had a colon.
    case key_unknown: break;
    }
  }
}

// TEXT is "HITS:USAGE" in hex, and what follows the second number is ignored. The counts are added
// to those already held, not stored over them. B is used when both targets are given and must then
// be a tracepoint, as the cast does not check it; with neither, the text is still parsed for
// errors.
void parse_tracepoint_status(std::string_view text, breakpoint *b, uploaded_tp *utp) {
  std::string_view rest = text;
  const std::optional<uint64_t> hits = trace_read_hex(rest);
  if (!hits || rest.empty()) error("Malformed tracepoint status: %s", std::string(text));
  rest.remove_prefix(1);
  const std::optional<uint64_t> usage = trace_read_hex(rest);
  if (!usage) error("Malformed tracepoint status: %s", std::string(text));
  // A count that the target or a trace file reports is added as the target's 32-bit counters add: it wraps, and
  // never overflows.
  const auto add_hits = [&](int &count) { count = int(unsigned(count) + unsigned(*hits)); };
  if (b != nullptr) {
    auto &t = static_cast<tracepoint &>(*b);
    add_hits(t.hit_count);
    t.traceframe_usage += static_cast<unsigned long>(*usage);
  } else if (utp != nullptr) {
    add_hits(utp->hit_count);
    utp->traceframe_usage += *usage;
  }
}

// A tracepoint is known by its number and address together, so one number at two addresses has two
// entries. The pieces of a definition arrive on separate lines and meet in the same entry through
// this lookup. New entries go to the front, so the list runs from newest to oldest.
uploaded_tp &get_uploaded_tp(int number, CORE_ADDR address, uploaded_tp_list &list) {
  for (const auto &utp : list)
    if (utp->number == number && utp->addr == address) return *utp;
  auto utp = std::make_unique<uploaded_tp>();
  utp->number = number;
  utp->addr = address;
  list.insert(list.begin(), std::move(utp));
  return *list.front();
}

uploaded_tsv &get_uploaded_tsv(int number, uploaded_tsv_list &list) {
  for (const auto &utsv : list)
    if (utsv->number == number) return *utsv;
  auto utsv = std::make_unique<uploaded_tsv>();
  utsv->number = number;
  list.insert(list.begin(), std::move(utsv));
  return *list.front();
}

// A line is a piece letter, then "NUMBER:ADDRESS:" in hex, then what the letter calls for. The
// 'T', 'A', 'S' and 'Z' pieces are read and checked in full before the entry is looked up, so a
// malformed one neither creates nor changes an entry.
void parse_tracepoint_definition(std::string_view line, uploaded_tp_list &list) {
  definition_reader reader("tracepoint definition", line);
  const char piece = reader.next();
  const int number = int(reader.hex());
  reader.expect(':');
  const CORE_ADDR address = CORE_ADDR(reader.hex());
  reader.expect(':');

  switch (piece) {
  case 'T': {
    const bool enabled = reader.next() == 'E';
    reader.expect(':');
    const int step = int(reader.hex());
    reader.expect(':');
    const int pass = int(reader.hex());
    bptype type = bp_tracepoint;
    int orig_size = 0;
    std::optional<std::string> cond;
    while (reader.take(':')) {
      const char field = reader.next();
      if (field == 'F') {
        type = bp_fast_tracepoint;
        orig_size = int(reader.hex());
      } else if (field == 'S') {
        type = bp_static_tracepoint;
      } else if (field == 'X') {
        const uint64_t length = reader.hex();
        reader.expect(',');
        // The condition is LENGTH bytes of bytecode, twice as many digits; the text must hold them.
        if (length > reader.rest().size() / 2) reader.fail();
        std::string_view rest = reader.rest();
        cond = std::string(rest.substr(0, size_t(length) * 2));
        // The condition is kept as hex digits; decoding it here only proves that they are valid.
        if (!trace_hex_decode(*cond)) reader.fail();
        // Steps the reader past the digits just copied, so that the loop finds the ':' of the next
        // field.
        for (size_t i = 0; i < length * 2; ++i) reader.next();
      } else {
        warning("Unrecognized char '%c' in tracepoint definition, skipping rest", field);
        // The fields read before the unknown one are kept and still stored below.
        reader.skip_rest();
        break;
      }
    }
    uploaded_tp &utp = get_uploaded_tp(number, address, list);
    utp.type = type;
    utp.enabled = enabled;
    utp.step = step;
    utp.pass = pass;
    utp.orig_size = orig_size;
    utp.cond = std::move(cond);
    break;
  }
  case 'A':
  case 'S': {
    // An action is one line of a saved trace file.
    const std::string_view action = reader.rest();
    if (action.find_first_of("\n\r") != std::string_view::npos) reader.fail();
    uploaded_tp &utp = get_uploaded_tp(number, address, list);
    (piece == 'A' ? utp.actions : utp.step_actions).emplace_back(action);
    break;
  }
  case 'Z': {
    const std::string_view source_type = reader.until(':');
    // Both numbers must be present and valid, but their values are not used: the text runs to the
    // end of the line. encode_source_string writes a zero and the source's length in these places.
    reader.hex();
    reader.expect(':');
    reader.hex();
    reader.expect(':');
    std::string text = reader.decode(reader.rest());
    // A source string is one line of a command: `save tracepoints` writes it as one, and a line break in it would
    // make commands of the rest.
    if (text.find_first_of("\n\r") != std::string::npos) reader.fail();
    uploaded_tp &utp = get_uploaded_tp(number, address, list);
    if (source_type == "at")
      utp.at_string = std::move(text);
    else if (source_type == "cond")
      utp.cond_string = std::move(text);
    else if (source_type == "cmd")
      utp.cmd_strings.push_back(std::move(text));
    break;
  }
  case 'V': parse_tracepoint_status(reader.rest(), nullptr, &get_uploaded_tp(number, address, list)); break;
  default: warning("Unrecognized tracepoint piece '%c', ignoring", piece); break;
  }
}

void parse_tsv_definition(std::string_view line, uploaded_tsv_list &list) {
  definition_reader reader("trace state variable definition", line);
  const int number = int(reader.hex());
  reader.expect(':');
  // The value travels as unsigned 64-bit hex and is taken back as signed, so sixteen f digits mean
  // -1.
  const int64_t initial_value = int64_t(reader.hex());
  reader.expect(':');
  const bool builtin = reader.hex() != 0;
  reader.expect(':');
  std::optional<std::string> name = reader.decode(reader.rest());
  // No name is an unnamed variable; a name is one the debugger could have given, for it becomes a command's word.
  if (name->empty())
    name.reset();
  else if (catch_exception(RETURN_MASK_ERROR, [&] { validate_trace_state_variable_name(*name); }))
    reader.fail();
  uploaded_tsv &utsv = get_uploaded_tsv(number, list);
  utsv.initial_value = initial_value;
  utsv.builtin = builtin;
  utsv.name = std::move(name);
}

// Produces "NUMBER:ADDRESS:TYPE:0:LENGTH:" followed by the source in hex, the layout that the 'Z'
// piece above reads after its letter. The result is a string of its own; BUFFER_SIZE is the limit
// of the place it is meant for.
std::string encode_source_string(int number, CORE_ADDR address, std::string_view source_type, std::string_view source,
                                 size_t buffer_size) {
  if (buffer_size < source_type.size() + 80) error("Buffer too small for source encoding");
  std::string encoded = ::format("%x:%s:%s:%x:%x:", unsigned(number), phex_nz(address, int(sizeof(CORE_ADDR))),
                                 std::string(source_type), 0u, unsigned(source.size()));
  // The text and its terminating zero must fit the buffer.
  if (encoded.size() + source.size() * 2 + 1 > buffer_size) error("Source string too long for buffer");
  encoded += trace_hex_encode(source);
  return encoded;
}

} // namespace vesk
