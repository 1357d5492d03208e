// The object being written, from its creation to the choice between keeping it and leaving nothing behind.
#pragma once

#include "orx/core/library.h"

#include <memory>
#include <sys/stat.h>

namespace sorna {

class assembly;

class object_file {
public:
  explicit object_file(assembly &as);
  ~object_file();

  /// Valid between `output_file_create` and `output_file_close`.
  orx &stdoutput() const { return *handle_; }

  /// Ends the run, and leaves the file alone, if an input with this status is the file that the object would replace.
  void protect_input(std::string_view name, const struct stat &input);

  void output_file_create();
  /// Completes the object, or without `keep_it` removes any file of its name.
  void output_file_close(bool keep_it);

  orx_library library;

private:
  assembly &as_;
  std::unique_ptr<orx> handle_;
};

} // namespace sorna
