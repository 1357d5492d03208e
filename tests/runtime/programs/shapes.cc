/*
 * Makes squares of side 10 or 3, which the caller must delete.
 */
#include "shapes.h"

static announced factory("factory");

shape *make_square(bool large) { return large ? static_cast<shape *>(new square<10>) : new square<3>; }
