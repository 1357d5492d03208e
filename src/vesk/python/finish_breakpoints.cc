// `vesk.FinishBreakpoint`: a temporary breakpoint at the return address of a frame that captures the function's
// return value when it is hit, and tells the script when the frame went away without returning through it.

#include "vesk/python/breakpoint_internal.h"
#include "vesk/python/symbol_objects.h"
#include "vesk/python/type_objects.h"
#include "vesk/python/value_objects.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_id.h"
#include "vesk/languages/language.h"
#include "vesk/run/infcall.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"

#include <optional>
#include <vector>

namespace vesk {

namespace {

PyTypeObject finish_breakpoint_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

PyObject *bpfinishpy_get_returnvalue(PyObject *self, void *) {
  const bp_object_state &s = object_of<breakpoint_object>(self).state;
  if (!s.return_value) Py_RETURN_NONE;
  return py_ref(s.return_value).release();
}

/// Where finishing a frame stops, and the stack frame whose code runs there.
struct finish_place {
  CORE_ADDR pc = 0;
  frame_id stack_frame = null_frame_id;
};

/// A real frame returns to its caller. An inlined function's frame has no return address of its own: it comes to the
/// first statement after the function's code, as `finish` from it does, or, when the function ends its caller's
/// code, to where that caller returns. Nothing for a frame that nothing called.
std::optional<finish_place> finish_place_of(frame_info *frame, frame_info *prev) {
  if (get_frame_type(frame) != INLINE_FRAME) return finish_place{get_frame_pc(prev), get_stack_frame_id(prev)};
  frame_info *real = skip_artificial_frames(frame);
  const symbol *function = get_frame_function(frame), *host = get_frame_function(real);
  if (function != nullptr && host != nullptr) {
    const block *inlined = function->ginfo.value.block, *body = host->ginfo.value.block;
    CORE_ADDR after = inlined->endaddr;
    // A stop in the middle of a line steps on to its end.
    const symtab_and_line line = find_pc_line(after, false);
    if (line.line != 0 && line.pc != after && line.end > after && line.end < body->endaddr) after = line.end;
    if (body->startaddr <= after && after < body->endaddr) return finish_place{after, get_frame_id(real)};
  }
  frame_info *caller = get_prev_frame(real);
  if (caller == nullptr) return std::nullopt;
  return finish_place{get_frame_pc(caller), get_stack_frame_id(caller)};
}

int bpfinishpy_init(PyObject *self, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"frame", "internal", nullptr};
  PyObject *frame_object = nullptr, *internal = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|OO", const_cast<char **>(keywords), &frame_object, &internal))
    return -1;
  frame_info *frame = nullptr, *prev = nullptr;
  finish_place place;
  bool bad_frame = false, inlined = false;
  if (!run_debugger_code([&] {
        frame = frame_object == nullptr ? get_current_frame() : frame_object_to_frame_info(frame_object);
        if (frame == nullptr) {
          bad_frame = true;
          return;
        }
        prev = get_prev_frame(frame);
        if (prev == nullptr) {
          PyErr_SetString(PyExc_ValueError, "\"FinishBreakpoint\" not meaningful in the outermost frame.");
          return;
        }
        if (get_frame_type(prev) == DUMMY_FRAME) {
          PyErr_SetString(PyExc_ValueError, "\"FinishBreakpoint\" cannot be set on a dummy frame.");
          return;
        }
        if (frame_id_eq(get_frame_id(prev), null_frame_id)) {
          bad_frame = true;
          return;
        }
        inlined = get_frame_type(frame) == INLINE_FRAME;
        const std::optional<finish_place> found = finish_place_of(frame, prev);
        if (!found) {
          PyErr_SetString(PyExc_ValueError, "\"FinishBreakpoint\" not meaningful in the outermost frame.");
          return;
        }
        place = *found;
      }))
    return -1;
  if (bad_frame) {
    PyErr_SetString(PyExc_ValueError, "Invalid ID for the `frame' object.");
    return -1;
  }
  if (PyErr_Occurred()) return -1;
  if (inferior_ptid() == null_ptid || pid_to_thread_id(inferior_ptid()) == 0) {
    PyErr_SetString(PyExc_ValueError, "No thread currently selected.");
    return -1;
  }
  const int thread = pid_to_thread_id(inferior_ptid());
  int internal_bp = 0;
  if (internal != nullptr && (internal_bp = PyObject_IsTrue(internal)) < 0) {
    PyErr_SetString(PyExc_ValueError, "The value of `internal' must be a boolean.");
    return -1;
  }

  bp_object_state &s = object_of<breakpoint_object>(self).state;
  s.return_type = py_ref();
  s.function = py_ref();
  // The return value is captured only when the function returns one and both sides of it could be made. An inlined
  // function leaves its value nowhere that the debugger could read it.
  if (!run_debugger_code([&] {
        if (inlined || !get_frame_pc_if_available(frame)) return;
        symbol *function = get_frame_function(frame);
        if (function == nullptr || function->type == nullptr) return;
        struct type *result = function->type->target();
        if (result == nullptr || check_typedef(result)->code() == TYPE_CODE_VOID) return;
        s.return_type = py_ref(type_to_type_object(result));
        if (!s.return_type) PyErr_Clear();
        s.function = py_ref(symbol_to_symbol_object(function));
        if (!s.function) PyErr_Clear();
      }))
    PyErr_Clear();
  if (!s.return_type || !s.function) {
    s.return_type = py_ref();
    s.function = py_ref();
  }

  breakpoint_module_state &m = breakpoint_module();
  m.pending = self;
  const bool made = run_debugger_code([&] {
    const std::string spec = "*" + hex_string(LONGEST(place.pc));
    create_breakpoint(python().python_veskarch, spec.c_str(), nullptr, thread, nullptr, false, true, bp_breakpoint, 0,
                      AUTO_BOOLEAN_TRUE, bkpt_breakpoint_ops, 0, true, internal_bp != 0, 0);
  });
  m.pending = nullptr;
  if (!made) return -1;
  if (s.bp == nullptr) {
    PyErr_Format(PyExc_RuntimeError, "Breakpoint %d is invalid.", s.number);
    return -1;
  }
  // The stop test compares with the stack frame, which an inlined caller shares.
  s.bp->frame = place.stack_frame;
  s.bp->pspace = current_program_space();
  s.is_finish_bp = true;
  return 0;
}

/// Calls `out_of_scope` of a finish breakpoint whose frame is gone and deletes the breakpoint.
void bpfinishpy_out_of_scope(breakpoint_object &object) {
  if (object.state.bp->enable == bp_enabled && PyObject_HasAttrString(&object, "out_of_scope")) {
    py_ref result(PyObject_CallMethod(&object, "out_of_scope", nullptr));
    if (!result) veskpy_print_stack();
  }
  delete_breakpoint(object.state.bp);
}

/// Every finish breakpoint but the one that stopped the program, of the current program space, whose frame can no
/// longer be found is out of scope.
void detect_out_of_scope(breakpoint *stopped_at) {
  std::vector<py_ref> gone;
  for (const auto &b : all_breakpoints()) {
    breakpoint_object *object = b->py_bp_object;
    if (object == nullptr || !object->state.is_finish_bp || b.get() == stopped_at) continue;
    if (b->pspace != current_inferior()->pspace) continue;
    bool lost = true;
    if (auto caught = catch_exception(
            RETURN_MASK_ALL, [&] { lost = !target_has_registers() || frame_find_by_id(b->frame) == nullptr; })) {
      veskpy_convert_exception(*caught);
      veskpy_print_stack();
    }
    if (lost) gone.push_back(py_ref::new_reference(object));
  }
  for (py_ref &object : gone) {
    auto &o = *static_cast<breakpoint_object *>(object.get());
    if (o.state.bp == nullptr) continue;
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { bpfinishpy_out_of_scope(o); })) {
      veskpy_convert_exception(*caught);
      veskpy_print_stack();
    }
  }
}

void finish_breakpoints_at_stop(bpstats *bs, int) {
  if (!python().vesk_python_initialized) return;
  breakpoint *stopped_at = bs && !bs->entries.empty() ? bs->entries.front().breakpoint_at : nullptr;
  python_gate gate(get_current_arch(), current_language());
  detect_out_of_scope(stopped_at);
}

void finish_breakpoints_at_exit(inferior *) {
  if (!python().vesk_python_initialized) return;
  python_gate gate(target_veskarch(), current_language());
  detect_out_of_scope(nullptr);
}

PyGetSetDef finish_breakpoint_getset[] = {
    {"return_value", bpfinishpy_get_returnvalue, nullptr,
     "vesk.Value object representing the return value, if any. None otherwise.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

void bpfinishpy_pre_stop_hook(breakpoint_object &object) {
  bp_object_state &s = object.state;
  if (s.return_value) internal_error(__FILE__, __LINE__, "%s", "self_finishbp->return_value == NULL");
  if (!s.return_type) return;
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
        symbol *function = symbol_object_to_symbol(s.function.get());
        struct type *result = type_object_to_type(s.return_type.get());
        value_ref_ptr v = function && result ? get_return_value(function, result) : value_ref_ptr();
        if (!v) {
          s.return_value = py_ref::new_reference(Py_None);
          return;
        }
        s.return_value = py_ref(value_to_value_object(v));
        if (!s.return_value) veskpy_print_stack();
      })) {
    veskpy_convert_exception(*caught);
    veskpy_print_stack();
  }
}

void bpfinishpy_post_stop_hook(breakpoint_object &object) {
  breakpoint *b = object.state.bp;
  if (b == nullptr) return;
  // The debugger deletes it at the next stop: a finish breakpoint is temporary.
  vesk_assert(b->disposition == disp_del);
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { disable_breakpoint(*b); })) {
    veskpy_convert_exception(*caught);
    veskpy_print_stack();
  }
}

void veskpy_attach_finish_breakpoint_observers() {
  observers().normal_stop.attach(finish_breakpoints_at_stop);
  observers().inferior_exit.attach(finish_breakpoints_at_exit);
}

bool veskpy_initialize_finish_breakpoints() {
  PyTypeObject &t = finish_breakpoint_object_type;
  t.tp_name = "vesk.FinishBreakpoint";
  t.tp_basicsize = sizeof(breakpoint_object);
  t.tp_dealloc = destroy_object<breakpoint_object>;
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = "VESK finish breakpoint object";
  t.tp_base = &breakpoint_object_type;
  t.tp_init = bpfinishpy_init;
  t.tp_new = new_object<breakpoint_object>;
  t.tp_getset = finish_breakpoint_getset;
  return veskpy_add_type(t, "FinishBreakpoint");
}

} // namespace vesk
