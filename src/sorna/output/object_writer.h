// Turning what has been assembled into the sections, symbols and relocations of the object.
#pragma once

namespace sorna {

class assembly;

/// Runs once, after the last statement. If there have been errors it still looks for more, but writes nothing.
void write_object_file(assembly &as);

} // namespace sorna
