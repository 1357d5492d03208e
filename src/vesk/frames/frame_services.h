// What the frame cache needs of the floors above it: which thread is selected and in what state, its register cache,
// whether a trace frame is selected, and the program's main function and entry point. Run control installs its own;
// until then there is no thread, so there is no stack.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <functional>
#include <optional>
#include <string>

namespace vesk {

class regcache;
struct symtab;

enum class selected_thread_state : unsigned char { none, exited, executing, stopped };

class frame_stack_services {
public:
  virtual ~frame_stack_services() = default;
  virtual selected_thread_state thread_state() const { return selected_thread_state::none; }
  virtual ptid_t selected_ptid() const { return null_ptid; }
  /// The register cache of the selected thread.
  virtual regcache *current_regcache() const { return nullptr; }
  /// Whether a frame of a trace experiment is being examined in place of a live thread.
  virtual bool trace_frame_selected() const { return false; }
  /// The shared library whose code holds `pc`.
  virtual std::optional<std::string> solib_name_from_address(CORE_ADDR /*pc*/) const { return std::nullopt; }
  /// Told the level of each newly selected frame, -1 for none (the text windows follow it).
  virtual void selected_frame_level_changed(int /*level*/) const {}
};

/// What a front end that follows the selected frame installs; each may be empty. It is told the level of each newly
/// selected frame (-1 for none), and shows the source lines of a frame listing in place of their printing.
struct frame_display_hooks {
  std::function<void(int level)> selected_frame_level_changed;
  std::function<void(symtab *s, int line, int stopline, int flags)> print_frame_info_listing;
};
frame_display_hooks &frame_display();

/// The installed services; installing null puts back the defaults.
const frame_stack_services &stack_services();
void install_stack_services(const frame_stack_services *services);

} // namespace vesk
