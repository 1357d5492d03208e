// The questions that the utilities ask about files and archive members. Files are replaced through `replacement_file`.
#pragma once

#include "libquarn/output_stream.h"
#include "orx/core/types.h"

#include <functional>
#include <sys/stat.h>

namespace corvel {

/// The status of a file; nothing, after a warning, when there is none.
std::optional<struct stat> locate_file(std::string_view name);

/// The size of a regular file; nothing, after a warning, for anything else.
std::optional<uint64_t> get_file_size(std::string_view name);

/// Whether `name` is a regular file with something in it; if not, a warning says why.
bool is_usable_input(std::string_view name);

/// Sets the access and modification times; a failure is only a warning.
void set_times(std::string_view name, time_t accessed, time_t modified);

/// Whether a member of that name would be extracted inside the current directory.
bool is_valid_archive_path(std::string_view name);

/// The type letter and the nine permission letters.
std::string mode_string(uint32_t mode);

/// Prints a member's line of a table of contents.
void print_arelt_descr(output_stream &out, const orx &member, bool verbose);

/// Whether `file` is of `format`. If not, that is reported under `name`, with the candidates when there were several.
[[nodiscard]] bool is_recognised_as(orx &file, orx_format format, std::string_view name);

/// Shows each member to `visit` and then frees it. False, with the library's error set, when the archive is damaged.
[[nodiscard]] bool for_each_member(orx &archive, const std::function<void(orx &)> &visit);

} // namespace corvel
