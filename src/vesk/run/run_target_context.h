// Run control's answers to the target stack's questions about the current thread and program.
#pragma once

namespace vesk {

/// Installs them; start-up calls this once.
void install_run_target_context();

} // namespace vesk
