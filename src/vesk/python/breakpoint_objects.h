// `vesk.Breakpoint` and `vesk.FinishBreakpoint`: the script-side faces of the user's breakpoints and watchpoints,
// whose `stop` methods decide whether a hit stops the program.
#pragma once

#include "vesk/python/python_internal.h"

namespace vesk {

struct breakpoint;
class breakpoint_object;

/// The object of breakpoint B, borrowed; null when it has none.
PyObject *breakpoint_python_object(const breakpoint *b);

/// Whether OBJECT has a `stop` attribute, and what its `stop` says of a hit (a failing method says stop).
bool veskpy_breakpoint_has_py_cond(breakpoint_object *object);
bool veskpy_should_stop(breakpoint_object *object);

bool veskpy_initialize_breakpoints();
bool veskpy_initialize_finish_breakpoints();
void veskpy_attach_breakpoint_observers();
void veskpy_attach_finish_breakpoint_observers();
/// Gives the breakpoints made before the interpreter started their objects.
void veskpy_adopt_breakpoints();
extern PyMethodDef veskpy_breakpoint_functions[];

} // namespace vesk
