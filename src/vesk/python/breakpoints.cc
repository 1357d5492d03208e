// `vesk.Breakpoint`: every user breakpoint and watchpoint gets an object when the debugger makes it; scripts make
// new ones by instantiating the class, read and change their settings, and decide at each hit whether the program
// stops by giving the object a `stop` method.

#include "vesk/python/breakpoint_internal.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/script.h"
#include "vesk/languages/language.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"

#include <climits>

namespace vesk {

// Ties the debugger's breakpoints to Python objects, in both directions. A breakpoint made by the
// debugger reaches `breakpoint_made` through an observer and gets a fresh object. One made by a
// script starts in `bppy_init`, which leaves its object in the shared `pending` slot for that same
// observer to pick up. From then on the record's `bp` and the breakpoint's `py_bp_object` point at
// each other, and a reference in `attached` keeps the object alive until `detach_object` cuts both
// links. Attribute accessors go through `valid_bp` first, so an object that outlives its
// breakpoint raises an error instead of following a stale pointer. At a hit, `veskpy_should_stop`
// asks the object's `stop` method for the verdict.
PyTypeObject breakpoint_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

// Built on first use and never destroyed, so the Python references in `attached` are not dropped
// by static destruction when the process exits.
breakpoint_module_state &breakpoint_module() {
  static auto *s = new breakpoint_module_state;
  return *s;
}

namespace {

// Only these kinds get an object; `breakpoint_made` ignores every other type, even while a
// script's creation is pending.
bool is_scripted_kind(const breakpoint &b) {
  switch (b.type) {
  case bp_breakpoint:
  case bp_watchpoint:
  case bp_hardware_watchpoint:
  case bp_read_watchpoint:
  case bp_access_watchpoint: return true;
  default: return false;
  }
}

/// The breakpoint, or the RuntimeError "Breakpoint %d is invalid.".
breakpoint *valid_bp(PyObject *self) {
  const bp_object_state &s = object_of<breakpoint_object>(self).state;
  if (s.bp == nullptr) PyErr_Format(PyExc_RuntimeError, "Breakpoint %d is invalid.", s.number);
  return s.bp;
}
// Python calls a setter with a null value for `del object.attribute`. True means the deletion was
// refused and the error is set; setters must ask this before they look at the value, since the
// type checks would read through the null.
bool refuse_delete(PyObject *value, const char *name) {
  if (value != nullptr) return false;
  PyErr_Format(PyExc_TypeError, "Cannot delete `%s' attribute.", name);
  return true;
}

// Creation and deletion, as the debugger reports them.

void breakpoint_made(breakpoint *b) {
  breakpoint_module_state &m = breakpoint_module();
  if (!python().vesk_python_initialized) return;
  // Negative numbers mark internal breakpoints. They get no object unless a script is creating one
  // right now, as with `internal=True`.
  if (b->number < 0 && m.pending == nullptr) return;
  if (!is_scripted_kind(*b)) return;
  python_gate gate(b->arch ? b->arch : get_current_arch(), current_language());
  py_ref object;
  if (m.pending != nullptr) {
    // `pending` is a borrowed pointer, so a reference of our own is taken for `attached`. Clearing
    // the slot at once keeps a second breakpoint made during the same creation from claiming the
    // same object.
    object = py_ref::new_reference(m.pending);
    m.pending = nullptr;
  } else {
    // Built without running `bppy_init`, which would try to create another breakpoint.
    object = py_ref(new_object<breakpoint_object>(&breakpoint_object_type, nullptr, nullptr));
  }
  if (!object) {
    // Whatever error the allocation left is replaced by one message, printed here because no
    // Python caller is waiting for it. The breakpoint itself stays, without an object.
    PyErr_Clear();
    PyErr_SetString(PyExc_RuntimeError, "Error while creating breakpoint from VESK.");
    veskpy_print_stack();
    return;
  }
  bp_object_state &s = object_of<breakpoint_object>(object.get()).state;
  s.number = b->number;
  s.bp = b;
  s.is_finish_bp = false;
  // The breakpoint keeps the object alive while it exists.
  b->py_bp_object = static_cast<breakpoint_object *>(object.get());
  // Moves the reference into the set, so `object` is empty afterwards. The raw pointer stored in
  // the breakpoint just before stays good for as long as the set holds this entry.
  m.attached.insert(std::move(object));
  ++m.live;
}

/// Parts the breakpoint from its object, which is invalid from now on.
void detach_object(breakpoint &b) {
  breakpoint_module_state &m = breakpoint_module();
  // The extra reference serves as the key for the erase, which compares by pointer, and keeps the
  // object alive after it: the set may have held the last other reference, and the record is still
  // written below.
  py_ref object = py_ref::new_reference(b.py_bp_object);
  b.py_bp_object = nullptr;
  m.attached.erase(object);
  object_of<breakpoint_object>(object.get()).state.bp = nullptr;
  --m.live;
}

// A null `py_bp_object` means the breakpoint never had an object or was already detached by
// `bppy_delete_breakpoint`; returning then keeps `live` from being counted down twice.
void breakpoint_gone(breakpoint *b) {
  if (!python().vesk_python_initialized || b->py_bp_object == nullptr) return;
  python_gate gate(b->arch ? b->arch : get_current_arch(), current_language());
  detach_object(*b);
}

// Methods and attributes.

PyObject *bppy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<breakpoint_object>(self).state.bp != nullptr);
}

PyObject *bppy_delete_breakpoint(PyObject *self, PyObject *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // If the breakpoint goes at once, the deletion observer clears the record's `bp` during this
  // call, and `b` must not be touched afterwards. The test below therefore reads the record, not
  // `b`.
  if (!run_debugger_code([&] { delete_breakpoint(b); })) return nullptr;
  // A breakpoint of the stop being decided (its own stop method deletes it) goes only at the next stop; for the
  // script it is gone now.
  if (object_of<breakpoint_object>(self).state.bp != nullptr) detach_object(*b);
  Py_RETURN_NONE;
}

PyObject *bppy_get_enabled(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // True for `bp_enabled` alone; any other enable state reads as False.
  return PyBool_FromLong(b->enable == bp_enabled);
}
int bppy_set_enabled(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "enabled")) return -1;
  if (!PyBool_Check(value)) {
    PyErr_SetString(PyExc_TypeError, "The value of `enabled' must be a boolean.");
    return -1;
  }
  // The check above leaves only the two boolean singletons, so comparing pointers is enough.
  const bool on = value == Py_True;
  return run_debugger_code([&] { on ? enable_breakpoint(*b) : disable_breakpoint(*b); }) ? 0 : -1;
}

PyObject *bppy_get_silent(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  return PyBool_FromLong(b->silent);
}
int bppy_set_silent(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "silent")) return -1;
  if (!PyBool_Check(value)) {
    PyErr_SetString(PyExc_TypeError, "The value of `silent' must be a boolean.");
    return -1;
  }
  breakpoint_set_silent(*b, value == Py_True);
  return 0;
}

PyObject *bppy_get_thread(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // A thread of -1 means the breakpoint isn't tied to one, and is shown to scripts as None.
  if (b->thread == -1) Py_RETURN_NONE;
  return PyLong_FromLong(b->thread);
}
int bppy_set_thread(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "thread")) return -1;
  // Stays -1 when the value is None, which clears the restriction.
  int thread = -1;
  if (PyLong_Check(value)) {
    long number = 0;
    if (!vesk_py_int_as_long(value, &number)) return -1;
    // The range is tested before the narrowing to int. With a 64-bit long, 4294967297 would
    // otherwise be cut to 1 and could pass as thread 1.
    if (number < INT_MIN || number > INT_MAX || !valid_thread_id(int(number))) {
      PyErr_SetString(PyExc_RuntimeError, "Invalid thread ID.");
      return -1;
    }
    thread = int(number);
  } else if (value != Py_None) {
    PyErr_SetString(PyExc_TypeError, "The value of `thread' must be an integer or None.");
    return -1;
  }
  breakpoint_set_thread(*b, thread);
  return 0;
}

PyObject *bppy_get_task(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // Here 0 stands for no task, where the thread setting uses -1.
  if (b->task == 0) Py_RETURN_NONE;
  return PyLong_FromLong(b->task);
}
int bppy_set_task(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "task")) return -1;
  int task = 0;
  if (PyLong_Check(value)) {
    long number = 0;
    if (!vesk_py_int_as_long(value, &number)) return -1;
    bool valid = false;
    // The lookup runs inside `run_debugger_code`, so a debugger error becomes a failed assignment
    // instead of passing through Python's frames. `valid` then tells an unknown task from a failed
    // lookup.
    if (!run_debugger_code([&] { valid = valid_task_id(int(number)); })) return -1;
    if (!valid) {
      PyErr_SetString(PyExc_RuntimeError, "Invalid task ID.");
      return -1;
    }
    task = int(number);
  } else if (value != Py_None) {
    PyErr_SetString(PyExc_TypeError, "The value of `task' must be an integer or None.");
    return -1;
  }
  breakpoint_set_task(*b, task);
  return 0;
}

PyObject *bppy_get_ignore_count(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  return PyLong_FromLong(b->ignore_count);
}
int bppy_set_ignore_count(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "ignore_count")) return -1;
  if (!PyLong_Check(value)) {
    PyErr_SetString(PyExc_TypeError, "The value of `ignore_count' must be an integer.");
    return -1;
  }
  long count = 0;
  if (!vesk_py_int_as_long(value, &count)) return -1;
  // Out-of-range counts are clamped, not refused: -5 becomes 0, and 3000000000, where long can
  // hold it, becomes INT_MAX.
  if (count < 0) count = 0;
  if (count > INT_MAX) count = INT_MAX;
  return run_debugger_code([&] { set_ignore_count(b->number, int(count), 0); }) ? 0 : -1;
}

PyObject *bppy_get_hit_count(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  return PyLong_FromLong(b->hit_count);
}
int bppy_set_hit_count(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "hit_count")) return -1;
  // Starting from -1 sends values that aren't integers to the same "must be zero" error as a wrong
  // number. An integer too big to convert returns earlier with the converter's own error.
  long count = -1;
  if (PyLong_Check(value) && !vesk_py_int_as_long(value, &count)) return -1;
  if (count != 0) {
    PyErr_SetString(PyExc_AttributeError, "The value of `hit_count' must be zero.");
    return -1;
  }
  b->hit_count = 0;
  return 0;
}

PyObject *bppy_get_location(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // Only plain breakpoints report a location; watchpoints give None here and answer through
  // `expression`.
  if (b->type != bp_breakpoint) Py_RETURN_NONE;
  return host_string_to_python_string(b->addr_string).release();
}

PyObject *bppy_get_expression(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // This test is what makes the downcast to `watchpoint` below valid.
  if (!is_watchpoint(*b)) Py_RETURN_NONE;
  return host_string_to_python_string(static_cast<const watchpoint *>(b)->exp_string).release();
}

PyObject *bppy_get_condition(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  if (b->cond_string.empty()) Py_RETURN_NONE;
  return host_string_to_python_string(b->cond_string).release();
}
// None is handed on as empty text, matching the getter, which reports an empty condition as None.
// Other values must convert to a host string, or the converter's error is passed on.
int bppy_set_condition(PyObject *self, PyObject *value, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return -1;
  if (refuse_delete(value, "condition")) return -1;
  std::string text;
  if (value != Py_None) {
    const std::optional<std::string> converted = python_string_to_host_string(value);
    if (!converted) return -1;
    text = *converted;
  }
  return run_debugger_code([&] { set_breakpoint_condition(*b, text.c_str(), 0); }) ? 0 : -1;
}

PyObject *bppy_get_commands(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  if (!b->commands || b->commands->empty()) Py_RETURN_NONE;
  // Collects the listing by pointing the current output at this string for a moment. `pop` undoes
  // the redirection when the lambda is left, also if printing fails, so later output doesn't end
  // up in the string.
  string_file stream;
  if (!run_debugger_code([&] {
        ui_out &out = *current_uiout();
        if (!out.redirect(&stream)) error("Cannot redirect the output of the commands.");
        ui_out_redirect_pop pop(out);
        print_command_lines(out, *b->commands, 0);
      }))
    return nullptr;
  return host_string_to_python_string(stream.string()).release();
}

PyObject *bppy_get_type(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // The raw enumerator, the same number that the module's `BP_` constants carry, so scripts can
  // compare the two.
  return PyLong_FromLong(b->type);
}
PyObject *bppy_get_visibility(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  return PyBool_FromLong(b->number >= 0);
}
PyObject *bppy_get_temporary(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  // A breakpoint already marked to go at the next stop counts as temporary too.
  return PyBool_FromLong(b->disposition == disp_del || b->disposition == disp_del_at_next_stop);
}
PyObject *bppy_get_number(PyObject *self, void *) {
  breakpoint *b = valid_bp(self);
  if (b == nullptr) return nullptr;
  return PyLong_FromLong(b->number);
}

// Sees every attribute assignment on the object, but only `stop` gets special treatment: it is
// refused while the breakpoint has a condition, so that two separate tests don't decide the same
// hit. An invalid object has no condition to clash with, so the assignment goes through.
int bppy_setattro(PyObject *self, PyObject *name, PyObject *value) {
  if (PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, "stop") == 0) {
    const breakpoint *b = object_of<breakpoint_object>(self).state.bp;
    if (b != nullptr && !b->cond_string.empty()) {
      PyErr_SetString(PyExc_RuntimeError, "Cannot set 'stop' method.  There is an existing VESK condition attached "
                                          "to the breakpoint.");
      return -1;
    }
  }
  // The generic path also finds the setters in `breakpoint_getset`, so the ordinary attributes
  // still reach them.
  return PyObject_GenericSetAttr(self, name, value);
}

// Only `spec` is required; the defaults make an ordinary, visible, lasting breakpoint. The new
// breakpoint isn't returned by the creation calls: it arrives through `breakpoint_made`, which
// fills in this object's record while the call is still running.
int bppy_init(PyObject *self, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"spec", "type", "wp_class", "internal", "temporary", nullptr};
  const char *spec = nullptr;
  int type = bp_breakpoint, access_type = 0;
  PyObject *internal = nullptr, *temporary = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|iiOO", const_cast<char **>(keywords), &spec, &type, &access_type,
                                   &internal, &temporary))
    return -1;
  int internal_bp = 0, temporary_bp = 0;
  // Any Python object is accepted as a flag. A negative result means its truth test raised, and
  // that exception is passed on.
  if (internal != nullptr && (internal_bp = PyObject_IsTrue(internal)) < 0) return -1;
  if (temporary != nullptr && (temporary_bp = PyObject_IsTrue(temporary)) < 0) return -1;
  bp_object_state &s = object_of<breakpoint_object>(self).state;
  // Reset before creation so that the check at the end sees only what this call attached.
  s.number = -1;
  s.bp = nullptr;
  breakpoint_module_state &m = breakpoint_module();
  // Must be set before any creation call, because the observer fires inside it. The pointer is
  // borrowed; the caller of the initializer holds `self` meanwhile.
  m.pending = self;
  const std::string copy = spec;
  const bool ok = run_debugger_code([&] {
    // The type picks the creation call, and `access_type` counts for watchpoints only: 0 watches
    // writes, 1 reads and 2 both. So `type=BP_WATCHPOINT, wp_class=WP_READ` ends in
    // `rwatch_command_wrapper`. The hardware, read and access types can't be requested directly;
    // they fall to the default error.
    switch (type) {
    case bp_breakpoint:
      create_breakpoint(python().python_veskarch, copy.c_str(), nullptr, -1, nullptr, false, temporary_bp != 0,
                        bp_breakpoint, 0, AUTO_BOOLEAN_TRUE, bkpt_breakpoint_ops, 0, true, internal_bp != 0, 0);
      break;
    case bp_watchpoint:
      if (access_type == 0)
        watch_command_wrapper(copy.c_str(), 0, internal_bp);
      else if (access_type == 2)
        awatch_command_wrapper(copy.c_str(), 0, internal_bp);
      else if (access_type == 1)
        rwatch_command_wrapper(copy.c_str(), 0, internal_bp);
      else
        error("Cannot understand watchpoint access type.");
      break;
    default: error("Do not understand breakpoint type to set.");
    }
  });
  // Cleared on failure as well; otherwise the next breakpoint the debugger makes would be bound to
  // this object.
  m.pending = nullptr;
  if (!ok) return -1;
  // The creation call can succeed without a breakpoint having been attached to this object. The
  // constructor then fails, so the script never receives an object that was invalid from the
  // start.
  if (s.bp == nullptr) {
    PyErr_Format(PyExc_RuntimeError, "Breakpoint %d is invalid.", s.number);
    return -1;
  }
  return 0;
}

PyMethodDef breakpoint_methods[] = {
    {"is_valid", bppy_is_valid, METH_NOARGS, "Return true if this breakpoint is valid, false if not."},
    {"delete", bppy_delete_breakpoint, METH_NOARGS, "Delete the underlying VESK breakpoint."},
    {nullptr, nullptr, 0, nullptr},
};

// Entries with a null setter are read-only, and Python itself raises the error when a script
// assigns to them.
PyGetSetDef breakpoint_getset[] = {
    {"enabled", bppy_get_enabled, bppy_set_enabled, "Boolean telling whether the breakpoint is enabled.", nullptr},
    {"silent", bppy_get_silent, bppy_set_silent, "Boolean telling whether the breakpoint is silent.", nullptr},
    {"thread", bppy_get_thread, bppy_set_thread,
     "Thread ID for the breakpoint.\nIf the value is a thread ID (integer), "
     "then this is a thread-specific breakpoint.\nIf the value is None, then this breakpoint is not "
     "thread-specific.\nNo other type of value can be used.",
     nullptr},
    {"task", bppy_get_task, bppy_set_task,
     "Thread ID for the breakpoint.\nIf the value is a task ID (integer), then "
     "this is an Ada task-specific breakpoint.\nIf the value is None, then this breakpoint is not "
     "task-specific.\nNo other type of value can be used.",
     nullptr},
    {"ignore_count", bppy_get_ignore_count, bppy_set_ignore_count,
     "Number of times this breakpoint should be automatically continued.", nullptr},
    {"number", bppy_get_number, nullptr, "Breakpoint's number assigned by VESK.", nullptr},
    {"hit_count", bppy_get_hit_count, bppy_set_hit_count,
     "Number of times the breakpoint has been hit.\nCan be set to zero to clear the count. No other value is "
     "valid\nwhen setting this property.",
     nullptr},
    {"location", bppy_get_location, nullptr, "Location of the breakpoint, as specified by the user.", nullptr},
    {"expression", bppy_get_expression, nullptr, "Expression of the breakpoint, as specified by the user.", nullptr},
    {"condition", bppy_get_condition, bppy_set_condition,
     "Condition of the breakpoint, as specified by the user,\nor None if no condition set.", nullptr},
    {"commands", bppy_get_commands, nullptr, "Commands of the breakpoint, as specified by the user.", nullptr},
    {"type", bppy_get_type, nullptr, "Type of breakpoint.", nullptr},
    {"visible", bppy_get_visibility, nullptr, "Whether the breakpoint is visible to the user.", nullptr},
    {"temporary", bppy_get_temporary, nullptr, "Whether this breakpoint is a temporary breakpoint.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Returns a snapshot, so deleting breakpoints while walking the tuple is fine. Breakpoints without
// an object are skipped; internal ones that a script made are included. `PyList_Append` takes its
// own reference, so the borrowed pointer can be passed as it is.
PyObject *veskpy_breakpoints(PyObject *, PyObject *) {
  if (breakpoint_module().live == 0) Py_RETURN_NONE;
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  for (const auto &b : all_breakpoints())
    if (b->py_bp_object != nullptr && PyList_Append(list.get(), b->py_bp_object) != 0) return nullptr;
  return PyList_AsTuple(list.get());
}

} // namespace

PyMethodDef veskpy_breakpoint_functions[] = {
    {"breakpoints", veskpy_breakpoints, METH_NOARGS,
     "Return a tuple of all breakpoint objects, or None if there are none."},
    {nullptr, nullptr, 0, nullptr},
};

PyObject *breakpoint_python_object(const breakpoint *b) { return b ? b->py_bp_object : nullptr; }

// A null object or an interpreter that isn't ready gives false here, while `veskpy_should_stop`
// answers true in the same cases: without a script to ask, there is no script condition and the
// hit stops the program.
bool veskpy_breakpoint_has_py_cond(breakpoint_object *object) {
  if (object == nullptr || !python().vesk_python_initialized) return false;
  python_gate gate;
  return PyObject_HasAttrString(object, "stop") != 0;
}

bool veskpy_should_stop(breakpoint_object *object) {
  if (object == nullptr || !python().vesk_python_initialized) return true;
  bp_object_state &s = object->state;
  // The breakpoint's own architecture is used when it has one. `bp` is tested first because the
  // object may already be invalid.
  python_gate gate(s.bp && s.bp->arch ? s.bp->arch : get_current_arch(), current_language());
  // The stop method may delete the breakpoint, which drops the breakpoint's hold on the object.
  const py_ref keep = py_ref::new_reference(object);
  if (s.is_finish_bp) bpfinishpy_pre_stop_hook(*object);
  bool stop = true;
  if (PyObject_HasAttrString(object, "stop")) {
    py_ref result(PyObject_CallMethod(object, "stop", nullptr));
    // A call that raised and a result whose truth test raised both give -1; the error is printed
    // and `stop` stays true. A method that returns nothing yields None, which is false, so the
    // program goes on.
    const int truth = result ? PyObject_IsTrue(result.get()) : -1;
    if (truth < 0)
      veskpy_print_stack();
    else
      stop = truth != 0;
  }
  // Runs whatever `stop` said, even when it failed, so it pairs with the hook before the call. The
  // verdict isn't changed by it.
  if (s.is_finish_bp) bpfinishpy_post_stop_hook(*object);
  return stop;
}

void veskpy_attach_breakpoint_observers() {
  observers().breakpoint_created.attach(breakpoint_made);
  observers().breakpoint_deleted.attach(breakpoint_gone);
}

// Passes over breakpoints that already have an object, so a repeated call doesn't replace them. It
// has an effect only once the interpreter is marked as initialized, because `breakpoint_made`
// returns early before that.
void veskpy_adopt_breakpoints() {
  for (const std::unique_ptr<breakpoint> &b : all_breakpoints())
    if (b->py_bp_object == nullptr) breakpoint_made(b.get());
}

// The slots are filled in before `veskpy_add_type` is called, since Python reads them when it
// readies the type. False means that a constant or the type couldn't be added.
bool veskpy_initialize_breakpoints() {
  PyTypeObject &t = breakpoint_object_type;
  t.tp_name = "vesk.Breakpoint";
  t.tp_basicsize = sizeof(breakpoint_object);
  t.tp_dealloc = destroy_object<breakpoint_object>;
  t.tp_setattro = bppy_setattro;
  // `Py_TPFLAGS_BASETYPE` lets scripts subclass the type, the usual way to supply a `stop` method.
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = "VESK breakpoint object";
  t.tp_methods = breakpoint_methods;
  t.tp_getset = breakpoint_getset;
  t.tp_init = bppy_init;
  // Creates the record before `bppy_init` runs, so even an object whose initializer failed can be
  // asked whether it is valid.
  t.tp_new = new_object<breakpoint_object>;
  struct constant {
    const char *name;
    long value;
  };
  // The `WP_` values must agree with the access codes that `bppy_init` tests, since scripts pass
  // them back as `wp_class`.
  static const constant constants[] = {
      {"BP_NONE", bp_none},
      {"BP_BREAKPOINT", bp_breakpoint},
      {"BP_WATCHPOINT", bp_watchpoint},
      {"BP_HARDWARE_WATCHPOINT", bp_hardware_watchpoint},
      {"BP_READ_WATCHPOINT", bp_read_watchpoint},
      {"BP_ACCESS_WATCHPOINT", bp_access_watchpoint},
      {"WP_READ", 1},
      {"WP_WRITE", 0},
      {"WP_ACCESS", 2},
  };
  for (const constant &c : constants)
    if (!veskpy_add_constant(c.name, c.value)) return false;
  return veskpy_add_type(t, "Breakpoint");
}

} // namespace vesk
