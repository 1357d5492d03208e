// Writing a COFF file: headers, contents, relocations, line numbers, symbols and strings, in that order.
#pragma once

#include "orx/core/types.h"

/// The size of all the headers; only an executable has the optional one.
orx_size_type coff_sizeof_headers(const orx &file, bool executable);

/// The first write lays the file out, which pads the sections.
[[nodiscard]] bool coff_set_section_contents(asection &section, byte_view data, ufile_ptr offset);

[[nodiscard]] bool coff_write_object_contents(orx &file);
