// Macro definitions: parsing #define, installing, comparing, freeing and writing back definitions.
#pragma once

#include "preproc/reader.h"

bool _cpp_create_definition(cpp_reader *pfile, cpp_hashnode *node);
void _cpp_free_definition(cpp_hashnode *node);
/// Returns 1, so that it can walk the identifier table.
int _cpp_warn_if_unused_macro(cpp_reader *pfile, cpp_hashnode *node);
