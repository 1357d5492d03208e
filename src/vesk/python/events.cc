// Events: scripts connect callables to the registries of the module `events`, and the debugger's observers turn what
// happens (a stop, a resumption, an exit, a new object file) into event objects handed to each callable in turn.

#include "vesk/python/breakpoint_objects.h"
#include "vesk/python/inferior_objects.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/support/signals.h"
#include "vesk/symbols/objfile.h"

#include <cstddef>

namespace vesk {

namespace {

struct event_object {
  PyObject_HEAD;
  PyObject *dict;
};

struct registry_state {
  py_ref callbacks;
};
using registry_object = python_object<registry_state>;

PyTypeObject event_type = {PyVarObject_HEAD_INIT(nullptr, 0)}, thread_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             stop_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             signal_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             breakpoint_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             continue_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             exited_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             new_objfile_event_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             registry_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

/// The module's registries.
struct events_state {
  py_ref stop, cont, exited, new_objfile, module;
};
events_state &events() {
  static auto *e = new events_state;
  return *e;
}

// Events.

void evpy_dealloc(PyObject *self) {
  Py_XDECREF(reinterpret_cast<event_object *>(self)->dict);
  Py_TYPE(self)->tp_free(self);
}

py_ref create_event_object(PyTypeObject &type) {
  py_ref event(type.tp_alloc(&type, 0));
  if (!event) return event;
  auto *e = reinterpret_cast<event_object *>(event.get());
  e->dict = PyDict_New();
  if (e->dict == nullptr) return py_ref();
  return event;
}

bool evpy_add_attribute(PyObject *event, const char *name, PyObject *value) {
  return value != nullptr && PyObject_SetAttrString(event, name, value) == 0;
}

/// A thread event: in non-stop mode it names the thread of the event, in all-stop mode none.
py_ref create_thread_event_object(PyTypeObject &type) {
  py_ref thread = py_ref::new_reference(Py_None);
  if (non_stop()) {
    thread_info *info = inferior_ptid() == null_ptid ? nullptr : find_thread_ptid(inferior_ptid());
    if (info == nullptr) {
      PyErr_SetString(PyExc_RuntimeError, "Could not find event thread");
      return py_ref();
    }
    thread = py_ref(thread_to_thread_object(info));
    if (!thread) return py_ref();
  }
  py_ref event = create_event_object(type);
  if (!event || !evpy_add_attribute(event.get(), "inferior_thread", thread.get())) return py_ref();
  return event;
}

bool no_listeners(const py_ref &registry) {
  return !registry || PyList_Size(object_of<registry_object>(registry.get()).state.callbacks.get()) == 0;
}

/// Calls every callable connected when the emission starts, whatever they connect or disconnect meanwhile.
int evpy_emit_event(PyObject *event, const py_ref &registry) {
  py_ref copy(PySequence_List(object_of<registry_object>(registry.get()).state.callbacks.get()));
  if (!copy) {
    veskpy_print_stack();
    return -1;
  }
  for (Py_ssize_t i = 0; i < PyList_Size(copy.get()); ++i) {
    py_ref result(PyObject_CallOneArg(PyList_GetItem(copy.get(), i), event));
    if (!result) veskpy_print_stack();
  }
  return 0;
}

int emit_stop_event(bpstats *bs, int stop_signal) {
  if (no_listeners(events().stop)) return 0;
  py_ref list(PyList_New(0));
  if (!list) return -1;
  PyObject *first = nullptr;
  if (bs != nullptr)
    for (const bpstat_entry &entry : bs->entries) {
      PyObject *object = breakpoint_python_object(entry.breakpoint_at);
      if (object == nullptr) continue;
      if (PyList_Append(list.get(), object) != 0) return -1;
      if (first == nullptr) first = object;
    }
  py_ref event;
  if (stop_signal != VESK_SIGNAL_0 && stop_signal != VESK_SIGNAL_TRAP) {
    event = create_thread_event_object(signal_event_type);
    py_ref name(PyUnicode_FromStringAndSize(vesk_signal_to_name(vesk_signal(stop_signal)).data(),
                                            Py_ssize_t(vesk_signal_to_name(vesk_signal(stop_signal)).size())));
    if (!event || !evpy_add_attribute(event.get(), "stop_signal", name.get())) return -1;
  } else if (first != nullptr) {
    event = create_thread_event_object(breakpoint_event_type);
    if (!event || !evpy_add_attribute(event.get(), "breakpoints", list.get()) ||
        !evpy_add_attribute(event.get(), "breakpoint", first))
      return -1;
  } else {
    event = create_thread_event_object(stop_event_type);
    if (!event) return -1;
  }
  return evpy_emit_event(event.get(), events().stop);
}

// The observers.

void python_on_normal_stop(bpstats *bs, int) {
  if (!python().vesk_python_initialized || inferior_ptid() == null_ptid) return;
  thread_info *thread = find_thread_ptid(inferior_ptid());
  if (thread == nullptr) return;
  const int stop_signal = thread->stop_signal;
  python_gate gate(get_current_arch(), current_language());
  if (emit_stop_event(bs, stop_signal) < 0) veskpy_print_stack();
}

void python_on_resume(ptid_t) {
  if (!python().vesk_python_initialized) return;
  python_gate gate(target_veskarch(), current_language());
  if (no_listeners(events().cont)) return;
  py_ref event = create_thread_event_object(continue_event_type);
  if (!event || evpy_emit_event(event.get(), events().cont) < 0) veskpy_print_stack();
}

void python_inferior_exit(inferior *inf) {
  if (!python().vesk_python_initialized) return;
  python_gate gate(target_veskarch(), current_language());
  if (no_listeners(events().exited)) return;
  py_ref event = create_event_object(exited_event_type);
  if (!event) return veskpy_print_stack();
  if (inf->has_exit_code) {
    py_ref code(PyLong_FromLong(inf->exit_code));
    if (!evpy_add_attribute(event.get(), "exit_code", code.get())) return veskpy_print_stack();
  }
  py_ref object(inferior_to_inferior_object(inf));
  if (!evpy_add_attribute(event.get(), "inferior", object.get())) return veskpy_print_stack();
  if (evpy_emit_event(event.get(), events().exited) < 0) veskpy_print_stack();
}

void python_new_objfile(objfile *record) {
  if (record == nullptr || !python().vesk_python_initialized) return;
  python_gate gate(get_objfile_arch(*record) ? get_objfile_arch(*record) : get_current_arch(), current_language());
  if (no_listeners(events().new_objfile)) return;
  py_ref event = create_event_object(new_objfile_event_type);
  py_ref object(objfile_to_objfile_object(record));
  if (!event || !evpy_add_attribute(event.get(), "new_objfile", object.get())) return veskpy_print_stack();
  if (evpy_emit_event(event.get(), events().new_objfile) < 0) veskpy_print_stack();
}

// Registries.

PyObject *evregpy_connect(PyObject *self, PyObject *args) {
  PyObject *function = nullptr;
  if (!PyArg_ParseTuple(args, "O", &function)) return nullptr;
  if (!PyCallable_Check(function)) {
    PyErr_SetString(PyExc_RuntimeError, "Function is not callable");
    return nullptr;
  }
  if (PyList_Append(object_of<registry_object>(self).state.callbacks.get(), function) != 0) return nullptr;
  Py_RETURN_NONE;
}

PyObject *evregpy_disconnect(PyObject *self, PyObject *args) {
  PyObject *function = nullptr;
  if (!PyArg_ParseTuple(args, "O", &function)) return nullptr;
  PyObject *callbacks = object_of<registry_object>(self).state.callbacks.get();
  // Equal, not only the same: each reading of a bound method makes a new object.
  for (Py_ssize_t i = 0; i < PyList_Size(callbacks); ++i) {
    const py_ref item = py_ref::new_reference(PyList_GetItem(callbacks, i));
    const int equal = PyObject_RichCompareBool(item.get(), function, Py_EQ);
    if (equal < 0) return nullptr;
    if (equal == 0) continue;
    if (PySequence_DelItem(callbacks, i) != 0) return nullptr;
    break;
  }
  Py_RETURN_NONE;
}

PyMethodDef registry_methods[] = {
    {"connect", evregpy_connect, METH_VARARGS, "Add function"},
    {"disconnect", evregpy_disconnect, METH_VARARGS, "Remove function"},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef event_getset[] = {
    {"__dict__", vesk_py_generic_dict, nullptr, "The __dict__ for this event.", &event_type},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

py_ref make_registry() {
  registry_object *registry = allocate_object<registry_object>(&registry_type);
  if (registry == nullptr) return py_ref();
  py_ref owned(registry);
  registry->state.callbacks = py_ref(PyList_New(0));
  if (!registry->state.callbacks) return py_ref();
  return owned;
}

bool ready_event_type(PyTypeObject &t, const char *name, const char *module_name, const char *doc, PyTypeObject *base) {
  t.tp_name = name;
  t.tp_basicsize = sizeof(event_object);
  t.tp_dealloc = evpy_dealloc;
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = doc;
  t.tp_base = base;
  if (base == nullptr) {
    t.tp_getset = event_getset;
    t.tp_dictoffset = offsetof(event_object, dict);
  }
  return veskpy_add_type(t, module_name);
}

} // namespace

bool veskpy_initialize_events() {
  registry_type.tp_name = "vesk.EventRegistry";
  registry_type.tp_basicsize = sizeof(registry_object);
  registry_type.tp_dealloc = destroy_object<registry_object>;
  registry_type.tp_flags = Py_TPFLAGS_DEFAULT;
  registry_type.tp_doc = "VESK event registry object";
  registry_type.tp_methods = registry_methods;
  if (!veskpy_add_type(registry_type, "EventRegistry") ||
      !ready_event_type(event_type, "vesk.Event", "Event", "VESK event object", nullptr) ||
      !ready_event_type(thread_event_type, "vesk.ThreadEvent", "ThreadEvent", "VESK thread event object",
                        &event_type) ||
      !ready_event_type(stop_event_type, "vesk.StopEvent", "StopEvent", "VESK stop event object", &thread_event_type) ||
      !ready_event_type(signal_event_type, "vesk.SignalEvent", "SignalEvent", "VESK signal event object",
                        &stop_event_type) ||
      !ready_event_type(breakpoint_event_type, "vesk.BreakpointEvent", "BreakpointEvent",
                        "VESK breakpoint stop event object", &stop_event_type) ||
      !ready_event_type(continue_event_type, "vesk.ContinueEvent", "ContinueEvent", "VESK continue event object",
                        &thread_event_type) ||
      !ready_event_type(exited_event_type, "vesk.ExitedEvent", "ExitedEvent", "VESK exited event object",
                        &event_type) ||
      !ready_event_type(new_objfile_event_type, "vesk.NewObjFileEvent", "NewObjFileEvent",
                        "VESK new object file event object", &event_type))
    return false;

  events_state &e = events();
  e.module = py_ref(PyModule_New("_vesk.events"));
  if (!e.module) return false;
  struct named {
    const char *name;
    py_ref *registry;
  };
  for (const named &n : {named{"stop", &e.stop}, named{"cont", &e.cont}, named{"exited", &e.exited},
                         named{"new_objfile", &e.new_objfile}}) {
    *n.registry = make_registry();
    if (!*n.registry || PyModule_AddObjectRef(e.module.get(), n.name, n.registry->get()) != 0) return false;
  }
  if (PyDict_SetItemString(PyImport_GetModuleDict(), "_vesk.events", e.module.get()) != 0 ||
      PyModule_AddObjectRef(python().vesk_module, "events", e.module.get()) != 0)
    return false;
  return true;
}

void veskpy_attach_event_observers() {
  observers().normal_stop.attach(python_on_normal_stop);
  observers().target_resumed.attach(python_on_resume);
  observers().inferior_exit.attach(python_inferior_exit);
  observers().new_objfile.attach(python_new_objfile);
}

} // namespace vesk
