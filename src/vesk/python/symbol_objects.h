// `vesk.Frame`, `vesk.Block`, `vesk.Symbol`, `vesk.Symtab`, `vesk.Symtab_and_line` and `vesk.LineTable`: the
// script-side faces of the stack and of the symbol information, as the rest of the module makes and reads them.
// Objects that point into an object file become invalid when it goes.
#pragma once

#include "vesk/python/python_internal.h"

namespace vesk {

class frame_info;
struct symbol;
struct symtab;
struct symtab_and_line;

extern PyTypeObject frame_object_type, symbol_object_type, block_object_type, symtab_object_type, sal_object_type;

/// A new `vesk.Frame` for FRAME; null with a Python error when it cannot be made.
PyObject *frame_info_to_frame_object(frame_info *frame);
/// The frame a `vesk.Frame` names, found again; null when it is gone or OBJECT is no frame object.
frame_info *frame_object_to_frame_info(PyObject *object);

PyObject *symbol_to_symbol_object(symbol *sym);
/// The symbol a valid `vesk.Symbol` holds; null for anything else.
symbol *symbol_object_to_symbol(PyObject *object);
PyObject *block_to_block_object(const block *b, objfile *owner);
PyObject *symtab_to_symtab_object(symtab *s);
symtab *symtab_object_to_symtab(PyObject *object);
PyObject *symtab_and_line_to_sal_object(const symtab_and_line &sal);

bool veskpy_initialize_frames();
bool veskpy_initialize_symbols();
void veskpy_register_symbol_keys();
extern PyMethodDef veskpy_frame_functions[], veskpy_symbol_functions[];

} // namespace vesk
