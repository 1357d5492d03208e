// Taking what a target or a trace file says of its tracepoints and trace state variables as the debugger's own.

#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/trace_text.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/common_settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {

namespace {

/// An existing tracepoint that UTP describes: of its kind, counts and condition, with a location at its address.
tracepoint *find_matching_tracepoint_location(const uploaded_tp &utp, std::shared_ptr<bp_location> &found) {
  // The kind, step count and pass count must be equal, and a condition counts only if both sides
  // have one with the same text, so "x > 1" and "x>1" do not match. One location at the uploaded
  // address is enough, and the first tracepoint that fits wins.
  for (tracepoint *t : all_tracepoints()) {
    if (t->type != utp.type || t->step_count != utp.step || t->pass_count != utp.pass) continue;
    const bool has_condition = !t->cond_string.empty();
    if (has_condition != utp.cond_string.has_value()) continue;
    if (has_condition && t->cond_string != *utp.cond_string) continue;
    for (const auto &location : t->loc) {
      if (location->address == utp.addr) {
        found = location;
        return t;
      }
    }
  }
  return nullptr;
}

std::string address_text(CORE_ADDR address) { return paddress(target_ctx().target_architecture(), address); }

} // namespace

// Each record is matched or created, and number_on_target then ties the debugger's tracepoint to
// the target's number, which may differ from its own.
void merge_uploaded_tracepoints(uploaded_tp_list &list) {
  std::vector<tracepoint *> modified;
  for (const auto &utp : list) {
    std::shared_ptr<bp_location> location;
    tracepoint *t = find_matching_tracepoint_location(*utp, location);
    if (t != nullptr) {
      // The target already holds this location, so it counts as inserted without a download.
      location->inserted = true;
      printf_filtered("Assuming tracepoint %d is same as target's tracepoint %d at %s.\n", t->number, utp->number,
                      address_text(utp->addr));
      // A tracepoint with several locations can match several records. It is kept once here, so
      // observers hear of it once, after its target number has been set.
      if (std::find(modified.begin(), modified.end(), t) == modified.end()) modified.push_back(t);
    } else {
      t = create_tracepoint_from_upload(*utp);
      if (t != nullptr)
        printf_filtered("Created tracepoint %d for target's tracepoint %d at %s.\n", t->number, utp->number,
                        address_text(utp->addr));
      else
        printf_filtered("Failed to create tracepoint for target's tracepoint %d at %s, skipping it.\n", utp->number,
                        address_text(utp->addr));
    }
    if (t != nullptr) t->number_on_target = utp->number;
  }
  for (tracepoint *t : modified) observers().breakpoint_modified.notify(t);
  list.clear();
}

void merge_uploaded_trace_state_variables(uploaded_tsv_list &list) {
  const bool verbose = common().info_verbose;
  // Zero marks a variable that the target has not numbered; whatever still has it after the loop
  // gets a new number at the end.
  for (const auto &tsv : trace_state_variables()) tsv->number = 0;

  for (const auto &utsv : list) {
    // A record without a name cannot be matched, so it leads to a new variable.
    trace_state_variable *tsv = utsv->name ? find_trace_state_variable(*utsv->name) : nullptr;
    if (tsv != nullptr) {
      if (verbose)
        printf_filtered("Assuming trace state variable $%s is same as target's variable %d.\n", tsv->name,
                        utsv->number);
    } else {
      // A name not yet taken: the target's own, else with a counter after it.
      std::string base = utsv->name.value_or("__tsv");
      std::string name = utsv->name ? base : base + "_0";
      // A named record gets here only when its name is free, so the loop below ends at once. An
      // unnamed one tries "__tsv_0", then "__tsv_1", "__tsv_2" and so on, hence the counter starts
      // at 1.
      int counter = utsv->name ? 0 : 1;
      while (find_trace_state_variable(name) != nullptr) name = ::format("%s_%d", base, counter++);
      tsv = &create_trace_state_variable(name);
      // Only a new variable takes the uploaded initial value; a matched one keeps its own.
      tsv->initial_value = utsv->initial_value;
      tsv->builtin = utsv->builtin;
      observers().tsv_created.notify(tsv);
      if (verbose)
        printf_filtered("Created trace state variable $%s for target's variable %d.\n", tsv->name, utsv->number);
    }
    tsv->number = utsv->number;
  }

  // The target's numbers stay as they are, and the debugger's remaining variables go above them.
  // With 1 and 4 taken by the target, two leftover variables become 5 and 6. The highest number
  // must be known before the first is handed out.
  int highest = 0;
  for (const auto &tsv : trace_state_variables()) highest = std::max(highest, tsv->number);
  for (const auto &tsv : trace_state_variables())
    if (tsv->number == 0) tsv->number = ++highest;
  list.clear();
}

} // namespace vesk
