// C++ exception catchpoints: "catch throw", "catch rethrow" and "catch catch" are code breakpoints on the C++ run
// time's throw, rethrow and catch functions, optionally stopping only for exception types that match a pattern;
// and "$_exception", the exception object at such a stop.

#include "vesk/breakpoints/catchpoints.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/value_format.h"

#include <array>
#include <cctype>
#include <cstring>
#include <utility>

namespace vesk {
namespace {

/// Where each event is caught: the run time's probe, and the function that serves without probes.
struct exception_function {
  const char *probe;
  const char *function;
};
constexpr std::array<exception_function, 3> exception_functions{{
    {"-probe-stap libtesselxx:throw", "__cxa_throw"},
    {"-probe-stap libtesselxx:rethrow", "__cxa_rethrow"},
    {"-probe-stap libtesselxx:catch", "__cxa_begin_catch"},
}};

/// The exception object's address and its type information, from the probe the selected frame stopped at.
struct probe_arguments {
  value_ref_ptr object, type_info;
};

/// The arguments of the run time's probe at the selected frame: the type information, and the exception object
/// when WANT_OBJECT. Only a probe of the run time's provider named "catch", "throw" or "rethrow" has them.
probe_arguments fetch_probe_arguments(bool want_object) {
  frame_info *frame = get_selected_frame("No frame selected");
  probe *p = find_probe_by_pc(get_frame_pc(frame));
  if (p == nullptr || p->provider != "libtesselxx" ||
      (p->name != "catch" && p->name != "throw" && p->name != "rethrow"))
    error("not stopped at a C++ exception catchpoint");
  if (get_probe_argument_count(*p, frame) < 2) error("C++ exception catchpoint has too few arguments");
  probe_arguments arguments;
  if (want_object) arguments.object = evaluate_probe_argument(*p, 0, frame);
  arguments.type_info = evaluate_probe_argument(*p, 1, frame);
  if ((want_object && !arguments.object) || !arguments.type_info)
    error("error computing probe argument at c++ exception catchpoint");
  return arguments;
}

/// The exception's type name at this stop, in its canonical spelling when it has one.
std::string exception_type_name() {
  probe_arguments arguments = fetch_probe_arguments(false);
  std::string name = cplus_typename_from_type_info(*arguments.type_info);
  if (auto canonical = cp_canonicalize_string(name)) name = std::move(*canonical);
  return name;
}

/// "$_exception": the exception object, of the type its type information names.
value_ref_ptr compute_exception(veskarch *, const internalvar_types &) {
  probe_arguments arguments = fetch_probe_arguments(true);
  type *object_type = cplus_type_from_type_info(*arguments.type_info);
  value_ref_ptr pointer = value_cast(lookup_pointer_type(object_type), *arguments.object);
  return value_ind(*pointer);
}

const char *event_words[] = {"throw", "rethrow", "catch"};

void catch_exception_command(exception_event_kind kind, const char *arg, int from_tty, int context) {
  catch_exception_command_1(kind, arg, context == CATCH_TEMPORARY, from_tty);
}

} // namespace

exception_catchpoint::exception_catchpoint() = default;
exception_catchpoint::~exception_catchpoint() = default;

void exception_catchpoint::re_set() {
  symtabs_and_lines sals;
  // The run time's probe first; without it, its function. Until the run time is loaded the catchpoint is pending.
  const auto no_probe = catch_exception(RETURN_MASK_ERROR, [&] {
    const char *text = exception_functions[kind].probe;
    if (!starts_with_probe_modifier(text)) throw_error(NOT_FOUND_ERROR, "%s", "no kind of probe is known");
    sals = parse_probes(&text, nullptr);
  });
  if (no_probe) {
    const auto failure = catch_exception(RETURN_MASK_ERROR, [&] {
      const char *text = exception_functions[kind].function;
      decode_linespec(&text, sals);
    });
    if (failure && failure->error != NOT_FOUND_ERROR) throw_exception(*failure);
  }
  update_breakpoint_locations(*this, sals, {});
}

void exception_catchpoint::check_status(bpstat_entry &entry) {
  bkpt_breakpoint::check_status(entry);
  if (!entry.stop || !pattern) return;
  std::string name;
  if (const auto failure = catch_exception(RETURN_MASK_ERROR, [&] { name = exception_type_name(); })) {
    // The stop stands when the type cannot be told.
    exception_print(*vesk_stderr(), *failure);
    return;
  }
  if (!pattern->matches(name.c_str())) entry.stop = false;
}

print_stop_action exception_catchpoint::print_it(bpstat_entry &) {
  ui_out &out = *current_uiout();
  annotate_catchpoint(number);
  out.text(disposition == disp_del ? "Temporary catchpoint " : "Catchpoint ");
  if (!out.is_mi_like_p()) out.field_int("bkptno", number);
  out.text(kind == EX_EVENT_THROW   ? " (exception thrown), "
           : kind == EX_EVENT_CATCH ? " (exception caught), "
                                    : " (exception rethrown), ");
  if (out.is_mi_like_p()) {
    out.field_string("reason", async_reason_lookup(EXEC_ASYNC_BREAKPOINT_HIT));
    out.field_string("disp", bpdisp_text(disposition));
    out.field_int("bkptno", number);
  }
  return PRINT_SRC_AND_LOC;
}

bool exception_catchpoint::print_one(bp_location **last_location) {
  ui_out &out = *current_uiout();
  if (user_print_options().addressprint) {
    annotate_field(4);
    if (loc.empty() || loc.front()->shlib_disabled)
      out.field_string("addr", "<PENDING>");
    else
      out.field_core_addr("addr", loc.front()->arch, loc.front()->address);
  }
  annotate_field(5);
  if (!loc.empty()) *last_location = loc.front().get();
  out.field_string("what", format("exception %s", event_words[kind]));
  if (out.is_mi_like_p()) out.field_string("catch-type", event_words[kind]);
  return true;
}

void exception_catchpoint::print_one_detail(ui_out &out) const {
  if (!exception_rx) return;
  out.text("\tmatching: ");
  out.field_string("regexp", *exception_rx);
  out.text("\n");
}

void exception_catchpoint::print_mention() {
  ui_out &out = *current_uiout();
  out.text(disposition == disp_del ? "Temporary catchpoint " : "Catchpoint ");
  out.field_int("bkptno", number);
  out.text(kind == EX_EVENT_THROW ? " (throw)" : kind == EX_EVENT_CATCH ? " (catch)" : " (rethrow)");
}

void exception_catchpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "%s %s", disposition == disp_del ? "tcatch" : "catch", event_words[kind]);
  print_recreate_thread(*this, stream);
}

void catch_exception_command_1(exception_event_kind kind, const char *arg, bool temporary, int from_tty) {
  (void)from_tty;
  if (arg == nullptr) arg = "";
  arg = skip_spaces_const(arg);

  // The words before "if" are the type pattern.
  const char *start = arg, *end = arg;
  while (*arg != '\0') {
    const char *word_end = arg;
    while (*word_end != '\0' && !std::isspace(static_cast<unsigned char>(*word_end))) ++word_end;
    if (word_end - arg == 2 && std::strncmp(arg, "if", 2) == 0) break;
    end = word_end;
    arg = skip_spaces_const(word_end);
  }
  std::optional<std::string> exception_rx;
  if (end != start) exception_rx.emplace(start, end);

  const char *cond_string = parse_optional_condition(&arg);
  if (kind != EX_EVENT_THROW && kind != EX_EVENT_CATCH && kind != EX_EVENT_RETHROW)
    error("Unsupported or unknown exception event; cannot catch it");

  std::unique_ptr<compiled_regex> pattern;
  if (exception_rx)
    pattern = std::make_unique<compiled_regex>(exception_rx->c_str(), REG_NOSUB, "invalid type-matching regexp");

  auto c = std::make_unique<exception_catchpoint>();
  init_catchpoint(*c, get_current_arch(), temporary, cond_string);
  c->type = bp_breakpoint;
  c->kind = kind;
  c->exception_rx = std::move(exception_rx);
  c->pattern = std::move(pattern);
  // The condition is read at the places found, and one that does not read there is refused before anything is
  // made, as for a breakpoint; a pending catchpoint reads it once the run time is loaded.
  std::string condition = std::exchange(c->cond_string, std::string());
  c->re_set();
  for (const auto &location : c->loc) {
    if (condition.empty()) break;
    const char *text = condition.c_str();
    location->cond = parse_exp_1(&text, location->address, block_for_pc(location->address), false);
    if (*text != '\0') error("Junk at end of expression");
  }
  c->cond_string = std::move(condition);
  install_breakpoint(false, std::move(c), true);
}

void _initialize_exception_catchpoints() {
  add_catch_command(
      "catch", "Catch an exception, when caught.",
      [](const char *arg, int from_tty, int context) {
        catch_exception_command(EX_EVENT_CATCH, arg, from_tty, context);
      },
      nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  add_catch_command(
      "throw", "Catch an exception, when thrown.",
      [](const char *arg, int from_tty, int context) {
        catch_exception_command(EX_EVENT_THROW, arg, from_tty, context);
      },
      nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  add_catch_command(
      "rethrow", "Catch an exception, when rethrown.",
      [](const char *arg, int from_tty, int context) {
        catch_exception_command(EX_EVENT_RETHROW, arg, from_tty, context);
      },
      nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  create_internalvar_type_lazy("_exception", compute_exception);
}

} // namespace vesk
