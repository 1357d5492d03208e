// `vesk.Inferior`, `vesk.InferiorThread` and `vesk.Membuf`: the debugged programs, their threads and the memory
// that scripts read from them. Each inferior and thread has one object while it lives; afterwards the object says
// that it no longer exists.

#include "vesk/python/inferior_objects.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace vesk {

namespace {

// Presents the debugged programs, their threads and copies of their memory as Python objects. The
// two maps in caches () hold one object per live inferior and thread; the conversion functions
// fill them on first use, and observers empty them when the debugger drops the entity. An object
// that a script still holds then has a null pointer in its state, which valid_inferior and
// valid_thread turn into a Python error. Inferior and thread objects refer to each other, so the
// removal handlers also have to undo those links.
PyTypeObject inferior_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             thread_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             membuf_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

struct inferior_state {
  // Not owned. Null once the inferior has been removed, which is how is_valid () and
  // valid_inferior recognise a dead object.
  inferior *inf = nullptr;
  /// The thread objects, most recently added first.
  std::vector<py_ref> threads;
};
using inferior_object = python_object<inferior_state>;

// The thread object holds a strong reference to its inferior object, whose list holds one back.
// These types do not take part in Python's cycle collection, so the loop ends only when
// thread_gone or inferior_gone takes the thread out of the list.
struct thread_state {
  thread_info *thread = nullptr;
  // Empty when no inferior had the thread's process id at the time the object was made.
  py_ref inf_obj;
};
using thread_object = python_object<thread_state>;

// A copy of program memory taken when it was read. The buffer must keep its size once a memoryview
// has been made, because views point straight into it.
struct membuf_state {
  std::vector<uint8_t> buffer;
  // Where the bytes came from; used only in the printed description.
  CORE_ADDR addr = 0;
};
using membuf_object = python_object<membuf_state>;

/// The one object of each live inferior and thread.
struct object_caches {
  std::unordered_map<const inferior *, py_ref> inferiors;
  std::unordered_map<const thread_info *, py_ref> threads;
};
object_caches &caches() {
  // Allocated once and never destroyed, so that no static destructor drops Python references at
  // exit, when the interpreter may already be finished.
  static auto *c = new object_caches;
  return *c;
}

// Returns null with the Python error already set, so a caller only has to return its own failure
// value at once.
inferior *valid_inferior(PyObject *self) {
  inferior *inf = object_of<inferior_object>(self).state.inf;
  if (inf == nullptr) PyErr_SetString(PyExc_RuntimeError, "Inferior no longer exists.");
  return inf;
}
thread_info *valid_thread(PyObject *self) {
  thread_info *thread = object_of<thread_object>(self).state.thread;
  if (thread == nullptr) PyErr_SetString(PyExc_RuntimeError, "Thread no longer exists.");
  return thread;
}
// Keeping the objects in step with the debugger.

void add_thread_object(thread_info *thread) {
  // Threads that appear before the interpreter is ready are passed over here; veskpy_adopt_threads
  // picks them up later.
  if (!python().vesk_python_initialized) return;
  python_gate gate;
  // The new reference is dropped on return, and the cache and the inferior's list keep their own.
  // An observer has no script to raise to, so a failure is printed.
  py_ref object(thread_to_thread_object(thread));
  if (!object) veskpy_print_stack();
}

void thread_gone(thread_info *thread, int) {
  if (!python().vesk_python_initialized) return;
  auto found = caches().threads.find(thread);
  // The thread may have no object, for instance when inferior_gone has already dropped its entry.
  if (found == caches().threads.end()) return;
  python_gate gate;
  // Moved out before the erase, so that the object outlives its cache entry and its state can
  // still be changed below.
  py_ref object = std::move(found->second);
  caches().threads.erase(found);
  thread_state &s = object_of<thread_object>(object.get()).state;
  // A script may still hold the object; from here on its methods raise instead of following a dead
  // pointer.
  s.thread = nullptr;
  if (s.inf_obj) {
    auto &list = object_of<inferior_object>(s.inf_obj.get()).state.threads;
    // Takes the object out of the inferior's list, which breaks the reference loop. Comparing
    // addresses is enough, as there is one object per thread.
    std::erase_if(list, [&](const py_ref &entry) { return entry.get() == object.get(); });
  }
}

void inferior_gone(inferior *inf) {
  if (!python().vesk_python_initialized) return;
  auto found = caches().inferiors.find(inf);
  if (found == caches().inferiors.end()) return;
  python_gate gate;
  // Keeps the inferior object alive to the end of the function, even if the thread objects
  // released below held the other references to it.
  py_ref object = std::move(found->second);
  caches().inferiors.erase(found);
  inferior_state &s = object_of<inferior_object>(object.get()).state;
  s.inf = nullptr;
  for (py_ref &entry : s.threads) {
    thread_state &t = object_of<thread_object>(entry.get()).state;
    // The cache entry goes while the list still holds its own reference, so t stays usable for the
    // next line. Erasing comes first because the thread pointer is the key.
    if (t.thread != nullptr) caches().threads.erase(t.thread);
    t.thread = nullptr;
  }
  // Breaks the loops between the inferior and its threads. A thread object that a script kept
  // still refers to the inferior object, but both now report themselves invalid.
  s.threads.clear();
}

// vesk.Inferior.

PyObject *infpy_get_num(PyObject *self, void *) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  return PyLong_FromLong(inf->num);
}
PyObject *infpy_get_pid(PyObject *self, void *) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  return PyLong_FromLong(inf->pid);
}
PyObject *infpy_get_was_attached(PyObject *self, void *) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  return PyBool_FromLong(inf->attach_flag);
}
PyObject *infpy_is_valid(PyObject *self, PyObject *) {
  // Reads the state directly and not through valid_inferior, because a dead object must answer
  // False here and not raise.
  return PyBool_FromLong(object_of<inferior_object>(self).state.inf != nullptr);
}

PyObject *infpy_threads(PyObject *self, PyObject *) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  (void)inf;
  // Refreshing can report new or finished threads, and the observers then change this very list.
  // It must therefore be finished before the size is taken for the tuple.
  if (!run_debugger_code([] { update_thread_list(); })) return nullptr;
  const auto &list = object_of<inferior_object>(self).state.threads;
  py_ref tuple(PyTuple_New(Py_ssize_t(list.size())));
  if (!tuple) return nullptr;
  // Each entry is copied to gain a reference of its own, which the tuple takes over; the list
  // keeps its references.
  for (size_t i = 0; i < list.size(); ++i) PyTuple_SET_ITEM(tuple.get(), Py_ssize_t(i), py_ref(list[i]).release());
  return tuple.release();
}

// Copies the memory into a Membuf object and returns a memoryview of it. A length of 0 reads
// nothing and gives an empty view.
PyObject *infpy_read_memory(PyObject *self, PyObject *args, PyObject *kwargs) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  (void)inf;
  static const char *keywords[] = {"address", "length", nullptr};
  PyObject *address_object = nullptr, *length_object = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OO", const_cast<char **>(keywords), &address_object, &length_object))
    return nullptr;
  CORE_ADDR address = 0, length = 0;
  if (!get_addr_from_python(address_object, &address) || !get_addr_from_python(length_object, &length)) return nullptr;
  membuf_object *membuf = allocate_object<membuf_object>(&membuf_object_type);
  if (membuf == nullptr) return nullptr;
  py_ref owner(membuf);
  // The buffer grows as the reads succeed, so that a length past the readable memory fails at its first
  // unreadable byte instead of reserving the whole length first.
  if (!run_debugger_code([&] {
        constexpr CORE_ADDR piece = 64 * 1024;
        std::vector<uint8_t> &buffer = membuf->state.buffer;
        for (CORE_ADDR done = 0; done < length;) {
          // Limits the last piece to what is left: a length of 150000 is read as 65536, 65536 and
          // 18928 bytes.
          const CORE_ADDR step = std::min(piece, length - done);
          buffer.resize(size_t(done + step));
          read_memory(address + done, buffer.data() + done, size_t(step));
          done += step;
        }
      }))
    return nullptr;
  membuf->state.addr = address;
  // The view takes its own reference to the Membuf, so the bytes stay alive after owner drops the
  // one held here.
  return PyMemoryView_FromObject(membuf);
}

// Writes the start of the given buffer, all of it when no length is passed. With an 8-byte buffer,
// a length of 4 writes the first four bytes and a length of 9 is refused.
PyObject *infpy_write_memory(PyObject *self, PyObject *args, PyObject *kwargs) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  (void)inf;
  static const char *keywords[] = {"address", "buffer", "length", nullptr};
  PyObject *address_object = nullptr, *length_object = nullptr;
  Py_buffer buffer;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "Oy*|O", const_cast<char **>(keywords), &address_object, &buffer,
                                   &length_object))
    return nullptr;
  // Releases the buffer on each return below. It is set up only after parsing has succeeded,
  // because on failure the parser has already released what it acquired.
  struct release {
    Py_buffer &b;
    ~release() { PyBuffer_Release(&b); }
  } released{buffer};
  CORE_ADDR address = 0, length = CORE_ADDR(buffer.len);
  if (!get_addr_from_python(address_object, &address)) return nullptr;
  if (length_object != nullptr && !get_addr_from_python(length_object, &length)) return nullptr;
  // The bytes written come from the buffer alone: a longer length would read past its end.
  if (length > CORE_ADDR(buffer.len)) {
    PyErr_Format(PyExc_ValueError, "The length %llu is greater than the buffer's %zd bytes.",
                 static_cast<unsigned long long>(length), buffer.len);
    return nullptr;
  }
  // The notifying form of the write is used, so that the rest of the debugger can learn that
  // memory has changed.
  if (!run_debugger_code(
          [&] { write_memory_with_notification(address, static_cast<const uint8_t *>(buffer.buf), size_t(length)); }))
    return nullptr;
  Py_RETURN_NONE;
}

// Returns the address of a match or None. The arguments are checked before the pattern's buffer is
// acquired, so the early returns have nothing to release.
PyObject *infpy_search_memory(PyObject *self, PyObject *args, PyObject *kwargs) {
  inferior *inf = valid_inferior(self);
  if (inf == nullptr) return nullptr;
  (void)inf;
  static const char *keywords[] = {"address", "length", "pattern", nullptr};
  PyObject *address_object = nullptr, *length_object = nullptr, *pattern_object = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OOO", const_cast<char **>(keywords), &address_object, &length_object,
                                   &pattern_object))
    return nullptr;
  if (!PyObject_CheckBuffer(pattern_object)) {
    PyErr_SetString(PyExc_RuntimeError, "The pattern is not a Python buffer.");
    return nullptr;
  }
  CORE_ADDR start = 0, length = 0;
  if (!get_addr_from_python(address_object, &start) || !get_addr_from_python(length_object, &length)) return nullptr;
  // Must come before the range check, where length - 1 would wrap around to the largest address
  // for a length of 0.
  if (length == 0) {
    PyErr_SetString(PyExc_ValueError, "Search range is empty.");
    return nullptr;
  }
  // The range's last byte must lie within the program's address space, which may be narrower than CORE_ADDR.
  int bits = 64;
  if (!run_debugger_code([&] {
        veskarch *arch = target_veskarch();
        // Without a current architecture the interpreter's own is used, and without that the range
        // is taken as 64 bits wide.
        if (arch == nullptr) arch = python().python_veskarch;
        if (arch != nullptr) bits = veskarch_addr_bit(arch);
      }))
    return nullptr;
  // A shift by 64 is undefined in C++, so full-width addresses take the all-ones value. For 32
  // bits the result is 0xffffffff.
  const CORE_ADDR top = bits >= 64 ? ~CORE_ADDR(0) : (CORE_ADDR(1) << bits) - 1;
  // Compared by subtraction, since start + length could wrap around. With 32-bit addresses and
  // start 0xfffffff0, a length of 0x10 just fits (0xf against 0xf), while 0x11 is refused.
  if (start > top || length - 1 > top - start) {
    PyErr_SetString(PyExc_ValueError, "The search range is too large.");
    return nullptr;
  }
  Py_buffer pattern;
  if (PyObject_GetBuffer(pattern_object, &pattern, PyBUF_SIMPLE) != 0) return nullptr;
  int found = 0;
  CORE_ADDR found_address = 0;
  const bool ok = run_debugger_code([&] {
    found = target_search_memory(start, length, static_cast<const uint8_t *>(pattern.buf), ULONGEST(pattern.len),
                                 found_address);
  });
  // Released before the outcome is looked at, so that a debugger error does not leave the
  // pattern's buffer locked.
  PyBuffer_Release(&pattern);
  if (!ok) return nullptr;
  // A search that failed (the layer has warned already) found nothing.
  if (found != 1) Py_RETURN_NONE;
  return PyLong_FromUnsignedLongLong(found_address);
}

PyGetSetDef inferior_getset[] = {
    {"num", infpy_get_num, nullptr, "ID of inferior, as assigned by VESK.", nullptr},
    {"pid", infpy_get_pid, nullptr, "PID of inferior, as assigned by the OS.", nullptr},
    {"was_attached", infpy_get_was_attached, nullptr, "True if the inferior was created using 'attach'.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef inferior_methods[] = {
    {"is_valid", infpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this inferior is valid, false if not."},
    {"threads", infpy_threads, METH_NOARGS, "Return all the threads of this inferior."},
    {"read_memory", python_method(infpy_read_memory), METH_VARARGS | METH_KEYWORDS,
     "read_memory (address, length) -> buffer\nReturn a buffer object for reading from the inferior's memory."},
    {"write_memory", python_method(infpy_write_memory), METH_VARARGS | METH_KEYWORDS,
     "write_memory (address, buffer [, length])\nWrite the given buffer object to the inferior's memory."},
    {"search_memory", python_method(infpy_search_memory), METH_VARARGS | METH_KEYWORDS,
     "search_memory (address, length, pattern) -> long\nReturn a long with the address of a match, or None."},
    {nullptr, nullptr, 0, nullptr},
};

// vesk.InferiorThread.

PyObject *thpy_get_name(PyObject *self, void *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  // A name stored on the thread wins over the one the target reports. An empty string counts as no
  // name.
  if (!thread->name.empty()) return host_string_to_python_string(thread->name).release();
  return python_result([&]() -> PyObject * {
    const std::optional<std::string> name = target_thread_name(*thread);
    if (!name) Py_RETURN_NONE;
    return host_string_to_python_string(*name).release();
  });
}

int thpy_set_name(PyObject *self, PyObject *value, void *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return -1;
  // Python calls the setter with a null value for a del statement, which must be refused before
  // value is used.
  if (value == nullptr) {
    PyErr_SetString(PyExc_TypeError, "Cannot delete `name' attribute.");
    return -1;
  }
  // None removes the stored name, so that reading the attribute shows the target's name again.
  if (value == Py_None) {
    thread->name.clear();
    return 0;
  }
  if (!veskpy_is_string(value)) {
    PyErr_SetString(PyExc_TypeError, "The value of `name' must be a string.");
    return -1;
  }
  const std::optional<std::string> name = python_string_to_host_string(value);
  if (!name) return -1;
  thread->name = *name;
  return 0;
}

PyObject *thpy_get_num(PyObject *self, void *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  return PyLong_FromLong(thread->num);
}
PyObject *thpy_get_ptid(PyObject *self, void *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  // Py_BuildValue cannot check its arguments: the format expects an int followed by two longs, and
  // has to be changed along with the field types.
  return Py_BuildValue("(ill)", thread->ptid.pid, thread->ptid.lwp, thread->ptid.tid);
}
PyObject *thpy_switch(PyObject *self, PyObject *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  if (!run_debugger_code([&] { switch_to_thread(thread->ptid); })) return nullptr;
  Py_RETURN_NONE;
}
PyObject *thpy_is_stopped(PyObject *self, PyObject *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  return PyBool_FromLong(is_stopped(thread->ptid));
}
PyObject *thpy_is_running(PyObject *self, PyObject *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  return PyBool_FromLong(is_running(thread->ptid));
}
PyObject *thpy_is_exited(PyObject *self, PyObject *) {
  thread_info *thread = valid_thread(self);
  if (thread == nullptr) return nullptr;
  return PyBool_FromLong(is_exited(thread->ptid));
}
// Does not raise for a thread that has gone, unlike is_exited (), which needs a live thread_info.
PyObject *thpy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<thread_object>(self).state.thread != nullptr);
}

PyGetSetDef thread_getset[] = {
    {"name", thpy_get_name, thpy_set_name, "The name of the thread, as set by the user or the OS.", nullptr},
    {"num", thpy_get_num, nullptr, "ID of the thread, as assigned by VESK.", nullptr},
    {"ptid", thpy_get_ptid, nullptr, "ID of the thread, as assigned by the OS.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef thread_methods[] = {
    {"is_valid", thpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this inferior thread is valid, false if not."},
    {"switch", thpy_switch, METH_NOARGS, "switch ()\nMakes this the VESK selected thread."},
    {"is_stopped", thpy_is_stopped, METH_NOARGS, "is_stopped () -> Boolean\nReturn whether the thread is stopped."},
    {"is_running", thpy_is_running, METH_NOARGS, "is_running () -> Boolean\nReturn whether the thread is running."},
    {"is_exited", thpy_is_exited, METH_NOARGS, "is_exited () -> Boolean\nReturn whether the thread is exited."},
    {nullptr, nullptr, 0, nullptr},
};

// vesk.Membuf.

PyObject *mbpy_str(PyObject *self) {
  const membuf_state &s = object_of<membuf_object>(self).state;
  const std::string address = paddress(python().python_veskarch, s.addr);
  return PyUnicode_FromFormat("Memory buffer for address %s, which is %zu bytes long.", address.c_str(),
                              s.buffer.size());
}

int mbpy_getbuffer(PyObject *self, Py_buffer *view, int flags) {
  membuf_state &s = object_of<membuf_object>(self).state;
  // Exports the vector's own storage and makes the view hold a reference to self. The 0 marks it
  // as writable: a script can change this copy, but the program's memory is not touched by that.
  return PyBuffer_FillInfo(view, self, s.buffer.data(), Py_ssize_t(s.buffer.size()), 0, flags);
}

// No release function is needed, as PyBuffer_Release drops the reference that the view holds.
PyBufferProcs membuf_buffer_procs = {mbpy_getbuffer, nullptr};

// Module functions.

PyObject *veskpy_inferiors(PyObject *, PyObject *) {
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  bool ok = true;
  iterate_over_inferiors([&](inferior &inf) {
    py_ref object(inferior_to_inferior_object(&inf));
    // The list takes its own reference, and object drops the first one. The callback returns true
    // on a failure, leaving the Python error set for the return below.
    ok = object && PyList_Append(list.get(), object.get()) == 0;
    return !ok;
  });
  if (!ok) return nullptr;
  return PyList_AsTuple(list.get());
}

PyObject *veskpy_selected_inferior(PyObject *, PyObject *) { return inferior_to_inferior_object(current_inferior()); }

PyObject *veskpy_selected_thread(PyObject *, PyObject *) {
  // Without a selected thread there is nothing to look up, and None is returned, as it is for an
  // id with no known thread.
  thread_info *thread = inferior_ptid() == null_ptid ? nullptr : find_thread_ptid(inferior_ptid());
  if (thread == nullptr) Py_RETURN_NONE;
  return thread_to_thread_object(thread);
}

} // namespace

PyMethodDef veskpy_inferior_functions[] = {
    {"inferiors", veskpy_inferiors, METH_NOARGS,
     "inferiors () -> (vesk.Inferior, ...).\nReturn a tuple containing "
     "all inferiors."},
    {"selected_inferior", veskpy_selected_inferior, METH_NOARGS,
     "Return the inferior corresponding to the current thread."},
    {"selected_thread", veskpy_selected_thread, METH_NOARGS,
     "selected_thread () -> vesk.InferiorThread.\nReturn the selected thread object."},
    {nullptr, nullptr, 0, nullptr},
};

PyObject *inferior_to_inferior_object(inferior *inf) {
  // Indexing creates an empty entry for an inferior not seen before; the reference to it stays
  // good when other entries are added.
  py_ref &slot = caches().inferiors[inf];
  if (!slot) {
    inferior_object *object = allocate_object<inferior_object>(&inferior_object_type);
    if (object == nullptr) {
      // An empty entry must not stay behind: inferior_gone would find it and follow its null
      // object.
      caches().inferiors.erase(inf);
      return nullptr;
    }
    object->state.inf = inf;
    slot = py_ref(object);
  }
  // The copy gives the caller a reference of its own, so releasing the result leaves the cached
  // object alive.
  return py_ref(slot).release();
}

PyObject *thread_to_thread_object(thread_info *thread) {
  if (auto found = caches().threads.find(thread); found != caches().threads.end())
    return py_ref(found->second).release();
  // The inferior object is obtained first, so that a failure there leaves no thread object in the
  // cache. A thread without a known inferior still gets an object, but appears in no inferior's
  // list.
  inferior *inf = find_inferior_pid(thread->ptid.pid);
  py_ref inf_obj(inf ? inferior_to_inferior_object(inf) : nullptr);
  if (inf != nullptr && !inf_obj) return nullptr;
  thread_object *object = allocate_object<thread_object>(&thread_object_type);
  if (object == nullptr) return nullptr;
  py_ref owned(object);
  object->state.thread = thread;
  object->state.inf_obj = inf_obj;
  caches().threads[thread] = owned;
  if (inf_obj) {
    auto &list = object_of<inferior_object>(inf_obj.get()).state.threads;
    // Put at the front to keep the newest first: after threads 1, 2 and 3 are added, the list
    // reads 3, 2, 1.
    list.insert(list.begin(), owned);
  }
  return owned.release();
}

void veskpy_attach_inferior_observers() {
  // The handlers do nothing until the interpreter is marked as initialized, so attaching them
  // before that is harmless.
  observers().new_thread.attach(add_thread_object);
  observers().thread_exit.attach(thread_gone);
  observers().inferior_removed.attach(inferior_gone);
}

void veskpy_adopt_threads() {
  // Has to run after the interpreter is marked as initialized, or add_thread_object returns
  // without doing anything. A thread that already has an object is found in the cache and not
  // listed twice.
  for (const std::unique_ptr<thread_info> &thread : thread_list())
    if (thread->state != THREAD_EXITED) add_thread_object(thread.get());
}

bool veskpy_initialize_inferiors() {

  PyTypeObject &i = inferior_object_type;
  i.tp_name = "vesk.Inferior";
  i.tp_basicsize = sizeof(inferior_object);
  i.tp_dealloc = destroy_object<inferior_object>;
  i.tp_flags = Py_TPFLAGS_DEFAULT;
  i.tp_doc = "VESK inferior object";
  i.tp_getset = inferior_getset;
  i.tp_methods = inferior_methods;

  PyTypeObject &t = thread_object_type;
  t.tp_name = "vesk.InferiorThread";
  t.tp_basicsize = sizeof(thread_object);
  t.tp_dealloc = destroy_object<thread_object>;
  t.tp_flags = Py_TPFLAGS_DEFAULT;
  t.tp_doc = "VESK thread object";
  t.tp_getset = thread_getset;
  t.tp_methods = thread_methods;

  PyTypeObject &m = membuf_object_type;
  m.tp_name = "vesk.Membuf";
  m.tp_basicsize = sizeof(membuf_object);
  m.tp_dealloc = destroy_object<membuf_object>;
  m.tp_flags = Py_TPFLAGS_DEFAULT;
  m.tp_doc = "VESK memory buffer object";
  m.tp_str = mbpy_str;
  // Makes the type a buffer provider, which PyMemoryView_FromObject in infpy_read_memory depends
  // on.
  m.tp_as_buffer = &membuf_buffer_procs;
  // Stops at the first type that cannot be added and reports failure; the types after it are then
  // not tried.
  return veskpy_add_type(i, "Inferior") && veskpy_add_type(t, "InferiorThread") && veskpy_add_type(m, "Membuf");
}

} // namespace vesk
