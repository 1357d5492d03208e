// The symbolic names of DWARF codes, such as "DW_TAG_variable"; nothing for a code that has none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<std::string_view> get_DW_TAG_name(uint64_t code);
std::optional<std::string_view> get_DW_FORM_name(uint64_t code);
std::optional<std::string_view> get_DW_AT_name(uint64_t code);
std::optional<std::string_view> get_DW_OP_name(uint64_t code);
std::optional<std::string_view> get_DW_ATE_name(uint64_t code);
std::optional<std::string_view> get_DW_CFA_name(uint64_t code);
