// `vesk.Type`, `vesk.Field` and `vesk.TypeIterator`: a debugger type seen from Python, with its fields, derived
// types and template arguments. The types an object file owns are copied off it when it goes away, so that their
// Python objects keep working.

#include "vesk/python/type_objects.h"

#include "vesk/python/value_objects.h"

#include "vesk/languages/cplus/cp_name_parser.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/names.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_copy.h"
#include "vesk/types/type_lookup.h"
#include "vesk/types/type_predicates.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/memory_values.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace vesk {

// Just the object header is set here. veskpy_initialize_types fills in the slots and adds the type
// to the module, so no object of these types can be made before it has run.
PyTypeObject type_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject field_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

namespace {

PyTypeObject type_iterator_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

// The native half of a `vesk.Type`. The type is borrowed, not owned: while OWNER is set, the
// object must also be in that object file's tracked set, and the two are set and cleared together.
struct type_state {
  struct type *type = nullptr;
  /// The object file whose list holds this object, when its type belongs to one.
  objfile *owner = nullptr;
};
using type_object = python_object<type_state>;

/// A field: only its instance dictionary, which holds its data.
struct field_object {
  // Created by field_new and reached by Python through tp_dictoffset, so an ordinary attribute
  // assignment such as the ones in convert_field lands here. It is null only when creating the
  // dictionary failed.
  PyObject_HEAD PyObject *dict;
};

// What an iterator yields for a field: its name, its `vesk.Field`, or a tuple of both.
// make_fielditem does the choosing.
enum veskpy_iter_kind { iter_keys, iter_values, iter_items };
struct type_iterator_state {
  // Index of the next field to hand out; it equals the field count once the iterator is exhausted.
  int field = 0;
  veskpy_iter_kind kind = iter_keys;
  // A strong reference to the `vesk.Type` being walked. The iterator keeps the object rather than
  // the bare type pointer, so that it sees the new pointer when save_objfile_types replaces the
  // type between two steps.
  py_ref source;
};
using type_iterator_object = python_object<type_iterator_state>;

/// The objects of the types an object file owns.
using tracked_types = std::unordered_set<type_object *>;

/// Copies each tracked type off the object file that goes, and lets go of the objects.
void save_objfile_types(objfile &owner, tracked_types &objects) {
  if (!python().vesk_python_initialized) return;
  python_gate gate(get_objfile_arch(owner), python().python_language);
  copied_types table = create_copied_types_hash(&owner);
  // The Python objects stay the same and only their type pointer changes, so references that
  // scripts hold remain valid. A bare type pointer taken from such an object earlier is not
  // updated.
  for (type_object *object : objects) {
    // The table is emptied before each object, so nothing is shared from one copy to the next: two
    // objects that held the same type end up with separate copies. typy_richcompare can still find
    // them equal, because it compares structure when the pointers differ.
    table.copies.clear();
    object->state.type = copy_type_recursive(&owner, object->state.type, table);
    // With no owner left, typy_dealloc will not look for a registry in an object file that is
    // gone.
    object->state.owner = nullptr;
  }
  objects.clear();
}

// Made on the first call and never deleted, so the key stays usable for as long as the process
// runs. Later calls return the same key, which ties the tracked set of an object file to
// save_objfile_types.
registry_key<objfile, tracked_types> &tracked_types_key() {
  static auto *key = new registry_key<objfile, tracked_types>({}, save_objfile_types);
  return *key;
}

} // namespace

// The call is made for its effect alone: it creates the key if nothing has used it yet. Calling it
// again is harmless, and veskpy_initialize_types makes the same call.
void veskpy_register_type_keys() { (void)tracked_types_key(); }

namespace {

// Does not check the object, so SELF must already be known to be a `vesk.Type`. For an arbitrary
// Python object use type_object_to_type, which checks first.
struct type *type_of(PyObject *self) { return object_of<type_object>(self).state.type; }

void typy_dealloc(PyObject *self) {
  type_state &s = object_of<type_object>(self).state;
  // The object must leave the tracked set before its memory goes; otherwise save_objfile_types
  // would later write through a dangling pointer. Objects without an owner were never tracked or
  // have been let go already.
  if (s.owner != nullptr)
    if (tracked_types *objects = s.owner->registry_data.get(tracked_types_key()))
      objects->erase(static_cast<type_object *>(self));
  destroy_object<type_object>(self);
}

} // namespace

// Makes a new Python object on every call, even for a type that already has one, so identity in
// Python says nothing about type identity. A null T gives an object with neither type nor owner;
// convert_field and typy_target deal with a missing type before they get here.
PyObject *type_to_type_object(struct type *t) {
  type_object *object = allocate_object<type_object>(&type_object_type);
  if (object == nullptr) return nullptr;
  object->state.type = t;
  if (objfile *owner = t ? t->owner_objfile() : nullptr) {
    object->state.owner = owner;
    // The set holds plain pointers and takes no reference. Tracking therefore does not keep the
    // object alive, and typy_dealloc has to take it out again.
    owner->registry_data.emplace(tracked_types_key()).insert(object);
  }
  return object;
}

struct type *type_object_to_type(PyObject *object) {
  if (!PyObject_TypeCheck(object, &type_object_type)) return nullptr;
  return type_of(object);
}

bool veskpy_is_field(PyObject *object) { return PyObject_TypeCheck(object, &field_object_type); }

namespace {

// Fields.

void field_dealloc(PyObject *self) {
  // The dictionary may be null here, because field_new drops the half-made object through this
  // function when PyDict_New fails.
  Py_XDECREF(reinterpret_cast<field_object *>(self)->dict);
  Py_TYPE(self)->tp_free(self);
}

// Serves both as tp_new, so scripts can create an empty `vesk.Field`, and as the allocator for
// convert_field. The arguments are ignored.
PyObject *field_new(PyTypeObject *type, PyObject *, PyObject *) {
  PyObject *self = type->tp_alloc(type, 0);
  if (self == nullptr) return nullptr;
  auto *field = reinterpret_cast<field_object *>(self);
  field->dict = PyDict_New();
  if (field->dict == nullptr) {
    Py_DECREF(self);
    return nullptr;
  }
  return self;
}

// Takes over VALUE and releases it on success and failure alike; the object keeps its own
// reference. A null VALUE counts as failure, with the Python error left by whoever tried to make
// it, so callers can pass the result of a constructor straight in.
bool set_attribute(PyObject *object, const char *name, py_ref value) {
  return value && PyObject_SetAttrString(object, name, value.get()) == 0;
}

/// The field I of T as a `vesk.Field`.
PyObject *convert_field(struct type *t, int i) {
  // RESULT owns the half-filled field until the end, so any early return frees it along with the
  // attributes set so far.
  py_ref result(field_new(&field_object_type, nullptr, nullptr));
  if (!result) return nullptr;
  const field &f = t->fields()[size_t(i)];
  PyObject *o = result.get();
  if (!set_attribute(o, "parent_type", py_ref(type_to_type_object(t)))) return nullptr;
  // A static field has no place inside an object, so it gets neither `bitpos` nor `enumval`. For
  // other fields exactly one of the two exists: `enumval` in an enum, `bitpos` elsewhere. Scripts
  // can tell the cases apart by which attribute is present.
  if (!field_is_static(f)) {
    if (t->code() == TYPE_CODE_ENUM) {
      if (!set_attribute(o, "enumval", py_ref(PyLong_FromLongLong(f.loc.enumval)))) return nullptr;
    } else if (!set_attribute(o, "bitpos", py_ref(PyLong_FromLong(f.loc.bitpos)))) {
      return nullptr;
    }
  }
  // An unnamed field has None as its name, not an empty string; field_name follows the same rule
  // for keys.
  py_ref name = f.name.empty() ? py_ref::new_reference(Py_None) : host_string_to_python_string(f.name);
  if (!set_attribute(o, "name", std::move(name))) return nullptr;
  if (!set_attribute(o, "artificial", py_ref(PyBool_FromLong(f.artificial)))) return nullptr;
  // Base classes come first among the fields, so the index decides: with two base classes, fields
  // 0 and 1 are bases and field 2 is the first member. The code is tested first, so that the C++
  // data is read for structs alone.
  const bool is_base = t->code() == TYPE_CODE_STRUCT && i < t->main_type->type_specific.cplus_stuff->n_baseclasses;
  if (!set_attribute(o, "is_base_class", py_ref(PyBool_FromLong(is_base)))) return nullptr;
  if (!set_attribute(o, "bitsize", py_ref(PyLong_FromUnsignedLong(f.bitsize)))) return nullptr;
  // A field without a type gets None, rather than a `vesk.Type` that holds nothing.
  py_ref field_type = f.type ? py_ref(type_to_type_object(f.type)) : py_ref::new_reference(Py_None);
  if (!set_attribute(o, "type", std::move(field_type))) return nullptr;
  return result.release();
}

// Returns a new reference, to None for an unnamed field; a null result means an error, never a
// missing name.
PyObject *field_name(struct type *t, int i) {
  std::string_view name = t->fields()[size_t(i)].name;
  if (name.empty()) Py_RETURN_NONE;
  return host_string_to_python_string(name).release();
}

PyObject *make_fielditem(struct type *t, int i, veskpy_iter_kind kind) {
  switch (kind) {
  case iter_keys: return field_name(t, i);
  case iter_values: return convert_field(t, i);
  case iter_items: {
    py_ref key(field_name(t, i));
    // If the name could not be made, the field is not attempted, and the first error stays the one
    // reported. PyTuple_Pack takes its own references, so KEY and VALUE are released normally on
    // return.
    py_ref value(key ? convert_field(t, i) : nullptr);
    if (!value) return nullptr;
    return PyTuple_Pack(2, key.get(), value.get());
  }
  }
  return nullptr;
}

/// The struct, union or enum behind typedefs, pointers and references.
struct type *typy_get_composite(struct type *t) {
  // Typedefs are stripped again after each pointer or reference, since one may hide behind the
  // other. For a typedef of a pointer to a typedef of a struct, the first pass finds the pointer,
  // the second finds the struct and stops. Any depth of pointers is followed.
  for (;;) {
    if (!run_debugger_code([&] { t = check_typedef(t); })) return nullptr;
    if (t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_REF) break;
    t = t->target();
  }
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION && t->code() != TYPE_CODE_ENUM) {
    PyErr_SetString(PyExc_TypeError, "Type is not a structure, union, or enum type.");
    return nullptr;
  }
  return t;
}

// Iterators.

PyObject *typy_make_iter(PyObject *self, veskpy_iter_kind kind) {
  // Called as a check only: a type that does not lead to a struct, union or enum raises TypeError
  // here, before an iterator is made. The iterator itself walks the fields of the type SELF holds.
  if (typy_get_composite(type_of(self)) == nullptr) return nullptr;
  type_iterator_object *iterator = allocate_object<type_iterator_object>(&type_iterator_object_type);
  if (iterator == nullptr) return nullptr;
  iterator->state.kind = kind;
  iterator->state.source = py_ref::new_reference(self);
  return iterator;
}

// An iterator is its own iterator, as Python's protocol asks, and must return a new reference.
PyObject *typy_iterator_iter(PyObject *self) {
  Py_INCREF(self);
  return self;
}

PyObject *typy_iterator_iternext(PyObject *self) {
  type_iterator_state &s = object_of<type_iterator_object>(self).state;
  // The type is read anew from the source object at each step. If its object file went away since
  // the last one, this is the copy, and the index carries on in it.
  struct type *t = type_of(s.source.get());
  // Null without a Python error set is how tp_iternext signals the end; Python turns it into
  // StopIteration. A null from make_fielditem comes with an error instead.
  if (s.field >= int(t->fields().size())) return nullptr;
  PyObject *item = make_fielditem(t, s.field, s.kind);
  // The position moves on only after success, so a failed step can be tried again on the same
  // field.
  if (item != nullptr) ++s.field;
  return item;
}

/// The iterator collected into a list, over the type with typedefs stripped.
PyObject *typy_fields_items(PyObject *self, veskpy_iter_kind kind) {
  struct type *t = type_of(self), *stripped = t;
  if (!run_debugger_code([&] { stripped = check_typedef(t); })) return nullptr;
  // When there was no typedef to strip, SELF is used directly; otherwise a temporary `vesk.Type`
  // wraps the stripped type. The iterator holds its own reference to that object while the list is
  // built.
  py_ref source = stripped == t ? py_ref::new_reference(self) : py_ref(type_to_type_object(stripped));
  if (!source) return nullptr;
  py_ref iterator(typy_make_iter(source.get(), kind));
  if (!iterator) return nullptr;
  return PySequence_List(iterator.get());
}

PyObject *typy_values(PyObject *self, PyObject *) { return typy_fields_items(self, iter_values); }
PyObject *typy_keys(PyObject *self, PyObject *) { return typy_fields_items(self, iter_keys); }
PyObject *typy_items(PyObject *self, PyObject *) { return typy_fields_items(self, iter_items); }
PyObject *typy_iterkeys(PyObject *self, PyObject *) { return typy_make_iter(self, iter_keys); }
PyObject *typy_itervalues(PyObject *self, PyObject *) { return typy_make_iter(self, iter_values); }
PyObject *typy_iteritems(PyObject *self, PyObject *) { return typy_make_iter(self, iter_items); }
PyObject *typy_iter(PyObject *self) { return typy_make_iter(self, iter_keys); }

// An array would be refused by typy_get_composite, so it is handled apart: the result is a list
// with its field 0, whose type carries the bounds that typy_range reads. Other types go the same
// way as `values`.
PyObject *typy_fields(PyObject *self, PyObject *) {
  struct type *t = type_of(self);
  if (t->code() != TYPE_CODE_ARRAY) return typy_values(self, nullptr);
  py_ref field(convert_field(t, 0));
  if (!field) return nullptr;
  // The "O" format takes a reference of its own, so the one held by FIELD is still released on
  // return.
  return Py_BuildValue("[O]", field.get());
}

// Attributes.

PyObject *typy_get_code(PyObject *self, void *) { return PyLong_FromLong(type_of(self)->code()); }

// An empty name becomes None, so scripts can test for an anonymous type; typy_get_tag does the
// same for the tag.
PyObject *typy_get_name(PyObject *self, void *) {
  std::string_view name = type_of(self)->name();
  if (name.empty()) Py_RETURN_NONE;
  return host_string_to_python_string(name).release();
}

PyObject *typy_get_tag(PyObject *self, void *) {
  std::string_view tag = type_of(self)->main_type->tag_name;
  if (tag.empty()) Py_RETURN_NONE;
  return host_string_to_python_string(tag).release();
}

PyObject *typy_get_sizeof(PyObject *self, void *) {
  struct type *t = type_of(self);
  // An error while resolving leaves the length as it is known.
  catch_exception(RETURN_MASK_ALL, [&] { check_typedef(t); });
  // The length comes from T itself, not from what check_typedef returned. The call above is made
  // for its effect on T, and no Python error is raised if it fails.
  return PyLong_FromUnsignedLong(t->length);
}

// Derived types.

PyObject *wrap_type(const std::function<struct type *()> &make) {
  return python_result([&] { return type_to_type_object(make()); });
}

// Shared by `array` and `vector`. Bounds are inclusive and a single argument is the high one:
// `array(9)` means 0 to 9, ten elements, and `array(1, 3)` means three.
PyObject *typy_array_1(PyObject *self, PyObject *args, bool is_vector) {
  PyObject *low_object, *high_object = nullptr;
  if (!PyArg_ParseTuple(args, "O|O", &low_object, &high_object)) return nullptr;
  long long low = 0, high;
  if (!PyLong_Check(low_object) || (high_object != nullptr && !PyLong_Check(high_object))) {
    PyErr_SetString(PyExc_RuntimeError, "Array bound must be an integer");
    return nullptr;
  }
  if (high_object == nullptr) {
    high = PyLong_AsLongLong(low_object);
  } else {
    low = PyLong_AsLongLong(low_object);
    high = PyLong_AsLongLong(high_object);
  }
  // PyLong_AsLongLong returns -1 for a number that does not fit, which is also a valid bound, so
  // only the pending error tells them apart. One test after the conversions covers both bounds.
  if (PyErr_Occurred()) return nullptr;
  if (high < low) {
    PyErr_SetString(PyExc_ValueError, "Array length must not be negative");
    return nullptr;
  }
  // A type's length has 32 bits; a longer array would be given the length's low bits.
  struct type *element = type_of(self);
  if (!run_debugger_code([&] { element = check_typedef(element); })) return nullptr;
  // Computed unsigned because high - low can overflow a signed 64-bit number. The full range, from
  // the lowest to the highest value, wraps to exactly 0, which the next test refuses.
  const unsigned long long count = static_cast<unsigned long long>(high) - static_cast<unsigned long long>(low) + 1;
  // Dividing avoids overflowing a product. With 4-byte elements the limit is 4294967295 / 4 =
  // 1073741823 elements, so `array(1073741822)` passes and `array(1073741823)` raises ValueError.
  // An element of length 0 must be kept out of the division, and any nonzero count of them fits.
  if (count == 0 || (element->length != 0 && count > UINT32_MAX / element->length)) {
    PyErr_SetString(PyExc_ValueError, "Value out of range.");
    return nullptr;
  }
  return wrap_type([&] {
    // The array is built over the type SELF holds, not over ELEMENT, which has its typedefs
    // stripped and serves for the length check alone.
    if (!is_vector) return lookup_array_range_type(type_of(self), low, high);
    // make_vector_type changes the type it is given, so it is applied to an array made through
    // new_array_range_type and not to the result of the lookup used for plain arrays.
    struct type *vector = new_array_range_type(type_of(self), low, high);
    make_vector_type(vector);
    return vector;
  });
}

PyObject *typy_array(PyObject *self, PyObject *args) { return typy_array_1(self, args, false); }
PyObject *typy_vector(PyObject *self, PyObject *args) { return typy_array_1(self, args, true); }
PyObject *typy_pointer(PyObject *self, PyObject *) {
  return wrap_type([&] { return lookup_pointer_type(type_of(self)); });
}
PyObject *typy_reference(PyObject *self, PyObject *) {
  return wrap_type([&] { return lookup_reference_type(type_of(self)); });
}
PyObject *typy_const(PyObject *self, PyObject *) {
  return wrap_type([&] { return make_cv_type(true, false, type_of(self), nullptr); });
}
PyObject *typy_volatile(PyObject *self, PyObject *) {
  return wrap_type([&] { return make_cv_type(false, true, type_of(self), nullptr); });
}
PyObject *typy_unqualified(PyObject *self, PyObject *) {
  // Both flags false asks for the variant with neither qualifier, so const and volatile are
  // dropped together.
  return wrap_type([&] { return make_cv_type(false, false, type_of(self), nullptr); });
}
PyObject *typy_strip_typedefs(PyObject *self, PyObject *) {
  return wrap_type([&] { return check_typedef(type_of(self)); });
}

PyObject *typy_target(PyObject *self, PyObject *) {
  struct type *target = type_of(self)->target();
  if (target == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Type does not have a target.");
    return nullptr;
  }
  return type_to_type_object(target);
}

PyObject *typy_range(PyObject *self, PyObject *) {
  struct type *t = type_of(self);
  const type_code code = t->code();
  if (code != TYPE_CODE_ARRAY && code != TYPE_CODE_STRING && code != TYPE_CODE_RANGE) {
    PyErr_SetString(PyExc_RuntimeError, "This type does not have a range.");
    return nullptr;
  }
  // A range type carries its bounds itself; an array or string has them on the type of its field
  // 0. When no bounds are found the result is (0, 0), which looks the same as a real range from 0
  // to 0.
  const range_bounds *bounds = nullptr;
  if (code == TYPE_CODE_RANGE)
    bounds = t->main_type->bounds();
  else if (!t->fields().empty() && t->fields()[0].type != nullptr)
    bounds = t->fields()[0].type->main_type->bounds();
  const int64_t low = bounds ? bounds->low : 0, high = bounds ? bounds->high : 0;
  return Py_BuildValue("(LL)", static_cast<long long>(low), static_cast<long long>(high));
}

// Names.

/// The field of the composite type whose name matches KEY; KeyError when none does, null with an error.
PyObject *typy_getitem(PyObject *self, PyObject *key) {
  std::optional<std::string> name = python_string_to_host_string(key);
  if (!name) return nullptr;
  struct type *t = typy_get_composite(type_of(self));
  if (t == nullptr) return nullptr;
  // Fields are tried in order and the first match wins. Unnamed fields are skipped, so the members
  // of an anonymous struct or union are not found through the outer type. The composite's own
  // field list is used, so a key works through typedefs, pointers and references.
  for (size_t i = 0; i < t->fields().size(); ++i)
    if (!t->fields()[i].name.empty() && strcmp_iw(t->fields()[i].name, *name) == 0) return convert_field(t, int(i));
  PyErr_SetObject(PyExc_KeyError, key);
  return nullptr;
}

PyObject *typy_get(PyObject *self, PyObject *args) {
  PyObject *key, *fallback = Py_None;
  if (!PyArg_UnpackTuple(args, "get", 1, 2, &key, &fallback)) return nullptr;
  PyObject *result = typy_getitem(self, key);
  if (result != nullptr) return result;
  // Only a missing key leads to the fallback. Other errors, such as TypeError for a type that has
  // no fields to look up, stay set and reach the script.
  if (!PyErr_ExceptionMatches(PyExc_KeyError)) return nullptr;
  PyErr_Clear();
  // FALLBACK is borrowed from the argument tuple, or is the shared None, while the caller expects
  // a reference of its own.
  Py_INCREF(fallback);
  return fallback;
}

// Follows the convention of sq_contains: 1 for found, 0 for not found, -1 with a Python error set.
// The matching must stay the same as in typy_getitem, or `k in t` and `t[k]` would disagree.
int typy_contains(PyObject *self, PyObject *key) {
  std::optional<std::string> name = python_string_to_host_string(key);
  if (!name) return -1;
  struct type *t = typy_get_composite(type_of(self));
  if (t == nullptr) return -1;
  for (const field &f : t->fields())
    if (!f.name.empty() && strcmp_iw(f.name, *name) == 0) return 1;
  return 0;
}

PyObject *typy_has_key(PyObject *self, PyObject *args) {
  PyObject *key;
  if (!PyArg_ParseTuple(args, "O", &key)) return nullptr;
  const int found = typy_contains(self, key);
  if (found < 0) return nullptr;
  return PyBool_FromLong(found);
}

// The number of fields of the composite type behind SELF. Here -1, not 0, reports an error, as
// Python expects from a length slot.
Py_ssize_t typy_length(PyObject *self) {
  struct type *t = typy_get_composite(type_of(self));
  if (t == nullptr) return -1;
  return Py_ssize_t(t->fields().size());
}

// Without this, Python would take the truth of a type from its length: a struct with no fields
// would be false, and `if t:` on an integer type would raise TypeError.
int typy_nonzero(PyObject *) { return 1; }

// The text follows the debugger's current language at the time of the call, so one type can print
// differently after the language changes. Printing goes to a string, and a debugger error during
// it discards the partial text.
PyObject *typy_str(PyObject *self) {
  string_file stream;
  if (!run_debugger_code([&] {
        const language_defn *language = current_language();
        language->print_type(type_of(self), "", stream, -1, 0, type_print_raw_options);
      }))
    return nullptr;
  return host_string_to_python_string(stream.string()).release();
}

PyObject *typy_richcompare(PyObject *self, PyObject *other, int op) {
  struct type *other_type = type_object_to_type(other);
  // NotImplemented lets Python try the other operand and then fall back on its default: comparing
  // with a non-type gives unequal, while an ordering such as `<` raises TypeError.
  if (other_type == nullptr || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
  bool equal = true;
  // Identical pointers are equal without a walk. Otherwise the types are compared in depth, which
  // can raise a debugger error, so it runs guarded.
  if (type_of(self) != other_type && !run_debugger_code([&] { equal = types_deeply_equal(type_of(self), other_type); }))
    return nullptr;
  return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

// Template arguments.

struct type *typy_lookup_typename(std::string_view name, const block *scope) {
  if (name.starts_with("struct ")) return lookup_struct(name.substr(7), scope);
  if (name.starts_with("union ")) return lookup_union(name.substr(6), scope);
  if (name.starts_with("enum ")) return lookup_enum(name.substr(5), scope);
  return lookup_typename(python().python_language, python().python_veskarch, name, scope, false);
}

struct type *typy_lookup_type(const demangle_component *component, const block *scope) {
  using enum demangle_component_type;
  const demangle_component_type kind = component->type;
  if (kind == DEMANGLE_COMPONENT_POINTER || kind == DEMANGLE_COMPONENT_REFERENCE || kind == DEMANGLE_COMPONENT_CONST ||
      kind == DEMANGLE_COMPONENT_VOLATILE) {
    // The tree has the outermost modifier on top, so the inner type is found first and then
    // wrapped on the way back. For a pointer to const int, the steps are int, then const int, then
    // the pointer.
    struct type *inner = typy_lookup_type(component->left, scope);
    switch (kind) {
    case DEMANGLE_COMPONENT_POINTER: return lookup_pointer_type(inner);
    case DEMANGLE_COMPONENT_REFERENCE: return lookup_reference_type(inner);
    case DEMANGLE_COMPONENT_CONST: return make_cv_type(true, false, inner, nullptr);
    default: return make_cv_type(false, true, inner, nullptr);
    }
  }
  // Anything that is not one of the four modifiers is turned back into text and looked up by name
  // as a whole, including a nested template with its arguments. Failing here raises a debugger
  // error, so callers must run this under a guard such as python_result.
  std::optional<std::string> name = cp_comp_to_string(component, 10);
  if (!name) error("Could not print the type's name.");
  return typy_lookup_typename(*name, scope);
}

/// The N-th template argument of a type known only by its name, as a type.
PyObject *template_argument_from_name(struct type *t, int n, const block *scope) {
  if (t->name().empty()) {
    PyErr_SetString(PyExc_RuntimeError, "Null type name.");
    return nullptr;
  }
  const std::string name(t->name());
  std::string message;
  demangle_parse_info_up info;
  if (!run_debugger_code([&] { info = cp_demangled_name_to_comp(name, &message); })) return nullptr;
  // A name that does not parse is not a debugger error: the call succeeds, INFO stays empty and
  // the parser's explanation is in MESSAGE.
  if (!info) {
    PyErr_SetString(PyExc_RuntimeError, message.c_str());
    return nullptr;
  }
  // Qualified and local names keep the enclosing scope on the left and the rest on the right. For
  // `ns::outer::pair<int, char>` the loop steps over `ns` and `outer` and stops at the template
  // node for `pair`.
  const demangle_component *node = info->tree;
  while (node->type == DEMANGLE_COMPONENT_QUAL_NAME || node->type == DEMANGLE_COMPONENT_LOCAL_NAME) node = node->right;
  if (node->type != DEMANGLE_COMPONENT_TEMPLATE) {
    PyErr_SetString(PyExc_RuntimeError, "Type is not a template.");
    return nullptr;
  }
  // The arguments form a chain: each link has its argument on the left and the next link on the
  // right. For `pair<int, char>`, N = 1 takes one step and finds `char`; N = 2 runs off the end
  // and is reported as missing.
  const demangle_component *argument = node->right;
  for (int i = 0; argument != nullptr && i < n; ++i) argument = argument->right;
  if (argument == nullptr) {
    PyErr_Format(PyExc_RuntimeError, "No argument %d in template.", n);
    return nullptr;
  }
  return python_result([&] { return type_to_type_object(typy_lookup_type(argument->left, scope)); });
}

// Prefers the template arguments recorded with the type and falls back on parsing its name when
// there are none. The recorded ones can yield a `vesk.Type` or a value object, whereas the name
// path gives types.
PyObject *typy_template_argument(PyObject *self, PyObject *args) {
  int n;
  PyObject *block_object = nullptr;
  if (!PyArg_ParseTuple(args, "i|O", &n, &block_object)) return nullptr;
  const block *scope = nullptr;
  if (block_object != nullptr) {
    // The conversion is reached through a hook that may be unset; in that case any block argument
    // is refused. Leaving the argument out is different from passing a bad one: the scope is then
    // null and the lookup goes on.
    auto convert = python().block_object_to_block;
    scope = convert ? convert(block_object) : nullptr;
    if (scope == nullptr) {
      PyErr_SetString(PyExc_RuntimeError, "Second argument must be block.");
      return nullptr;
    }
  }
  struct type *t = type_of(self);
  if (!run_debugger_code([&] {
        t = check_typedef(t);
        // One reference is looked through, with typedefs stripped on both sides of it, so a
        // reference to a template class answers like the class. Pointers are not followed, unlike
        // in typy_get_composite.
        if (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
      }))
    return nullptr;
  const std::vector<symbol *> &arguments = t->main_type->type_specific.cplus_stuff->template_arguments;
  if ((t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION) || arguments.empty())
    return template_argument_from_name(t, n, scope);
  if (n < 0 || size_t(n) >= arguments.size()) {
    PyErr_Format(PyExc_RuntimeError, "No argument %d in template.", n);
    return nullptr;
  }
  symbol *argument = arguments[size_t(n)];
  // A typedef symbol stands for a type argument, and its type is the answer. Other symbols are
  // values: for `buf<char, 16>`, argument 0 is a `vesk.Type` and argument 1 a value object holding
  // 16.
  if (argument->aclass() == LOC_TYPEDEF) return type_to_type_object(argument->type);
  if (argument->aclass() == LOC_OPTIMIZED_OUT) {
    PyErr_SetString(PyExc_RuntimeError, "Template argument is optimized out");
    return nullptr;
  }
  // Reading the value can raise a debugger error, so both the reading and the wrapping run inside
  // python_result.
  return python_result([&] { return value_to_value_object(value_of_variable(argument, scope)); });
}

// The module function.

PyObject *typy_lookup_type_function(PyObject *, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"name", "block", nullptr};
  const char *name;
  PyObject *block_object = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|O", const_cast<char **>(keywords), &name, &block_object))
    return nullptr;
  const block *scope = nullptr;
  if (block_object != nullptr) {
    auto convert = python().block_object_to_block;
    scope = convert ? convert(block_object) : nullptr;
    if (scope == nullptr) {
      PyErr_SetString(PyExc_RuntimeError, "'block' argument must be a Block.");
      return nullptr;
    }
  }
  return python_result([&] { return type_to_type_object(typy_lookup_typename(name, scope)); });
}

// METH_NOARGS functions still receive a second parameter, which they ignore; typy_fields relies on
// this when it passes null to typy_values. `__contains__` and `has_key` share one function. The
// null entry ends the table and must stay last.
PyMethodDef type_methods[] = {
    {"array", python_method(typy_array), METH_VARARGS,
     "array ([LOW,] HIGH) -> Type\nReturn a type which represents an array of objects of this type.\nThe bounds of "
     "the array are [LOW, HIGH] inclusive.\nIf LOW is not given, 0 is used."},
    {"vector", python_method(typy_vector), METH_VARARGS,
     "vector ([LOW,] HIGH) -> Type\nReturn a type which represents a vector of objects of this type.\nThe bounds of "
     "the array are [LOW, HIGH] inclusive.\nIf LOW is not given, 0 is used.\nVectors differ from arrays in that if "
     "the current language has C-style\narrays, vectors don't decay to a pointer to the first element.\nThey are "
     "first class values."},
    {"__contains__", python_method(typy_has_key), METH_VARARGS,
     "T.__contains__(k) -> True if T has a field named k, else False"},
    {"const", python_method(typy_const), METH_NOARGS, "const () -> Type\nReturn a const variant of this type."},
    {"fields", python_method(typy_fields), METH_NOARGS,
     "fields () -> list\nReturn a list holding all the fields of this type.\nEach field is a vesk.Field object."},
    {"get", python_method(typy_get), METH_VARARGS,
     "T.get(k[,default]) -> returns field named k in T, if it exists;\notherwise returns default, if supplied, or "
     "None if not."},
    {"has_key", python_method(typy_has_key), METH_VARARGS, "T.has_key(k) -> True if T has a field named k, else False"},
    {"items", python_method(typy_items), METH_NOARGS,
     "items () -> list\nReturn a list of (name, field) pairs of this type.\nEach field is a vesk.Field object."},
    {"iteritems", python_method(typy_iteritems), METH_NOARGS,
     "iteritems () -> an iterator over the (name, field)\npairs of this type.  Each field is a vesk.Field object."},
    {"iterkeys", python_method(typy_iterkeys), METH_NOARGS,
     "iterkeys () -> an iterator over the field names of this type."},
    {"itervalues", python_method(typy_itervalues), METH_NOARGS,
     "itervalues () -> an iterator over the fields of this type.\nEach field is a vesk.Field object."},
    {"keys", python_method(typy_keys), METH_NOARGS,
     "keys () -> list\nReturn a list holding all the fields names of this type."},
    {"pointer", python_method(typy_pointer), METH_NOARGS, "pointer () -> Type\nReturn a type of pointer to this type."},
    {"range", python_method(typy_range), METH_NOARGS,
     "range () -> tuple\nReturn a tuple containing the lower and upper range for this type."},
    {"reference", python_method(typy_reference), METH_NOARGS,
     "reference () -> Type\nReturn a type of reference to this type."},
    {"strip_typedefs", python_method(typy_strip_typedefs), METH_NOARGS,
     "strip_typedefs () -> Type\nReturn a type formed by stripping this type of all typedefs."},
    {"target", python_method(typy_target), METH_NOARGS, "target () -> Type\nReturn the target type of this type."},
    {"template_argument", python_method(typy_template_argument), METH_VARARGS,
     "template_argument (arg, [block]) -> Type\nReturn the type of a template argument."},
    {"unqualified", python_method(typy_unqualified), METH_NOARGS,
     "unqualified () -> Type\nReturn a variant of this type without const or volatile attributes."},
    {"values", python_method(typy_values), METH_NOARGS,
     "values () -> list\nReturn a list holding all the fields of this type.\nEach field is a vesk.Field object."},
    {"volatile", python_method(typy_volatile), METH_NOARGS,
     "volatile () -> Type\nReturn a volatile variant of this type"},
    {nullptr, nullptr, 0, nullptr},
};

// No entry has a setter, so assigning to one of these attributes from a script fails.
PyGetSetDef type_getset[] = {
    {"code", typy_get_code, nullptr, "The code for this type.", nullptr},
    {"name", typy_get_name, nullptr, "The name for this type, or None.", nullptr},
    {"sizeof", typy_get_sizeof, nullptr, "The size of this type, in bytes.", nullptr},
    {"tag", typy_get_tag, nullptr, "The tag name for this type, or None.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyGetSetDef field_getset[] = {
    {"__dict__", vesk_py_generic_dict, nullptr, "The __dict__ for this field.", &field_object_type},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyNumberMethods type_number_methods = {};
// The null slot is the one for item assignment, so `t[k] = v` and `del t[k]` raise TypeError. The
// number and sequence tables get their single slot in veskpy_initialize_types.
PyMappingMethods type_mapping_methods = {typy_length, typy_getitem, nullptr};
PySequenceMethods type_sequence_methods = {};

struct type_code_constant {
  const char *name;
  type_code code;
};
// Each code is published to scripts under its own name, with the number that `Type.code` returns,
// so the two can be compared directly. A code added to the enum needs an entry here to be visible.
constexpr type_code_constant type_codes[] = {
    {"TYPE_CODE_BITSTRING", TYPE_CODE_BITSTRING},
    {"TYPE_CODE_PTR", TYPE_CODE_PTR},
    {"TYPE_CODE_ARRAY", TYPE_CODE_ARRAY},
    {"TYPE_CODE_STRUCT", TYPE_CODE_STRUCT},
    {"TYPE_CODE_UNION", TYPE_CODE_UNION},
    {"TYPE_CODE_ENUM", TYPE_CODE_ENUM},
    {"TYPE_CODE_FLAGS", TYPE_CODE_FLAGS},
    {"TYPE_CODE_FUNC", TYPE_CODE_FUNC},
    {"TYPE_CODE_INT", TYPE_CODE_INT},
    {"TYPE_CODE_FLT", TYPE_CODE_FLT},
    {"TYPE_CODE_VOID", TYPE_CODE_VOID},
    {"TYPE_CODE_SET", TYPE_CODE_SET},
    {"TYPE_CODE_RANGE", TYPE_CODE_RANGE},
    {"TYPE_CODE_STRING", TYPE_CODE_STRING},
    {"TYPE_CODE_ERROR", TYPE_CODE_ERROR},
    {"TYPE_CODE_METHOD", TYPE_CODE_METHOD},
    {"TYPE_CODE_METHODPTR", TYPE_CODE_METHODPTR},
    {"TYPE_CODE_MEMBERPTR", TYPE_CODE_MEMBERPTR},
    {"TYPE_CODE_REF", TYPE_CODE_REF},
    {"TYPE_CODE_CHAR", TYPE_CODE_CHAR},
    {"TYPE_CODE_BOOL", TYPE_CODE_BOOL},
    {"TYPE_CODE_COMPLEX", TYPE_CODE_COMPLEX},
    {"TYPE_CODE_TYPEDEF", TYPE_CODE_TYPEDEF},
    {"TYPE_CODE_NAMESPACE", TYPE_CODE_NAMESPACE},
    {"TYPE_CODE_DECFLOAT", TYPE_CODE_DECFLOAT},
    {"TYPE_CODE_INTERNAL_FUNCTION", TYPE_CODE_INTERNAL_FUNCTION},
};
// These numbers are visible to scripts, so the build stops if a change to the enum moves one of
// the three checked codes.
static_assert(TYPE_CODE_INTERNAL_FUNCTION == 26 && TYPE_CODE_DECFLOAT == 24 && TYPE_CODE_REF == 18);

} // namespace

PyMethodDef veskpy_type_functions[] = {
    {"lookup_type", python_method(typy_lookup_type_function), METH_VARARGS | METH_KEYWORDS,
     "lookup_type (name [, block]) -> type\nReturn a Type corresponding to the given name."},
    {nullptr, nullptr, 0, nullptr},
};

// Sets up the constants and the three Python types, stopping at the first failure with false. The
// slots are filled in before veskpy_add_type gets the types, since Python derives a type's
// attributes from its slots when it is readied.
bool veskpy_initialize_types() {
  tracked_types_key();
  for (const type_code_constant &constant : type_codes)
    if (!veskpy_add_constant(constant.name, constant.code)) return false;

  type_number_methods.nb_bool = typy_nonzero;
  // Without this slot Python would answer `k in t` by iterating over the field names and testing
  // plain equality, not with the strcmp_iw matching that typy_getitem uses.
  type_sequence_methods.sq_contains = typy_contains;
  PyTypeObject &t = type_object_type;
  t.tp_name = "vesk.Type";
  t.tp_basicsize = sizeof(type_object);
  t.tp_dealloc = typy_dealloc;
  t.tp_as_number = &type_number_methods;
  t.tp_as_sequence = &type_sequence_methods;
  t.tp_as_mapping = &type_mapping_methods;
  t.tp_str = typy_str;
  // Without the base type flag, scripts cannot subclass `vesk.Type`. No tp_new is set either:
  // objects come from type_to_type_object, which gives them a type and tracks them.
  t.tp_flags = Py_TPFLAGS_DEFAULT;
  t.tp_doc = "VESK type object";
  t.tp_richcompare = typy_richcompare;
  t.tp_iter = typy_iter;
  t.tp_methods = type_methods;
  t.tp_getset = type_getset;

  PyTypeObject &f = field_object_type;
  f.tp_name = "vesk.Field";
  f.tp_basicsize = sizeof(field_object);
  f.tp_dealloc = field_dealloc;
  // Unlike the other two types, a field may be subclassed and created by scripts, hence tp_new
  // below.
  f.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  f.tp_doc = "VESK field object";
  f.tp_getset = field_getset;
  // Tells Python where the instance dictionary lies. Without it, the generic attribute code would
  // have nowhere to store what convert_field sets.
  f.tp_dictoffset = offsetof(field_object, dict);
  f.tp_new = field_new;

  PyTypeObject &i = type_iterator_object_type;
  i.tp_name = "vesk.TypeIterator";
  i.tp_basicsize = sizeof(type_iterator_object);
  // Iterators are not tracked by any object file, so they need no step of their own before being
  // destroyed, unlike `vesk.Type` objects.
  i.tp_dealloc = destroy_object<type_iterator_object>;
  i.tp_flags = Py_TPFLAGS_DEFAULT;
  i.tp_doc = "VESK type iterator object";
  i.tp_iter = typy_iterator_iter;
  i.tp_iternext = typy_iterator_iternext;

  return veskpy_add_type(t, "Type") && veskpy_add_type(i, "TypeIterator") && veskpy_add_type(f, "Field");
}

} // namespace vesk
