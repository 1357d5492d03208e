// The guard of the module's functions: each calling form reaches its function with the arguments Python gave it on
// the main thread, is refused on another, and a form the guard does not know is refused when the table is readied.
#include "vesk/python/python_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace vesk {
namespace {

// Turns the arguments of each Python calling form into text, so that a test can see exactly what
// reached the C function. The suite starts an interpreter, notes the main thread and has the guard
// prepare the function table; outcome() then builds a function object from a table entry, calls it
// and returns the result or the error as text. The same rows run on the main thread, where the
// arguments must arrive, and on a second thread, where each call must be refused. The interpreter
// and the prepared table are shared by all tests of the suite.
PyObject *varargs(PyObject *, PyObject *args) { return PyUnicode_FromFormat("%R", args); }
PyObject *keywords(PyObject *, PyObject *args, PyObject *kwargs) {
  return PyUnicode_FromFormat("%R %R", args, kwargs ? kwargs : Py_None);
}
// Python passes a null argument for METH_NOARGS, and the guard has to hand it on as null.
PyObject *no_arguments(PyObject *, PyObject *nothing) { return PyUnicode_FromString(nothing ? "set" : "null"); }
PyObject *one_argument(PyObject *, PyObject *argument) { return PyUnicode_FromFormat("%R", argument); }
// Reading the last argument needs a count of at least one: (1, 2, 3) gives "3 3".
PyObject *fast(PyObject *, PyObject *const *args, Py_ssize_t count) {
  return PyUnicode_FromFormat("%zd %R", count, args[count - 1]);
}
// Keyword values follow the positional ones in args but are not in count. For (1, 2) with k=3 the
// array is 1, 2, 3 and count is 2, so args[count] is the 3.
PyObject *fast_keywords(PyObject *, PyObject *const *args, Py_ssize_t count, PyObject *names) {
  return PyUnicode_FromFormat("%zd %R %R %R", count, args[count - 1], names ? names : Py_None,
                              names ? args[count] : Py_None);
}
PyObject *method(PyObject *, PyTypeObject *defining, PyObject *const *args, size_t count, PyObject *names) {
  return PyUnicode_FromFormat("%s %zd %R %R", defining->tp_name, Py_ssize_t(count), args[count - 1],
                              names ? names : Py_None);
}

// Function objects keep a pointer to their entry, so the table has to outlive them. The entry with
// a null name ends it.
PyMethodDef functions[] = {
    {"varargs", varargs, METH_VARARGS, nullptr},
    {"keywords", python_method(keywords), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"no_arguments", no_arguments, METH_NOARGS, nullptr},
    {"one_argument", one_argument, METH_O, nullptr},
    {"fast", python_method(fast), METH_FASTCALL, nullptr},
    {"fast_keywords", python_method(fast_keywords), METH_FASTCALL | METH_KEYWORDS, nullptr},
    {"method", python_method(method), METH_METHOD | METH_FASTCALL | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

struct call {
  const char *function, *arguments, *keywords, *expected;
};
constexpr call calls[] = {
    {"varargs", "(1, 2)", nullptr, "(1, 2)"},
    {"keywords", "(1,)", "{'k': 3}", "(1,) {'k': 3}"},
    {"keywords", "(1,)", nullptr, "(1,) None"},
    {"no_arguments", "()", nullptr, "null"},
    {"one_argument", "(5,)", nullptr, "5"},
    {"fast", "(1, 2, 3)", nullptr, "3 3"},
    {"fast_keywords", "(1, 2)", "{'k': 3}", "2 2 ('k',) 3"},
    {"method", "(1, 2)", "{'k': 3}", "object 2 2 ('k',)"},
};

class MainThreadGuard : public testing::Test {
protected:
  // The interpreter must run before the table is guarded, and the main thread is noted from the
  // thread that later runs the tests.
  static void SetUpTestSuite() {
    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    config.install_signal_handlers = 0;
    ASSERT_FALSE(PyStatus_Exception(Py_InitializeFromConfig(&config)));
    PyConfig_Clear(&config);
    veskpy_note_main_thread();
    ASSERT_TRUE(veskpy_guard_functions(functions));
  }
  // What the interpreter holds is given back, for the leak checker.
  static void TearDownTestSuite() { Py_FinalizeEx(); }

  static py_ref function(const char *name) {
    // The null name of the last entry is tested first, since a std::string cannot be built from
    // it. A METH_METHOD function needs a defining class, here object, or Python refuses to create
    // it.
    for (PyMethodDef &definition : functions)
      if (definition.ml_name != nullptr && std::string(definition.ml_name) == name)
        return py_ref(definition.ml_flags & METH_METHOD
                          ? PyCMethod_New(&definition, nullptr, nullptr, &PyBaseObject_Type)
                          : PyCFunction_New(&definition, nullptr));
    return py_ref();
  }

  static py_ref evaluate(const char *text) {
    py_ref globals(PyDict_New());
    PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
    return py_ref(PyRun_String(text, Py_eval_input, globals.get(), globals.get()));
  }

  /// What calling C gives: its result's text, or the text of the error it raised.
  static std::string outcome(const call &c) {
    py_ref callee = function(c.function);
    py_ref arguments = evaluate(c.arguments);
    py_ref keywords = c.keywords ? evaluate(c.keywords) : py_ref();
    // An empty keywords reference gives a null pointer, which PyObject_Call takes as no keywords.
    py_ref result(callee && arguments ? PyObject_Call(callee.get(), arguments.get(), keywords.get()) : nullptr);
    if (!result) {
      PyObject *type, *value, *traceback;
      // Fetching clears the pending error and hands over the three references, which the py_refs
      // then release.
      PyErr_Fetch(&type, &value, &traceback);
      py_ref owned_type(type), owned_value(value), owned_traceback(traceback);
      py_ref text(PyObject_Str(value ? value : type));
      return std::string(type ? reinterpret_cast<PyTypeObject *>(type)->tp_name : "?") + ": " +
             (text ? PyUnicode_AsUTF8(text.get()) : "?");
    }
    return PyUnicode_AsUTF8(result.get());
  }
};

TEST_F(MainThreadGuard, EachCallingFormGetsItsArguments) {
  for (const call &c : calls) EXPECT_EQ(outcome(c), c.expected) << c.function;
}

TEST_F(MainThreadGuard, EachCallingFormIsRefusedOnAnotherThread) {
  // The main thread gives up the interpreter lock here; otherwise the other thread would wait for
  // it forever while this one waits in join().
  PyThreadState *main_state = PyEval_SaveThread();
  std::thread other([] {
    PyGILState_STATE state = PyGILState_Ensure();
    for (const call &c : calls)
      EXPECT_EQ(outcome(c), "RuntimeError: vesk can be called only from the debugger's main thread; other threads "
                            "must use vesk.post_event")
          << c.function;
    PyGILState_Release(state);
  });
  other.join();
  // The lock is taken back only after the join, when the other thread no longer needs it.
  PyEval_RestoreThread(main_state);
}

TEST_F(MainThreadGuard, UnknownCallingFlagsAreRefused) {
  // METH_NOARGS is 4 and METH_O is 8, which gives the 0xc in the message.
  PyMethodDef unknown[] = {
      {"both", one_argument, METH_O | METH_NOARGS, nullptr},
      {nullptr, nullptr, 0, nullptr},
  };
  EXPECT_FALSE(veskpy_guard_functions(unknown));
  ASSERT_TRUE(PyErr_ExceptionMatches(PyExc_SystemError));
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  py_ref owned_type(type), owned_value(value), owned_traceback(traceback);
  py_ref text(PyObject_Str(value));
  EXPECT_STREQ(PyUnicode_AsUTF8(text.get()), "cannot guard both of the vesk module: unknown calling flags 0xc");
  // A refused entry keeps its own function and is not left half guarded.
  EXPECT_EQ(unknown[0].ml_meth, one_argument);
}

} // namespace
} // namespace vesk
