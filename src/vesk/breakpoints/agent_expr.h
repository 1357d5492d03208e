// An agent expression: bytecode that a target evaluates itself, for breakpoint conditions and commands that the
// target runs without stopping the debugger.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk {

struct agent_expr {
  std::vector<uint8_t> buf;
};

/// Whether the debugger lets the in-process agent do what it can ("set agent").
bool &use_agent();

} // namespace vesk
