// Trace frame selection: the selected frame and tracepoint, the searches of `tfind`, `tdump`, and the convenience
// variables that describe the selection.

#include "vesk/breakpoints/trace_frames.h"

#include "vesk/arch/regcache.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"
#include "vesk/values/internalvar.h"

#include <algorithm>
#include <limits>

namespace vesk {
namespace {

struct trace_frame_state {
  int traceframe_number = -1;
  int tracepoint_number = -1;
  /// What the selected frame holds, once asked; dropped whenever the selection changes.
  std::shared_ptr<traceframe_info> info;
  bool info_fetched = false;
};

trace_frame_state &state() {
  static trace_frame_state s;
  return s;
}

void forget_frame_info() {
  state().info.reset();
  state().info_fetched = false;
}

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
void set_traceframe_number(int number) { state().traceframe_number = number; }

void set_current_traceframe(int number) {
  if (state().traceframe_number == number) return;
  int tracepoint = -1;
  const int found = target_trace_find(tfind_number, number, 0, 0, tracepoint);
  if (found != number) warning("could not change traceframe");
  set_traceframe_num(found);
  registers_changed();
  forget_frame_info();
}

scoped_restore_current_traceframe::~scoped_restore_current_traceframe() {
  if (get_traceframe_number() == saved_) return;
  try {
    set_current_traceframe(saved_);
  } catch (const vesk_exception &) {
    // Nothing sound is left to restore once the target cannot find the frame again.
  }
}

void trace_reset_local_state() {
  set_traceframe_num(-1);
  set_tracepoint_num(-1);
  clear_internalvar(lookup_internalvar("trace_line"));
  set_internalvar_integer(lookup_internalvar("trace_line"), -1);
  clear_internalvar(lookup_internalvar("trace_func"));
  clear_internalvar(lookup_internalvar("trace_file"));
  forget_frame_info();
}

std::shared_ptr<traceframe_info> get_traceframe_info() {
  trace_frame_state &s = state();
  if (!s.info_fetched) {
    s.info = target_traceframe_info();
    s.info_fetched = true;
  }
  return s.info;
}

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
         if (id > uint64_t(std::numeric_limits<int>::max())) parser.error("Trace state variable number too large");
         info->tvars.push_back(int(id));
       }},
  };
  const vesk_xml_element document[] = {{"traceframe-info", {}, children, VESK_XML_EF_NONE}};
  if (vesk_xml_parse_quick("trace frame info", "traceframe-info.dtd", document, text) != 0) return nullptr;
  return info;
}

std::optional<std::vector<std::pair<CORE_ADDR, int>>> traceframe_available_memory(CORE_ADDR address, ULONGEST length) {
  const std::shared_ptr<traceframe_info> info = get_traceframe_info();
  if (!info) return std::nullopt;
  std::vector<mem_range> ranges;
  const ULONGEST end = address + length < address ? std::numeric_limits<ULONGEST>::max() : address + length;
  for (const mem_range &range : info->memory) {
    const ULONGEST range_end = range.start + ULONGEST(range.length);
    const ULONGEST lo = std::max<ULONGEST>(address, range.start), hi = std::min<ULONGEST>(end, range_end);
    if (lo < hi) ranges.push_back({CORE_ADDR(lo), int(hi - lo)});
  }
  normalize_mem_ranges(ranges);
  std::vector<std::pair<CORE_ADDR, int>> result;
  result.reserve(ranges.size());
  for (const mem_range &range : ranges) result.emplace_back(range.start, range.length);
  return result;
}

} // namespace vesk
