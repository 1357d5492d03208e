// The state of the target stack, shared by the modules of the stack itself: the layers, the flattened record that
// callers reach through `current_target`, and the registry of layers that "target" offers.
#pragma once

#include "vesk/target/target.h"

namespace vesk {

/// The record whose operations go to the topmost layer (its `beneath`), adding the permission checks, the data
/// cache's emptying and the debug trace.
class flattened_target final : public target_ops {
public:
  std::string_view shortname() const override { return beneath->shortname(); }
  std::string_view longname() const override { return beneath->longname(); }
  std::string_view doc() const override { return beneath->doc(); }
  strata stratum() const override { return beneath->stratum(); }
  void open(const char *args, int from_tty) override;
  void close() override {}
  bool has_all_memory() override { return target_has_all_memory(); }
  bool has_memory() override { return target_has_memory(); }
  bool has_stack() override { return target_has_stack(); }
  bool has_registers() override { return target_has_registers(); }
  bool has_execution(ptid_t ptid) override { return target_has_execution(ptid); }
  bool provides_create_inferior() const override;
  bool provides_attach() const override;
  bool provides_rcmd() const override;
  bool provides_delete_record() const override;

#define TARGET_OPERATION(result, name, parameters, arguments, trace) result name parameters override;
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION
};

struct target_stack_state {
  target_stack_state();

  flattened_target flattened;
  /// The topmost layer; the dummy layer is always at the bottom.
  target_ops *top = nullptr;
  /// The layers that the stack owns, on the stack or about to leave it.
  std::vector<std::unique_ptr<target_ops>> owned;
  /// Every layer registered for "target", in order of registration.
  std::vector<target_ops *> registered;
  /// The debug level when the stack last changed: the operations of the flattened record trace at this level.
  unsigned traced_level = 0;
  target_context *context = nullptr;
};

target_stack_state &stack_state();
target_ops &dummy_layer();

} // namespace vesk
