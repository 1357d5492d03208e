// Opening, recognising and closing handles. On failure the library's error code tells why.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orx/core/handle.h"
#include "orx/core/library.h"

class replacement_file;

/// Opens a file for reading. It is mapped, and no descriptor stays open.
std::unique_ptr<orx> orx_openr(orx_library &library, std::string_view filename, orx_target_name target = {});

/// Begins a new file. Whatever has that name stays as it is until `orx_close` succeeds.
std::unique_ptr<orx> orx_openw(orx_library &library, std::string_view filename, orx_target_name target = {});

/// The same for a replacement that the caller has begun, such as a new version of a file. `orx_close` commits it.
std::unique_ptr<orx> orx_openw(orx_library &library, std::string_view filename, replacement_file file,
                               orx_target_name target = {});

/// Opens a file in the direction given; `both_direction` updates an existing file in place. A `descriptor` other than
/// -1 is used instead of the name, and is the library's to close even when the call fails.
std::unique_ptr<orx> orx_fopen(orx_library &library, std::string_view filename, orx_target_name target,
                               orx_direction direction, int descriptor = -1);

/// Adopts an open descriptor: for reading, and also for update when its access mode allows writing.
std::unique_ptr<orx> orx_fdopenr(orx_library &library, std::string_view filename, orx_target_name target,
                                 int descriptor);

/// Opens bytes held in memory as if they were a file.
std::unique_ptr<orx> orx_openr_memory(orx_library &library, std::string_view filename, byte_vector bytes,
                                      orx_target_name target = {});

/// Fills the start of a buffer from a position and returns the count: 0 at the end, nothing on an error.
using orx_read_function = std::function<std::optional<size_t>(byte_span buffer, ufile_ptr position)>;

/// Opens a file that only the caller can reach, such as one on a remote machine. It is fetched whole.
std::unique_ptr<orx> orx_openr_iovec(orx_library &library, std::string_view filename, orx_target_name target,
                                     const orx_read_function &read);

/// An object with no file and no direction, in the format of `model`.
std::unique_ptr<orx> orx_create(std::string_view filename, const orx &model);

/// Gives a handle without a direction an empty file in memory to write to.
[[nodiscard]] bool orx_make_writable(orx &file);

/// Completes the file in memory of a handle made writable, and turns the handle round to read it.
[[nodiscard]] bool orx_make_readable(orx &file);

/// Completes an output, checks every write and the close, and makes an executable executable. When that fails
/// nothing is left behind. An input needs no closing: letting go of the handle is enough.
[[nodiscard]] bool orx_close(std::unique_ptr<orx> file);

/// The same for an output whose contents the caller has written itself.
[[nodiscard]] bool orx_close_all_done(std::unique_ptr<orx> file);

/// Finds the one vector that reads `file` as `format` and lets it do so. Otherwise false, with
/// `orx_error_file_not_recognized`, with the error that stopped a trial, or with
/// `orx_error_file_ambiguously_recognized` and the candidates' names in `matching`.
[[nodiscard]] bool orx_check_format_matches(orx &file, orx_format format, std::vector<std::string_view> &matching);
[[nodiscard]] bool orx_check_format(orx &file, orx_format format);

/// Says what an output handle is to hold.
[[nodiscard]] bool orx_set_format(orx &file, orx_format format);

/// "object", "archive", "core" or "unknown".
std::string_view orx_format_string(orx_format format);
