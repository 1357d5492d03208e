// `vesk.Objfile`, `vesk.Progspace` and `vesk.Architecture`: the loaded object files and program spaces, each with
// the pretty-printers, frame filters and type printers that scripts register for it, and the architectures with
// their disassembler.

#include "vesk/python/inferior_objects.h"
#include "vesk/python/pretty_printers.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/disassembly.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include "orx/core/architecture.h"

#include <unordered_map>

namespace vesk {

namespace {

// Keeps one Python object for each object file, program space and architecture that has been asked
// for, in caches keyed by the debugger's pointer. Printers and filters that a script registers on
// such an object are therefore found again at the next lookup. The conversion functions create the
// object on first use and afterwards hand out new references to it. When an object file or a
// program space is freed, a hook removes its cache entry and nulls the pointer inside the object,
// which a script may still hold; the getters test for that null. Initialisation also registers two
// functions through which the printers find the lists.
PyTypeObject objfile_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             pspace_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             arch_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

/// What object files and program spaces carry for scripts.
struct printers_state {
  py_ref printers, frame_filters, type_printers;
  // All three containers are made before the result is tested. On false, some may exist and others
  // not, and the caller must drop the whole object.
  bool make() {
    printers = py_ref(PyList_New(0));
    frame_filters = py_ref(PyDict_New());
    type_printers = py_ref(PyList_New(0));
    return printers && frame_filters && type_printers;
  }
};
struct objfile_state {
  // Null once the object file is freed, and from the start in an object that a script made by
  // calling the type.
  objfile *record = nullptr;
  printers_state lists;
};
using objfile_object = python_object<objfile_state>;
struct pspace_state {
  program_space *space = nullptr;
  printers_state lists;
};
using pspace_object = python_object<pspace_state>;
struct arch_state {
  veskarch *arch = nullptr;
};
using arch_object = python_object<arch_state>;

// The caches own references, so an object and the printers registered on it live on when no script
// variable holds it.
struct object_caches {
  std::unordered_map<const objfile *, py_ref> objfiles;
  std::unordered_map<const program_space *, py_ref> spaces;
  std::unordered_map<const veskarch *, py_ref> arches;
};
object_caches &caches() {
  // Never deleted: a destructor run at exit would drop Python references when the interpreter may
  // already have ended.
  static auto *c = new object_caches;
  return *c;
}

// Serves both the cache and scripts that call `vesk.Objfile()`. An object made by a script has
// working containers but no record, and it is not in the cache, so its printers are never
// collected.
PyObject *objfile_tp_new(PyTypeObject *type, PyObject *, PyObject *) {
  objfile_object *object = allocate_object<objfile_object>(type);
  // `Py_CLEAR` drops the object and sets the pointer to null, so a failure returns null.
  if (object != nullptr && !object->state.lists.make()) Py_CLEAR(object);
  return object;
}
PyObject *pspace_tp_new(PyTypeObject *type, PyObject *, PyObject *) {
  pspace_object *object = allocate_object<pspace_object>(type);
  if (object != nullptr && !object->state.lists.make()) Py_CLEAR(object);
  return object;
}

// Only the first type is tested; any other object is taken for a program space, so callers must
// pass one of the two kinds.
printers_state &lists_of(PyObject *self) {
  if (PyObject_TypeCheck(self, &objfile_object_type)) return object_of<objfile_object>(self).state.lists;
  return object_of<pspace_object>(self).state.lists;
}

/// The getter and setter of one container, with the messages of its owner's kind.
struct container {
  // A pointer to member, so that one getter and one setter serve all three containers of both
  // kinds of object.
  py_ref printers_state::*member;
  bool (*check)(PyObject *);
  const char *wrong_kind, *cannot_delete;
};
bool is_list(PyObject *o) { return PyList_Check(o); }
bool is_dict(PyObject *o) { return PyDict_Check(o); }

// The order of the rows counts: `CONTAINERS` picks printers, frame filters and type printers as
// rows 0, 1 and 2.
const container objfile_containers[] = {
    {&printers_state::printers, is_list, "The pretty_printers attribute must be a list.",
     "Cannot delete the pretty_printers attribute."},
    {&printers_state::frame_filters, is_dict, "The frame_filters attribute must be a dictionary.",
     "Cannot delete the frame filters attribute."},
    {&printers_state::type_printers, is_list, "The type_printers attribute must be a list.",
     "Cannot delete the type_printers attribute."},
};
// Same order of rows as above; only the wording of the messages differs.
const container pspace_containers[] = {
    {&printers_state::printers, is_list, "the pretty_printers attribute must be a list",
     "cannot delete the pretty_printers attribute"},
    {&printers_state::frame_filters, is_dict, "the frame filter attribute must be a dictionary",
     "cannot delete the frame filter attribute"},
    {&printers_state::type_printers, is_list, "the type_printers attribute must be a list",
     "cannot delete the type_printers attribute"},
};

PyObject *get_container(PyObject *self, void *closure) {
  const container &c = *static_cast<const container *>(closure);
  // Hands out the container itself, not a copy, so a script that appends to it changes what is
  // registered without calling the setter.
  return py_ref(lists_of(self).*c.member).release();
}
int set_container(PyObject *self, PyObject *value, void *closure) {
  const container &c = *static_cast<const container *>(closure);
  // Python calls a setter with a null value for `del`, so this must be tested before the kind is
  // checked.
  if (value == nullptr) {
    PyErr_SetString(PyExc_TypeError, c.cannot_delete);
    return -1;
  }
  if (!c.check(value)) {
    PyErr_SetString(PyExc_TypeError, c.wrong_kind);
    return -1;
  }
  // Keeps the script's own list or dictionary and releases the previous one; later changes the
  // script makes to it take effect here.
  lists_of(self).*c.member = py_ref::new_reference(value);
  return 0;
}

// The row's address travels as the closure, which is a plain `void *`, hence the cast; the getter
// and setter turn it back into a pointer to const.
#define CONTAINERS(table)                                                                                              \
  {"pretty_printers", get_container, set_container, "Pretty printers.", const_cast<container *>(&table[0])},           \
      {"frame_filters", get_container, set_container, "Frame Filters.", const_cast<container *>(&table[1])}, {         \
    "type_printers", get_container, set_container, "Type printers.", const_cast<container *>(&table[2])                \
  }

PyObject *objfpy_get_filename(PyObject *self, void *) {
  const objfile *record = object_of<objfile_object>(self).state.record;
  if (record == nullptr) Py_RETURN_NONE;
  return host_string_to_python_string(objfile_name(*record)).release();
}
PyObject *objfpy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<objfile_object>(self).state.record != nullptr);
}
PyObject *pspy_get_filename(PyObject *self, void *) {
  const program_space *space = object_of<pspace_object>(self).state.space;
  // None covers two cases: the program space is gone, or it has no main symbol file.
  if (space == nullptr || space->symfile_object_file == nullptr) Py_RETURN_NONE;
  return host_string_to_python_string(objfile_name(*space->symfile_object_file)).release();
}

PyGetSetDef objfile_getset[] = {
    {"filename", objfpy_get_filename, nullptr, "The objfile's filename, or None.", nullptr},
    CONTAINERS(objfile_containers),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyMethodDef objfile_methods[] = {
    {"is_valid", objfpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this object file is valid, false if not."},
    {nullptr, nullptr, 0, nullptr},
};
PyGetSetDef pspace_getset[] = {
    {"filename", pspy_get_filename, nullptr, "The progspace's main filename, or None.", nullptr},
    CONTAINERS(pspace_containers),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

void objfile_freed(objfile *record) {
  // After the interpreter ended nothing of it is touched again.
  if (!python().vesk_python_initialized) return;
  auto found = caches().objfiles.find(record);
  // An object file that no script or hook ever asked about has no entry, and there is nothing to
  // update.
  if (found == caches().objfiles.end()) return;
  // Declared before `object`, so it is destroyed after it: the reference is dropped while the gate
  // is still held.
  python_gate gate;
  // Moved out before the entry is erased. If the cache held the last reference, erasing first
  // would destroy the object before its pointer could be nulled.
  py_ref object = std::move(found->second);
  caches().objfiles.erase(found);
  object_of<objfile_object>(object.get()).state.record = nullptr;
}

/// Told when a program space's data goes, so that its object stops pointing at it. The key is made before the first
/// program space, as every key of the kind must be.
void pspace_freed(program_space &space, bool &) {
  // After the interpreter ended nothing of it is touched again.
  if (!python().vesk_python_initialized) return;
  auto found = caches().spaces.find(&space);
  if (found == caches().spaces.end()) return;
  python_gate gate;
  // The same order as in `objfile_freed`, for the same reason. A script that still holds the
  // object keeps its lists, but they are no longer collected.
  py_ref object = std::move(found->second);
  caches().spaces.erase(found);
  object_of<pspace_object>(object.get()).state.space = nullptr;
}
// The bool's value is not used; storing one for a space is what gets `pspace_freed` called when
// that space goes.
registry_key<program_space, bool> pspace_watch_key(pspace_freed);

// vesk.Architecture.

veskarch *valid_arch(PyObject *self) {
  veskarch *arch = object_of<arch_object>(self).state.arch;
  // The error is set here, so callers only have to return null.
  if (arch == nullptr) PyErr_SetString(PyExc_RuntimeError, "Architecture is invalid.");
  return arch;
}

PyObject *archpy_name(PyObject *self, PyObject *) {
  veskarch *arch = valid_arch(self);
  if (arch == nullptr) return nullptr;
  const orx_arch_info *info = veskarch_orx_arch_info(arch);
  // An architecture without this information gives an empty name and not an error.
  return host_string_to_python_string(info ? info->printable_name : std::string_view()).release();
}

PyObject *archpy_disassemble(PyObject *self, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"start_pc", "end_pc", "count", nullptr};
  unsigned long long start = 0;
  PyObject *end_object = nullptr, *count_object = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "K|OO", const_cast<char **>(keywords), &start, &end_object,
                                   &count_object))
    return nullptr;
  veskarch *arch = valid_arch(self);
  if (arch == nullptr) return nullptr;
  std::optional<CORE_ADDR> end;
  // None counts as not given, so a script can pass a count alone without choosing an end.
  if (end_object != nullptr && end_object != Py_None) {
    if (!PyLong_Check(end_object)) {
      PyErr_SetString(PyExc_TypeError, "Argument 'end_pc' should be a (long) integer.");
      return nullptr;
    }
    end = PyLong_AsUnsignedLongLongMask(end_object);
    // Equal addresses are allowed: since the end is inclusive, they give the one instruction at
    // that address.
    if (*end < start) {
      PyErr_SetString(PyExc_ValueError,
                      "Argument 'end_pc' should be greater than or equal to the argument 'start_pc'.");
      return nullptr;
    }
  }
  std::optional<long> count;
  if (count_object != nullptr && count_object != Py_None) {
    // A value that is not an integer becomes -1, and so does one too large for a long, so both end
    // in the same TypeError as a negative count.
    const long n = PyLong_Check(count_object) ? PyLong_AsLong(count_object) : -1;
    if (n < 0) {
      PyErr_Clear();
      PyErr_SetString(PyExc_TypeError, "Argument 'count' should be an non-negative integer.");
      return nullptr;
    }
    count = n;
  }
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  CORE_ADDR pc = start;
  long decoded = 0;
  // A Python failure inside the lambda does not make `run_debugger_code` return false, so this
  // flag carries it out; the Python error is already set.
  bool python_failed = false;
  if (!run_debugger_code([&] {
        for (;;) {
          // Tested before decoding, so a count of 0 gives an empty list.
          if (count && decoded >= *count) break;
          // The end is compared with an instruction's first byte. With 4-byte instructions, start
          // 0x1000 and end 0x1004 give those at 0x1000 and 0x1004; then the address is 0x1008 and
          // the loop stops.
          if (end && pc > *end) break;
          // With neither limit given, exactly one instruction is decoded.
          if (!end && !count && decoded == 1) break;
          string_file text;
          const int length = vesk_print_insn(arch, pc, text, nullptr);
          // The cast matters because `Py_BuildValue` is variadic: "K" reads an unsigned long long,
          // and no conversion would be made for it.
          py_ref entry(Py_BuildValue("{s:K,s:s,s:i}", "addr", static_cast<unsigned long long>(pc), "asm",
                                     text.string().empty() ? "<unknown>" : text.string().c_str(), "length", length));
          // The list takes its own reference, so the entry's is dropped at the end of each round.
          if (!entry || PyList_Append(list.get(), entry.get()) != 0) {
            python_failed = true;
            return;
          }
          ++decoded;
          pc += CORE_ADDR(length);
        }
      }))
    return nullptr;
  if (python_failed) return nullptr;
  return list.release();
}

PyMethodDef arch_methods[] = {
    {"name", archpy_name, METH_NOARGS, "name () -> String.\nReturn the name of the architecture as a string value."},
    {"disassemble", python_method(archpy_disassemble), METH_VARARGS | METH_KEYWORDS,
     "disassemble (start_pc [, end_pc [, count]]) -> List.\nReturn a list of at most COUNT disassembled "
     "instructions\nfrom START_PC to END_PC."},
    {nullptr, nullptr, 0, nullptr},
};

// Module functions.

PyObject *veskpy_get_current_progspace(PyObject *, PyObject *) {
  return pspace_to_pspace_object(current_program_space());
}

PyObject *veskpy_progspaces(PyObject *, PyObject *) {
  // Listing creates and caches an object for each program space that had none. If one cannot be
  // made, the whole list is dropped.
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  for (const auto &space : program_spaces()) {
    py_ref object(pspace_to_pspace_object(space.get()));
    if (!object || PyList_Append(list.get(), object.get()) != 0) return nullptr;
  }
  return list.release();
}

PyObject *veskpy_get_current_objfile(PyObject *, PyObject *) {
  if (python().veskpy_current_objfile == nullptr) Py_RETURN_NONE;
  return objfile_to_objfile_object(python().veskpy_current_objfile);
}

PyObject *veskpy_objfiles(PyObject *, PyObject *) {
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  // Covers the current program space only; a script that wants the others has to switch spaces.
  for (const auto &record : current_program_space()->objfiles) {
    py_ref object(objfile_to_objfile_object(record.get()));
    if (!object || PyList_Append(list.get(), object.get()) != 0) return nullptr;
  }
  return list.release();
}

/// The printer lists of the current program space's object files, then of the program space.
std::vector<py_ref> objfile_printer_lists() {
  // Looks only at objects already in the cache: an object file without one cannot have printers,
  // and none is created for it. The returned references keep each list alive while the caller
  // walks it, even if a script replaces the attribute meanwhile.
  std::vector<py_ref> lists;
  for (const auto &record : current_program_space()->objfiles)
    if (auto found = caches().objfiles.find(record.get()); found != caches().objfiles.end())
      lists.push_back(lists_of(found->second.get()).printers);
  return lists;
}
std::vector<py_ref> pspace_printer_lists() {
  // Holds one list at most, and is empty when no script has asked for the current space.
  std::vector<py_ref> lists;
  if (auto found = caches().spaces.find(current_program_space()); found != caches().spaces.end())
    lists.push_back(lists_of(found->second.get()).printers);
  return lists;
}

} // namespace

PyMethodDef veskpy_objfile_functions[] = {
    {"current_progspace", veskpy_get_current_progspace, METH_NOARGS,
     "Return the current Progspace.\nThis is the progspace in which the user is debugging."},
    {"progspaces", veskpy_progspaces, METH_NOARGS, "Return a sequence of all progspaces."},
    {"current_objfile", veskpy_get_current_objfile, METH_NOARGS, "Return the current Objfile being loaded, or None."},
    {"objfiles", veskpy_objfiles, METH_NOARGS, "Return a sequence of all loaded objfiles."},
    {nullptr, nullptr, 0, nullptr},
};

PyObject *objfile_to_objfile_object(objfile *record) {
  // The lookup inserts an empty entry for a new key, which is filled in below.
  py_ref &slot = caches().objfiles[record];
  if (!slot) {
    slot = py_ref(objfile_tp_new(&objfile_object_type, nullptr, nullptr));
    if (!slot) {
      // An empty entry must not stay behind, because `objfile_printer_lists` and `objfile_freed`
      // use what they find without testing it. Erasing it also ends the life of `slot`, so the
      // function returns at once.
      caches().objfiles.erase(record);
      return nullptr;
    }
    object_of<objfile_object>(slot.get()).state.record = record;
  }
  // The copy is the caller's own reference; the cache keeps its one.
  return py_ref(slot).release();
}

PyObject *pspace_to_pspace_object(program_space *space) {
  py_ref &slot = caches().spaces[space];
  if (!slot) {
    slot = py_ref(pspace_tp_new(&pspace_object_type, nullptr, nullptr));
    if (!slot) {
      caches().spaces.erase(space);
      return nullptr;
    }
    object_of<pspace_object>(slot.get()).state.space = space;
    // Without this the entry would outlive the space, and a new space at the same address would be
    // given the old object with its printers.
    space->registry_data.set(pspace_watch_key, true);
  }
  return py_ref(slot).release();
}

PyObject *veskarch_to_arch_object(veskarch *arch) {
  py_ref &slot = caches().arches[arch];
  if (!slot) {
    arch_object *object = allocate_object<arch_object>(&arch_object_type);
    if (object == nullptr) {
      // Takes out the empty entry that the lookup made. Entries that were filled stay for good, so
      // an architecture gives the same object each time.
      caches().arches.erase(arch);
      return nullptr;
    }
    object->state.arch = arch;
    slot = py_ref(object);
  }
  return py_ref(slot).release();
}

// Also accepts null or an object of another type and then returns null without setting a Python
// error, so the caller has to report it.
veskarch *arch_object_to_veskarch(PyObject *object) {
  if (object == nullptr || !PyObject_TypeCheck(object, &arch_object_type)) return nullptr;
  return object_of<arch_object>(object).state.arch;
}

// The result is borrowed: it stays good only while the attribute is not replaced and the object
// lives.
PyObject *objfile_frame_filters(PyObject *object) { return lists_of(object).frame_filters.get(); }

// Only object files need an observer; program spaces are followed through their registry key.
void veskpy_attach_objfile_observers() { observers().free_objfile.attach(objfile_freed); }

bool veskpy_initialize_objfiles() {
  // Object files are registered before the program space, so their lists come first among the
  // sources.
  veskpy_printer_list_sources().push_back(objfile_printer_lists);
  veskpy_printer_list_sources().push_back(pspace_printer_lists);

  PyTypeObject &o = objfile_object_type;
  o.tp_name = "vesk.Objfile";
  o.tp_basicsize = sizeof(objfile_object);
  o.tp_dealloc = destroy_object<objfile_object>;
  o.tp_flags = Py_TPFLAGS_DEFAULT;
  o.tp_doc = "VESK objfile object";
  o.tp_getset = objfile_getset;
  o.tp_methods = objfile_methods;
  // Gives scripts a way to create instances, as for program spaces below; the architecture type
  // sets no such slot here.
  o.tp_new = objfile_tp_new;

  PyTypeObject &p = pspace_object_type;
  p.tp_name = "vesk.Progspace";
  p.tp_basicsize = sizeof(pspace_object);
  p.tp_dealloc = destroy_object<pspace_object>;
  p.tp_flags = Py_TPFLAGS_DEFAULT;
  p.tp_doc = "VESK progspace object";
  p.tp_getset = pspace_getset;
  p.tp_new = pspace_tp_new;

  PyTypeObject &a = arch_object_type;
  a.tp_name = "vesk.Architecture";
  a.tp_basicsize = sizeof(arch_object);
  a.tp_dealloc = destroy_object<arch_object>;
  a.tp_flags = Py_TPFLAGS_DEFAULT;
  a.tp_doc = "VESK architecture object";
  a.tp_methods = arch_methods;
  // Stops at the first type that fails, so the ones after it are not added.
  return veskpy_add_type(o, "Objfile") && veskpy_add_type(p, "Progspace") && veskpy_add_type(a, "Architecture");
}

} // namespace vesk
