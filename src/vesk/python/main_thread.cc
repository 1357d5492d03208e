// The debugger is single-threaded, and scripts' threads may reach it only through `post_event`. Every other entry
// point of the module (its functions, the methods and attributes of each type, and the slots through which Python
// calls a type: creation, arithmetic, comparison, printing, iteration, indexing) is guarded here, as the types and
// function tables are readied, so that a call from another thread raises RuntimeError instead of running debugger
// code under the main thread's feet. An object whose last reference goes away on another thread is handed to the
// main thread, which destroys it. The streams' `write` and `flush` are not guarded either: what another thread writes
// goes to the main thread through the queue of posted callables.

#include "vesk/python/python_internal.h"

#include <array>
#include <map>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vesk {

namespace {

std::thread::id &main_thread() {
  static std::thread::id id;
  return id;
}

constexpr const char off_main_thread_text[] =
    "vesk can be called only from the debugger's main thread; other threads must use vesk.post_event";

/// What a refused call returns: null for an object, -1 for a number or a status; Python's error is set.
template <class R> R refuse() {
  PyErr_SetString(PyExc_RuntimeError, off_main_thread_text);
  if constexpr (std::is_pointer_v<R>)
    return nullptr;
  else
    return R(-1);
}

/// How many functions of one signature can be guarded; the module has a few hundred entry points in all.
constexpr size_t pool_size = 512;

/// The guards of one signature: trampoline N checks the thread and calls original N. Trampolines are made while
/// compiling, since a C function pointer carries nothing that could tell one original from another.
template <class Signature> struct guard_pool;
template <class R, class... A> struct guard_pool<R (*)(A...)> {
  using function = R (*)(A...);
  static inline function originals[pool_size] = {};
  static inline size_t used = 0;
  /// By original, and by trampoline, so that a table or slot guarded twice is guarded once.
  static inline std::map<function, function> guarded;

  template <size_t N> static R trampoline(A... arguments) {
    if (std::this_thread::get_id() != main_thread()) {
      if constexpr (std::is_void_v<R>) {
        // A destructor: the object is brought back to life and the main thread drops it. A subtype made in
        // Python has run its own part of the teardown already (its finaliser, its slots and dictionary), and
        // calls ours last: the main thread does the rest.
        PyObject *self = (arguments, ...);
        if (Py_TYPE(self)->tp_flags & Py_TPFLAGS_HEAPTYPE) {
          veskpy_finish_teardown_on_main_thread(self, originals[N]);
        } else {
          Py_SET_REFCNT(self, 1);
          veskpy_destroy_on_main_thread(self);
        }
        return;
      } else
        return refuse<R>();
    }
    return originals[N](arguments...);
  }

  static const std::array<function, pool_size> &trampolines() {
    static constexpr std::array<function, pool_size> made = make(std::make_index_sequence<pool_size>());
    return made;
  }
  template <size_t... N> static constexpr std::array<function, pool_size> make(std::index_sequence<N...>) {
    return {&trampoline<N>...};
  }

  /// The guard of ORIGINAL; null, with a Python error set, when the pool is used up.
  static function guard(function original) {
    auto found = guarded.find(original);
    if (found != guarded.end()) return found->second;
    if (used == pool_size) {
      PyErr_SetString(PyExc_SystemError, "too many entry points of the vesk module to guard");
      return nullptr;
    }
    originals[used] = original;
    function trampoline = trampolines()[used++];
    guarded.emplace(original, trampoline);
    guarded.emplace(trampoline, trampoline);
    return trampoline;
  }
};

/// Puts the guard of SLOT in its place; an empty slot stays empty.
template <class F> bool guard_slot(F &slot) {
  if (slot == nullptr) return true;
  F guarded = guard_pool<F>::guard(slot);
  if (guarded == nullptr) return false;
  slot = guarded;
  return true;
}

/// Guards METHOD as the C function of its calling form, which its flags give.
template <class Function> bool guard_method_as(PyMethodDef &method) {
  auto function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(method.ml_meth));
  if (!guard_slot(function)) return false;
  method.ml_meth = python_method(function);
  return true;
}

/// The flags that bind a method (to its class, or to nothing) rather than say how it is called.
constexpr int binding_flags = METH_CLASS | METH_STATIC | METH_COEXIST;

bool guard_method(PyMethodDef &method) {
  switch (method.ml_flags & ~binding_flags) {
  case METH_VARARGS:
  case METH_NOARGS:
  case METH_O: return guard_slot(method.ml_meth);
  case METH_VARARGS | METH_KEYWORDS: return guard_method_as<PyCFunctionWithKeywords>(method);
  case METH_FASTCALL: return guard_method_as<_PyCFunctionFast>(method);
  case METH_FASTCALL | METH_KEYWORDS: return guard_method_as<_PyCFunctionFastWithKeywords>(method);
  case METH_METHOD | METH_FASTCALL | METH_KEYWORDS: return guard_method_as<PyCMethod>(method);
  default:
    // Called in a form not known here, the guard would hand the function the wrong arguments.
    PyErr_Format(PyExc_SystemError, "cannot guard %s of the vesk module: unknown calling flags 0x%x", method.ml_name,
                 unsigned(method.ml_flags));
    return false;
  }
}

bool guard_methods(PyMethodDef *table) {
  for (PyMethodDef *method = table; method != nullptr && method->ml_name != nullptr; ++method)
    if (!guard_method(*method)) return false;
  return true;
}

bool guard_attributes(PyGetSetDef *table) {
  for (PyGetSetDef *attribute = table; attribute != nullptr && attribute->name != nullptr; ++attribute)
    if (!guard_slot(attribute->get) || !guard_slot(attribute->set)) return false;
  return true;
}

/// The slots of Python's generic machinery run no debugger code of their own, and stay as they are.
template <class F> bool guard_own_slot(F &slot, F generic) { return slot == generic || guard_slot(slot); }

// The slots of each table of a type's protocols, which are of several signatures.
constexpr std::tuple number_slots{&PyNumberMethods::nb_add,
                                  &PyNumberMethods::nb_subtract,
                                  &PyNumberMethods::nb_multiply,
                                  &PyNumberMethods::nb_remainder,
                                  &PyNumberMethods::nb_divmod,
                                  &PyNumberMethods::nb_power,
                                  &PyNumberMethods::nb_negative,
                                  &PyNumberMethods::nb_positive,
                                  &PyNumberMethods::nb_absolute,
                                  &PyNumberMethods::nb_bool,
                                  &PyNumberMethods::nb_invert,
                                  &PyNumberMethods::nb_lshift,
                                  &PyNumberMethods::nb_rshift,
                                  &PyNumberMethods::nb_and,
                                  &PyNumberMethods::nb_xor,
                                  &PyNumberMethods::nb_or,
                                  &PyNumberMethods::nb_int,
                                  &PyNumberMethods::nb_float,
                                  &PyNumberMethods::nb_inplace_add,
                                  &PyNumberMethods::nb_inplace_subtract,
                                  &PyNumberMethods::nb_inplace_multiply,
                                  &PyNumberMethods::nb_inplace_remainder,
                                  &PyNumberMethods::nb_inplace_power,
                                  &PyNumberMethods::nb_inplace_lshift,
                                  &PyNumberMethods::nb_inplace_rshift,
                                  &PyNumberMethods::nb_inplace_and,
                                  &PyNumberMethods::nb_inplace_xor,
                                  &PyNumberMethods::nb_inplace_or,
                                  &PyNumberMethods::nb_floor_divide,
                                  &PyNumberMethods::nb_true_divide,
                                  &PyNumberMethods::nb_inplace_floor_divide,
                                  &PyNumberMethods::nb_inplace_true_divide,
                                  &PyNumberMethods::nb_index,
                                  &PyNumberMethods::nb_matrix_multiply,
                                  &PyNumberMethods::nb_inplace_matrix_multiply};
constexpr std::tuple sequence_slots{&PySequenceMethods::sq_length,         &PySequenceMethods::sq_concat,
                                    &PySequenceMethods::sq_repeat,         &PySequenceMethods::sq_item,
                                    &PySequenceMethods::sq_ass_item,       &PySequenceMethods::sq_contains,
                                    &PySequenceMethods::sq_inplace_concat, &PySequenceMethods::sq_inplace_repeat};
constexpr std::tuple mapping_slots{&PyMappingMethods::mp_length, &PyMappingMethods::mp_subscript,
                                   &PyMappingMethods::mp_ass_subscript};
// Every slot is in its table; the tables' other fields are nb_reserved, was_sq_slice and was_sq_ass_slice.
static_assert(sizeof(PyNumberMethods) == (std::tuple_size_v<decltype(number_slots)> + 1) * sizeof(void *));
static_assert(sizeof(PySequenceMethods) == (std::tuple_size_v<decltype(sequence_slots)> + 2) * sizeof(void *));
static_assert(sizeof(PyMappingMethods) == std::tuple_size_v<decltype(mapping_slots)> * sizeof(void *));

/// Guards SLOTS of TABLE, in their order; a type without the table has nothing to guard.
template <class Table, class... Slot> bool guard_slots(Table *table, const std::tuple<Slot...> &slots) {
  if (table == nullptr) return true;
  return std::apply([table](auto... slot) { return (guard_slot(table->*slot) && ...); }, slots);
}

} // namespace

void veskpy_note_main_thread() { main_thread() = std::this_thread::get_id(); }

bool veskpy_on_main_thread() { return std::this_thread::get_id() == main_thread(); }

bool veskpy_guard_type(PyTypeObject &t) {
  // The collector's slots and the allocator's run on any thread and touch nothing of the debugger's.
  return guard_slot(t.tp_dealloc) && guard_slot(t.tp_repr) && guard_slot(t.tp_hash) && guard_slot(t.tp_call) &&
         guard_slot(t.tp_str) && guard_own_slot(t.tp_getattro, PyObject_GenericGetAttr) &&
         guard_own_slot(t.tp_setattro, PyObject_GenericSetAttr) && guard_slot(t.tp_richcompare) &&
         guard_own_slot(t.tp_iter, PyObject_SelfIter) && guard_slot(t.tp_iternext) && guard_slot(t.tp_descr_get) &&
         guard_slot(t.tp_descr_set) && guard_slot(t.tp_init) && guard_own_slot(t.tp_new, PyType_GenericNew) &&
         guard_slots(t.tp_as_number, number_slots) && guard_slots(t.tp_as_sequence, sequence_slots) &&
         guard_slots(t.tp_as_mapping, mapping_slots) &&
         (t.tp_as_buffer == nullptr || guard_slot(t.tp_as_buffer->bf_getbuffer)) && guard_methods(t.tp_methods) &&
         guard_attributes(t.tp_getset);
}

bool veskpy_guard_functions(PyMethodDef *table) { return guard_methods(table); }

} // namespace vesk
