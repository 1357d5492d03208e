// Turns linker-level symbols back into the names that the programmer wrote.
#pragma once

#include "libquarn/flag_set.h"

#include <optional>
#include <string>
#include <string_view>

using demangle_options = flag_set<struct demangle_options_tag>;

/// Print parameter lists.
inline constexpr demangle_options DEMANGLE_OPT_PARAMS{0x1};
/// Print const and volatile, and know the ANSI operator codes (older schemes).
inline constexpr demangle_options DEMANGLE_OPT_ANSI{0x2};
/// Follow Java's conventions; also the bit of the java style.
inline constexpr demangle_options DEMANGLE_OPT_JAVA{0x4};
/// Spell out what is usually abbreviated.
inline constexpr demangle_options DEMANGLE_OPT_VERBOSE{0x8};
/// Also accept a bare mangled type.
inline constexpr demangle_options DEMANGLE_OPT_TYPES{0x10};
/// Print a function's return type after its parameters.
inline constexpr demangle_options DEMANGLE_OPT_RET_POSTFIX{0x20};
/// Leave out a function's return type.
inline constexpr demangle_options DEMANGLE_OPT_RET_DROP{0x40};

// One bit for each style.
inline constexpr demangle_options DEMANGLE_OPT_AUTO{0x100};
inline constexpr demangle_options DEMANGLE_OPT_OSTREL{0x200};
inline constexpr demangle_options DEMANGLE_OPT_LUCID{0x400};
inline constexpr demangle_options DEMANGLE_OPT_ARM{0x800};
inline constexpr demangle_options DEMANGLE_OPT_HP{0x1000};
inline constexpr demangle_options DEMANGLE_OPT_EDG{0x2000};
inline constexpr demangle_options DEMANGLE_OPT_OSTREL_V3{0x4000};
inline constexpr demangle_options DEMANGLE_OPT_OMBRIN{0x8000};
inline constexpr demangle_options DEMANGLE_OPT_DLANG{0x10000};
inline constexpr demangle_options DEMANGLE_OPT_STYLE_MASK{0x1ff04};

/// A mangling scheme. Each real style's value is its option bit.
enum demangling_styles : int {
  no_demangling = -1,
  unknown_demangling = 0,
  auto_demangling = DEMANGLE_OPT_AUTO.bits(),
  ostrel_demangling = DEMANGLE_OPT_OSTREL.bits(),
  lucid_demangling = DEMANGLE_OPT_LUCID.bits(),
  arm_demangling = DEMANGLE_OPT_ARM.bits(),
  hp_demangling = DEMANGLE_OPT_HP.bits(),
  edg_demangling = DEMANGLE_OPT_EDG.bits(),
  ostrel_v3_demangling = DEMANGLE_OPT_OSTREL_V3.bits(),
  java_demangling = DEMANGLE_OPT_JAVA.bits(),
  ombrin_demangling = DEMANGLE_OPT_OMBRIN.bits(),
  dlang_demangling = DEMANGLE_OPT_DLANG.bits(),
};

struct demangler_engine {
  std::string_view demangling_style_name;
  demangling_styles demangling_style;
  std::string_view demangling_style_doc;
};

/// The styles that programs offer, in the order in which they list them.
inline constexpr demangler_engine libquarn_demanglers[] = {
    {"none", no_demangling, "Demangling disabled"},
    {"auto", auto_demangling, "Automatic selection based on executable"},
    {"ostrel", ostrel_demangling, "OSTREL (pelk++) style demangling"},
    {"lucid", lucid_demangling, "Lucid (lcc) style demangling"},
    {"arm", arm_demangling, "ARM style demangling"},
    {"hp", hp_demangling, "HP (aCC) style demangling"},
    {"edg", edg_demangling, "EDG style demangling"},
    {"ostrel-v3", ostrel_v3_demangling, "OSTREL (pelk++) V3 ABI-style demangling"},
    {"java", java_demangling, "Java style demangling"},
    {"ombrin", ombrin_demangling, "OMBRIN style demangling"},
    {"dlang", dlang_demangling, "DLANG style demangling"},
};

/// The style of that name, or `unknown_demangling`.
constexpr demangling_styles cplus_demangle_name_to_style(std::string_view name) {
  for (const demangler_engine &engine : libquarn_demanglers) {
    if (engine.demangling_style_name == name) return engine.demangling_style;
  }
  return unknown_demangling;
}

/// Stores `style` in the caller's `setting` and returns it, or returns `unknown_demangling` when it is not in the
/// table.
constexpr demangling_styles cplus_demangle_set_style(demangling_styles &setting, demangling_styles style) {
  for (const demangler_engine &engine : libquarn_demanglers) {
    if (engine.demangling_style == style) return setting = style;
  }
  return unknown_demangling;
}

/// The character with which the older schemes join the parts of a special name; '.' and '$' always serve as well.
inline constexpr char default_cplus_marker = '$';

/// The readable form of `mangled`, or nothing when it is not a name of the chosen scheme. `style` applies when
/// `options` name none, except that `no_demangling` always gives the name back as it is.
[[nodiscard]] std::optional<std::string> cplus_demangle(std::string_view mangled, demangle_options options,
                                                        demangling_styles style = auto_demangling,
                                                        char marker = default_cplus_marker);
