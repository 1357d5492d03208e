// Finding addresses at which the size of every variable fragment agrees with the addresses that it depends on.
#pragma once

namespace sorna {

class assembly;

/// The sections have been joined. Sizes in one section may depend on labels in another, so all are swept together.
void relax_sections(assembly &as);

} // namespace sorna
