// Giving every fragment its address and every section its size.
#pragma once

namespace sorna {

class assembly;

/// Joins the subsections, relaxes until nothing moves, and turns every fragment into a fill. From here on symbols have
/// final values.
void lay_out_sections(assembly &as);

} // namespace sorna
