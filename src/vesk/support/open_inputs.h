// The files the debugger holds open for reading: the program, its symbol and debugging files, a core or trace file,
// the scripts being sourced. No command of the debugger's own may write over one of them, by whatever name it is
// reached; the rule is the linker's and the assembler's, by device and inode.
#pragma once

#include "libquarn/file_identity.h"

#include <optional>
#include <string>
#include <utility>

namespace vesk {

/// One hold on an input, given up when the object goes. Holding a file that is not a regular one holds nothing.
class held_input {
public:
  held_input() = default;
  explicit held_input(std::optional<file_identity> identity);
  /// Holds the file that the open descriptor reads.
  static held_input of_descriptor(int descriptor) { return held_input(identity_of_descriptor(descriptor)); }
  held_input(held_input &&other) noexcept : identity_(std::exchange(other.identity_, std::nullopt)) {}
  held_input &operator=(held_input &&other) noexcept;
  ~held_input();

private:
  std::optional<file_identity> identity_;
};

void hold_input(const file_identity &identity);
void release_input(const file_identity &identity);

/// Whether the file `name` reaches is one the debugger reads.
[[nodiscard]] bool is_open_input(const std::string &name);

/// Throws an error when writing `name` would destroy a file the debugger is reading; called before the file is opened,
/// so that it stays whole.
void refuse_to_overwrite_input(const std::string &name);

} // namespace vesk
