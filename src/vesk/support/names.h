// Comparisons of names that ignore white space, on which symbol matching and the sorted symbol tables stand.
#pragma once

#include <string_view>

namespace vesk {

/// 0 when the names match ignoring white space (and case, when names are not case-sensitive); the first may carry a
/// parameter list that the second lacks, though not one that a scope follows (f(int)::g lies inside f). Nonzero
/// otherwise.
int strcmp_iw(std::string_view string1, std::string_view string2);
/// A total order consistent with `strcmp_iw`: negative, 0 or positive. Case is ignored first and decides only ties;
/// a parameter list sorts before any other continuation.
int strcmp_iw_ordered(std::string_view string1, std::string_view string2);
/// Whether `strcmp_iw_ordered` orders the name against any other such name as their bytes: it has no white space, no
/// parameter list, no character that case folding changes and none beyond ASCII.
bool orders_as_bytes(std::string_view name);
/// Whether `string` is a prefix of `template_string`.
bool subset_compare(std::string_view string, std::string_view template_string);

} // namespace vesk
