#include "vesk/breakpoints/breakpoint.h"

#include "vesk/support/errors.h"

namespace vesk {
namespace {

/// The operations that every kind must give itself; reaching the base's is a broken kind.
[[noreturn]] void pure_virtual_called(const char *operation) {
  internal_error(__FILE__, __LINE__, "%s: %s", operation, "pure virtual function called");
}

bp_loc_type location_type_of(bptype kind) {
  switch (kind) {
  case bp_none: break;
  case bp_hardware_breakpoint: return bp_loc_hardware_breakpoint;
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: return bp_loc_hardware_watchpoint;
  case bp_watchpoint:
  case bp_catchpoint:
  case bp_tracepoint:
  case bp_fast_tracepoint:
  case bp_static_tracepoint: return bp_loc_other;
  default:
    if (kind <= bp_gnu_ifunc_resolver_return) return bp_loc_software_breakpoint;
    break;
  }
  internal_error(__FILE__, __LINE__, "unknown breakpoint type");
}

} // namespace

std::shared_ptr<bp_location> breakpoint::allocate_location() {
  auto location = std::make_shared<bp_location>();
  location->owner = this;
  location->loc_type = location_type_of(type);
  // A target that evaluates conditions itself must be sent this location's condition.
  if (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint)
    location->condition_changed = condition_modified;
  return location;
}

int breakpoint::insert_location(bp_location &) { pure_virtual_called("base_breakpoint_insert_location"); }
int breakpoint::remove_location(bp_location &) { pure_virtual_called("base_breakpoint_remove_location"); }
bool breakpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &) {
  pure_virtual_called("base_breakpoint_breakpoint_hit");
}
int breakpoint::resources_needed(const bp_location &) { pure_virtual_called("base_breakpoint_resources_needed"); }
bool breakpoint::works_in_software_mode() const { pure_virtual_called("base_breakpoint_works_in_software_mode"); }
print_stop_action breakpoint::print_it(bpstat_entry &) { pure_virtual_called("base_breakpoint_print_it"); }
bool breakpoint::print_one(bp_location **) { return false; }
void breakpoint::print_mention() { pure_virtual_called("base_breakpoint_print_mention"); }
void breakpoint::print_recreate(ui_file &) { pure_virtual_called("base_breakpoint_print_recreate"); }
void breakpoint::create_sals_from_address(const char **, linespec_result &, bptype, const char *, std::string &) {
  pure_virtual_called("base_breakpoint_create_sals_from_address");
}
void breakpoint::create_breakpoints_sal(veskarch *, linespec_result &, std::string, std::string, bptype, bpdisp, int,
                                        int, int, breakpoint_ops, int, int, int, unsigned) {
  pure_virtual_called("base_breakpoint_create_breakpoints_sal");
}
void breakpoint::decode_linespec(const char **, symtabs_and_lines &) {
  pure_virtual_called("base_breakpoint_decode_linespec");
}

std::vector<std::unique_ptr<breakpoint>> &all_breakpoints() {
  static std::vector<std::unique_ptr<breakpoint>> list;
  return list;
}

} // namespace vesk
