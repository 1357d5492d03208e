// Which characters up to U+FFFF may appear in identifiers, and their normalisation properties.
#pragma once

#include <cstdint>
#include <span>

enum ucn_flag : uint8_t {
  /// Allowed in C99 identifiers.
  ucn_c99 = 1,
  /// Not allowed at the start of a C99 identifier.
  ucn_dig = 2,
  /// Allowed in C++98 identifiers.
  ucn_cxx = 4,
  /// Acceptable in the identifier variant of NFC.
  ucn_cid = 8,
  /// In Normalisation Form C.
  ucn_nfc = 16,
  /// In Normalisation Form KC.
  ucn_nkc = 32,
  /// Its normal form depends on the character before it.
  ucn_ctx = 64,
};

/// Covers the code points from the previous row's end + 1 up to its own.
struct ucnrange {
  uint8_t flags;
  /// The canonical combining class.
  uint8_t combine;
  uint16_t end;
};

/// In increasing order of `end`; the last row ends at 0xFFFF.
extern const std::span<const ucnrange> ucnranges;
