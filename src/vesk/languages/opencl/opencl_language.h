// OpenCL C: the C parser and printers with OpenCL's scalar and vector types, component access on vectors (v.x,
// v.s3, v.hi, v.xyzw) that can be assigned through, element-wise comparisons and logic with results of 0 or -1,
// scalars widened to vectors in casts and assignments, and vector types printed by their names.
#pragma once

#include "vesk/types/type.h"

#include <vector>

namespace vesk {

class veskarch;

enum opencl_primitive_types : int {
  opencl_primitive_type_char = 0,
  opencl_primitive_type_bool = 66,
  opencl_primitive_type_unsigned_char,
  opencl_primitive_type_unsigned_short,
  opencl_primitive_type_unsigned_int,
  opencl_primitive_type_unsigned_long,
  opencl_primitive_type_size_t,
  opencl_primitive_type_ptrdiff_t,
  opencl_primitive_type_intptr_t,
  opencl_primitive_type_uintptr_t,
  opencl_primitive_type_void,
  nr_opencl_primitive_types
};

/// The architecture's table of OpenCL types, by `opencl_primitive_types`, made on first use.
const std::vector<type *> &builtin_opencl_type(veskarch *arch);
/// The table's vector of N elements of that code, length and signedness, or null; N must be 2, 3, 4, 8 or 16.
type *lookup_opencl_vector_type(veskarch *arch, type_code code, unsigned el_length, bool flag_unsigned, int n);

void _initialize_opencl_language();

} // namespace vesk
