// The note that tells one linked image from another.
#pragma once

#include <string_view>

namespace ld {

class linker;

/// Adds the note's section to the link, and has it filled once all else has been written. `style` is "md5", "sha1",
/// "uuid" or the bytes themselves behind "0x"; any other gets a warning and no note.
void add_build_id(linker &link, std::string_view style);

} // namespace ld
