/*
 * Implements four kinds of stream behind one interface: a read-only mapped file, a growing block
 * of memory, and two that write to a descriptor through a `write_cache`. The base class reads from
 * `image` and refuses writes, which is all that the mapped input needs. The cached streams send
 * reads, writes and `size` to the cache instead, and their `close` flushes it before completing
 * the file.
 */
#include "orx/core/stream.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "orx/core/write_cache.h"

namespace {

// The size comes from the caller, not from `st_size`, because a cached stream reports the size
// that its cache counts.
orx_file_status to_status(const struct stat &status, uint64_t size) {
  return {.mtime = status.st_mtim.tv_sec,
          .mtime_nanoseconds = status.st_mtim.tv_nsec,
          .uid = status.st_uid,
          .gid = status.st_gid,
          .mode = status.st_mode,
          .size = size,
          .device = status.st_dev,
          .inode = status.st_ino};
}

class input_stream final : public orx_stream {
public:
  explicit input_stream(mapped_file file) : file_(std::move(file)) {}

  byte_view image() const override { return file_.bytes(); }
  std::optional<orx_file_status> status() const override { return to_status(file_.status(), size()); }

private:
  mapped_file file_;
};

class memory_stream final : public orx_stream {
public:
  explicit memory_stream(byte_vector bytes) : bytes_(std::move(bytes)) {}

  byte_view image() const override { return bytes_; }
  std::optional<orx_file_status> status() const override { return orx_file_status{.size = size()}; }

  bool write_at(uint64_t position, byte_view data) override {
    // The end of a write may be at most 4294967295; beyond that the bytes stay unchanged and
    // `errno` is `EFBIG`.
    if (!range_fits(position, data.size(), std::numeric_limits<uint32_t>::max())) {
      errno = EFBIG;
      return false;
    }
    // Four bytes at position 10 make a 6-byte file 14 bytes long, while a write inside it keeps
    // the size. Growing can move the bytes, so a view from an earlier `image` must not be used
    // afterwards.
    bytes_.resize(std::max(bytes_.size(), position + data.size()));
    std::ranges::copy(data, bytes_.data() + position);
    return true;
  }

private:
  byte_vector bytes_;
};

/// Writes to a descriptor that a derived class owns.
class cached_stream : public orx_stream {
public:
  cached_stream(int descriptor, uint64_t initial_size) : descriptor_(descriptor), cache_(descriptor, initial_size) {}

  uint64_t size() const override { return cache_.size(); }
  bool read_at(uint64_t position, byte_span buffer) override { return cache_.read_at(position, buffer); }
  bool write_at(uint64_t position, byte_view data) override { return cache_.write_at(position, data); }
  bool flush() override { return cache_.flush(); }

  std::optional<orx_file_status> status() const override {
    struct stat now = {};
    if (::fstat(descriptor_, &now) != 0) return std::nullopt;
    return to_status(now, size());
  }

private:
  int descriptor_;
  write_cache cache_;
};

class replacement_stream final : public cached_stream {
public:
  // The base is initialized before `file_`, so the descriptor is read before `file` is moved from.
  explicit replacement_stream(replacement_file file) : cached_stream(file.descriptor(), 0), file_(std::move(file)) {}

  byte_view image() const override { return {}; }
  // A failed flush stops here, so an incomplete file is not committed.
  bool close() override { return flush() && file_.commit(); }

private:
  replacement_file file_;
};

class update_stream final : public cached_stream {
public:
  // Both the descriptor and the initial size are taken for the base before the members take over
  // their arguments.
  update_stream(file_descriptor file, mapped_file contents)
      : cached_stream(file.get(), contents.size()), file_(std::move(file)), contents_(std::move(contents)) {}

  // Covers only the contents handed over at the start, so its length can differ from `size` once
  // writes extend the file.
  byte_view image() const override { return contents_.bytes(); }
  bool close() override { return flush() && file_.close(); }

private:
  file_descriptor file_;
  mapped_file contents_;
};

} // namespace

bool orx_stream::read_at(uint64_t position, byte_span buffer) {
  // `subspan` does not check its range, so the caller must keep it within `image`.
  std::ranges::copy(image().subspan(position, buffer.size()), buffer.begin());
  return true;
}

bool orx_stream::write_at(uint64_t, byte_view) {
  errno = EBADF;
  return false;
}

std::unique_ptr<orx_stream> make_input_stream(mapped_file file) {
  return std::make_unique<input_stream>(std::move(file));
}

std::unique_ptr<orx_stream> make_memory_stream(byte_vector bytes) {
  return std::make_unique<memory_stream>(std::move(bytes));
}

std::unique_ptr<orx_stream> make_output_stream(replacement_file file) {
  return std::make_unique<replacement_stream>(std::move(file));
}

std::unique_ptr<orx_stream> make_update_stream(file_descriptor file, mapped_file contents) {
  return std::make_unique<update_stream>(std::move(file), std::move(contents));
}
