#include "orx/core/open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "orx/core/error.h"
#include "orx/core/stream.h"

namespace {

/// A handle with its target, but as yet without a file; null for an unknown target.
std::unique_ptr<orx> new_handle(orx_library &library, std::string_view filename, orx_target_name target) {
  auto file = std::make_unique<orx>(library, filename, library.default_target());
  if (!orx_find_target(library, target, file.get())) return nullptr;
  return file;
}

void attach(orx &file, std::unique_ptr<orx_stream> stream, orx_direction direction) {
  file.stream = std::move(stream);
  file.direction = direction;
  file.image = file.stream->image();
  file.where = 0;
}

std::unique_ptr<orx> system_failure() {
  orx_set_error(orx_error_system_call);
  return nullptr;
}

bool write_contents(orx &file) {
  switch (file.format) {
  case orx_object: return file.xvec->write_object_contents(file);
  case orx_archive: return file.library.archives().write_archive_contents(file);
  case orx_core: return file.xvec->write_corefile_contents(file);
  case orx_unknown: break;
  }
  return orx_fail(orx_error_invalid_operation);
}

/// Lets everybody run the file whom the umask allows to. Some file systems have no modes, so a failure is no error.
void make_executable(const std::string &path) {
  constexpr mode_t execute_bits = S_IXUSR | S_IXGRP | S_IXOTH;
  struct stat status = {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(path.c_str(), (status.st_mode | (execute_bits & ~mask)) & program_file_mode);
}

} // namespace

std::unique_ptr<orx> orx_openr(orx_library &library, std::string_view filename, orx_target_name target) {
  return orx_fopen(library, filename, target, read_direction);
}

std::unique_ptr<orx> orx_openw(orx_library &library, std::string_view filename, orx_target_name target) {
  if (!orx_find_target(library, target)) return nullptr;
  auto replacement = replacement_file::create(filename);
  if (!replacement) return system_failure();
  auto file = orx_openw(library, filename, std::move(*replacement), target);
  file->stream->keeps_permissions = false;
  return file;
}

std::unique_ptr<orx> orx_openw(orx_library &library, std::string_view filename, replacement_file replacement,
                               orx_target_name target) {
  auto file = new_handle(library, filename, target);
  if (!file) return nullptr;
  attach(*file, make_output_stream(std::move(replacement)), write_direction);
  file->stream->keeps_permissions = true;
  return file;
}

std::unique_ptr<orx> orx_fopen(orx_library &library, std::string_view filename, orx_target_name target,
                               orx_direction direction, int descriptor) {
  file_descriptor opened(descriptor);
  if (!opened && direction == write_direction) return orx_openw(library, filename, target);
  auto file = new_handle(library, filename, target);
  if (!file) return nullptr;

  if (!opened) opened = file_descriptor::open(filename, direction == both_direction ? O_RDWR : O_RDONLY);
  if (!opened) return system_failure();
  auto contents = direction == write_direction
                      ? mapped_file()
                      : mapped_file::from_descriptor(opened.get(), library.settings.map_inputs);
  if (!contents) return system_failure();
  attach(*file,
         direction == read_direction ? make_input_stream(std::move(*contents))
                                     : make_update_stream(std::move(opened), std::move(*contents)),
         direction);
  return file;
}

std::unique_ptr<orx> orx_fdopenr(orx_library &library, std::string_view filename, orx_target_name target,
                                 int descriptor) {
  file_descriptor opened(descriptor);
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags == -1) return system_failure();
  const orx_direction direction = (flags & O_ACCMODE) == O_RDONLY ? read_direction : both_direction;
  return orx_fopen(library, filename, target, direction, opened.release());
}

std::unique_ptr<orx> orx_openr_memory(orx_library &library, std::string_view filename, byte_vector bytes,
                                      orx_target_name target) {
  auto file = new_handle(library, filename, target);
  if (!file) return nullptr;
  attach(*file, make_memory_stream(std::move(bytes)), read_direction);
  file->flags |= ORX_IN_MEMORY;
  return file;
}

std::unique_ptr<orx> orx_openr_iovec(orx_library &library, std::string_view filename, orx_target_name target,
                                     const orx_read_function &read) {
  constexpr size_t step = size_t{64} * 1024;
  if (!orx_find_target(library, target)) return nullptr;
  byte_vector bytes;
  for (size_t count = step; count != 0;) {
    const size_t position = bytes.size();
    bytes.resize(position + step);
    const auto result = read(byte_span(bytes).subspan(position), position);
    if (!result) return system_failure();
    count = *result;
    bytes.resize(position + count);
  }
  return orx_openr_memory(library, filename, std::move(bytes), target);
}

std::unique_ptr<orx> orx_create(std::string_view filename, const orx &model) {
  auto file = std::make_unique<orx>(model.library, filename, *model.xvec);
  if (!orx_set_format(*file, orx_object)) return nullptr;
  return file;
}

bool orx_make_writable(orx &file) {
  if (file.direction != no_direction) return orx_fail(orx_error_invalid_operation);
  attach(file, make_memory_stream({}), write_direction);
  file.flags |= ORX_IN_MEMORY;
  return true;
}

bool orx_make_readable(orx &file) {
  if (file.direction != write_direction || file.flags.none(ORX_IN_MEMORY)) return orx_fail(orx_error_invalid_operation);
  if (!write_contents(file)) return false;

  static_cast<orx_recognised_state &>(file) = {.flags = file.flags};
  attach(file, std::move(file.stream), read_direction);
  file.format = orx_unknown;
  file.target_defaulted = true;
  file.output_has_begun = false;
  file.mtime.reset();
  file.outsymbols.clear();
  file.line_data.reset();
  file.usrdata.reset();
  // A file that no format reads back is still a file; the caller finds out when it asks for the format.
  (void)orx_check_format(file, orx_object);
  return true;
}

bool orx_close(std::unique_ptr<orx> file) {
  return (!file->writable() || write_contents(*file)) && orx_close_all_done(std::move(file));
}

bool orx_close_all_done(std::unique_ptr<orx> file) {
  if (file->stream && !file->stream->close()) return orx_fail(orx_error_system_call);
  if (file->direction == write_direction && file->flags.any(EXEC_P | DYNAMIC) && file->flags.none(ORX_IN_MEMORY) &&
      !file->stream->keeps_permissions)
    make_executable(file->filename);
  return true;
}

bool orx_set_format(orx &file, orx_format format) {
  if (file.readable() || format == orx_unknown) return orx_fail(orx_error_invalid_operation);
  if (file.format != orx_unknown) return file.format == format;
  file.format = format;
  const bool prepared = format == orx_archive  ? file.library.archives().mkarchive(file)
                        : format == orx_object ? file.xvec->mkobject(file)
                                               : file.xvec->mkcorefile(file);
  if (!prepared) file.format = orx_unknown;
  return prepared;
}

std::string_view orx_format_string(orx_format format) {
  constexpr std::string_view names[] = {"unknown", "object", "archive", "core"};
  return format < std::size(names) ? names[format] : "invalid";
}
