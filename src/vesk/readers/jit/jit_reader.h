// Reader plug-ins for code compiled at run time: at most one shared library, loaded with "jit-reader-load", that is
// given each registered image first and describes its functions through call-backs, and that unwinds the frames of
// that code.
#pragma once

#include "vesk/readers/jit/jit.h"

#include <span>
#include <string>

namespace vesk {

class frame_unwind;

/// The directory in which reader names without a leading '/' are looked up.
std::string &jit_reader_dir();

/// Whether a reader is loaded.
bool jit_reader_loaded();
/// Hands the image bytes to the loaded reader, which builds the entry's record through the call-backs; false when
/// no reader is loaded or the reader refused the image.
bool jit_reader_read_image(std::span<uint8_t> image, CORE_ADDR entry_address);

/// The unwinder of frames in generated code; it declines every frame while no reader is loaded.
const frame_unwind &jit_frame_unwind();

/// Registers "jit-reader-load" and "jit-reader-unload".
void _initialize_jit_reader();

} // namespace vesk
