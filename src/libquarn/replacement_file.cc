#include "libquarn/replacement_file.h"

#include "libquarn/file_name.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr mode_t private_mode = S_IRUSR | S_IWUSR;
constexpr mode_t permission_bits = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr mode_t all_mode_bits = permission_bits | S_ISUID | S_ISGID | S_ISVTX;

/// Names such as /dev/stdout stand for a file that is already open, even when that is a regular one.
bool names_open_file(std::string_view path) {
  return path.starts_with("/dev/std") || path.starts_with("/dev/fd/") || path.starts_with("/proc/");
}

bool can_rename_over(std::string_view path, const struct stat &status) {
  return S_ISREG(status.st_mode) && !names_open_file(path);
}

/// Makes sure that a file can be overwritten with `size` bytes; when it cannot, the file is as it was.
bool reserve_space(int descriptor, off_t old_size, off_t size) {
  const int error = size == 0 ? 0 : ::posix_fallocate(descriptor, 0, size);
  if (error == 0) return true;
  if (size <= old_size || ::ftruncate(descriptor, old_size) == 0) errno = error;
  return false;
}

/// The names of the latest temporary files, kept where a signal handler can read them. A name whose file has since been
/// moved or removed does no harm, and no program writes more than a few files at once.
class interrupted_outputs {
public:
  static void remember(const std::string &path) {
    if (remembered_ == 0) catch_signals();
    if (path.size() < PATH_MAX) std::strcpy(paths_[remembered_++ % std::size(paths_)], path.c_str());
  }

  static void forget(const std::string &path) {
    for (char *each : paths_)
      if (path == each) *each = '\0';
  }

private:
  static void catch_signals() {
    for (const int number : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) {
      struct sigaction action = {};
      if (::sigaction(number, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) continue;
      action.sa_handler = remove_and_die;
      action.sa_flags = SA_RESETHAND;
      ::sigaction(number, &action, nullptr);
    }
  }

  static void remove_and_die(int number) {
    for (const char *each : paths_) ::unlink(each);
    ::raise(number);
  }

  static inline char paths_[8][PATH_MAX];
  static inline size_t remembered_ = 0;
};

} // namespace

bool written_in_place(std::string_view target) {
  struct stat status = {};
  return ::stat(std::string(target).c_str(), &status) == 0 && !can_rename_over(target, status);
}

std::optional<replacement_file> replacement_file::create(std::string_view target, mode_t mode) {
  replacement_file file(target);
  struct stat old = {};
  const bool exists = ::stat(file.target_.c_str(), &old) == 0;
  if (!exists && (target.empty() || errno == ENAMETOOLONG)) return std::nullopt;
  if (exists && S_ISDIR(old.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  if ((!exists || can_rename_over(target, old)) && file.open_beside_target(mode)) return file;
  if (exists && file.open_for_copying()) return file;
  return std::nullopt;
}

std::optional<replacement_file> replacement_file::update(std::string_view target, mode_t mode) {
  struct stat old = {};
  if (::stat(std::string(target).c_str(), &old) != 0 || !can_rename_over(target, old)) return create(target, mode);

  replacement_file file(lrealpath(target));
  if (old.st_nlink == 1 && file.open_beside_target(private_mode)) {
    file.adopt_attributes(old);
    return file;
  }
  if (file.open_for_copying()) return file;
  return std::nullopt;
}

bool replacement_file::open_beside_target(mode_t mode) {
  auto created = create_unique_file(std::string(directory_prefix(target_)) + "st", "", mode);
  if (!created) return false;
  interrupted_outputs::remember(created->path);
  temporary_ = temporary_file(std::move(created->path));
  file_ = std::move(created->file);
  return true;
}

bool replacement_file::open_for_copying() {
  if (::access(target_.c_str(), W_OK) != 0) return false;
  auto created = create_unique_file(choose_tmpdir() + "st", "", private_mode);
  if (!created) return false;
  interrupted_outputs::remember(created->path);
  temporary_ = temporary_file(std::move(created->path));
  file_ = std::move(created->file);
  copy_at_commit_ = true;
  return true;
}

void replacement_file::adopt_attributes(const struct stat &old) {
  // The set-ID bits would grant somebody else's rights if the owner could not be kept.
  const bool owner_kept = ::fchown(descriptor(), old.st_uid, old.st_gid) == 0;
  final_mode_ = old.st_mode & (owner_kept ? all_mode_bits : permission_bits);
}

bool replacement_file::note(bool succeeded) {
  if (!succeeded && first_error_ == 0) first_error_ = errno;
  return succeeded;
}

bool replacement_file::copy_into_target() {
  const off_t size = ::lseek(descriptor(), 0, SEEK_END);
  if (size < 0 || ::lseek(descriptor(), 0, SEEK_SET) != 0) return false;
  auto target = file_descriptor::open(target_, O_WRONLY);
  struct stat old = {};
  if (!target || ::fstat(target.get(), &old) != 0) return false;
  if (!S_ISREG(old.st_mode)) return copy_contents(descriptor(), target.get()) && target.close();

  if (!reserve_space(target.get(), old.st_size, size)) return false;
  interrupted_outputs::forget(temporary_path());
  if (copy_contents(descriptor(), target.get()) && ::ftruncate(target.get(), size) == 0 && target.close()) return true;

  // The old contents are damaged, so the only good copy must stay.
  standard_error().print("%s: the new contents of '%s' are kept in '%s'\n", program_name(), target_, temporary_path());
  temporary_.keep();
  return false;
}

bool replacement_file::rename_into_place() {
  // Writing clears the set-ID bits, so the mode is set last. Some file systems have no modes to set.
  if (final_mode_) ::fchmod(descriptor(), *final_mode_);
  if (!file_.close() || std::rename(temporary_path().c_str(), target_.c_str()) != 0) return false;
  temporary_.keep();
  return true;
}

bool replacement_file::commit() {
  if (first_error_ == 0) note(copy_at_commit_ ? copy_into_target() : rename_into_place());
  file_.discard();
  temporary_.remove();
  if (first_error_ != 0) errno = first_error_;
  return first_error_ == 0;
}
