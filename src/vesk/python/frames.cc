// `vesk.Frame`: a stack frame named by its identity, so that the object survives the frame cache being rebuilt and
// says it is invalid once the frame has gone.

#include "vesk/python/inferior_objects.h"
#include "vesk/python/symbol_objects.h"
#include "vesk/python/value_objects.h"

#include "vesk/frames/frame.h"
#include "vesk/frames/frame_id.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/support/charset.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"

namespace vesk {

// Gives scripts a handle on a stack frame that stores the frame's identity and no frame_info
// pointer. frame_info_to_frame_object records the identity, and frame_object_to_frame_info
// searches the present stack for it again whenever a method needs the frame. Methods that need a
// live frame go through require_frame, which turns a failed search into a debugger error;
// python_result and run_debugger_code hand such errors back as a null result with a Python
// exception set. Printing and comparison use the stored identity alone, so they still work once
// the frame has gone.
PyTypeObject frame_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

namespace {

struct frame_state {
  frame_id id;
  // Recorded when the object is made. architecture () answers from this field, but only after the
  // frame has been found again.
  veskarch *arch = nullptr;
  /// The identity is that of the next-inner frame, and the object means that frame's caller.
  bool id_is_next = false;
};
using frame_object = python_object<frame_state>;

/// The frame, or the debugger error "Frame is invalid.".
frame_info *require_frame(PyObject *self) {
  // The pointer is good for the current call only, because the frame cache may be rebuilt between
  // calls. Callers must be inside python_result or run_debugger_code, as error () leaves this
  // function by an exception.
  frame_info *frame = frame_object_to_frame_info(self);
  if (frame == nullptr) error("Frame is invalid.");
  return frame;
}

// Searches without require_frame, so that a frame that has gone gives False and not an exception.
// Null is returned only when the search itself raised a debugger error.
PyObject *frapy_is_valid(PyObject *self, PyObject *) {
  frame_info *frame = nullptr;
  if (!run_debugger_code([&] { frame = frame_object_to_frame_info(self); })) return nullptr;
  return PyBool_FromLong(frame != nullptr);
}

PyObject *frapy_name(PyObject *self, PyObject *) {
  return python_result([&]() -> PyObject * {
    frame_info *frame = require_frame(self);
    enum language lang = language_unknown;
    symbol *function = nullptr;
    // A frame without a function name is an ordinary case and gives None, not an exception.
    const std::optional<std::string> name = find_frame_funname(frame, lang, &function);
    if (!name) Py_RETURN_NONE;
    return host_string_to_python_string(*name).release();
  });
}

PyObject *frapy_type(PyObject *self, PyObject *) {
  return python_result([&] { return PyLong_FromLong(get_frame_type(require_frame(self))); });
}

PyObject *frapy_arch(PyObject *self, PyObject *) {
  return python_result([&] {
    // Called for its check alone: the architecture comes from the stored state, but a frame that
    // has gone must still raise.
    require_frame(self);
    return veskarch_to_arch_object(object_of<frame_object>(self).state.arch);
  });
}

PyObject *frapy_unwind_stop_reason(PyObject *self, PyObject *) {
  return python_result([&] { return PyLong_FromLong(get_frame_unwind_stop_reason(require_frame(self))); });
}

PyObject *frapy_pc(PyObject *self, PyObject *) {
  return python_result([&] { return PyLong_FromUnsignedLongLong(get_frame_pc(require_frame(self))); });
}

PyObject *frapy_block(PyObject *self, PyObject *) {
  const block *b = nullptr;
  if (!run_debugger_code([&] { b = get_frame_block(require_frame(self), nullptr); })) return nullptr;
  // The block object needs the object file that owns the block, and that is reached through the
  // symbol table of the enclosing function. A block outside a function, or a function without a
  // symbol table, therefore raises RuntimeError.
  const block *body = function_block_of(b);
  if (b == nullptr || body == nullptr || body->function->symtab == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Cannot locate block for frame.");
    return nullptr;
  }
  return block_to_block_object(b, body->function->symtab->objfile);
}

PyObject *frapy_function(PyObject *self, PyObject *) {
  symbol *function = nullptr;
  if (!run_debugger_code([&] { function = get_frame_function(require_frame(self)); })) return nullptr;
  // Having no symbol gives None here, whereas block () raises when it finds no block.
  if (function == nullptr) Py_RETURN_NONE;
  return symbol_to_symbol_object(function);
}

PyObject *frapy_older(PyObject *self, PyObject *) {
  return python_result([&]() -> PyObject * {
    frame_info *prev = get_prev_frame(require_frame(self));
    // None stands both for the true end of the stack and for a stack that could not be unwound
    // further; unwind_stop_reason () tells the two apart.
    if (prev == nullptr) Py_RETURN_NONE;
    return frame_info_to_frame_object(prev);
  });
}

PyObject *frapy_newer(PyObject *self, PyObject *) {
  return python_result([&]() -> PyObject * {
    frame_info *next = get_next_frame(require_frame(self));
    if (next == nullptr) Py_RETURN_NONE;
    return frame_info_to_frame_object(next);
  });
}

PyObject *frapy_find_sal(PyObject *self, PyObject *) {
  return python_result([&] { return symtab_and_line_to_sal_object(find_frame_sal(require_frame(self))); });
}

// Accepts a symbol object, used as it is, or a name, which is looked up first. For a name the
// search starts at the frame's own block unless the second argument gives another; with a symbol
// object the second argument is not looked at.
PyObject *frapy_read_var(PyObject *self, PyObject *args) {
  PyObject *variable = nullptr, *block_argument = nullptr;
  if (!PyArg_ParseTuple(args, "O|O", &variable, &block_argument)) return nullptr;
  frame_info *frame = nullptr;
  if (!run_debugger_code([&] { frame = require_frame(self); })) return nullptr;
  // Null means that the argument gave no symbol. The branches below then either fill var from a
  // name or return with an error, so var is set when the value is read.
  symbol *var = symbol_object_to_symbol(variable);
  if (var == nullptr && veskpy_is_string(variable)) {
    const std::optional<std::string> name = python_string_to_target_string(variable);
    if (!name) return nullptr;
    const block *b = nullptr;
    if (block_argument != nullptr) {
      // The conversion is a hook that may be unset. Without it no argument can be recognised as a
      // block, and the call is refused like one with a wrong argument.
      b = python().block_object_to_block ? python().block_object_to_block(block_argument) : nullptr;
      if (b == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Second argument must be block.");
        return nullptr;
      }
    }
    if (!run_debugger_code([&] {
          // Fetched only when the script named no block, and inside the guarded call because
          // finding the frame's block can raise a debugger error.
          if (b == nullptr) b = get_frame_block(frame, nullptr);
          var = lookup_symbol(*name, b, VAR_DOMAIN, nullptr);
        }))
      return nullptr;
    // An unknown name is a ValueError, while an argument of the wrong kind is a TypeError, so a
    // script can catch the two separately.
    if (var == nullptr) {
      PyErr_Format(PyExc_ValueError, "Variable '%s' not found.", name->c_str());
      return nullptr;
    }
  } else if (var == nullptr) {
    PyErr_SetString(PyExc_TypeError, "Argument must be a symbol or string.");
    return nullptr;
  }
  return python_result([&] { return value_to_value_object(current_language()->read_var_value(var, frame)); });
}

PyObject *frapy_select(PyObject *self, PyObject *) {
  if (!run_debugger_code([&] { select_frame(require_frame(self)); })) return nullptr;
  Py_RETURN_NONE;
}

PyObject *frapy_str(PyObject *self) {
  string_file stream;
  // Prints the stored identity without searching the stack. For an object with id_is_next set,
  // this is the identity of the callee.
  fprint_frame_id(stream, object_of<frame_object>(self).state.id);
  return PyUnicode_FromString(stream.string().c_str());
}

PyObject *frapy_richcompare(PyObject *self, PyObject *other, int op) {
  // Frames have no order, so only == and != are answered. NotImplemented lets Python try the other
  // operand and then fall back to its own default.
  if (!PyObject_TypeCheck(other, &frame_object_type) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
  const frame_state &a = object_of<frame_object>(self).state, &b = object_of<frame_object>(other).state;
  // The flag is part of the identity: with the same id X, a clear flag means frame X and a set
  // flag means the caller of X, which are different frames.
  const bool equal = frame_id_eq(a.id, b.id) && a.id_is_next == b.id_is_next;
  return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

PyMethodDef frame_methods[] = {
    {"is_valid", frapy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this frame is valid, false if not."},
    {"name", frapy_name, METH_NOARGS,
     "name () -> String.\nReturn the function name of the frame, or None if it "
     "can't be determined."},
    {"type", frapy_type, METH_NOARGS, "type () -> Integer.\nReturn the type of the frame."},
    {"architecture", frapy_arch, METH_NOARGS,
     "architecture () -> vesk.Architecture.\nReturn the architecture of "
     "the frame."},
    {"unwind_stop_reason", frapy_unwind_stop_reason, METH_NOARGS,
     "unwind_stop_reason () -> Integer.\nReturn the reason why it's not possible to find frames older than this."},
    {"pc", frapy_pc, METH_NOARGS, "pc () -> Long.\nReturn the frame's resume address."},
    {"block", frapy_block, METH_NOARGS, "block () -> vesk.Block.\nReturn the frame's code block."},
    {"function", frapy_function, METH_NOARGS,
     "function () -> vesk.Symbol.\nReturns the symbol for the function "
     "corresponding to this frame."},
    {"older", frapy_older, METH_NOARGS, "older () -> vesk.Frame.\nReturn the frame that called this frame."},
    {"newer", frapy_newer, METH_NOARGS, "newer () -> vesk.Frame.\nReturn the frame called by this frame."},
    {"find_sal", frapy_find_sal, METH_NOARGS,
     "find_sal () -> vesk.Symtab_and_line.\nReturn the frame's symtab "
     "and line."},
    {"read_var", frapy_read_var, METH_VARARGS,
     "read_var (variable) -> vesk.Value.\nReturn the value of the "
     "variable in this frame."},
    {"select", frapy_select, METH_NOARGS, "Select this frame as the user's current frame."},
    {nullptr, nullptr, 0, nullptr},
};

PyObject *veskpy_newest_frame(PyObject *, PyObject *) {
  return python_result([] { return frame_info_to_frame_object(get_current_frame()); });
}

PyObject *veskpy_selected_frame(PyObject *, PyObject *) {
  return python_result(
      [] { return frame_info_to_frame_object(get_selected_frame("No frame is currently selected.")); });
}

PyObject *veskpy_frame_stop_reason_string(PyObject *, PyObject *args) {
  int reason = 0;
  if (!PyArg_ParseTuple(args, "i", &reason)) return nullptr;
  // Checked before the cast, so that only numbers within the enumeration's range, both ends
  // included, reach frame_stop_reason_string.
  if (reason < UNWIND_FIRST || reason > UNWIND_LAST) {
    PyErr_SetString(PyExc_ValueError, "Invalid frame stop reason.");
    return nullptr;
  }
  return PyUnicode_FromString(frame_stop_reason_string(unwind_stop_reason(reason)));
}

} // namespace

PyMethodDef veskpy_frame_functions[] = {
    {"newest_frame", veskpy_newest_frame, METH_NOARGS,
     "newest_frame () -> vesk.Frame.\nReturn the newest frame "
     "object."},
    {"selected_frame", veskpy_selected_frame, METH_NOARGS,
     "selected_frame () -> vesk.Frame.\nReturn the selected frame object."},
    {"frame_stop_reason_string", veskpy_frame_stop_reason_string, METH_VARARGS,
     "stop_reason_string (Integer) -> String.\nReturn a string explaining unwind stop reason."},
    {nullptr, nullptr, 0, nullptr},
};

// Makes a new object on each call, so two objects for the same frame are equal but not identical.
// Returns a new reference, or null with a Python error.
PyObject *frame_info_to_frame_object(frame_info *frame) {
  frame_object *object = allocate_object<frame_object>(&frame_object_type);
  if (object == nullptr) return nullptr;
  // Holds the object while the debugger is asked for the frame's details; if that fails, the
  // half-filled object is released on return.
  py_ref owner(object);
  frame_state &s = object->state;
  if (!run_debugger_code([&] {
        // The last frame of a corrupt stack may have no usable identity: name it through its callee.
        frame_info *next = get_next_frame(frame);
        // Suppose frame 3 has no caller and the reason is UNWIND_SAME_ID. The object then stores
        // the id of frame 2 with id_is_next set, and a later search finds frame 2 and steps to its
        // caller, frame 3. A stack that ends with UNWIND_NO_REASON, or a frame with no callee,
        // uses the frame's own id.
        if (get_prev_frame(frame) == nullptr && get_frame_unwind_stop_reason(frame) != UNWIND_NO_REASON &&
            next != nullptr) {
          s.id = get_frame_id(next);
          s.id_is_next = true;
        } else {
          s.id = get_frame_id(frame);
        }
        // Taken from the frame itself, even when the identity is that of its callee.
        s.arch = get_frame_arch(frame);
      }))
    return nullptr;
  return owner.release();
}

// Null covers an object of another type, a program without registers and an identity no longer on
// the stack. No Python error is set for these, so the caller chooses between reporting and
// ignoring them.
frame_info *frame_object_to_frame_info(PyObject *object) {
  if (object == nullptr || !PyObject_TypeCheck(object, &frame_object_type)) return nullptr;
  const frame_state &s = object_of<frame_object>(object).state;
  // With the program gone there is no stack to find the frame on: the frame is no longer valid.
  if (!target_has_registers()) return nullptr;
  frame_info *frame = frame_find_by_id(s.id);
  if (frame == nullptr) return nullptr;
  // The step to the caller can itself give null, which callers treat like a frame that was not
  // found.
  return s.id_is_next ? get_prev_frame(frame) : frame;
}

bool veskpy_initialize_frames() {
  PyTypeObject &t = frame_object_type;
  t.tp_name = "vesk.Frame";
  t.tp_basicsize = sizeof(frame_object);
  t.tp_dealloc = destroy_object<frame_object>;
  t.tp_str = frapy_str;
  t.tp_flags = Py_TPFLAGS_DEFAULT;
  t.tp_doc = "VESK frame object";
  // CPython makes a type that defines comparison but no tp_hash unhashable, so these objects
  // cannot be dictionary keys or set members.
  t.tp_richcompare = frapy_richcompare;
  t.tp_methods = frame_methods;
  struct constant {
    const char *name;
    long value;
  };
  // type () and unwind_stop_reason () return plain integers, which scripts compare with these
  // module constants.
  static const constant constants[] = {
      {"NORMAL_FRAME", NORMAL_FRAME},
      {"DUMMY_FRAME", DUMMY_FRAME},
      {"INLINE_FRAME", INLINE_FRAME},
      {"TAILCALL_FRAME", TAILCALL_FRAME},
      {"SIGTRAMP_FRAME", SIGTRAMP_FRAME},
      {"ARCH_FRAME", ARCH_FRAME},
      {"SENTINEL_FRAME", SENTINEL_FRAME},
      {"FRAME_UNWIND_NO_REASON", UNWIND_NO_REASON},
      {"FRAME_UNWIND_NULL_ID", UNWIND_NULL_ID},
      {"FRAME_UNWIND_OUTERMOST", UNWIND_OUTERMOST},
      {"FRAME_UNWIND_UNAVAILABLE", UNWIND_UNAVAILABLE},
      {"FRAME_UNWIND_INNER_ID", UNWIND_INNER_ID},
      {"FRAME_UNWIND_SAME_ID", UNWIND_SAME_ID},
      {"FRAME_UNWIND_NO_SAVED_PC", UNWIND_NO_SAVED_PC},
  };
  for (const constant &c : constants)
    if (!veskpy_add_constant(c.name, c.value)) return false;
  // The type is added last, when its slots are filled in, because CPython works out inherited
  // slots when a type is made ready.
  return veskpy_add_type(t, "Frame");
}

} // namespace vesk
