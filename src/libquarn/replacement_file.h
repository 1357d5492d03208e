// The one way to write an output file: write beside it, check every write and the close, then move it into place.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/temporary_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

/// Whether the file `target` names is written where it is rather than replaced: it is no regular file (a device, a
/// pipe, a terminal), or a name such as /dev/stdout stands for a file that is already open. False when there is no
/// such file.
[[nodiscard]] bool written_in_place(std::string_view target);

/// The future contents of a file. The file itself is untouched until `commit`, and without a commit nothing is left
/// behind. A target that cannot be renamed over (a device, a pipe, a file in a read-only directory) is filled by
/// copying at the commit, so the writer can always seek. Every failure leaves its reason in `errno`.
class replacement_file {
public:
  /// For a new output: whatever file or symbolic link had the name gives way to a file with `mode` less the umask.
  [[nodiscard]] static std::optional<replacement_file> create(std::string_view target, mode_t mode = data_file_mode);

  /// For a new version of a file, which keeps its permissions, its owner where possible and the links to it. The same
  /// as `create` when there is no such file.
  [[nodiscard]] static std::optional<replacement_file> update(std::string_view target, mode_t mode = data_file_mode);

  /// Open for reading and writing.
  [[nodiscard]] int descriptor() const { return file_.get(); }
  /// Where the contents are until the commit.
  [[nodiscard]] const std::string &temporary_path() const { return temporary_.path(); }

  /// A failed write is remembered and fails the commit, so checking each one is optional.
  bool write(byte_view bytes) { return note(write_all(descriptor(), bytes)); }
  bool write(std::string_view text) { return note(write_all(descriptor(), text)); }
  bool write_at(uint64_t offset, byte_view bytes) { return note(write_all_at(descriptor(), offset, bytes)); }

  /// Puts the contents in place. Call it once.
  [[nodiscard]] bool commit();

private:
  explicit replacement_file(std::string_view target) : target_(target) {}

  bool open_beside_target(mode_t mode);
  bool open_for_copying();
  void adopt_attributes(const struct stat &old);
  bool copy_into_target();
  bool rename_into_place();
  bool note(bool succeeded);

  std::string target_;
  temporary_file temporary_;
  file_descriptor file_;
  std::optional<mode_t> final_mode_;
  bool copy_at_commit_ = false;
  int first_error_ = 0;
};
