// Handing the bytes of the sections to the object, compressed where that was asked for.
#pragma once

namespace sorna {

class assembly;

/// Every fragment is a fill by now.
void write_contents(assembly &as);

} // namespace sorna
