// Pragmas: the registry, #pragma and the _Pragma operator.
#pragma once

#include "preproc/reader.h"

void _cpp_init_internal_pragmas(cpp_reader *pfile);
void do_pragma(cpp_reader *pfile);
int _cpp_do__Pragma(cpp_reader *pfile);
