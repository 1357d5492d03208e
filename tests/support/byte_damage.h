// Damage done to bytes where they lie, to show that a reader survives any of it.
#pragma once

#include <cstdint>

/// Calls `visit` once for each of a few wrong values in each of the `bytes`, which are left as they were.
template <class Bytes, class Visitor> void for_each_damage(Bytes &&bytes, Visitor visit) {
  for (auto &byte : bytes) {
    const uint8_t sound = byte;
    for (const int wrong : {0x00, 0x01, 0x7f, 0x80, 0xff, sound + 1, sound - 1}) {
      byte = static_cast<uint8_t>(wrong);
      visit();
    }
    byte = sound;
  }
}
