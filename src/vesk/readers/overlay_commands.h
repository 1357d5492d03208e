// The overlay commands: overlay map-overlay, unmap-overlay, list-overlays, manual, off, auto and load-target.
#pragma once

namespace vesk {

void _initialize_overlays();

} // namespace vesk
