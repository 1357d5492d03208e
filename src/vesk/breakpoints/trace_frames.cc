// Trace frame selection: the selected frame and tracepoint, the searches of `tfind`, `tdump`, and the convenience
// variables that describe the selection.

#include "vesk/breakpoints/trace_frames.h"

#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/command_line.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/printing/auto_display.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/target/dcache.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"
#include "vesk/values/value_services.h"

#include <algorithm>
#include <limits>

namespace vesk {
namespace {

// The debugger's side of the selection. In both numbers -1 stands for none selected. The target
// holds a selection of its own, so a change here has to go with a target search, or the two
// disagree.
struct trace_frame_state {
  int traceframe_number = -1;
  int tracepoint_number = -1;
  /// What the selected frame holds, once asked; dropped whenever the selection changes.
  std::shared_ptr<traceframe_info> info;
  // Kept apart from the pointer because a null answer is an answer too: it is remembered, and the
  // target is not asked again until the selection changes.
  bool info_fetched = false;
};

trace_frame_state &state() {
  static trace_frame_state s;
  return s;
}

// Call this after a change of frame; otherwise memory availability would still be judged by the
// ranges of the frame selected before.
void forget_frame_info() {
  state().info.reset();
  state().info_fetched = false;
}

// Keeps the recorded number and $trace_frame in step. Registers and frame info are left alone, so
// the callers that change frames follow it with registers_changed and forget_frame_info.
void set_traceframe_num(int number) {
  state().traceframe_number = number;
  set_internalvar_integer(lookup_internalvar("trace_frame"), number);
}

void set_tracepoint_num(int number) {
  state().tracepoint_number = number;
  set_internalvar_integer(lookup_internalvar("tracepoint"), number);
}

} // namespace

int get_traceframe_number() { return state().traceframe_number; }
int get_tracepoint_number() { return state().tracepoint_number; }
// Changes the recorded number and nothing else: the target is not asked, $trace_frame keeps its
// value, and cached registers and frame info stay. Use set_current_traceframe or tfind_1 for a
// full change of selection.
void set_traceframe_number(int number) { state().traceframe_number = number; }

// Switches frames quietly: the tracepoint number and the $trace_line, $trace_func and $trace_file
// variables keep their values, unlike in tfind_1. Asking for the current number costs nothing, as
// it returns before the target is contacted. A request for -1 that is answered with -1 counts as
// success and gives no warning.
void set_current_traceframe(int number) {
  if (state().traceframe_number == number) return;
  int tracepoint = -1;
  const int found = target_trace_find(tfind_number, number, 0, 0, tracepoint);
  if (found != number) warning("could not change traceframe");
  // Records what the target reports rather than what was asked for. If frame 7 is wanted and the
  // target answers -1, the state becomes -1, matching the target.
  set_traceframe_num(found);
  registers_changed();
  forget_frame_info();
}

// Skips the target when the frame is still the saved one. Exceptions have to be caught here, since
// one that leaves a destructor ends the program.
scoped_restore_current_traceframe::~scoped_restore_current_traceframe() {
  if (get_traceframe_number() == saved_) return;
  try {
    set_current_traceframe(saved_);
  } catch (const vesk_exception &) {
    // Nothing sound is left to restore once the target cannot find the frame again.
  }
}

// Clears the local record without telling the target. Afterwards the variables read as they do
// when tfind finds no frame: -1 for the numbers and the line, and no function or file.
void trace_reset_local_state() {
  set_traceframe_num(-1);
  set_tracepoint_num(-1);
  clear_internalvar(lookup_internalvar("trace_line"));
  set_internalvar_integer(lookup_internalvar("trace_line"), -1);
  clear_internalvar(lookup_internalvar("trace_func"));
  clear_internalvar(lookup_internalvar("trace_file"));
  forget_frame_info();
}

// Asks the target once per selection. The result is shared, so a caller can go on using it after
// forget_frame_info has dropped the copy held here.
std::shared_ptr<traceframe_info> get_traceframe_info() {
  trace_frame_state &s = state();
  if (!s.info_fetched) {
    s.info = target_traceframe_info();
    // Set after the call returns: if the target throws, the flag stays false and the next caller
    // asks again.
    s.info_fetched = true;
  }
  return s.info;
}

// Turns the XML description of a frame into a record, or returns null when parsing fails. The
// handlers capture the local record by reference, which works because they run inside
// vesk_xml_parse_quick, before this function returns.
std::shared_ptr<traceframe_info> parse_traceframe_info(std::string_view text) {
  auto info = std::make_shared<traceframe_info>();
  static const vesk_xml_attribute memory_attributes[] = {{"start", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
                                                         {"length", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest}};
  static const vesk_xml_attribute tvar_attributes[] = {{"id", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest}};
  const vesk_xml_element children[] = {
      {"memory",
       memory_attributes,
       {},
       VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL,
       [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         // Read as 64 bits and checked before it is narrowed: 2147483647 passes, 2147483648 is
         // refused instead of turning into a negative int.
         const uint64_t length = xml_find_attribute(attributes, "length")->number();
         // A range's length is a count of bytes the frame holds: it cannot exceed what the record keeps.
         if (length > uint64_t(std::numeric_limits<int>::max())) parser.error("Memory range too long");
         info->memory.push_back({CORE_ADDR(xml_find_attribute(attributes, "start")->number()), int(length)});
       }},
      {"tvar",
       tvar_attributes,
       {},
       VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL,
       [&](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
         const uint64_t id = xml_find_attribute(attributes, "id")->number();
         // Without this check an id of 4294967297 would be narrowed to 1 and name a different
         // variable.
         if (id > uint64_t(std::numeric_limits<int>::max())) parser.error("Trace state variable number too large");
         info->tvars.push_back(int(id));
       }},
  };
  const vesk_xml_element document[] = {{"traceframe-info", {}, children, VESK_XML_EF_NONE}};
  // A null result differs from a record with no ranges: null means the contents are unknown, an
  // empty record means that the frame holds no memory.
  if (vesk_xml_parse_quick("trace frame info", "traceframe-info.dtd", document, text) != 0) return nullptr;
  return info;
}

// Cuts the frame's ranges down to the bytes asked for. No value means the target gave no frame
// info, while an empty list means that nothing in the span was collected; callers must keep the
// two apart.
std::optional<std::vector<std::pair<CORE_ADDR, int>>> traceframe_available_memory(CORE_ADDR address, ULONGEST length) {
  const std::shared_ptr<traceframe_info> info = get_traceframe_info();
  if (!info) return std::nullopt;
  std::vector<mem_range> ranges;
  // The sum can wrap: address 0xfffffffffffffff0 with length 0x20 would give 0x10, below the
  // start, and no range would match. The end is held at the largest value instead.
  const ULONGEST end = address + length < address ? std::numeric_limits<ULONGEST>::max() : address + length;
  for (const mem_range &range : info->memory) {
    const ULONGEST range_end = range.start + ULONGEST(range.length);
    // The overlap of two half-open spans. For a request of 0x1000 to 0x1100 and a range at 0x10f0
    // of length 0x40, lo is 0x10f0 and hi is 0x1100, so 0x10 bytes are kept. When lo is not below
    // hi, the spans do not meet.
    const ULONGEST lo = std::max<ULONGEST>(address, range.start), hi = std::min<ULONGEST>(end, range_end);
    // The cast cannot lose bits, since the piece is no longer than the range it was cut from,
    // whose length is an int.
    if (lo < hi) ranges.push_back({CORE_ADDR(lo), int(hi - lo)});
  }
  // The parser stores ranges in document order and does not check for overlaps, so the pieces are
  // normalized before they are handed out.
  normalize_mem_ranges(ranges);
  std::vector<std::pair<CORE_ADDR, int>> result;
  result.reserve(ranges.size());
  for (const mem_range &range : ranges) result.emplace_back(range.start, range.length);
  return result;
}

namespace {

// A trace file may hold a status saying that the run was still going. Its frames can be examined
// all the same, so a file name rules out a live run.
bool looking_at_live_run() {
  const trace_status &ts = current_trace_status();
  return ts.running && !ts.filename;
}

// Each tfind command calls this before it reads its arguments. tfind_1 does not check for itself,
// so other callers must decide whether a live run matters to them.
void check_trace_running() {
  if (looking_at_live_run()) error("May not look at trace frames while trace is running.");
}

/// The frame variables for FRAME, or for none.
void set_traceframe_context(frame_info *frame) {
  internalvar *line_var = lookup_internalvar("trace_line");
  internalvar *func_var = lookup_internalvar("trace_func");
  internalvar *file_var = lookup_internalvar("trace_file");
  std::optional<CORE_ADDR> pc;
  if (frame != nullptr) pc = get_frame_pc_if_available(frame);
  // A missing frame and a frame without a pc are treated alike. The variables are reset rather
  // than left, so they cannot describe the frame selected before.
  if (!pc) {
    set_internalvar_integer(line_var, -1);
    clear_internalvar(func_var);
    clear_internalvar(file_var);
    return;
  }
  const symtab_and_line sal = find_pc_line(*pc, false);
  set_internalvar_integer(line_var, sal.line);
  if (symbol *function = find_pc_function(*pc))
    set_internalvar_string(func_var, function->ginfo.name);
  else
    clear_internalvar(func_var);
  if (sal.symtab != nullptr)
    set_internalvar_string(file_var, symtab_to_filename_for_display(*sal.symtab));
  else
    clear_internalvar(file_var);
}

/// Parses "A,B" or "A" (then A to A+1) for the range forms.
std::pair<CORE_ADDR, CORE_ADDR> parse_range(const char *args, const char *usage) {
  if (args == nullptr || *args == '\0') {
    printf_filtered("%s", usage);
    return {0, 0};
  }
  std::string text = args;
  // The first comma splits the text, so the start expression cannot contain one. "0x1000,0x1010"
  // gives 0x1000 and 0x1010; "0x1000" gives 0x1000 and 0x1001.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    const CORE_ADDR start = parse_and_eval_address(text);
    return {start, start + 1};
  }
  const CORE_ADDR start = parse_and_eval_address(text.substr(0, comma));
  const CORE_ADDR end = parse_and_eval_address(text.substr(comma + 1));
  return {start, end};
}

// Works out a frame number and hands it to tfind_1. From frame 3, no argument asks for 4 and "-"
// asks for 2; with nothing selected, no argument asks for 0.
void tfind_command_1(const char *args, int from_tty) {
  check_trace_running();
  int frame;
  if (args == nullptr || *args == '\0') {
    frame = get_traceframe_number() == -1 ? 0 : get_traceframe_number() + 1;
  } else if (std::string_view(args) == "-") {
    // "-" is matched as text because it is not an expression. At frame 0 a user gets an error, but
    // a script goes on to ask for -1, which ends the selection.
    if (get_traceframe_number() == -1) error("not debugging trace buffer");
    if (from_tty && get_traceframe_number() == 0) error("already at start of trace buffer");
    frame = get_traceframe_number() - 1;
  } else if (std::string_view(args) == "-1") {
    frame = -1;
  } else {
    const LONGEST value = parse_and_eval_long(args);
    // A value of -1 is let through, so an expression that evaluates to -1 deselects the frame just
    // as the literal text does.
    if (value < -1) error("invalid input (%s is less than zero)", plongest(value));
    frame = trace_search_number(value);
  }
  tfind_1(tfind_number, frame, 0, 0, from_tty);
}

void tfind_end_command(const char *, int from_tty) { tfind_command_1("-1", from_tty); }
void tfind_start_command(const char *, int from_tty) { tfind_command_1("0", from_tty); }

void tfind_pc_command(const char *args, int from_tty) {
  check_trace_running();
  const CORE_ADDR pc =
      args == nullptr || *args == '\0' ? regcache_read_pc(get_current_regcache()) : parse_and_eval_address(args);
  tfind_1(tfind_pc, 0, pc, 0, from_tty);
}

void tfind_tracepoint_command(const char *args, int from_tty) {
  check_trace_running();
  int number;
  if (args == nullptr || *args == '\0') {
    if (get_tracepoint_number() == -1) error("No current tracepoint -- please supply an argument.");
    number = get_tracepoint_number();
  } else {
    number = trace_search_number(parse_and_eval_long(args));
  }
  // The target knows the tracepoint by its own number.
  if (tracepoint *t = get_tracepoint(number)) number = t->number_on_target;
  tfind_1(tfind_tp, number, 0, 0, from_tty);
}

void tfind_range_command(const char *args, int from_tty) {
  check_trace_running();
  if (args == nullptr || *args == '\0') {
    printf_filtered("Usage: tfind range <startaddr>,<endaddr>\n");
    return;
  }
  // The usage text can be empty because a missing argument has already been dealt with above.
  const auto [start, end] = parse_range(args, "");
  tfind_1(tfind_range, 0, start, end, from_tty);
}

void tfind_outside_command(const char *args, int from_tty) {
  check_trace_running();
  if (args == nullptr || *args == '\0') {
    printf_filtered("Usage: tfind outside <startaddr>,<endaddr>\n");
    return;
  }
  const auto [start, end] = parse_range(args, "");
  tfind_1(tfind_outside, 0, start, end, from_tty);
}

// With an argument, looks for a frame inside that line's code. Without one, looks for a frame
// outside the current line's code, which gives the next line that was traced.
void tfind_line_command(const char *args, int from_tty) {
  check_trace_running();
  symtab_and_line sal;
  if (args == nullptr || *args == '\0') {
    sal = find_pc_line(get_frame_pc(get_current_frame()), false);
  } else {
    const symtabs_and_lines sals = decode_line_with_current_source(args, DECODE_LINE_FUNFIRSTLINE);
    if (sals.empty()) error("No line number information available.");
    sal = sals[0];
  }
  if (sal.symtab == nullptr) error("No line number information available.");
  CORE_ADDR start = 0, end = 0;
  if (sal.line > 0 && find_line_pc_range(sal, &start, &end)) {
    // An empty range means that the line exists but has no code. The line that covers its address
    // is tried once in its place; if that has no code either, the command fails.
    if (start == end) {
      printf_filtered("Line %d of \"%s\"", sal.line, std::string(symtab_to_filename_for_display(*sal.symtab)));
      printf_filtered(" is at address ");
      printf_filtered("%s", paddress(target_ctx().target_architecture(), start));
      printf_filtered(" but contains no code.\n");
      sal = find_pc_line(start, false);
      if (sal.line > 0 && find_line_pc_range(sal, &start, &end) && start != end)
        printf_filtered("Attempting to find line %d instead.\n", sal.line);
      else
        error("Cannot find a good line.");
    }
  } else {
    error("Line number %d is out of range for \"%s\".", sal.line,
          std::string(symtab_to_filename_for_display(*sal.symtab)));
  }
  // The line table's end is exclusive, while the search takes inclusive bounds. Code from 0x1000
  // up to 0x1010 is therefore sent as 0x1000 to 0x100f.
  if (args != nullptr && *args != '\0')
    tfind_1(tfind_range, 0, start, end - 1, from_tty);
  else
    tfind_1(tfind_outside, 0, start, end - 1, from_tty);
}

/// Whether the current registers' pc is at one of the tracepoint's locations: the frame of a hit.
bool is_hit_frame(const tracepoint &t) {
  // With no locations there is nothing to compare the pc with, so the frame counts as a stepping
  // frame in tdump.
  if (t.loc.empty()) return false;
  // A frame whose pc was neither collected nor inferable was collected while stepping.
  CORE_ADDR pc = 0;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { pc = regcache_read_pc(get_current_regcache()); })) {
    if (caught->error == NOT_AVAILABLE_ERROR) return false;
    // An unavailable pc is an expected answer; other errors are passed on so that a target failure
    // is not taken for a stepping frame.
    throw_exception(std::move(*caught));
  }
  for (const auto &location : t.loc)
    if (location->address == pc) return true;
  return false;
}

// Shows each item of one collect action. "collect $regs, arr[1], f(a,b)" yields "$regs", "arr[1]"
// and "f(a,b)": the last comma lies at depth 1 and does not split.
void dump_collect_line(const std::string &line) {
  const char *text = skip_spaces_const(line.c_str());
  // After "collect" comes an optional "/" option, then the items.
  text = skip_spaces_const(skip_to_space_const(text));
  int trace_string = 0;
  decode_agent_options(text, trace_string);
  std::string items = text;
  size_t start = 0;
  // The bound includes the size so that an empty tail gets a pass, in which the blank item is
  // skipped. After the last item start is size + 1, which ends the loop.
  while (start <= items.size()) {
    // Items are separated by commas outside brackets and parentheses.
    size_t end = start;
    int depth = 0;
    while (end < items.size() && (items[end] != ',' || depth > 0)) {
      if (items[end] == '(' || items[end] == '[' || items[end] == '{') ++depth;
      // An unmatched closing bracket leaves the depth at 0. One counter serves the three kinds of
      // bracket, so their pairing is not verified.
      if ((items[end] == ')' || items[end] == ']' || items[end] == '}') && depth > 0) --depth;
      ++end;
    }
    std::string item = items.substr(start, end - start);
    const size_t first = item.find_first_not_of(" \t");
    item = first == std::string::npos ? "" : item.substr(first, item.find_last_not_of(" \t") - first + 1);
    if (!item.empty()) {
      // Matched by prefix, so "$regs" and "$reg" behave the same. These items name groups rather
      // than expressions and are shown through the matching info command.
      if (item.starts_with("$reg")) {
        execute_command("info registers", 0);
      } else if (item.starts_with("$loc")) {
        execute_command("info locals", 0);
      } else if (item.starts_with("$arg")) {
        execute_command("info args", 0);
      } else if (item.starts_with("$_ret")) {
        // The return address was collected for unwinding; it has nothing to show of its own.
      } else {
        printf_filtered("%s = ", item);
        execute_command(("output " + item).c_str(), 0);
        printf_filtered("\n");
      }
    }
    start = end + 1;
  }
}

// Walks an action list and shows the collect lines that apply to the selected frame.
// stepping_actions tells whether this list is the body of while-stepping; stepping_frame describes
// the frame and is passed down unchanged.
void dump_actions(const command_lines &lines, bool stepping_actions, bool stepping_frame) {
  for (const command_line &action : lines) {
    const char *text = skip_spaces_const(action.line.c_str());
    if (*text == '\0' || *text == '#') continue;
    const std::string_view word(text, size_t(skip_to_space_const(text) - text));
    if (word == "while-stepping") {
      if (!action.body_list.empty()) dump_actions(action.body_list[0], true, stepping_frame);
    } else if (word == "collect") {
      // A hit frame shows the top-level items and a stepping frame those in the while-stepping
      // body. Printing the others would evaluate items that this frame did not collect.
      if (stepping_actions == stepping_frame) dump_collect_line(action.line);
    } else if (word == "teval" || word == "end") {
      // Evaluated for their effect: nothing was collected.
    } else {
      error("Bad action list item: %s", std::string(text));
    }
  }
}

void tdump_command(const char *, int from_tty) {
  const int number = get_tracepoint_number();
  if (number == -1) error("No current trace frame.");
  tracepoint *t = get_tracepoint(number);
  if (t == nullptr) error("No known tracepoint matches 'current' tracepoint #%d.", number);
  // Settled before the output starts, from the registers of the current trace frame.
  const bool stepping_frame = !is_hit_frame(*t);
  printf_filtered("Data collected at tracepoint %d, trace frame %d:\n", number, get_traceframe_number());
  // The selection made on the next line is for the info and output commands run below; this object
  // puts the user's own back, also when one of them throws.
  scoped_restore_current_thread restore;
  select_frame(get_current_frame());
  dump_actions(all_tracepoint_actions(*t), false, stepping_frame);
  (void)from_tty;
}

// Computes $_sdata as an array of bytes. An error while reading, no data and empty data all give a
// void value, so using the variable does not fail.
value_ref_ptr static_trace_data(veskarch *arch, const internalvar_types &types) {
  std::optional<std::vector<uint8_t>> data;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        data = target_read_alloc(current_target(), TARGET_OBJECT_STATIC_TRACE_DATA, nullptr);
      }))
    data.reset();
  if (!data || data->empty()) return allocate_value(types.void_type);
  type *vector = init_vector_type(get_builtin_type(arch).builtin_true_char, int(data->size()));
  value_ref_ptr v = allocate_value(vector);
  std::copy(data->begin(), data->end(), value_contents_raw(*v).begin());
  return v;
}

/// Values read under a trace frame hold only what the frame collected, and what the executable's read-only
/// sections hold, which no frame needs to collect; the rest of their bytes are unavailable.
class trace_frame_value_services final : public value_trace_services {
public:
  // No value means no restriction: either no frame is selected or the target could not say what
  // the frame holds. The list returned otherwise joins collected and section ranges without
  // merging them, so entries may overlap.
  std::optional<std::vector<memory_range>> available_memory(CORE_ADDR address, uint64_t length) override {
    if (get_traceframe_number() == -1) return std::nullopt;
    const std::optional<std::vector<std::pair<CORE_ADDR, int>>> held = traceframe_available_memory(address, length);
    if (!held) return std::nullopt;
    std::vector<memory_range> ranges;
    for (const auto &[start, size] : *held) ranges.push_back({start, uint64_t(size)});
    if (target_section_table *table = target_get_section_table(current_target())) {
      std::vector<mem_range> sections;
      section_table_available_memory(sections, address, length, table->sections);
      for (const mem_range &range : sections) ranges.push_back({range.start, uint64_t(range.length)});
    }
    return ranges;
  }
  state_variable trace_state_variable(std::string_view name) override {
    // The word struct is needed: inside this class the plain name means the method, which hides
    // the type.
    struct trace_state_variable *tsv = find_trace_state_variable(name);
    if (tsv == nullptr) return {};
    return {.exists = true, .value = fetch_trace_state_variable_value(*tsv)};
  }
};

} // namespace

// Refuses values that an int cannot hold. Plain narrowing would turn 4294967296 into 0 and select
// the first frame.
int trace_search_number(LONGEST value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    error("invalid input (%s is out of range)", plongest(value));
  return int(value);
}

// Carries out a search for the tfind commands: asks the target, drops what was cached for the old
// frame, records the new selection, sets the variables, then reports. Asking for number -1 is the
// request to stop looking at frames, so there a result of -1 is not a failure.
void tfind_1(trace_find_type type, int number, CORE_ADDR address1, CORE_ADDR address2, int from_tty) {
  const bool stop_looking = type == tfind_number && number == -1;
  frame_id old_frame_id = null_frame_id;
  // Taken before the search because the frame cache is rebuilt below. An id is a plain value that
  // can still be compared later, while a frame pointer could not. If it cannot be read, the null
  // id stands in.
  if (!stop_looking && (has_stack_frames() || get_traceframe_number() >= 0))
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { old_frame_id = get_frame_id(get_current_frame()); }))
      old_frame_id = null_frame_id;

  int target_tracepoint = -1;
  const int found = target_trace_find(type, number, address1, address2, target_tracepoint);
  if (found == -1 && !stop_looking) {
    // A user's failed search stops here, before local state is touched. A script's search goes on
    // and sets $trace_frame to -1, so a loop that tests for -1 can end.
    if (from_tty) error("Target failed to find requested trace frame.");
    if (common().info_verbose) printf_filtered("End of trace buffer.\n");
  }

  int tracepoint_number = target_tracepoint;
  if (found == -1) {
    tracepoint_number = -1;
  } else if (tracepoint *t = get_tracepoint_by_number_on_target(target_tracepoint)) {
    tracepoint_number = t->number;
  }
  // Cached frames and memory describe the earlier selection. They are dropped before anything
  // below reads the new frame's pc or stack.
  reinit_frame_cache();
  target_dcache_invalidate();
  set_tracepoint_num(tracepoint_number);

  if (found != get_traceframe_number()) {
    // Observers run before the frame number is stored: get_traceframe_number still gives the old
    // one, while the tracepoint number is already new.
    observers().traceframe_changed.notify(found, tracepoint_number);
    // The target has the frame selected already: it is not asked to find it again.
    set_traceframe_num(found);
    registers_changed();
    forget_frame_info();
  }

  // A frame whose registers were not collected may have no pc: it then has no context either.
  frame_info *frame = nullptr;
  if (found != -1)
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { frame = get_current_frame(); })) frame = nullptr;
  set_traceframe_context(frame);

  ui_out &out = *current_uiout();
  if (found != -1) {
    if (out.is_mi_like_p()) {
      out.field_string("found", "1");
      out.field_int("tracepoint", tracepoint_number);
      out.field_int("traceframe", found);
    } else {
      printf_filtered("Found trace frame %d, tracepoint %d\n", found, tracepoint_number);
    }
  } else if (out.is_mi_like_p()) {
    out.field_string("found", "0");
  } else if (stop_looking) {
    printf_filtered("No longer looking at any trace frame\n");
  } else {
    printf_filtered("No trace frame found\n");
  }

  if (from_tty && frame != nullptr && (has_stack_frames() || get_traceframe_number() >= 0)) {
    // If the frame is the same function activation as before, the source line is enough; otherwise
    // the location is printed as well.
    const bool same_frame = frame_id_eq(old_frame_id, get_frame_id(frame));
    print_stack_frame(get_selected_frame(nullptr), true, same_frame ? SRC_LINE : SRC_AND_LOC);
    do_displays();
  }
}

// Null means that no tracepoint is selected or that its number is no longer known here;
// stepping_frame is false in both cases.
breakpoint *get_traceframe_tracepoint(bool &stepping_frame) {
  stepping_frame = false;
  if (get_tracepoint_number() == -1) return nullptr;
  tracepoint *t = get_tracepoint(get_tracepoint_number());
  if (t != nullptr) stepping_frame = !is_hit_frame(*t);
  return t;
}

void _initialize_trace_frames() {
  static command_table tfind_list;
  command_tables &all = tables();
  // Gives the convenience variables their "nothing selected" values before a search has been made.
  trace_reset_local_state();
  // Static, like the command list above, so that the object outlives this function and can still
  // be used once it is registered.
  static trace_frame_value_services value_services;
  set_trace_services(value_services);
  create_internalvar_type_lazy("_sdata", static_trace_data);

  add_prefix_cmd("tfind", class_trace, tfind_command_1,
                 "Select a trace frame;\nNo argument means forward by one frame; '-' means backward by one frame.",
                 tfind_list, "tfind ", 1, all.cmdlist);
  add_cmd("outside", class_trace, tfind_outside_command,
          "Select a trace frame whose PC is outside the given range (exclusive).\nUsage: tfind outside addr1, addr2",
          tfind_list);
  add_cmd("range", class_trace, tfind_range_command,
          "Select a trace frame whose PC is in the given range (inclusive).\nUsage: tfind range addr1,addr2",
          tfind_list);
  add_cmd("line", class_trace, tfind_line_command,
          "Select a trace frame by source line.\nArgument can be a line number (with optional source file),\na "
          "function name, or '*' followed by an address.\nDefault argument is 'the next source line that was traced'.",
          tfind_list);
  add_cmd("tracepoint", class_trace, tfind_tracepoint_command,
          "Select a trace frame by tracepoint number.\nDefault is the tracepoint for the current trace frame.",
          tfind_list);
  add_cmd("pc", class_trace, tfind_pc_command,
          "Select a trace frame by PC.\nDefault is the current PC, or the PC of the current trace frame.", tfind_list);
  add_cmd("end", class_trace, tfind_end_command, "De-select any trace frame and resume 'live' debugging.", tfind_list);
  add_alias_cmd("none", "end", class_trace, false, tfind_list);
  add_cmd("start", class_trace, tfind_start_command, "Select the first trace frame in the trace buffer.", tfind_list);
  add_com("tdump", class_trace, tdump_command, "Print everything collected at the current tracepoint.");
}

} // namespace vesk
