// `vesk.Symbol`, `vesk.Block` with its iterator, `vesk.Symtab`, `vesk.Symtab_and_line`, `vesk.LineTable` with its
// entries and iterator, and the module's symbol lookups. Each object that points into an object file is listed under
// it and is made invalid when the object file is freed or its symbols are read again, so that no script reaches freed
// storage.

#include "vesk/python/inferior_objects.h"
#include "vesk/python/symbol_objects.h"
#include "vesk/python/type_objects.h"
#include "vesk/python/value_objects.h"

#include "vesk/frames/frame.h"
#include "vesk/languages/language.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/values/variable_reading.h"

#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vesk {

// Wraps raw pointers to symbols, blocks, symbol tables and source positions in Python objects, and
// has their getters check the pointer before reading through it. The converter functions near the
// end allocate an object, store the pointer and list the object under its object file; releasing
// that file's list nulls the pointers, so later reads raise RuntimeError. Line tables and both
// kinds of iterator are not listed: they hold a reference to the Python object they came from and
// ask it on each use. The lookup functions run debugger code behind a guard that turns its errors
// into Python exceptions. Start-up must make the registry key before object files exist and fill
// the type slots before the types are readied.
PyTypeObject symbol_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             block_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             symtab_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             sal_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

namespace {

// These four types have no converter function outside this namespace: their objects are made here,
// from a block, a symbol table or a line table that a script already holds.
PyTypeObject block_iterator_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             linetable_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             linetable_entry_type = {PyVarObject_HEAD_INIT(nullptr, 0)},
             linetable_iterator_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

/// The live objects that point into each object file, told to let go when it is freed.
struct tracked_object {
  /// Lets go of the object file; a reference the object held is handed back, to be dropped once every object of
  /// the file was told (dropping it may free another object of the list).
  virtual py_ref invalidate() = 0;
  // Null when the object is on no list, either because it never belonged to an object file or
  // because the file let go of it. Otherwise the object's address is in that file's set.
  objfile *owner = nullptr;

protected:
  // Protected and not virtual, so nothing can delete an object through this base. The states are
  // final and are destroyed as their own type by destroy_object.
  ~tracked_object() = default;
};

using tracked_objects = std::unordered_set<tracked_object *>;

/// Lets go of the objects that point into a record whose data goes: when it is freed, and when its symbols are read
/// again in place.
void release_tracked(objfile &, tracked_objects &objects) {
  // The set is emptied before any object is told, so nothing that runs below can change the
  // container being walked. The clear makes the moved-from set certainly empty, ready for new
  // objects when the file stays and only its symbols are read again.
  tracked_objects held = std::move(objects);
  objects.clear();
  // Done for all objects first, and even when the interpreter has ended: an object destroyed later
  // then finds no owner in untrack and does not reach into the file's registry.
  for (tracked_object *object : held) object->owner = nullptr;
  // After the interpreter ended nothing of it is touched again.
  if (held.empty() || !python().vesk_python_initialized) return;
  // Declared before the vector of references so that it is destroyed after it: the references are
  // dropped while the interpreter lock is still held.
  python_gate gate;
  std::vector<py_ref> released;
  // The references are collected, not dropped, inside the loop. A source position may hold the
  // last reference to its symbol table object, which is in the same set; dropping it here would
  // free an object whose pointer the loop has yet to visit.
  for (tracked_object *object : held) released.push_back(object->invalidate());
}

// Makes the key on the first call and returns the same one afterwards. It is never deleted, so it
// stays usable for object files that are destroyed late in the program's exit.
registry_key<objfile, tracked_objects> &tracked_key() {
  static auto *key = new registry_key<objfile, tracked_objects>(release_tracked);
  return *key;
}

// Lists the object under its file, so the object must not move or die without untrack. A null
// owner is accepted and means that no release will ever invalidate the object. Call it once per
// object, since it does not take the object off an earlier list.
void track(tracked_object &object, objfile *owner) {
  object.owner = owner;
  if (owner != nullptr) owner->registry_data.emplace(tracked_key()).insert(&object);
}
// Called from the destructors of the tracked states. It does nothing when the object was never
// listed or was already released, so the order in which the file and the Python object die does
// not matter.
void untrack(tracked_object &object) {
  if (object.owner == nullptr) return;
  if (tracked_objects *objects = object.owner->registry_data.get(tracked_key())) objects->erase(&object);
  object.owner = nullptr;
}

// Symbols.

struct symbol_state final : tracked_object {
  // Null marks the object as invalid. It is also the value between allocation and the moment
  // symbol_to_symbol_object fills it in.
  symbol *sym = nullptr;
  // A symbol object holds no Python reference, so there is nothing to hand back for a delayed
  // drop.
  py_ref invalidate() override {
    sym = nullptr;
    return {};
  }
  // The address has to leave the file's set before the storage is freed, or release_tracked would
  // later call into a dead object.
  ~symbol_state() { untrack(*this); }
};
using symbol_object = python_object<symbol_state>;

// The check that the symbol getters start with. On null the RuntimeError is already set and the
// caller just returns null. The pointer is good until the object file lets go, so fetch it anew in
// each entry instead of keeping it.
symbol *valid_symbol(PyObject *self) {
  symbol *sym = object_of<symbol_object>(self).state.sym;
  if (sym == nullptr) PyErr_SetString(PyExc_RuntimeError, "Symbol is invalid.");
  return sym;
}

// Serves both str() and the print_name attribute. When the text does not decode, the null result
// passes through release with the Python error still set.
PyObject *sympy_str(PyObject *self) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return host_string_to_python_string(symbol_print_name(*sym)).release();
}
PyObject *sympy_get_type(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  if (sym->type == nullptr) Py_RETURN_NONE;
  return type_to_type_object(sym->type);
}
// A symbol without a symbol table gives None. Such a symbol also has no owner in
// symbol_to_symbol_object, so it is on no file's list.
PyObject *sympy_get_symtab(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  if (sym->symtab == nullptr) Py_RETURN_NONE;
  return symtab_to_symtab_object(sym->symtab);
}
PyObject *sympy_get_name(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return host_string_to_python_string(symbol_natural_name(sym->ginfo)).release();
}
// Gives the name as it is stored, where the name attribute goes through symbol_natural_name and
// print_name through symbol_print_name; the three can differ for one symbol.
PyObject *sympy_get_linkage_name(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return host_string_to_python_string(sym->ginfo.name).release();
}
// The number is the raw enumerator, to be compared with the SYMBOL_LOC_ constants that
// veskpy_initialize_symbols adds to the module.
PyObject *sympy_get_addr_class(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return PyLong_FromLong(sym->aclass());
}
PyObject *sympy_is_argument(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return PyBool_FromLong(sym->is_argument);
}
PyObject *sympy_is_constant(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return PyBool_FromLong(sym->aclass() == LOC_CONST || sym->aclass() == LOC_CONST_BYTES);
}
PyObject *sympy_is_function(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return PyBool_FromLong(sym->aclass() == LOC_BLOCK);
}
// Arguments are excluded whatever their address class: a LOC_COMPUTED local gives True, a
// LOC_COMPUTED argument False. Classes not listed here, such as LOC_UNRESOLVED or LOC_TYPEDEF,
// give False too.
PyObject *sympy_is_variable(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  const address_class c = sym->aclass();
  return PyBool_FromLong(!sym->is_argument && (c == LOC_LOCAL || c == LOC_REGISTER || c == LOC_STATIC ||
                                               c == LOC_COMPUTED || c == LOC_OPTIMIZED_OUT));
}
// The question goes to debugger code, so it runs inside python_result: an error thrown there
// becomes a Python exception and does not unwind through the interpreter's C frames.
PyObject *sympy_needs_frame(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return python_result([&] { return PyBool_FromLong(symbol_read_needs_frame(*sym)); });
}
PyObject *sympy_line(PyObject *self, void *) {
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  return PyLong_FromLong(sym->line);
}
// Reads the pointer directly instead of through valid_symbol, because asking an invalid object
// must answer False and not raise.
PyObject *sympy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<symbol_object>(self).state.sym != nullptr);
}

// Arguments are checked before the symbol, so a wrong argument raises TypeError even on an invalid
// symbol. The frame may be left out, but an explicit None is not a frame object and is refused.
PyObject *sympy_value(PyObject *self, PyObject *args) {
  PyObject *frame_argument = nullptr;
  if (!PyArg_ParseTuple(args, "|O", &frame_argument)) return nullptr;
  if (frame_argument != nullptr && !PyObject_TypeCheck(frame_argument, &frame_object_type)) {
    PyErr_SetString(PyExc_TypeError, "argument is not a frame");
    return nullptr;
  }
  symbol *sym = valid_symbol(self);
  if (sym == nullptr) return nullptr;
  // A typedef names a type and has no storage to read, so it is turned away before any frame is
  // looked up.
  if (sym->aclass() == LOC_TYPEDEF) {
    PyErr_SetString(PyExc_TypeError, "cannot get the value of a typedef");
    return nullptr;
  }
  return python_result([&] {
    frame_info *frame = nullptr;
    if (frame_argument != nullptr) {
      // The frame object is resolved anew at each call, because the frame it names may be gone by
      // now. The errors raised in this body are debugger errors, which python_result converts to
      // vesk.error.
      frame = frame_object_to_frame_info(frame_argument);
      if (frame == nullptr) error("invalid frame");
    }
    // A frame is demanded only when reading the symbol depends on one. A static variable can be
    // read with no argument, and then a null frame is passed on.
    if (symbol_read_needs_frame(*sym) && frame == nullptr) error("symbol requires a frame to compute its value");
    return value_to_value_object(current_language()->read_var_value(sym, frame));
  });
}

// Every setter is null, so Python refuses assignment to these attributes. The lambda for
// print_name drops the closure argument that a getter receives and a str slot does not. The
// all-null row ends the table.
PyGetSetDef symbol_getset[] = {
    {"type", sympy_get_type, nullptr, "Type of the symbol.", nullptr},
    {"symtab", sympy_get_symtab, nullptr, "Symbol table in which the symbol appears.", nullptr},
    {"name", sympy_get_name, nullptr, "Name of the symbol, as it appears in the source code.", nullptr},
    {"linkage_name", sympy_get_linkage_name, nullptr, "Name of the symbol, as used by the linker.", nullptr},
    {"print_name", [](PyObject *self, void *) { return sympy_str(self); }, nullptr,
     "Name of the symbol in a form suitable for output.", nullptr},
    {"addr_class", sympy_get_addr_class, nullptr, "Address class of the symbol.", nullptr},
    {"is_argument", sympy_is_argument, nullptr, "True if the symbol is an argument of a function.", nullptr},
    {"is_constant", sympy_is_constant, nullptr, "True if the symbol is a constant.", nullptr},
    {"is_function", sympy_is_function, nullptr, "True if the symbol is a function or method.", nullptr},
    {"is_variable", sympy_is_variable, nullptr, "True if the symbol is a variable.", nullptr},
    {"needs_frame", sympy_needs_frame, nullptr, "True if the symbol requires a frame for evaluation.", nullptr},
    {"line", sympy_line, nullptr, "The source line number at which the symbol was defined.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef symbol_methods[] = {
    {"is_valid", sympy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this symbol is valid, false if not."},
    {"value", sympy_value, METH_VARARGS, "value ([frame]) -> vesk.Value\nReturn the value of the symbol."},
    {nullptr, nullptr, 0, nullptr},
};

// Blocks.

struct block_state final : tracked_object {
  // Null marks the block object as invalid. The block belongs to the object file's symbol data and
  // is never freed from here.
  const block *b = nullptr;
  py_ref invalidate() override {
    b = nullptr;
    return {};
  }
  // Takes the object off the list of its file before the memory goes, as the other tracked states
  // do.
  ~block_state() { untrack(*this); }
};
using block_object = python_object<block_state>;

// The position of one walk over a block's symbols. The state is not tracked itself: source keeps
// the block object alive, and that object's pointer tells whether the walk may go on. The iterator
// field is filled by the first step, and started records that this has happened.
struct block_iterator_state {
  py_ref source;
  block_iterator iterator;
  bool started = false;
};
using block_iterator_object = python_object<block_iterator_state>;

// Sets RuntimeError and returns null for a block whose object file let go. The module's
// lookup_symbol uses it as well, for a block passed in by a script.
const block *valid_block(PyObject *self) {
  const block *b = object_of<block_object>(self).state.b;
  if (b == nullptr) PyErr_SetString(PyExc_RuntimeError, "Block is invalid.");
  return b;
}

// Blocks reached from this one are listed under the same object file, so they become invalid
// together with it. Callers check the block first; after a release the owner is null, and a block
// made with it would never be invalidated.
objfile *owner_of(PyObject *self) { return object_of<block_object>(self).state.owner; }

PyObject *blpy_get_start(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  return PyLong_FromUnsignedLongLong(b->startaddr);
}
PyObject *blpy_get_end(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  return PyLong_FromUnsignedLongLong(b->endaddr);
}
// None for a block that no function symbol names, such as a nested scope.
PyObject *blpy_get_function(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  if (b->function == nullptr) Py_RETURN_NONE;
  return symbol_to_symbol_object(b->function);
}
PyObject *blpy_get_superblock(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  if (b->superblock == nullptr) Py_RETURN_NONE;
  return block_to_block_object(b->superblock, owner_of(self));
}
PyObject *blpy_get_global_block(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  return block_to_block_object(block_global_block(b), owner_of(self));
}
// The global block has no static block around it, so it answers None, and block_static_block is
// not called for it.
PyObject *blpy_get_static_block(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  if (b->superblock == nullptr) Py_RETURN_NONE;
  return block_to_block_object(block_static_block(b), owner_of(self));
}
PyObject *blpy_is_global(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  return PyBool_FromLong(b->superblock == nullptr);
}
// The static block is the direct child of the global one. In the chain function, static, global:
// the static block's parent has no parent, giving True; the function's parent has one, giving
// False; the global block has no parent at all, giving False.
PyObject *blpy_is_static(PyObject *self, void *) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  return PyBool_FromLong(b->superblock != nullptr && b->superblock->superblock == nullptr);
}
PyObject *blpy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<block_object>(self).state.b != nullptr);
}

// Refuses an invalid block at once, then ties the new iterator to the block object by a reference,
// so a script may drop the block and go on iterating. The walk itself starts at the first step.
PyObject *blpy_iter(PyObject *self) {
  const block *b = valid_block(self);
  if (b == nullptr) return nullptr;
  (void)b;
  block_iterator_object *iterator = allocate_object<block_iterator_object>(&block_iterator_type);
  if (iterator == nullptr) return nullptr;
  iterator->state.source = py_ref::new_reference(self);
  return iterator;
}

PyObject *blpy_iterator_iternext(PyObject *self) {
  block_iterator_state &s = object_of<block_iterator_object>(self).state;
  // Checked at every step, since the symbols may be read again between two steps of a script's
  // loop and the stored iterator would then point into freed data.
  const block *b = object_of<block_object>(s.source.get()).state.b;
  if (b == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Source block for iterator is invalid.");
    return nullptr;
  }
  // The first step both positions the iterator and yields the first symbol, so an empty block ends
  // right here. Later steps continue from the stored position.
  symbol *sym = s.started ? block_iterator_next(s.iterator) : block_iterator_first(b, s.iterator);
  s.started = true;
  if (sym == nullptr) {
    PyErr_SetString(PyExc_StopIteration, "Symbol is null.");
    return nullptr;
  }
  return symbol_to_symbol_object(sym);
}

// Tells whether the source block is still valid, not whether symbols are left to visit.
PyObject *blpy_iterator_is_valid(PyObject *self, PyObject *) {
  const block_iterator_state &s = object_of<block_iterator_object>(self).state;
  return PyBool_FromLong(object_of<block_object>(s.source.get()).state.b != nullptr);
}

PyGetSetDef block_getset[] = {
    {"start", blpy_get_start, nullptr, "Start address of the block.", nullptr},
    {"end", blpy_get_end, nullptr, "End address of the block.", nullptr},
    {"function", blpy_get_function, nullptr, "Symbol that names the block, or None.", nullptr},
    {"superblock", blpy_get_superblock, nullptr, "Block containing the block, or None.", nullptr},
    {"global_block", blpy_get_global_block, nullptr, "Block containing the global block.", nullptr},
    {"static_block", blpy_get_static_block, nullptr, "Block containing the static block.", nullptr},
    {"is_static", blpy_is_static, nullptr, "Whether this block is a static block.", nullptr},
    {"is_global", blpy_is_global, nullptr, "Whether this block is a global block.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyMethodDef block_methods[] = {
    {"is_valid", blpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this block is valid, false "
     "if not."},
    {nullptr, nullptr, 0, nullptr},
};
PyMethodDef block_iterator_methods[] = {
    {"is_valid", blpy_iterator_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this block iterator is valid, false if not."},
    {nullptr, nullptr, 0, nullptr},
};

// Symbol tables.

struct symtab_state final : tracked_object {
  // Null marks the symbol table object as invalid. Line tables read this pointer through their
  // reference to the object, so clearing it invalidates them as well.
  symtab *s = nullptr;
  py_ref invalidate() override {
    s = nullptr;
    return {};
  }
  ~symtab_state() { untrack(*this); }
};
using symtab_object = python_object<symtab_state>;

symtab *valid_symtab(PyObject *self) {
  symtab *s = object_of<symtab_object>(self).state.s;
  if (s == nullptr) PyErr_SetString(PyExc_RuntimeError, "Symbol Table is invalid.");
  return s;
}
PyObject *stpy_str(PyObject *self) {
  symtab *s = valid_symtab(self);
  if (s == nullptr) return nullptr;
  return host_string_to_python_string(symtab_to_filename_for_display(*s)).release();
}
PyObject *stpy_get_objfile(PyObject *self, void *) {
  symtab *s = valid_symtab(self);
  if (s == nullptr) return nullptr;
  return objfile_to_objfile_object(s->objfile);
}
// Working out the full name is debugger code that may throw, so it is guarded, unlike the display
// name in stpy_str.
PyObject *stpy_fullname(PyObject *self, PyObject *) {
  symtab *s = valid_symtab(self);
  if (s == nullptr) return nullptr;
  return python_result([&] { return host_string_to_python_string(symtab_to_fullname(*s)).release(); });
}
PyObject *stpy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<symtab_object>(self).state.s != nullptr);
}
// Shared by global_block and static_block. A table without block data, or with too few blocks,
// gives None: with one block, index 0 is found and index 1 is not. The size is cast to int so that
// it compares with the signed index.
PyObject *stpy_block(PyObject *self, int index) {
  symtab *s = valid_symtab(self);
  if (s == nullptr) return nullptr;
  if (s->blockvector == nullptr || int(s->blockvector->blocks.size()) <= index) Py_RETURN_NONE;
  return block_to_block_object(s->blockvector->blocks[index], s->objfile);
}
PyObject *stpy_global_block(PyObject *self, PyObject *) { return stpy_block(self, GLOBAL_BLOCK); }
PyObject *stpy_static_block(PyObject *self, PyObject *) { return stpy_block(self, STATIC_BLOCK); }

// Holds the Python symbol table object and not the raw pointer. The line table therefore needs no
// tracking: its validity is whatever that object says at the time of the call.
struct linetable_state {
  py_ref symtab;
};
using linetable_object = python_object<linetable_state>;
// Plain copies of the numbers, with no pointer into the object file, so an entry a script kept
// remains readable after the file is gone.
struct linetable_entry_state {
  int line = 0;
  CORE_ADDR pc = 0;
};
using linetable_entry_object = python_object<linetable_entry_state>;
// The index is that of the next item to look at, counted over the raw items including the end
// markers. References run from iterator to line table to symbol table object, so each keeps the
// next alive.
struct linetable_iterator_state {
  size_t index = 0;
  py_ref source;
};
using linetable_iterator_object = python_object<linetable_iterator_state>;

// Succeeds even when the symbol table has no line information. The lack of it shows later: line
// and source queries through lines_of raise, and iteration ends at once.
PyObject *stpy_linetable(PyObject *self, PyObject *) {
  symtab *s = valid_symtab(self);
  if (s == nullptr) return nullptr;
  (void)s;
  linetable_object *table = allocate_object<linetable_object>(&linetable_type);
  if (table == nullptr) return nullptr;
  table->state.symtab = py_ref::new_reference(self);
  return table;
}

PyGetSetDef symtab_getset[] = {
    {"filename", [](PyObject *self, void *) { return stpy_str(self); }, nullptr, "The symbol table's source filename.",
     nullptr},
    {"objfile", stpy_get_objfile, nullptr, "The symtab's objfile.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyMethodDef symtab_methods[] = {
    {"is_valid", stpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this symbol table is valid, false if not."},
    {"fullname", stpy_fullname, METH_NOARGS, "fullname () -> String.\nReturn the symtab's full source filename."},
    {"global_block", stpy_global_block, METH_NOARGS,
     "global_block () -> vesk.Block.\nReturn the global block of the symbol table."},
    {"static_block", stpy_static_block, METH_NOARGS,
     "static_block () -> vesk.Block.\nReturn the static block of the symbol table."},
    {"linetable", stpy_linetable, METH_NOARGS,
     "linetable () -> vesk.LineTable.\nReturn the LineTable associated with this symbol table"},
    {nullptr, nullptr, 0, nullptr},
};

// Source positions.

struct sal_state final : tracked_object {
  // The object behind the symtab attribute: a vesk.Symtab, or None when the position has no symbol
  // table. It is kept so that repeated reads give the same Python object.
  py_ref symtab;
  // Empty marks the position as invalid. It contains a raw symbol table pointer, so it must be
  // reset when the object file lets go.
  std::optional<symtab_and_line> sal;
  py_ref invalidate() override {
    sal.reset();
    // The old symbol table object goes back to release_tracked, which drops it after all objects
    // were told. None takes its place, so the field is not left null.
    return std::exchange(symtab, py_ref::new_reference(Py_None));
  }
  // The body runs before the members are destroyed, so the position is off the list before its
  // reference to the symbol table object is dropped.
  ~sal_state() { untrack(*this); }
};
using sal_object = python_object<sal_state>;

// Returns a pointer into the object's own state, or null with the error set. It must not be kept
// past the call, since an invalidation empties the optional.
const symtab_and_line *valid_sal(PyObject *self) {
  const auto &sal = object_of<sal_object>(self).state.sal;
  if (!sal) PyErr_SetString(PyExc_RuntimeError, "Symbol Table and Line is invalid.");
  return sal ? &*sal : nullptr;
}
PyObject *salpy_str(PyObject *self) {
  const symtab_and_line *sal = valid_sal(self);
  if (sal == nullptr) return nullptr;
  const std::string file =
      sal->symtab ? std::string(symtab_to_filename_for_display(*sal->symtab)) : std::string("<unknown>");
  return PyUnicode_FromFormat("symbol and line for %s, line %d", file.c_str(), sal->line);
}
PyObject *salpy_get_pc(PyObject *self, void *) {
  const symtab_and_line *sal = valid_sal(self);
  if (sal == nullptr) return nullptr;
  return PyLong_FromUnsignedLongLong(sal->pc);
}
PyObject *salpy_get_last(PyObject *self, void *) {
  const symtab_and_line *sal = valid_sal(self);
  if (sal == nullptr) return nullptr;
  // The end address is exclusive, and 0 stands for no known range. An end of 0x1010 gives 0x100f;
  // an end of 0 gives None, where subtracting would wrap to the highest address.
  if (sal->end == 0) Py_RETURN_NONE;
  return PyLong_FromUnsignedLongLong(sal->end - 1);
}
PyObject *salpy_get_line(PyObject *self, void *) {
  const symtab_and_line *sal = valid_sal(self);
  if (sal == nullptr) return nullptr;
  return PyLong_FromLong(sal->line);
}
PyObject *salpy_get_symtab(PyObject *self, void *) {
  const symtab_and_line *sal = valid_sal(self);
  if (sal == nullptr) return nullptr;
  (void)sal;
  // The temporary copy adds a reference and release hands that one to the caller, so the position
  // keeps its own.
  return py_ref(object_of<sal_object>(self).state.symtab).release();
}
PyObject *salpy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(object_of<sal_object>(self).state.sal.has_value());
}

PyGetSetDef sal_getset[] = {
    {"symtab", salpy_get_symtab, nullptr, "Symtab object.", nullptr},
    {"pc", salpy_get_pc, nullptr, "Return the symtab_and_line's pc.", nullptr},
    {"last", salpy_get_last, nullptr, "Return the symtab_and_line's last address.", nullptr},
    {"line", salpy_get_line, nullptr, "Return the symtab_and_line's line.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyMethodDef sal_methods[] = {
    {"is_valid", salpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn true if this symbol table and line is valid, false if not."},
    {nullptr, nullptr, 0, nullptr},
};

// Line tables.

symtab *linetable_symtab(PyObject *self) {
  // Asks the symbol table object each time, so a line table goes invalid with its symbol table. On
  // null the error is set, with a text that names the line table as the place of the failure.
  symtab *s = symtab_object_to_symtab(object_of<linetable_object>(self).state.symtab.get());
  if (s == nullptr) PyErr_SetString(PyExc_RuntimeError, "Symbol Table in line table is invalid.");
  return s;
}

// The new entry belongs to the caller. Null means that the allocation failed, with the Python
// error set by the allocator.
PyObject *make_entry(int line, CORE_ADDR pc) {
  linetable_entry_object *entry = allocate_object<linetable_entry_object>(&linetable_entry_type);
  if (entry != nullptr) entry->state = {line, pc};
  return entry;
}

PyObject *ltpy_get_pcs_for_line(PyObject *self, PyObject *args) {
  int line = 0;
  if (!PyArg_ParseTuple(args, "i", &line)) return nullptr;
  symtab *s = linetable_symtab(self);
  if (s == nullptr) return nullptr;
  std::vector<CORE_ADDR> pcs;
  // The addresses are gathered into a C++ vector first; Python objects are built only after the
  // guarded part has finished, so a debugger error leaves none half made.
  if (!run_debugger_code([&] {
        const linetable_entry *best = nullptr;
        pcs = find_pcs_for_symtab_line(s, line, &best);
      }))
    return nullptr;
  // A line without code gives None and not an empty tuple, so scripts must test the result before
  // looping over it.
  if (pcs.empty()) Py_RETURN_NONE;
  py_ref tuple(PyTuple_New(Py_ssize_t(pcs.size())));
  if (!tuple) return nullptr;
  for (size_t i = 0; i < pcs.size(); ++i) {
    PyObject *entry = make_entry(line, pcs[i]);
    // The tuple may have unfilled slots here. They are null, which the tuple's own teardown
    // accepts, and the entries already stored are dropped with it.
    if (entry == nullptr) return nullptr;
    // Takes over the reference to the entry, so it must not be dropped here as well.
    PyTuple_SET_ITEM(tuple.get(), Py_ssize_t(i), entry);
  }
  return tuple.release();
}

// For queries that need line information: its absence is a RuntimeError of its own, distinct from
// the one for an invalid symbol table.
const linetable *lines_of(symtab *s) {
  if (s->linetable == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Linetable information not found in symbol table");
    return nullptr;
  }
  return s->linetable;
}

PyObject *ltpy_has_line(PyObject *self, PyObject *args) {
  int line = 0;
  if (!PyArg_ParseTuple(args, "i", &line)) return nullptr;
  symtab *s = linetable_symtab(self);
  if (s == nullptr) return nullptr;
  const linetable *table = lines_of(s);
  if (table == nullptr) return nullptr;
  for (const linetable_entry &e : table->items)
    if (e.line == line) Py_RETURN_TRUE;
  Py_RETURN_FALSE;
}

PyObject *ltpy_get_all_source_lines(PyObject *self, PyObject *) {
  symtab *s = linetable_symtab(self);
  if (s == nullptr) return nullptr;
  const linetable *table = lines_of(s);
  if (table == nullptr) return nullptr;
  std::set<int> lines;
  for (const linetable_entry &e : table->items)
    if (e.line > 0) lines.insert(e.line);
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  for (int line : lines) {
    // PyList_Append adds a reference of its own, so this one is dropped at the end of each round.
    py_ref number(PyLong_FromLong(line));
    if (!number || PyList_Append(list.get(), number.get()) != 0) return nullptr;
  }
  return list.release();
}

PyObject *ltpy_is_valid(PyObject *self, PyObject *) {
  return PyBool_FromLong(symtab_object_to_symtab(object_of<linetable_object>(self).state.symtab.get()) != nullptr);
}

// Checks validity only; the line information is looked at step by step in ltpy_iternext.
PyObject *ltpy_iter(PyObject *self) {
  if (linetable_symtab(self) == nullptr) return nullptr;
  linetable_iterator_object *iterator = allocate_object<linetable_iterator_object>(&linetable_iterator_type);
  if (iterator == nullptr) return nullptr;
  iterator->state.source = py_ref::new_reference(self);
  return iterator;
}

PyObject *ltpy_iternext(PyObject *self) {
  linetable_iterator_state &it = object_of<linetable_iterator_object>(self).state;
  symtab *s = linetable_symtab(it.source.get());
  if (s == nullptr) return nullptr;
  // Read again at every step, after the validity check, so no pointer into the table is kept
  // between calls. A missing table counts as empty and ends the loop without an error.
  const size_t count = s->linetable ? s->linetable->items.size() : 0;
  // End-of-sequence markers have line 0 and are not lines.
  while (it.index < count && s->linetable->items[it.index].line <= 0) ++it.index;
  if (it.index >= count) {
    PyErr_SetNone(PyExc_StopIteration);
    return nullptr;
  }
  // The index moves past the item before the entry is made, so the next call starts behind it.
  const linetable_entry &e = s->linetable->items[it.index++];
  return make_entry(e.line, e.pc);
}

// Passes the question down the chain: the iterator is valid as long as its line table is, and that
// as long as its symbol table is.
PyObject *ltpy_iterator_is_valid(PyObject *self, PyObject *) {
  const linetable_iterator_state &it = object_of<linetable_iterator_object>(self).state;
  return ltpy_is_valid(it.source.get(), nullptr);
}

PyObject *ltpy_entry_line(PyObject *self, void *) {
  return PyLong_FromLong(object_of<linetable_entry_object>(self).state.line);
}
PyObject *ltpy_entry_pc(PyObject *self, void *) {
  return PyLong_FromUnsignedLongLong(object_of<linetable_entry_object>(self).state.pc);
}

PyMethodDef linetable_methods[] = {
    {"line", ltpy_get_pcs_for_line, METH_VARARGS,
     "line (lineno) -> Tuple\nReturn executable locations for a given source line."},
    {"has_line", ltpy_has_line, METH_VARARGS,
     "has_line (lineno) -> Boolean\nReturn TRUE if this line has executable information, FALSE if not."},
    {"source_lines", ltpy_get_all_source_lines, METH_NOARGS,
     "source_lines () -> FrozenSet\nReturn a frozen set of all executable source lines."},
    {"is_valid", ltpy_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn True if this LineTable is valid, False if not."},
    {nullptr, nullptr, 0, nullptr},
};
PyMethodDef linetable_iterator_methods[] = {
    {"is_valid", ltpy_iterator_is_valid, METH_NOARGS,
     "is_valid () -> Boolean.\nReturn True if this LineTable iterator is valid, False if not."},
    {nullptr, nullptr, 0, nullptr},
};
PyGetSetDef linetable_entry_getset[] = {
    {"line", ltpy_entry_line, nullptr, "The line number in the source file.", nullptr},
    {"pc", ltpy_entry_pc, nullptr, "The memory address for this line number.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Module functions.

PyObject *veskpy_lookup_symbol(PyObject *, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"name", "block", "domain", nullptr};
  const char *name = nullptr;
  PyObject *block_argument = nullptr;
  int domain = VAR_DOMAIN;
  // The O! form makes Python check that the block argument is a vesk.Block and stores a borrowed
  // reference. The domain is a plain int, meant to be one of the SYMBOL_ domain constants, and the
  // default is the variable domain.
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|O!i", const_cast<char **>(keywords), &name, &block_object_type,
                                   &block_argument, &domain))
    return nullptr;
  const block *b = nullptr;
  if (block_argument != nullptr) {
    // A block that was passed in but has become invalid raises here. Falling through with null
    // would quietly search from the selected frame instead.
    b = valid_block(block_argument);
    if (b == nullptr) return nullptr;
  }
  symbol *sym = nullptr;
  field_of_this_result is_a_field_of_this;
  if (!run_debugger_code([&] {
        // Without a block the search starts at the selected frame's block, so a frame is needed;
        // with none the debugger error reaches the script as a Python exception. A caller that
        // passes a block needs no running program.
        if (b == nullptr) b = get_frame_block(get_selected_frame("No frame selected."), nullptr);
        sym = lookup_symbol(name, b, domain_enum(domain), &is_a_field_of_this);
      }))
    return nullptr;
  // The result is a pair in both cases, with None standing for a symbol not found. Py_BuildValue
  // takes references of its own for the O format, so the one held here is dropped on return.
  py_ref found = sym ? py_ref(symbol_to_symbol_object(sym)) : py_ref::new_reference(Py_None);
  if (!found) return nullptr;
  return Py_BuildValue("(OO)", found.get(), is_a_field_of_this.type != nullptr ? Py_True : Py_False);
}

// Needs neither a block nor a frame, and returns the symbol or None by itself, not a pair as
// lookup_symbol does.
PyObject *veskpy_lookup_global_symbol(PyObject *, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"name", "domain", nullptr};
  const char *name = nullptr;
  int domain = VAR_DOMAIN;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|i", const_cast<char **>(keywords), &name, &domain)) return nullptr;
  symbol *sym = nullptr;
  if (!run_debugger_code([&] { sym = lookup_symbol_global(name, nullptr, domain_enum(domain)); })) return nullptr;
  if (sym == nullptr) Py_RETURN_NONE;
  return symbol_to_symbol_object(sym);
}

PyObject *veskpy_block_for_pc(PyObject *, PyObject *args) {
  unsigned long long pc = 0;
  if (!PyArg_ParseTuple(args, "K", &pc)) return nullptr;
  const block *b = nullptr;
  symtab *s = nullptr;
  if (!run_debugger_code([&] {
        // The symbol table is found first because it supplies the object file under which the
        // block object will be listed.
        s = find_pc_sect_symtab(pc, find_pc_mapped_section(pc));
        if (s != nullptr && s->objfile != nullptr) b = block_for_pc(pc);
      }))
    return nullptr;
  // Two different misses: an address that no symbol table covers is an error, while a covered
  // address without a block gives None below.
  if (s == nullptr || s->objfile == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Cannot locate object file for block.");
    return nullptr;
  }
  if (b == nullptr) Py_RETURN_NONE;
  return block_to_block_object(b, s->objfile);
}

// Fills the slots that all types here share, then readies the type and adds it to the module. The
// size must be that of the whole object, header and state, because the state is constructed in the
// memory allocated by that size, and the deallocator must be the one for the same object type.
// Type-specific slots have to be set before this call, since readying reads them.
bool ready(PyTypeObject &t, const char *name, Py_ssize_t size, destructor dealloc, const char *doc,
           const char *module_name) {
  t.tp_name = name;
  t.tp_basicsize = size;
  t.tp_dealloc = dealloc;
  t.tp_flags = Py_TPFLAGS_DEFAULT;
  t.tp_doc = doc;
  return veskpy_add_type(t, module_name);
}

} // namespace

// The two lookups take keywords and so have a third parameter, which the table's function type
// lacks; python_method casts them, and METH_KEYWORDS tells Python to call them with three
// arguments.
PyMethodDef veskpy_symbol_functions[] = {
    {"lookup_symbol", python_method(veskpy_lookup_symbol), METH_VARARGS | METH_KEYWORDS,
     "lookup_symbol (name [, block] [, domain]) -> (vesk.Symbol, is_field_of_this)\nReturn a tuple with the "
     "symbol corresponding to the given name (or None) and\na boolean indicating if name is a field of the "
     "current implied argument\n`this' (when the current language is object-oriented)."},
    {"lookup_global_symbol", python_method(veskpy_lookup_global_symbol), METH_VARARGS | METH_KEYWORDS,
     "lookup_global_symbol (name [, domain]) -> vesk.Symbol\nReturn the symbol corresponding to the given name "
     "(or None)."},
    {"block_for_pc", veskpy_block_for_pc, METH_VARARGS, "Return the block containing the given pc value, or None."},
    {nullptr, nullptr, 0, nullptr},
};

// The symbol must not be null, as its symbol table is read here; callers test for a failed lookup
// first. Each call makes a new Python object, even for a symbol that was wrapped before.
PyObject *symbol_to_symbol_object(symbol *sym) {
  symbol_object *object = allocate_object<symbol_object>(&symbol_object_type);
  if (object == nullptr) return nullptr;
  object->state.sym = sym;
  track(object->state, sym->symtab ? sym->symtab->objfile : nullptr);
  return object;
}

// Accepts any object and sets no Python error: null, another type and an invalidated symbol all
// give null, and the caller decides what that means.
symbol *symbol_object_to_symbol(PyObject *object) {
  if (object == nullptr || !PyObject_TypeCheck(object, &symbol_object_type)) return nullptr;
  return object_of<symbol_object>(object).state.sym;
}

// The owner is passed in, not derived from the block. It must be the object file that holds the
// block: with a null or wrong owner, the object would keep its pointer after the block's storage
// is gone.
PyObject *block_to_block_object(const block *b, objfile *owner) {
  block_object *object = allocate_object<block_object>(&block_object_type);
  if (object == nullptr) return nullptr;
  object->state.b = b;
  track(object->state, owner);
  return object;
}

// The table must not be null. It is listed under its own object file, so all wrappers of one table
// become invalid together.
PyObject *symtab_to_symtab_object(symtab *s) {
  symtab_object *object = allocate_object<symtab_object>(&symtab_object_type);
  if (object == nullptr) return nullptr;
  object->state.s = s;
  track(object->state, s->objfile);
  return object;
}

// Null for a null pointer, another type or an invalidated table, with no Python error set;
// linetable_symtab adds its own, and ltpy_is_valid relies on there being none.
symtab *symtab_object_to_symtab(PyObject *object) {
  if (object == nullptr || !PyObject_TypeCheck(object, &symtab_object_type)) return nullptr;
  return object_of<symtab_object>(object).state.s;
}

PyObject *symtab_and_line_to_sal_object(const symtab_and_line &sal) {
  sal_object *object = allocate_object<sal_object>(&sal_object_type);
  if (object == nullptr) return nullptr;
  // Owns the new object while it is being filled, so the early return below destroys it; the final
  // release hands it to the caller.
  py_ref owner(object);
  object->state.sal = sal;
  if (sal.symtab != nullptr) {
    // The position and this symbol table object are both listed under the same file and are
    // released together. Tracking comes after the null check, so a failed object was never listed.
    object->state.symtab = py_ref(symtab_to_symtab_object(sal.symtab));
    if (!object->state.symtab) return nullptr;
    track(object->state, sal.symtab->objfile);
  } else {
    // With no symbol table there is nothing that can be freed under the position, so it is not
    // tracked and stays valid for its whole life.
    object->state.symtab = py_ref::new_reference(Py_None);
  }
  return owner.release();
}

// Called for its side effect: the first use of tracked_key creates the key.
void veskpy_register_symbol_keys() { (void)tracked_key(); }

bool veskpy_initialize_symbols() {
  // Gives the rest of the debugger a way from a Python object to its block without knowing the
  // object's layout. An invalidated block gives null, just as a foreign object does.
  python().block_object_to_block = [](PyObject *object) -> const block * {
    if (object == nullptr || !PyObject_TypeCheck(object, &block_object_type)) return nullptr;
    return object_of<block_object>(object).state.b;
  };
  // All slots are filled in before the ready calls at the end, because Python builds a type's
  // attributes from its tables when it is readied; a table set later would not show up.
  symbol_object_type.tp_str = sympy_str;
  symbol_object_type.tp_getset = symbol_getset;
  symbol_object_type.tp_methods = symbol_methods;
  block_object_type.tp_getset = block_getset;
  block_object_type.tp_methods = block_methods;
  block_object_type.tp_iter = blpy_iter;
  block_iterator_type.tp_iter = PyObject_SelfIter;
  block_iterator_type.tp_iternext = blpy_iterator_iternext;
  block_iterator_type.tp_methods = block_iterator_methods;
  symtab_object_type.tp_str = stpy_str;
  symtab_object_type.tp_getset = symtab_getset;
  symtab_object_type.tp_methods = symtab_methods;
  sal_object_type.tp_str = salpy_str;
  sal_object_type.tp_getset = sal_getset;
  sal_object_type.tp_methods = sal_methods;
  linetable_type.tp_iter = ltpy_iter;
  linetable_type.tp_methods = linetable_methods;
  linetable_entry_type.tp_getset = linetable_entry_getset;
  linetable_iterator_type.tp_iter = PyObject_SelfIter;
  linetable_iterator_type.tp_iternext = ltpy_iternext;
  linetable_iterator_type.tp_methods = linetable_iterator_methods;
  struct constant {
    const char *name;
    long value;
  };
  // The values come straight from the enumerators, so what addr_class returns compares equal to
  // them, and the domains can be passed back to the lookup functions.
  static const constant constants[] = {
      {"SYMBOL_LOC_UNDEF", LOC_UNDEF},
      {"SYMBOL_LOC_CONST", LOC_CONST},
      {"SYMBOL_LOC_STATIC", LOC_STATIC},
      {"SYMBOL_LOC_REGISTER", LOC_REGISTER},
      {"SYMBOL_LOC_ARG", LOC_ARG},
      {"SYMBOL_LOC_REF_ARG", LOC_REF_ARG},
      {"SYMBOL_LOC_REGPARM_ADDR", LOC_REGPARM_ADDR},
      {"SYMBOL_LOC_LOCAL", LOC_LOCAL},
      {"SYMBOL_LOC_TYPEDEF", LOC_TYPEDEF},
      {"SYMBOL_LOC_LABEL", LOC_LABEL},
      {"SYMBOL_LOC_BLOCK", LOC_BLOCK},
      {"SYMBOL_LOC_CONST_BYTES", LOC_CONST_BYTES},
      {"SYMBOL_LOC_UNRESOLVED", LOC_UNRESOLVED},
      {"SYMBOL_LOC_OPTIMIZED_OUT", LOC_OPTIMIZED_OUT},
      {"SYMBOL_LOC_COMPUTED", LOC_COMPUTED},
      {"SYMBOL_UNDEF_DOMAIN", UNDEF_DOMAIN},
      {"SYMBOL_VAR_DOMAIN", VAR_DOMAIN},
      {"SYMBOL_STRUCT_DOMAIN", STRUCT_DOMAIN},
      {"SYMBOL_LABEL_DOMAIN", LABEL_DOMAIN},
      {"SYMBOL_VARIABLES_DOMAIN", VARIABLES_DOMAIN},
      {"SYMBOL_FUNCTIONS_DOMAIN", FUNCTIONS_DOMAIN},
      {"SYMBOL_TYPES_DOMAIN", TYPES_DOMAIN},
  };
  // The first constant that cannot be added ends the start-up of this part, and none of the types
  // is readied then.
  for (const constant &c : constants)
    if (!veskpy_add_constant(c.name, c.value)) return false;
  // The chain stops at the first type that fails and returns false, leaving the Python error of
  // that failure for the caller.
  return ready(symbol_object_type, "vesk.Symbol", sizeof(symbol_object), destroy_object<symbol_object>,
               "VESK symbol object", "Symbol") &&
         ready(block_object_type, "vesk.Block", sizeof(block_object), destroy_object<block_object>, "VESK block object",
               "Block") &&
         ready(block_iterator_type, "vesk.BlockIterator", sizeof(block_iterator_object),
               destroy_object<block_iterator_object>, "VESK block syms iterator object", "BlockIterator") &&
         ready(symtab_object_type, "vesk.Symtab", sizeof(symtab_object), destroy_object<symtab_object>,
               "VESK symtab object", "Symtab") &&
         ready(sal_object_type, "vesk.Symtab_and_line", sizeof(sal_object), destroy_object<sal_object>,
               "VESK symtab_and_line object", "Symtab_and_line") &&
         ready(linetable_type, "vesk.LineTable", sizeof(linetable_object), destroy_object<linetable_object>,
               "VESK line table object", "LineTable") &&
         ready(linetable_entry_type, "vesk.LineTableEntry", sizeof(linetable_entry_object),
               destroy_object<linetable_entry_object>, "VESK line table entry object", "LineTableEntry") &&
         ready(linetable_iterator_type, "vesk.LineTableIterator", sizeof(linetable_iterator_object),
               destroy_object<linetable_iterator_object>, "VESK line table iterator object", "LineTableIterator");
}

} // namespace vesk
