// "target tfile FILE": a trace file written by `tsave` as the debugger's process layer. Its tracepoints and trace
// state variables join the debugger's, and its frames are selected with `tfind` and examined with the ordinary
// commands: registers and memory come from the selected frame's blocks and the executable's read-only sections.
#pragma once

namespace vesk {

void _initialize_tracefile_tfile();

} // namespace vesk
