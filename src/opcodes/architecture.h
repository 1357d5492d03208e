// The levels of the SPARC instruction set, and the optional hardware that some instructions need.
#pragma once

#include "libquarn/flag_set.h"

#include <array>
#include <cstdint>
#include <string_view>

enum sparc_opcode_arch_val : uint8_t {
  SPARC_OPCODE_ARCH_V6,
  SPARC_OPCODE_ARCH_V7,
  SPARC_OPCODE_ARCH_V8,
  SPARC_OPCODE_ARCH_LEON,
  SPARC_OPCODE_ARCH_SPARCLET,
  SPARC_OPCODE_ARCH_SPARCLITE,
  SPARC_OPCODE_ARCH_V9,
  SPARC_OPCODE_ARCH_V9A,
  SPARC_OPCODE_ARCH_V9B,
  SPARC_OPCODE_ARCH_BAD,
};

/// A set of levels: bit n stands for level n.
using sparc_arch_mask = uint16_t;

template <class... Levels> constexpr sparc_arch_mask sparc_arch_mask_of(Levels... levels) {
  return static_cast<sparc_arch_mask>(((1U << levels) | ...));
}

inline constexpr sparc_arch_mask sparc_v9_levels =
    sparc_arch_mask_of(SPARC_OPCODE_ARCH_V9, SPARC_OPCODE_ARCH_V9A, SPARC_OPCODE_ARCH_V9B);

struct sparc_opcode_arch {
  std::string_view name;
  /// The levels whose instructions this one accepts.
  sparc_arch_mask supported;
};

/// Indexed by level.
inline constexpr std::array<sparc_opcode_arch, SPARC_OPCODE_ARCH_BAD> sparc_opcode_archs = {{
    {"v6", 0x1},
    {"v7", 0x3},
    {"v8", 0x7},
    {"leon", 0xf},
    {"sparclet", 0x17},
    {"sparclite", 0x27},
    {"v9", 0x47},
    {"v9a", 0xc7},
    {"v9b", 0x1c7},
}};

/// The level called `name`, or `SPARC_OPCODE_ARCH_BAD`.
constexpr sparc_opcode_arch_val sparc_opcode_lookup_arch(std::string_view name) {
  size_t level = 0;
  while (level < sparc_opcode_archs.size() && sparc_opcode_archs[level].name != name) ++level;
  return static_cast<sparc_opcode_arch_val>(level);
}

/// Hardware capabilities. An object file records the low and the high 32 bits in an attribute each.
using sparc_hwcaps = flag_set<struct sparc_hwcaps_tag, uint64_t>;

/// Indexed by bit number; a bit without a meaning has no name.
inline constexpr std::array<std::string_view, 40> sparc_hwcap_names = {
    "mul32",     "div32", "fsmuld", "v8plus", "popc",     "vis",    "vis2",   "ASIBlkInit", //
    "fmaf",      "",      "vis3",   "hpc",    "random",   "trans",  "fjfmau", "ima",        //
    "cspare",    "aes",   "des",    "kasumi", "camellia", "md5",    "sha1",   "sha256",     //
    "sha512",    "mpmul", "mont",   "pause",  "cbcond",   "crc32c", "",       "",           //
    "fjathplus", "vis3b", "adp",    "sparc5", "mwait",    "xmpmul", "xmont",  "nsec",
};

/// The capability called `name`; an unknown name does not compile.
consteval sparc_hwcaps sparc_hwcap(std::string_view name) {
  size_t bit = 0;
  while (sparc_hwcap_names.at(bit) != name) ++bit;
  return sparc_hwcaps(uint64_t{1} << bit);
}
