// The flags of a handle: what its file holds, and how the library is to treat it.
#pragma once

#include "libquarn/flag_set.h"
#include "orx/core/types.h"

using object_flags = flag_set<orx>;

inline constexpr object_flags ORX_NO_FLAGS{};
inline constexpr object_flags HAS_RELOC{0x1};
inline constexpr object_flags EXEC_P{0x2}; ///< Is directly executable.
inline constexpr object_flags HAS_LINENO{0x4};
inline constexpr object_flags HAS_DEBUG{0x8};
inline constexpr object_flags HAS_SYMS{0x10};
inline constexpr object_flags HAS_LOCALS{0x20};
inline constexpr object_flags DYNAMIC{0x40};  ///< Is a shared object.
inline constexpr object_flags WP_TEXT{0x80};  ///< Its text is write-protected.
inline constexpr object_flags D_PAGED{0x100}; ///< Is demand-paged.
inline constexpr object_flags ORX_IS_RELAXABLE{0x200};
inline constexpr object_flags ORX_TRADITIONAL_FORMAT{0x400}; ///< Write no long member names and share no strings.
inline constexpr object_flags ORX_IN_MEMORY{0x800};
inline constexpr object_flags ORX_LINKER_CREATED{0x1000};
inline constexpr object_flags ORX_DETERMINISTIC_OUTPUT{0x2000}; ///< Write archives without dates, owners and modes.
inline constexpr object_flags ORX_COMPRESS{0x4000};             ///< Present debugging sections compressed.
inline constexpr object_flags ORX_DECOMPRESS{0x8000};           ///< Present debugging sections decompressed.
inline constexpr object_flags ORX_PLUGIN{0x10000};              ///< Stands for a file that a plug-in has claimed.

/// The flags that the caller sets and that outlive format detection.
inline constexpr object_flags ORX_FLAGS_SAVED = ORX_IN_MEMORY | ORX_COMPRESS | ORX_DECOMPRESS | ORX_PLUGIN;
