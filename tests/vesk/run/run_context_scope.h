// Run control's answers to the target stack, installed for a while as start-up installs them for good. Installing
// them also points the architecture's thread queries at the target stack; both go back to what they were when the
// scope ends, so that a later test finds the defaults it was written against, whatever ran before it.
#pragma once

#include "vesk/arch/default_methods.h"
#include "vesk/run/run_target_context.h"
#include "vesk/target/target.h"

namespace vesk::testing {

class run_context_scope {
public:
  run_context_scope()
      : context_(install_target_context(nullptr)), thread_architecture_(arch_hooks().thread_architecture),
        thread_address_space_(arch_hooks().thread_address_space) {
    install_run_target_context();
  }
  ~run_context_scope() {
    install_target_context(context_);
    arch_hooks().thread_architecture = std::move(thread_architecture_);
    arch_hooks().thread_address_space = std::move(thread_address_space_);
  }
  run_context_scope(const run_context_scope &) = delete;
  run_context_scope &operator=(const run_context_scope &) = delete;

private:
  target_context *context_;
  decltype(arch_services::thread_architecture) thread_architecture_;
  decltype(arch_services::thread_address_space) thread_address_space_;
};

} // namespace vesk::testing
