// What the breakpoint objects and the finish breakpoints built on them share.
#pragma once

#include "vesk/python/breakpoint_objects.h"

#include <unordered_set>

namespace vesk {

struct bp_object_state {
  /// -1 until the breakpoint is made; kept for messages once it is gone.
  int number = -1;
  /// Null while the object is invalid.
  breakpoint *bp = nullptr;
  bool is_finish_bp = false;
  // A finish breakpoint's: the function's return type and symbol, and the value it returned once it was hit.
  py_ref return_type, function, return_value;
};

} // namespace vesk

/// The object's record; the debugger's breakpoints point back to it.
class vesk::breakpoint_object : public vesk::python_object<vesk::bp_object_state> {};

namespace vesk {

extern PyTypeObject breakpoint_object_type;

struct py_ref_hash {
  size_t operator()(const py_ref &r) const { return std::hash<PyObject *>()(r.get()); }
};
struct py_ref_equal {
  bool operator()(const py_ref &a, const py_ref &b) const { return a.get() == b.get(); }
};

struct breakpoint_module_state {
  /// Breakpoints that have an object.
  int live = 0;
  /// The object whose breakpoint the debugger is making now.
  PyObject *pending = nullptr;
  /// The reference that each breakpoint holds on its object.
  std::unordered_set<py_ref, py_ref_hash, py_ref_equal> attached;
};
breakpoint_module_state &breakpoint_module();

void bpfinishpy_pre_stop_hook(breakpoint_object &object);
void bpfinishpy_post_stop_hook(breakpoint_object &object);

} // namespace vesk
