#include "libquarn/mapped_file.h"

#include "libquarn/file_descriptor.h"

#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

/// Below this size one read costs less than a mapping and its page faults, in a program that keeps its files for long.
size_t smallest_mapped_size = size_t{256} * 1024;

} // namespace

size_t mapped_file::map_files_from(size_t bytes) { return std::exchange(smallest_mapped_size, bytes); }

void mapped_file::unmapper::operator()(uint8_t *address) const { ::munmap(address, size); }

bool mapped_file::map(int descriptor, size_t size) {
  if (size < smallest_mapped_size || ::lseek(descriptor, 0, SEEK_CUR) != 0) return false;
  void *address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  if (address == MAP_FAILED) return false;
  mapping_ = {static_cast<uint8_t *>(address), unmapper{size}};
  return true;
}

std::optional<mapped_file> mapped_file::open(std::string_view path) {
  const auto file = file_descriptor::open_for_reading(path);
  if (!file) return std::nullopt;
  auto contents = mapped_file();
  if (!contents.load(file.get())) return std::nullopt;
  return contents;
}

std::optional<mapped_file> mapped_file::from_descriptor(int descriptor, bool may_map) {
  auto contents = mapped_file();
  if (!contents.load(descriptor, may_map)) return std::nullopt;
  // Mapping does not move the file position, but a second reader must find the input used up all the same.
  if (contents.mapping_) ::lseek(descriptor, 0, SEEK_END);
  return contents;
}

bool mapped_file::read_whole(int descriptor, size_t size) {
  // One spare byte finds the end of a file that kept its size; one that grew is read the other way.
  auto buffer = std::make_unique_for_overwrite<uint8_t[]>(size + 1);
  size_t done = 0;
  while (const auto count = read_some(descriptor, std::span(buffer.get(), size + 1).subspan(done))) {
    if (*count == 0) {
      read_ = std::move(buffer);
      read_size_ = done;
      return true;
    }
    done += *count;
    if (done > size) {
      auto rest = read_all(descriptor, size);
      if (!rest) return false;
      buffer_.assign(buffer.get(), buffer.get() + done);
      buffer_.insert(buffer_.end(), rest->begin(), rest->end());
      return true;
    }
  }
  return false;
}

bool mapped_file::load(int descriptor, bool may_map) {
  if (::fstat(descriptor, &status_) != 0) return false;
  const size_t size = S_ISREG(status_.st_mode) ? static_cast<size_t>(status_.st_size) : 0;
  if (may_map && map(descriptor, size)) return true;
  if (size > 0) return read_whole(descriptor, size);
  auto bytes = read_all(descriptor, size);
  if (bytes) buffer_ = std::move(*bytes);
  return bytes.has_value();
}
