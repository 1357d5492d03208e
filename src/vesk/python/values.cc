// `vesk.Value`: a debugger value seen from Python. Python's operators run the debugger's own arithmetic,
// comparison, casts, member access, subscripts and calls into the program; Python numbers and strings become
// values of the architecture's types.

#include "vesk/python/value_objects.h"

#include "vesk/python/type_objects.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/language.h"
#include "vesk/run/infcall.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_copy.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/expression.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_history.h"

#include <climits>
#include <unordered_set>
#include <vector>

namespace vesk {

// Wraps a debugger value in a Python object and maps Python's protocols onto debugger operations.
// The type object starts out zero-filled; veskpy_initialize_values fills its slots before any
// object is made from it. An operand from a script goes through convert_value_from_python, the
// debugger's own function does the work, and value_to_value_object wraps the result. Debugger code
// runs inside python_result, run_debugger_code or catch_exception, so that its errors come back to
// Python as exceptions and do not unwind through the interpreter.
PyTypeObject value_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

namespace {

// The state behind one Python object. The caches belong to that object alone, so two objects
// holding the same value each build their own.
struct value_state {
  // Set by make_value_object right after allocation. The methods dereference it without a null
  // check, so an object must not reach a script before it is set.
  value_ref_ptr value;
  /// Caches of the attributes, filled on first use.
  py_ref address, type, dynamic_type;
};
using value_object = python_object<value_state>;

/// Every live value object, so that their types can be saved from an object file that goes away.
std::unordered_set<value_object *> &values_in_python() {
  // A function-local static is built on first call, so the set exists by the time the first object
  // is inserted. It holds plain pointers and no references, so being listed here does not keep an
  // object alive.
  static std::unordered_set<value_object *> values;
  return values;
}

// Does not check the type: self must already be known to be a vesk.Value. Use
// value_object_to_value for an object of unknown type. The result refers into the object, so it is
// valid only as long as self is.
value_ref_ptr &value_of(PyObject *self) { return object_of<value_object>(self).state.value; }

void valpy_dealloc(PyObject *self) {
  // The entry must go before the object is destroyed, or preserve_python_values would later walk
  // over a dangling pointer.
  values_in_python().erase(static_cast<value_object *>(self));
  destroy_object<value_object>(self);
}

// The one place that creates these objects, for the base type and for Python subclasses alike, so
// that each one enters the live set. The new object shares v with the caller; nothing is copied
// here. Returns null when allocation fails.
PyObject *make_value_object(PyTypeObject *type, const value_ref_ptr &v) {
  value_object *object = allocate_object<value_object>(type);
  if (object == nullptr) return nullptr;
  object->state.value = v;
  values_in_python().insert(object);
  return object;
}

/// The debugger errors of `convert_value_from_python`: KeyboardInterrupt for a quit, RuntimeError otherwise.
void convert_error_plainly(const vesk_exception &exception) {
  // A quit is kept apart from other errors so that an interrupt during a conversion reaches the
  // script as KeyboardInterrupt, which a plain "except Exception" does not swallow.
  PyErr_SetString(exception.reason == RETURN_QUIT ? PyExc_KeyboardInterrupt : PyExc_RuntimeError,
                  exception.message.c_str());
}

/// A Python int as a value of the smallest of the architecture's `long`, `long long` and `unsigned long long`
/// that holds it; OverflowError when none does.
value_ref_ptr integer_value(PyObject *object, veskarch *arch) {
  const builtin_type &builtins = get_builtin_type(arch);
  int overflow = 0;
  // On overflow this call sets no Python exception; it reports the direction in overflow instead,
  // 1 for too large and -1 for too small. The code below has to handle both cases itself.
  const long long number = PyLong_AsLongLongAndOverflow(object, &overflow);
  if (overflow == 0) {
    // -1 is both a legitimate number and the error return, so only a pending Python exception
    // tells them apart.
    if (number == -1 && PyErr_Occurred()) return value_ref_ptr();
    const unsigned long_bits = 8 * builtins.builtin_long->length;
    // The program's long may be narrower than the host's. With a 4-byte long, long_bits is 32 and
    // long_max is 2147483647, so 2147483647 becomes a long and 2147483648 a long long. At 64 bits
    // the shift would overflow the host type, so LLONG_MAX is used directly, and everything that
    // reaches this point fits long.
    const long long long_max = long_bits >= 64 ? LLONG_MAX : (1LL << (long_bits - 1)) - 1;
    type *t = number >= -long_max - 1 && number <= long_max ? builtins.builtin_long : builtins.builtin_long_long;
    return value_from_longest(t, number);
  }
  if (overflow > 0) {
    // Reached for numbers above LLONG_MAX. 9223372036854775808, which is 2 to the 63rd, fits and
    // becomes an unsigned long long; 2 to the 64th does not, and Python's own OverflowError is
    // left set for the caller.
    const unsigned long long unsigned_number = PyLong_AsUnsignedLongLong(object);
    if (!PyErr_Occurred()) return value_from_ulongest(builtins.builtin_unsigned_long_long, unsigned_number);
    return value_ref_ptr();
  }
  // Only numbers below LLONG_MIN get here. No exception is pending yet, so it must be set before
  // returning null.
  PyErr_SetString(PyExc_OverflowError, "int too big to convert");
  return value_ref_ptr();
}

// Tries the Python types in turn and returns null with a Python error set when a conversion fails.
// Debugger errors may be thrown out of it, so it is to be called through
// convert_value_from_python, which catches them.
value_ref_ptr convert_one(PyObject *object) {
  python_state &p = python();
  veskarch *arch = p.python_veskarch;
  // Must come before the integer test: Python's bool is a subclass of int, so True would otherwise
  // become a long rather than the language's boolean type.
  if (PyBool_Check(object))
    return value_from_longest(language_bool_type(p.python_language, arch), object == Py_True ? 1 : 0);
  if (PyLong_Check(object)) return integer_value(object, arch);
  if (PyFloat_Check(object)) {
    const double number = PyFloat_AsDouble(object);
    if (number == -1 && PyErr_Occurred()) return value_ref_ptr();
    return value_from_double(get_builtin_type(arch).builtin_double, number);
  }
  if (veskpy_is_string(object)) {
    std::optional<std::string> text = python_string_to_target_string(object);
    if (!text) return value_ref_ptr();
    // The length is passed explicitly, so a Python string with embedded null characters is not cut
    // at the first one.
    return value_cstring(reinterpret_cast<const uint8_t *>(text->data()), text->size(),
                         language_string_char_type(p.python_language, arch));
  }
  if (value *v = value_object_to_value(object)) return value_copy(*v);
  if (veskpy_is_lazy_string(object)) {
    // Reading the string is left to the object's own Python method "value", and its result is then
    // unwrapped like any other vesk.Value. When the method raises, its exception is passed on.
    py_ref result(PyObject_CallMethod(object, "value", nullptr));
    if (!result) return value_ref_ptr();
    value *v = value_object_to_value(result.get());
    return v ? value_copy(*v) : value_ref_ptr();
  }
  PyErr_Format(PyExc_TypeError, "Could not convert Python object: %S.", object);
  return value_ref_ptr();
}

} // namespace

PyObject *value_to_value_object(const value_ref_ptr &v) { return make_value_object(&value_object_type, v); }

// Returns a borrowed pointer: the Python object still owns the value, so the caller must keep that
// object alive while using it.
value *value_object_to_value(PyObject *object) {
  if (!veskpy_is_value_object(object)) return nullptr;
  return value_of(object).get();
}

// Accepts Python subclasses as well as the exact type, which is what lets value_of be used on
// them.
bool veskpy_is_value_object(PyObject *object) { return PyObject_TypeCheck(object, &value_object_type); }

value_ref_ptr convert_value_from_python(PyObject *object) {
  if (object == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "obj != NULL");
  value_ref_ptr result;
  // Two kinds of failure meet here. A thrown debugger error is turned into a Python exception,
  // while a Python error raised inside convert_one is already pending and simply shows up as a
  // null result. Either way callers need only test for null and return, without setting an error
  // of their own.
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { result = convert_one(object); })) {
    convert_error_plainly(*caught);
    return value_ref_ptr();
  }
  return result;
}

void preserve_python_values(objfile *owner, copied_types &table) {
  // Relies on the live set being complete: an object missing from it would keep a value whose
  // types still belong to the departing object file. The table is shared across all the calls made
  // for this one owner.
  for (value_object *object : values_in_python())
    if (object->state.value) preserve_one_value(*object->state.value, owner, table);
}

namespace {

// Construction and attributes.

PyObject *valpy_new(PyTypeObject *subtype, PyObject *args, PyObject *kwargs) {
  // Arguments are checked by hand rather than parsed, so keyword arguments are refused as well; an
  // empty keyword dictionary is accepted.
  if (PyTuple_Size(args) != 1 || (kwargs != nullptr && PyDict_Size(kwargs) != 0)) {
    PyErr_SetString(PyExc_TypeError, "Value object creation takes only 1 argument");
    return nullptr;
  }
  value_ref_ptr v = convert_value_from_python(PyTuple_GetItem(args, 0));
  if (!v) return nullptr;
  // Passes subtype on rather than value_object_type, so that a call to a Python subclass returns
  // an instance of that subclass.
  PyObject *object = make_value_object(subtype, v);
  if (object == nullptr) PyErr_SetString(PyExc_MemoryError, "Could not allocate memory to create Value object.");
  return object;
}

// A value without an address, such as the result of an arithmetic operation, reads as None rather
// than raising. That None is cached too, so a later read does not try again.
PyObject *valpy_get_address(PyObject *self, void *) {
  py_ref &cache = object_of<value_object>(self).state.address;
  if (!cache) {
    value_ref_ptr address;
    auto caught = catch_exception(RETURN_MASK_ALL, [&] {
      value_mark mark;
      address = value_addr(*value_of(self));
    });
    cache = caught || !address ? py_ref::new_reference(Py_None) : py_ref(value_to_value_object(address));
    if (!cache) return nullptr;
  }
  // Copying the cache takes a second reference and release hands it to the caller, so the object
  // keeps its own. The other cached attributes do the same.
  return py_ref(cache).release();
}

PyObject *valpy_get_type(PyObject *self, void *) {
  py_ref &cache = object_of<value_object>(self).state.type;
  // When the type object cannot be made the cache stays empty, so null goes back to Python now and
  // the next read tries again.
  if (!cache) cache = py_ref(type_to_type_object(value_of(self)->type));
  return py_ref(cache).release();
}

/// The run-time type of a struct, or of the struct a pointer or reference points to; the static type otherwise.
struct type *dynamic_type_of(value &v) {
  // Returns null when no run-time type is found, and the caller then falls back to the static
  // type. The pointer or reference is put back around the type found: a Base pointer to an object
  // that is really a Derived gives pointer to Derived, not Derived. Following the pointer can
  // throw, so this must run inside run_debugger_code.
  value_mark mark;
  type *t = check_typedef(v.type);
  if ((t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) &&
      check_typedef(t->target())->code() == TYPE_CODE_STRUCT) {
    value_ref_ptr target = value_ind(v);
    type *real = value_rtti_type(*target).type;
    if (real == nullptr) return nullptr;
    return t->code() == TYPE_CODE_PTR ? lookup_pointer_type(real) : lookup_reference_type(real);
  }
  if (t->code() == TYPE_CODE_STRUCT) return value_rtti_type(v).type;
  return nullptr;
}

PyObject *valpy_get_dynamic_type(PyObject *self, void *) {
  py_ref &cache = object_of<value_object>(self).state.dynamic_type;
  if (!cache) {
    type *found = nullptr;
    if (!run_debugger_code([&] { found = dynamic_type_of(*value_of(self)); })) return nullptr;
    // The fallback uses the value's declared type, not the one with typedefs stripped, so a script
    // still sees the typedef name. An error above returns before this line and caches nothing.
    cache = py_ref(type_to_type_object(found ? found : value_of(self)->type));
  }
  return py_ref(cache).release();
}

PyObject *valpy_get_is_optimized_out(PyObject *self, void *) {
  bool optimized_out = false;
  if (!run_debugger_code([&] { optimized_out = value_optimized_out(*value_of(self)); })) return nullptr;
  return PyBool_FromLong(optimized_out);
}

PyObject *valpy_get_is_lazy(PyObject *self, void *) { return PyBool_FromLong(value_of(self)->lazy); }

// Methods.

PyObject *valpy_fetch_lazy(PyObject *self, PyObject *) {
  // The lazy test makes repeated calls harmless: a value already read is left as it is.
  if (!run_debugger_code([&] {
        if (value_of(self)->lazy) value_fetch_lazy(*value_of(self));
      }))
    return nullptr;
  Py_RETURN_NONE;
}

using cast_function = value_ref_ptr (*)(struct type *, value &);

// The common body of the three casts, which differ only in the function passed in. The type
// argument is checked before any debugger code runs.
PyObject *valpy_do_cast(PyObject *self, PyObject *args, cast_function cast) {
  PyObject *type_argument;
  if (!PyArg_ParseTuple(args, "O", &type_argument)) return nullptr;
  type *t = type_object_to_type(type_argument);
  if (t == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Argument must be a type.");
    return nullptr;
  }
  // The wrapping happens inside the callback too, while the temporary value returned by the cast
  // is still held.
  return python_result([&] { return value_to_value_object(cast(t, *value_of(self))); });
}

PyObject *valpy_cast(PyObject *self, PyObject *args) { return valpy_do_cast(self, args, value_cast); }
PyObject *valpy_dynamic_cast(PyObject *self, PyObject *args) { return valpy_do_cast(self, args, value_dynamic_cast); }
PyObject *valpy_reinterpret_cast(PyObject *self, PyObject *args) {
  return valpy_do_cast(self, args, value_reinterpret_cast);
}

PyObject *valpy_dereference(PyObject *self, PyObject *) {
  return python_result([&] { return value_to_value_object(value_ind(*value_of(self))); });
}

// Differs from dereference in following C++ references as well as pointers; dereference hands
// everything to value_ind. Typedefs are stripped for the test only.
PyObject *valpy_referenced_value(PyObject *self, PyObject *) {
  return python_result([&] {
    value &v = *value_of(self);
    switch (check_typedef(v.type)->code()) {
    case TYPE_CODE_PTR: return value_to_value_object(value_ind(v));
    case TYPE_CODE_REF: return value_to_value_object(coerce_ref(v));
    // error throws, so control never falls out of the switch and no return is needed after it.
    default: error("Trying to get the referenced value from a value which is neither a pointer nor a reference.");
    }
  });
}

PyObject *valpy_lazy_string(PyObject *self, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"encoding", "length", nullptr};
  const char *encoding = nullptr;
  // -1 stands for a length the script did not give, and a null encoding likewise; both are passed
  // on unchanged.
  long long length = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|sL", const_cast<char **>(keywords), &encoding, &length))
    return nullptr;
  return python_result([&]() -> PyObject * {
    value_mark mark;
    value_ref_ptr v = value_of(self);
    // A pointer is followed, so the string starts where it points; any other value is itself the
    // string. A char pointer holding 0x1000 gives address 0x1000 and type char, while a char[6]
    // stored at 0x2000 gives address 0x2000 and type char[6].
    if (check_typedef(v->type)->code() == TYPE_CODE_PTR) v = value_ind(*v);
    return veskpy_create_lazy_string_object(value_address(*v), length, encoding, v->type);
  });
}

PyObject *valpy_string(PyObject *self, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"encoding", "errors", "length", nullptr};
  const char *encoding = nullptr, *errors = nullptr;
  int length = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|ssi", const_cast<char **>(keywords), &encoding, &errors, &length))
    return nullptr;
  language_defn::string_contents contents;
  // The language decides how many bytes make up the string and which charset they are in; length
  // is -1 unless the script gave one.
  if (!run_debugger_code([&] { contents = current_language()->get_string(*value_of(self), length); })) return nullptr;
  // An encoding from the script wins, and an empty one counts as not given. The pointer may refer
  // into contents, which therefore has to live until the decoding below is done.
  const char *charset = encoding != nullptr && *encoding != '\0' ? encoding : contents.charset.c_str();
  return PyUnicode_Decode(reinterpret_cast<const char *>(contents.bytes.data()), Py_ssize_t(contents.bytes.size()),
                          charset, errors);
}

// Python's protocols.

PyObject *valpy_str(PyObject *self) {
  // Output is collected in memory and turned into a Python string only after the debugger code has
  // succeeded, so a failure halfway through printing returns an exception and no partial text.
  string_file stream;
  if (!run_debugger_code([&] {
        value_print_options options = get_user_print_options();
        // Changes only this local copy of the user's options.
        options.deref_ref = false;
        common_val_print(value_of(self).get(), stream, 0, options, python().python_language);
      }))
    return nullptr;
  return host_string_to_python_string(stream.string()).release();
}

Py_hash_t valpy_hash(PyObject *self) { return Py_hash_t(reinterpret_cast<intptr_t>(self)); }

// Makes len() fail with an explicit error. Truth tests are not affected, because Python consults
// nb_bool before the length.
Py_ssize_t valpy_length(PyObject *) {
  PyErr_SetString(PyExc_NotImplementedError, "Invalid operation on vesk.Value.");
  return -1;
}

PyObject *valpy_getitem(PyObject *self, PyObject *key);

// Python calls this slot for deletion as well as assignment, so "del v[key]" is refused in the
// same way.
int valpy_setitem(PyObject *, PyObject *, PyObject *) {
  PyErr_SetString(PyExc_NotImplementedError, "Setting of struct elements is not currently supported.");
  return -1;
}

PyObject *valpy_call(PyObject *self, PyObject *args, PyObject *) {
  value_ref_ptr function = value_of(self);
  type *t = nullptr;
  if (!run_debugger_code([&] { t = check_typedef(function->type); })) return nullptr;
  // Only a function itself can be called; a pointer to a function has a different type code and is
  // refused here. Typedefs have already been stripped.
  if (t->code() != TYPE_CODE_FUNC) {
    PyErr_SetString(PyExc_RuntimeError, "Value is not callable (not TYPE_CODE_FUNC).");
    return nullptr;
  }
  if (!PyTuple_Check(args)) {
    PyErr_SetString(PyExc_TypeError, "Inferior arguments must be provided in a tuple.");
    return nullptr;
  }
  std::vector<value_ref_ptr> arguments;
  for (Py_ssize_t i = 0; i < PyTuple_Size(args); ++i) {
    // Arguments are converted one by one before the program is touched, so one that does not
    // convert stops the call before anything runs.
    value_ref_ptr argument = convert_value_from_python(PyTuple_GetItem(args, i));
    if (!argument) return nullptr;
    arguments.push_back(std::move(argument));
  }
  return python_result([&] {
    value_mark mark;
    // Plain pointers for the call; the arguments vector owns the values and outlives it.
    std::vector<value *> pointers;
    for (const value_ref_ptr &argument : arguments) pointers.push_back(argument.get());
    return value_to_value_object(call_function_by_hand(*function, pointers));
  });
}

// Arithmetic.

enum valpy_opcode {
  VALPY_ADD,
  VALPY_SUB,
  VALPY_MUL,
  VALPY_DIV,
  VALPY_REM,
  VALPY_POW,
  VALPY_LSH,
  VALPY_RSH,
  VALPY_BITAND,
  VALPY_BITOR,
  VALPY_BITXOR
};

/// The type with typedefs and one level of reference stripped.
type *arithmetic_type(value &v) {
  // The result only serves to choose a case in binop; the operands themselves are passed on with
  // their references intact.
  type *t = check_typedef(v.type);
  if (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  return t;
}

value_ref_ptr binop(valpy_opcode opcode, value &left, value &right) {
  static constexpr exp_opcode plain[] = {BINOP_ADD,         BINOP_SUB,         BINOP_MUL,        BINOP_DIV,
                                         BINOP_REM,         BINOP_EXP,         BINOP_LSH,        BINOP_RSH,
                                         BINOP_BITWISE_AND, BINOP_BITWISE_IOR, BINOP_BITWISE_XOR};
  // Pointer arithmetic is picked out first and everything else goes to value_binop. For a pointer
  // p, both p + 3 and 3 + p become value_ptradd(p, 3), and p - 2 becomes value_ptradd(p, -2). Two
  // pointers subtract to a long. An integer minus a pointer matches no case and falls through to
  // value_binop.
  type *ltype = arithmetic_type(left), *rtype = arithmetic_type(right);
  const bool lpointer = ltype->code() == TYPE_CODE_PTR, rpointer = rtype->code() == TYPE_CODE_PTR;
  if (opcode == VALPY_ADD) {
    if (lpointer && is_integral_type(rtype)) return value_ptradd(left, value_as_long(right));
    if (rpointer && is_integral_type(ltype)) return value_ptradd(right, value_as_long(left));
  } else if (opcode == VALPY_SUB) {
    if (lpointer && rpointer)
      return value_from_longest(get_builtin_type(python().python_veskarch).builtin_long, value_ptrdiff(left, right));
    if (lpointer && is_integral_type(rtype)) return value_ptradd(left, -value_as_long(right));
  }
  return value_binop(left, right, plain[opcode]);
}

PyObject *valpy_binop(valpy_opcode opcode, PyObject *self, PyObject *other) {
  // Python calls a number slot when either operand is a vesk.Value, so in 5 + v the self argument
  // is the int 5. Both sides therefore go through the conversion, and value_of must not be used on
  // self here.
  value_ref_ptr left = convert_value_from_python(self);
  if (!left) return nullptr;
  value_ref_ptr right = convert_value_from_python(other);
  if (!right) return nullptr;
  return python_result([&] {
    value_mark mark;
    return value_to_value_object(binop(opcode, *left, *right));
  });
}

// Python's slots carry no operation code, so each operator gets its own instance with the code
// fixed at compile time.
template <valpy_opcode Opcode> PyObject *valpy_arith(PyObject *self, PyObject *other) {
  return valpy_binop(Opcode, self, other);
}

PyObject *valpy_power(PyObject *self, PyObject *other, PyObject *modulus) {
  // Python passes None here for v ** 2 and for the two-argument pow; only pow(v, 2, 5) supplies a
  // modulus.
  if (modulus != Py_None) {
    PyErr_SetString(PyExc_NotImplementedError, "Invalid operation on vesk.Value.");
    return nullptr;
  }
  return valpy_binop(VALPY_POW, self, other);
}

PyObject *valpy_negative(PyObject *self) {
  return python_result([&] { return value_to_value_object(value_neg(*value_of(self))); });
}

// Returns a new Python object that shares the same underlying value.
PyObject *valpy_positive(PyObject *self) { return value_to_value_object(value_of(self)); }

PyObject *valpy_absolute(PyObject *self) {
  return python_result([&] {
    value &v = *value_of(self);
    // The zero has the value's own type, so the comparison follows that type's rules. For -5 the
    // test holds and value_neg gives 5; for 7 it fails and the same value is wrapped again.
    value_ref_ptr zero = value_zero(v.type, not_lval);
    return value_to_value_object(value_less(v, *zero) ? value_neg(v) : value_of(self));
  });
}

PyObject *valpy_invert(PyObject *self) {
  return python_result([&] { return value_to_value_object(value_complement(*value_of(self))); });
}

int valpy_nonzero(PyObject *self) {
  // Types not tested below, such as structs, keep this default and count as true.
  bool nonzero = true;
  if (!run_debugger_code([&] {
        value &v = *value_of(self);
        type *t = check_typedef(v.type);
        if (is_integral_type(t) || t->code() == TYPE_CODE_PTR)
          nonzero = value_as_long(v) != 0;
        else if (t->code() == TYPE_CODE_FLT)
          nonzero = value_as_double(v) != 0;
        else if (t->code() == TYPE_CODE_DECFLOAT)
          nonzero = !decimal_is_zero(value_contents(v).data(), int(t->length), veskarch_byte_order(get_type_arch(t)));
      }))
    return -1;
  // The slot returns an int: 1 or 0 for the answer, and -1, returned above, for an error.
  return nonzero;
}

/// Python 3 has one integer conversion, which accepts pointers too, as the `long` conversion did.
PyObject *valpy_int(PyObject *self) {
  // The signedness matters for large numbers: an unsigned 64-bit value with all bits set comes
  // from value_as_long as -1, and the cast to an unsigned type makes it 18446744073709551615
  // again. Pointers take the same path, so a high address does not turn negative.
  return python_result([&] {
    value &v = *value_of(self);
    type *t = check_typedef(v.type);
    if (!is_integral_type(t) && t->code() != TYPE_CODE_PTR) error("Cannot convert value to int.");
    // Python's int has no bounds, so an unsigned value keeps its high bit as a value bit.
    if (t->is_unsigned() || t->code() == TYPE_CODE_PTR) return vesk_py_object_from_ulongest(ULONGEST(value_as_long(v)));
    return vesk_py_object_from_longest(value_as_long(v));
  });
}

PyObject *valpy_float(PyObject *self) {
  return python_result([&] {
    value &v = *value_of(self);
    // Only binary floating types pass. An integer value is refused here, so a script has to cast
    // it first.
    if (check_typedef(v.type)->code() != TYPE_CODE_FLT) error("Cannot convert value to float.");
    return PyFloat_FromDouble(double(value_as_double(v)));
  });
}

PyObject *valpy_richcompare(PyObject *self, PyObject *other, int op) {
  // None would not convert, so it is handled before the conversion. It ranks below every value: v
  // == None and v < None are false, v != None and v > None are true.
  if (other == Py_None) {
    switch (op) {
    case Py_LT:
    case Py_LE:
    case Py_EQ: Py_RETURN_FALSE;
    case Py_NE:
    case Py_GT:
    case Py_GE: Py_RETURN_TRUE;
    default: PyErr_SetString(PyExc_NotImplementedError, "Invalid operation on vesk.Value."); return nullptr;
    }
  }
  value_ref_ptr right = convert_value_from_python(other);
  if (!right) return nullptr;
  bool result = false;
  if (!run_debugger_code([&] {
        value_mark mark;
        value &left = *value_of(self);
        // Only "less" and "equal" are needed: "greater" swaps the operands, and the two inclusive
        // forms try "less" first and then "equal". For 5 < v Python calls this with v as self and
        // the operator turned round to Py_GT.
        switch (op) {
        case Py_LT: result = value_less(left, *right); break;
        case Py_LE: result = value_less(left, *right) || value_equal(left, *right); break;
        case Py_EQ: result = value_equal(left, *right); break;
        case Py_NE: result = !value_equal(left, *right); break;
        case Py_GT: result = value_less(*right, left); break;
        case Py_GE: result = value_less(*right, left) || value_equal(left, *right); break;
        }
      }))
    return nullptr;
  return PyBool_FromLong(result);
}

// Subscripts.

/// A `vesk.Field` key: the member it names in this value, cast to a base class for a base-class field.
PyObject *field_of_value(PyObject *self, PyObject *field) {
  // All the attributes are read through Python before the debugger work at the end, and each read
  // can raise, so each is checked at once. By the time the lookup runs, exactly one of three ways
  // is chosen: base class, member name or bit position.
  py_ref parent(PyObject_GetAttrString(field, "parent_type"));
  if (!parent) return nullptr;
  type *parent_type = type_object_to_type(parent.get());
  if (parent_type == nullptr) {
    PyErr_SetString(PyExc_TypeError, "'parent_type' attribute of vesk.Field object is not avesk.Type object.");
    return nullptr;
  }
  bool contained = false;
  if (!run_debugger_code([&] {
        type *t = check_typedef(value_of(self)->type);
        // One pointer or reference is looked through, so a field can be applied to a pointer to
        // the struct as well as to the struct itself.
        if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
        contained = (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION) &&
                    types_equal(t, check_typedef(parent_type));
      }))
    return nullptr;
  // Without this check a field of an unrelated struct could match by name, or by bit position pick
  // out whatever member happens to lie there.
  if (!contained) {
    PyErr_SetString(PyExc_TypeError, "Invalid lookup for a field not contained in the value.");
    return nullptr;
  }
  py_ref is_base(PyObject_GetAttrString(field, "is_base_class"));
  if (!is_base) return nullptr;
  const int base = PyObject_IsTrue(is_base.get());
  if (base < 0) return nullptr;
  py_ref name(PyObject_GetAttrString(field, "name"));
  if (!name) return nullptr;
  std::optional<long> bitpos;
  // A nameless member, such as an anonymous union, can be identified only by where it lies, so its
  // bit position is required. For other fields bitpos is neither read nor needed.
  if (!base && name.get() == Py_None) {
    if (!PyObject_HasAttrString(field, "bitpos")) {
      PyErr_SetString(PyExc_AttributeError, "vesk.Field object has no name and no 'bitpos' attribute.");
      return nullptr;
    }
    py_ref position(PyObject_GetAttrString(field, "bitpos"));
    long number;
    if (!position || !vesk_py_int_as_long(position.get(), &number)) return nullptr;
    bitpos = number;
  }
  py_ref field_type_object(PyObject_GetAttrString(field, "type"));
  if (!field_type_object) return nullptr;
  type *field_type = type_object_to_type(field_type_object.get());
  if (field_type == nullptr) {
    PyErr_SetString(PyExc_TypeError, "'type' attribute of vesk.Field object is not a vesk.Type object.");
    return nullptr;
  }
  std::optional<std::string> member;
  // Here the optional left empty by a failed conversion means a pending Python error. For a base
  // class or a nameless field it stays empty on purpose, and the lookup below relies on that.
  if (!base && name.get() != Py_None && !(member = python_string_to_host_string(name.get()))) return nullptr;
  return python_result([&] {
    value_ref_ptr v = value_of(self);
    if (base) {
      // The base type takes the same shape as the value: a pointer to Derived is cast to pointer
      // to Base, a reference to a reference, and a struct to the base struct itself.
      type *t = check_typedef(v->type);
      type *target = t->code() == TYPE_CODE_PTR   ? lookup_pointer_type(field_type)
                     : t->code() == TYPE_CODE_REF ? lookup_reference_type(field_type)
                                                  : field_type;
      return value_to_value_object(value_cast(target, *v));
    }
    if (member) return value_to_value_object(value_struct_elt(v, nullptr, *member, nullptr, "struct/class/union"));
    return value_to_value_object(value_struct_elt_bitpos(v, int(*bitpos), field_type, "struct/class/union"));
  });
}

PyObject *valpy_getitem(PyObject *self, PyObject *key) {
  // Strings are tested first, since convert_value_from_python would accept one too and turn it
  // into an array value instead of a member name.
  if (veskpy_is_string(key)) {
    std::optional<std::string> name = python_string_to_host_string(key);
    if (!name) return nullptr;
    return python_result([&] {
      value_ref_ptr v = value_of(self);
      return value_to_value_object(value_struct_elt(v, nullptr, *name, nullptr, "struct/class/union"));
    });
  }
  if (veskpy_is_field(key)) return field_of_value(self, key);
  // Any other key is an index. Because it is converted like an operand, a vesk.Value serves as
  // well as a Python int.
  value_ref_ptr index = convert_value_from_python(key);
  if (!index) return nullptr;
  return python_result([&] {
    // A reference is followed first, so a reference to an array can be subscripted like the array.
    // The type check then comes before value_subscript, so that other types get a clear message.
    value_ref_ptr v = coerce_ref(*value_of(self));
    const type_code code = check_typedef(v->type)->code();
    if (code != TYPE_CODE_ARRAY && code != TYPE_CODE_PTR) error("Cannot subscript requested type.");
    return value_to_value_object(value_subscript(*v, value_as_long(*index)));
  });
}

// Module function.

PyObject *veskpy_history(PyObject *, PyObject *args) {
  int number;
  if (!PyArg_ParseTuple(args, "i", &number)) return nullptr;
  return python_result([&] { return value_to_value_object(access_value_history(number)); });
}

PyMethodDef value_methods[] = {
    {"cast", python_method(valpy_cast), METH_VARARGS, "Cast the value to the supplied type."},
    {"dynamic_cast", python_method(valpy_dynamic_cast), METH_VARARGS,
     "dynamic_cast (vesk.Type) -> vesk.Value\nCast the value to the supplied type, as if by the C++ dynamic_cast "
     "operator."},
    {"reinterpret_cast", python_method(valpy_reinterpret_cast), METH_VARARGS,
     "reinterpret_cast (vesk.Type) -> vesk.Value\nCast the value to the supplied type, as if by the C++\n"
     "reinterpret_cast operator."},
    {"dereference", python_method(valpy_dereference), METH_NOARGS, "Dereferences the value."},
    {"referenced_value", python_method(valpy_referenced_value), METH_NOARGS,
     "Return the value referenced by a TYPE_CODE_REF or TYPE_CODE_PTR value."},
    {"lazy_string", python_method(valpy_lazy_string), METH_VARARGS | METH_KEYWORDS,
     "lazy_string ([encoding]  [, length]) -> lazy_string\nReturn a lazy string representation of the value."},
    {"string", python_method(valpy_string), METH_VARARGS | METH_KEYWORDS,
     "string ([encoding] [, errors] [, length]) -> string\nReturn Unicode string representation of the value."},
    {"fetch_lazy", python_method(valpy_fetch_lazy), METH_NOARGS,
     "Fetches the value from the inferior, if it was lazy."},
    {nullptr, nullptr, 0, nullptr},
};

// The setters are all null, which makes the attributes read-only: assigning to one raises
// AttributeError. The last, all-null entry ends the table.
PyGetSetDef value_getset[] = {
    {"address", valpy_get_address, nullptr, "The address of the value.", nullptr},
    {"is_optimized_out", valpy_get_is_optimized_out, nullptr,
     "Boolean telling whether the value is optimized out (i.e., not available).", nullptr},
    {"type", valpy_get_type, nullptr, "Type of the value.", nullptr},
    {"dynamic_type", valpy_get_dynamic_type, nullptr, "Dynamic type of the value.", nullptr},
    {"is_lazy", valpy_get_is_lazy, nullptr,
     "Boolean telling whether the value is lazy (not fetched yet\nfrom the inferior).  A lazy value is fetched when "
     "needed, or when\nthe \"fetch_lazy()\" method is called.",
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Must have static storage, as the type object keeps a pointer to it. It is filled slot by slot in
// veskpy_initialize_values, which does not depend on the order of the slots in Python's struct.
PyNumberMethods value_number_methods = {};
// Positional: length, then subscript, then assignment, in the order Python declares them.
PyMappingMethods value_mapping_methods = {valpy_length, valpy_getitem, valpy_setitem};

} // namespace

PyMethodDef veskpy_value_functions[] = {
    {"history", python_method(veskpy_history), METH_VARARGS, "Return a value from history."},
    {nullptr, nullptr, 0, nullptr},
};

// Every slot has to be set before veskpy_add_type at the end, because Python derives methods such
// as __add__ from the slots when a type is made ready; a slot filled later would have no such
// method. Returns what veskpy_add_type reports.
bool veskpy_initialize_values() {
  PyNumberMethods &n = value_number_methods;
  n.nb_add = valpy_arith<VALPY_ADD>;
  n.nb_subtract = valpy_arith<VALPY_SUB>;
  n.nb_multiply = valpy_arith<VALPY_MUL>;
  n.nb_remainder = valpy_arith<VALPY_REM>;
  n.nb_power = valpy_power;
  n.nb_negative = valpy_negative;
  n.nb_positive = valpy_positive;
  n.nb_absolute = valpy_absolute;
  n.nb_bool = valpy_nonzero;
  n.nb_invert = valpy_invert;
  n.nb_lshift = valpy_arith<VALPY_LSH>;
  n.nb_rshift = valpy_arith<VALPY_RSH>;
  n.nb_and = valpy_arith<VALPY_BITAND>;
  n.nb_xor = valpy_arith<VALPY_BITXOR>;
  n.nb_or = valpy_arith<VALPY_BITOR>;
  n.nb_int = valpy_int;
  n.nb_float = valpy_float;
  // Both divisions are the debugger's, which divides as the language does.
  n.nb_true_divide = valpy_arith<VALPY_DIV>;
  n.nb_floor_divide = valpy_arith<VALPY_DIV>;

  PyTypeObject &t = value_object_type;
  t.tp_name = "vesk.Value";
  t.tp_basicsize = sizeof(value_object);
  t.tp_dealloc = valpy_dealloc;
  t.tp_as_number = &value_number_methods;
  t.tp_as_mapping = &value_mapping_methods;
  t.tp_hash = valpy_hash;
  t.tp_call = valpy_call;
  t.tp_str = valpy_str;
  // The base-type flag lets scripts subclass vesk.Value, which is why valpy_new and
  // veskpy_is_value_object allow for subtypes.
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = "VESK value object";
  t.tp_richcompare = valpy_richcompare;
  t.tp_methods = value_methods;
  t.tp_getset = value_getset;
  t.tp_new = valpy_new;
  return veskpy_add_type(t, "Value");
}

} // namespace vesk
