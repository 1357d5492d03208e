#include "sorna/output/object_file.h"

#include "libquarn/file_name.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/targets/targets.h"
#include "sorna/assembly.h"
#include "sorna/sparc/encoder.h"

#include <unistd.h>

namespace sorna {

object_file::object_file(assembly &as) : library(orx_init(as.configuration)), as_(as) {}

object_file::~object_file() = default;

void object_file::protect_input(std::string_view name, const struct stat &input) {
  struct stat output;
  if (!S_ISREG(input.st_mode) || stat(std::string(as_.options.out_file_name).c_str(), &output) != 0) return;
  if (input.st_dev != output.st_dev || input.st_ino != output.st_ino) return;
  handle_.reset();
  as_fatal(as_, "the input '%s' and output '%s' files are the same", name, as_.options.out_file_name);
}

void object_file::output_file_create() {
  // Before there is anything to remove: a fatal error in one input must not cost another.
  for (const std::string_view input : as_.options.input_files) {
    struct stat status;
    if ((input.empty() ? fstat(STDIN_FILENO, &status) : stat(std::string(input).c_str(), &status)) == 0)
      protect_input(input.empty() ? standard_input_name : input, status);
  }

  const std::string_view name = as_.options.out_file_name, target = as_.sparc->sparc_target_format();
  if (name == "-") as_fatal(as_, "can't open a orx on stdout %s", name);
  handle_ = orx_openw(library, name, target);
  if (!handle_ && orx_get_error() == orx_error_invalid_target)
    as_fatal(as_, "selected target format '%s' unknown", target);
  if (!handle_ || !orx_set_format(*handle_, orx_object)) as_fatal(as_, "can't create %s: %s", name, orx_errmsg());
  orx_set_arch_mach(*handle_, orx_arch_sparc, 0);
  handle_->flags.set(ORX_TRADITIONAL_FORMAT, as_.options.flag_traditional_format);
}

void object_file::output_file_close(bool keep_it) {
  if (!handle_) return;
  const std::string_view name = as_.options.out_file_name;
  std::unique_ptr<orx> handle = std::move(handle_);
  // What is left to write needs memory of its own, and no more of the assembler's.
  as_.sections.release_fragments();
  if (keep_it && (as_.messages.had_errors() ? orx_close_all_done(std::move(handle)) : orx_close(std::move(handle))))
    return;

  // An object from an earlier run must not pass for the result of this one.
  unlink_if_ordinary(name);
  if (keep_it) as_fatal(as_, "can't close %s: %s", name, orx_errmsg());
}

} // namespace sorna
