// `vesk.Inferior`, `vesk.InferiorThread`, `vesk.Membuf`, `vesk.Objfile`, `vesk.Progspace` and
// `vesk.Architecture`: one Python object for each debugger entity, kept while the entity lives, so that what scripts
// set on it stays.
#pragma once

#include "vesk/python/python_internal.h"

namespace vesk {

class inferior;
class thread_info;
class program_space;

/// The cached objects, made on first use; null with a Python error when one cannot be made.
PyObject *inferior_to_inferior_object(inferior *inf);
PyObject *thread_to_thread_object(thread_info *thread);
PyObject *objfile_to_objfile_object(objfile *record);
PyObject *pspace_to_pspace_object(program_space *space);
PyObject *veskarch_to_arch_object(veskarch *arch);
veskarch *arch_object_to_veskarch(PyObject *object);

/// The frame filters dictionary of an object file or program space object; borrowed.
PyObject *objfile_frame_filters(PyObject *object);

bool veskpy_initialize_inferiors();
bool veskpy_initialize_objfiles();
void veskpy_attach_inferior_observers();
void veskpy_attach_objfile_observers();
/// Gives the threads that appeared before the interpreter started their objects.
void veskpy_adopt_threads();
extern PyMethodDef veskpy_inferior_functions[], veskpy_objfile_functions[];

} // namespace vesk
