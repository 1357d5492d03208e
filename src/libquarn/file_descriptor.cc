#include "libquarn/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t block_size = size_t{64} * 1024;

template <class Call> auto retry_if_interrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

/// Calls `write_some(rest, bytes written so far)` until nothing is left.
template <class Write> bool write_in_pieces(byte_view bytes, Write write_some) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t count = retry_if_interrupted([&] { return write_some(bytes.subspan(done), done); });
    if (count == 0) errno = ENOSPC;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

} // namespace

file_descriptor &file_descriptor::operator=(file_descriptor &&other) noexcept {
  if (this != &other) {
    discard();
    number_ = other.release();
  }
  return *this;
}

file_descriptor file_descriptor::open(std::string_view path, int flags, mode_t mode) {
  const std::string name(path);
  return file_descriptor(retry_if_interrupted([&] { return ::open(name.c_str(), flags | O_CLOEXEC, mode); }));
}

file_descriptor file_descriptor::open_for_reading(std::string_view path) { return open(path, O_RDONLY); }

file_descriptor file_descriptor::open_for_writing(std::string_view path, mode_t mode) {
  return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

bool file_descriptor::close() { return number_ < 0 || ::close(release()) == 0; }

void file_descriptor::discard() {
  if (number_ < 0) return;
  const int reason = errno;
  ::close(release());
  errno = reason;
}

std::optional<size_t> read_some(int descriptor, byte_span buffer) {
  const ssize_t count = retry_if_interrupted([&] { return ::read(descriptor, buffer.data(), buffer.size()); });
  if (count < 0) return std::nullopt;
  return static_cast<size_t>(count);
}

std::optional<byte_vector> read_all(int descriptor, size_t expected_size) {
  // One spare byte lets the read that finds the end of the file run without growing the buffer.
  byte_vector bytes(expected_size + 1);
  size_t size = 0;
  while (const auto count = read_some(descriptor, std::span(bytes).subspan(size))) {
    if (*count == 0) {
      bytes.resize(size);
      return bytes;
    }
    size += *count;
    if (size == bytes.size()) bytes.resize(size * 2 + block_size);
  }
  return std::nullopt;
}

bool write_all(int descriptor, byte_view bytes) {
  return write_in_pieces(bytes, [&](auto rest, size_t) { return ::write(descriptor, rest.data(), rest.size()); });
}

bool write_all(int descriptor, std::string_view text) { return write_all(descriptor, as_byte_view(text)); }

bool write_all_at(int descriptor, uint64_t offset, byte_view bytes) {
  return write_in_pieces(bytes, [&](auto rest, size_t done) {
    return ::pwrite(descriptor, rest.data(), rest.size(), static_cast<off_t>(offset + done));
  });
}

bool copy_contents(int source, int destination) {
  byte_vector block(block_size);
  while (const auto count = read_some(source, block)) {
    if (*count == 0) return true;
    if (!write_all(destination, std::span(block).first(*count))) return false;
  }
  return false;
}
