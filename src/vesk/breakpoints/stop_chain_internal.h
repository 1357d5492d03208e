// What the files that decide a stop share: the entries of the chain, the locations that show a line of their
// function, the lines of one place taken in the order unoptimised code reaches them, and the stops decided past
// their place.
#pragma once

#include "vesk/breakpoints/breakpoint.h"

#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace vesk {

// The chain's entries (stop_chain.cc).
bpstat_entry &add_entry(bpstats &chain, const std::shared_ptr<bp_location> &location, breakpoint *owner);
bool shows_named_function(const breakpoint &b);
bool names_a_line(const bp_location &location);
CORE_ADDR pass_frame_sp(ptid_t ptid);
bool check_entries(std::span<bpstat_entry> entries, ptid_t ptid);

// The lines of one place, and the stops held for the later ones (held_stops.cc).
bool line_own_place(const breakpoint &b, const bp_location &location);
bool stops_for_line(const bpstat_entry &entry);
std::vector<std::vector<bpstat_entry>> take_lines_in_order(bpstats &chain);
std::vector<std::vector<bpstat_entry>> take_lines_after(bpstats &chain, const bp_location &after);
std::shared_ptr<bp_location> find_location(const bp_location &location);
void hold_lines(ptid_t ptid, CORE_ADDR pc, const std::shared_ptr<bp_location> &stopped, bool ordered,
                std::span<std::vector<bpstat_entry>> lines);

// The stops decided past their place (stops_past_statement.cc).
bool waits_past_statement(const bp_location &location);
std::optional<CORE_ADDR> leaves_copy_through_slot(const bp_location &location);
bool decided_past_copy_work(const bp_location &location, CORE_ADDR pc);
std::optional<CORE_ADDR> jumps_on_through_slot(const bp_location &location);

} // namespace vesk
