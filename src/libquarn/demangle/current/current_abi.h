// The demangler for the current C++ ABI, whose names begin "_Z", and for Java names mangled by it.
#pragma once

#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/current/component_pool.h"
#include "libquarn/demangle/demangle.h"

#include <functional>

inline constexpr demangle_options java_demangle_options =
    DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_JAVA | DEMANGLE_OPT_RET_POSTFIX;

[[nodiscard]] std::optional<std::string> cplus_demangle_v3(std::string_view mangled, demangle_options options);
/// The same for a name within another name, which pays for it.
[[nodiscard]] std::optional<std::string> cplus_demangle_v3(std::string_view mangled, demangle_options options,
                                                           demangling::budget &allowance);
[[nodiscard]] inline std::optional<std::string> java_demangle_v3(std::string_view mangled) {
  return cplus_demangle_v3(mangled, java_demangle_options);
}

/// A parsed name. Its texts point into the mangled name, which must outlive it.
struct demangle_tree {
  demangling::component_pool nodes;
  const demangle_component *root;
};

[[nodiscard]] std::optional<demangle_tree> cplus_demangle_v3_components(std::string_view mangled,
                                                                        demangle_options options);

/// The text of a tree; nothing when the tree is malformed. `estimate` is the expected length.
[[nodiscard]] std::optional<std::string> cplus_demangle_print(demangle_options options, const demangle_component *root,
                                                              size_t estimate = 0);

/// Receives the text in pieces of `demangle_piece_length` characters and a last one that may be shorter, each followed
/// by a NUL. It is not called for a name that cannot be demangled.
using demangle_callbackref = std::function<void(std::string_view piece)>;
inline constexpr size_t demangle_piece_length = 255;

bool cplus_demangle_v3_callback(std::string_view mangled, demangle_options options,
                                const demangle_callbackref &callback);
bool java_demangle_v3_callback(std::string_view mangled, const demangle_callbackref &callback);
bool cplus_demangle_print_callback(demangle_options options, const demangle_component *root,
                                   const demangle_callbackref &callback);

/// Which constructor or destructor a name stands for, if any.
[[nodiscard]] std::optional<ostrel_v3_ctor_kinds> is_ostrel_v3_mangled_ctor(std::string_view mangled);
[[nodiscard]] std::optional<ostrel_v3_dtor_kinds> is_ostrel_v3_mangled_dtor(std::string_view mangled);
