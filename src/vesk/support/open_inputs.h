// The files the debugger holds open for reading: the program, its symbol and debugging files, a core or trace file,
// the scripts being sourced, the program's sources whose lines it has read; and the file it logs to. No command of the
// debugger's own may write over one of them, by whatever name it is reached; the rule is the linker's and the
// assembler's, by device and inode.
#pragma once

#include "libquarn/file_identity.h"

#include <optional>
#include <string>
#include <utility>

namespace vesk {

/// A held file: which file it is, and when it was made where the file system tells. An inode goes to a new file once
/// the old one is gone while a hold, kept without the file open, lasts; only the time each was made tells the two
/// apart. Where it is not known, the inode alone decides, which may refuse a write but never lets one destroy an input.
struct held_file {
  file_identity identity;
  /// Nanoseconds since the epoch.
  std::optional<int64_t> born;
  auto operator<=>(const held_file &) const = default;
};
/// The regular file that `path` reaches, or that `descriptor` reads; nothing for anything else.
std::optional<held_file> held_file_of(const std::string &path);
std::optional<held_file> held_file_of_descriptor(int descriptor);

/// What the debugger does with a held file, which the refusal names.
enum class hold_purpose { reading, logging };

/// One hold on an input, given up when the object goes. Holding a file that is not a regular one holds nothing.
class held_input {
public:
  held_input() = default;
  explicit held_input(std::optional<held_file> file, hold_purpose purpose = hold_purpose::reading);
  /// Holds the file that the open descriptor reads, or writes for `hold_purpose::logging`.
  static held_input of_descriptor(int descriptor, hold_purpose purpose = hold_purpose::reading) {
    return held_input(held_file_of_descriptor(descriptor), purpose);
  }
  held_input(held_input &&other) noexcept : file_(std::exchange(other.file_, std::nullopt)) {}
  held_input &operator=(held_input &&other) noexcept;
  ~held_input();

private:
  std::optional<held_file> file_;
};

/// The inputs that the floors above know of without holding them open, such as the program's source files, which
/// the symbol tables name and the debugger may read at any time. Asked only for a name that a command is about to
/// write, so that nothing is looked for while the program loads.
class unheld_inputs {
public:
  virtual ~unheld_inputs() = default;
  /// Whether the file of `identity` is one of them, by whatever name it was reached.
  virtual bool contains(const file_identity &identity) = 0;
};
void install_unheld_inputs(unheld_inputs *inputs);

void hold_input(const held_file &file, hold_purpose purpose = hold_purpose::reading);
void release_input(const held_file &file);

/// Whether the file `name` reaches is one the debugger reads.
[[nodiscard]] bool is_open_input(const std::string &name);

/// Throws an error when writing `name` would destroy a file the debugger is reading; called before the file is opened,
/// so that it stays whole.
void refuse_to_overwrite_input(const std::string &name);

} // namespace vesk
