// For callers that build a tree of their own nodes, to be printed with `cplus_demangle_print`.
//
// Each function overwrites `target` and returns true, or refuses its arguments and leaves `target` alone. Texts are
// not copied.
#pragma once

#include "libquarn/demangle/current/component.h"

bool cplus_demangle_fill_name(demangle_component &target, std::string_view text);
bool cplus_demangle_fill_extended_operator(demangle_component &target, int args, const demangle_component *name);
bool cplus_demangle_fill_ctor(demangle_component &target, ostrel_v3_ctor_kinds kind, const demangle_component *name);
bool cplus_demangle_fill_dtor(demangle_component &target, ostrel_v3_dtor_kinds kind, const demangle_component *name);

/// For the kinds that have only operands and that a source-level name can contain. An operand may be filled in later.
bool cplus_demangle_fill_component(demangle_component &target, demangle_component_type type,
                                   const demangle_component *left, const demangle_component *right);

/// `name` as the type is printed, such as "unsigned int".
bool cplus_demangle_fill_builtin_type(demangle_component &target, std::string_view name);
/// `name` as the operator is printed, such as "+=".
bool cplus_demangle_fill_operator(demangle_component &target, std::string_view name, int args);
