#include "libquarn/temporary_file.h"

#include "libquarn/file_name.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

constexpr std::string_view name_alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t unique_length = 6;
constexpr int most_attempts = 10000;

uint64_t random_bits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  // Exclusive creation keeps even a guessable name safe.
  timespec now = {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_nsec) * static_cast<uint64_t>(::getpid());
}

std::string random_characters() {
  std::string characters(unique_length, '\0');
  uint64_t bits = random_bits();
  for (char &c : characters) {
    c = name_alphabet[bits % name_alphabet.size()];
    bits /= name_alphabet.size();
  }
  return characters;
}

} // namespace

std::string find_tmpdir() {
  const char *const candidates[] = {
      std::getenv("TMPDIR"), std::getenv("TMP"), std::getenv("TEMP"), "/tmp", "/var/tmp", "/usr/tmp"};
  for (const char *directory : candidates) {
    if (directory != nullptr && ::access(directory, R_OK | W_OK | X_OK) == 0) return std::string(directory) + '/';
  }
  return "./";
}

const std::string &choose_tmpdir() {
  static const std::string directory = find_tmpdir();
  return directory;
}

std::optional<unique_file> create_unique_file(std::string_view prefix, std::string_view suffix, mode_t mode) {
  for (int attempt = 0; attempt < most_attempts; ++attempt) {
    std::string path = std::string(prefix).append(random_characters()).append(suffix);
    auto file = file_descriptor::open(path, O_RDWR | O_CREAT | O_EXCL, mode);
    if (file) return unique_file{std::move(path), std::move(file)};
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

std::string make_temp_file(std::string_view suffix) {
  auto created = create_unique_file(choose_tmpdir() + "cc", suffix);
  if (!created || !created->file.close()) {
    standard_error().print("Cannot create temporary file in %s: %s\n", choose_tmpdir(), xstrerror(errno));
    xexit(EXIT_FAILURE);
  }
  return std::move(created->path);
}

temporary_file &temporary_file::operator=(temporary_file &&other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void temporary_file::remove() {
  if (path_.empty()) return;
  const int reason = errno;
  unlink_if_ordinary(path_);
  errno = reason;
  path_.clear();
}
