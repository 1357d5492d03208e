// Relations between types: equality, class ancestry, a few predicates, and the ranking of argument types against
// parameter types by which overloaded functions are chosen.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/types/type.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vesk {

/// How badly an argument fits a parameter: lower is better; the subrank breaks ties within a rank, and the qualifiers
/// the conversion adds break ties between conversions that are otherwise equal.
struct rank {
  int16_t rank = 0;
  int16_t subrank = 0;
  int16_t qualifiers = 0;
  friend bool operator==(const struct rank &, const struct rank &) = default;
};

inline constexpr rank EXACT_MATCH_BADNESS{0, 0};
inline constexpr rank INTEGER_PROMOTION_BADNESS{1, 0};
inline constexpr rank FLOAT_PROMOTION_BADNESS{1, 0};
inline constexpr rank BASE_PTR_CONVERSION_BADNESS{1, 0};
inline constexpr rank INTEGER_CONVERSION_BADNESS{2, 0};
inline constexpr rank FLOAT_CONVERSION_BADNESS{2, 0};
inline constexpr rank INT_FLOAT_CONVERSION_BADNESS{2, 0};
inline constexpr rank VOID_PTR_CONVERSION_BADNESS{2, 0};
inline constexpr rank BASE_CONVERSION_BADNESS{2, 0};
inline constexpr rank REFERENCE_CONVERSION_BADNESS{2, 0};
inline constexpr rank NULL_POINTER_CONVERSION_BADNESS{2, 0};
inline constexpr rank BOOL_CONVERSION_BADNESS{3, 0};
inline constexpr rank NS_INTEGER_POINTER_CONVERSION_BADNESS{3, 0};
inline constexpr rank NS_POINTER_CONVERSION_BADNESS{10, 0};
inline constexpr rank INCOMPATIBLE_TYPE_BADNESS{100, 0};
inline constexpr rank TOO_FEW_PARAMS_BADNESS{100, 0};
inline constexpr rank LENGTH_MISMATCH_BADNESS{100, 0};
/// What the parameter points or refers to is more qualified than the argument's: worse than the same conversion that
/// adds nothing, by one for each of `const` and `volatile` added, and never worse than any other conversion.
inline constexpr rank QUALIFIER_ADDED_BADNESS{0, 0, 1};
/// What the parameter points or refers to lacks a qualifier of the argument's, which the language never converts: the
/// call can still be made, as a non-standard conversion.
inline constexpr rank QUALIFIER_DROPPED_BADNESS{10, 0};
/// An argument passed to a function's `...`: worse than every conversion to a declared parameter.
inline constexpr rank VARARGS_BADNESS{4, 0};

using badness_vector = std::vector<rank>;

/// What ranking needs to know of an argument's value: its own type, for an integer the number, and whether it is a
/// string literal, whose `const` a pointer to characters without it may drop, worse than one that keeps it.
struct rank_argument {
  type *value_type = nullptr;
  int64_t as_long = 0;
  bool string_literal = false;
};

/// "set check type": whether a non-zero integer is refused for a pointer.
extern bool strict_type_checking;
/// "set debug overload": when non-zero, each comparison of ranking is shown.
extern unsigned overload_debug;

bool can_dereference(type *t);
bool is_integral_type(type *t);
bool is_scalar_type_recursive(type *t);
bool class_types_same_p(const type *a, const type *b);
bool is_ancestor(type *base, type *derived);
bool is_public_ancestor(type *base, type *derived);
/// The offset of base class INDEX of the class inside an object whose contents are at EMBEDDED_OFFSET of CONTENTS
/// and at ADDRESS in the target. The C++ ABI decides for virtual bases; the default takes the base's place in the
/// class, which is right for the others.
extern int (*baseclass_offset)(type *t, int index, byte_view contents, int embedded_offset, uint64_t address);
/// Whether the base class occurs once, by offset, among the ancestors of an object of type DERIVED.
bool is_unique_ancestor(type *base, type *derived, byte_view contents, int embedded_offset, uint64_t address);
/// Whether a function of type FUNCTION_TYPE is called by the standard calling convention: not a copy that the
/// compiler made for its own callers alone (`DW_CC_nocall`), whose parameters and value go where the compiler chose,
/// which the symbols do not tell. True where the type says nothing.
bool called_by_standard_convention(type *function_type);
bool types_equal(type *a, type *b);
bool types_deeply_equal(type *a, type *b);
bool compare_maybe_null_strings(std::string_view s, std::string_view t);

rank sum_ranks(rank a, rank b);
/// 0 when equal, 1 when A is better, -1 when B is.
int compare_ranks(rank a, rank b);
/// 0 identical, 1 incomparable, 2 A better than B, 3 A worse.
int compare_badness(const badness_vector &a, const badness_vector &b);
rank rank_one_type(type *parameter, type *argument, const rank_argument *value);
/// A function that takes `...` (VARARGS) takes arguments beyond its parameters as varargs matches.
badness_vector rank_function(std::span<type *const> parameters, std::span<const rank_argument> arguments,
                             bool varargs = false);

} // namespace vesk
