// Lists written as one text, such as PATH or the words of an option's argument.
#pragma once

#include <string_view>
#include <vector>

/// The pieces between any of the `separators`, empty ones included: a text without separators, even an empty one, is
/// one piece.
[[nodiscard]] std::vector<std::string_view> split_list(std::string_view text, std::string_view separators);

/// The pieces that are not empty.
[[nodiscard]] std::vector<std::string_view> split_nonempty(std::string_view text, std::string_view separators);
