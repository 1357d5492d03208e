/*
 * Translates error numbers between the remote file protocol and the host by searching one table
 * from either side, so a pair added there serves both directions.
 */
#include "vesk/target/remote/fileio_errors.h"

#include <array>
#include <cerrno>

namespace vesk {
namespace {

struct error_pair {
  int fileio;
  int host;
};

// The host side uses the errno macros, so it follows the platform's own numbering.
constexpr std::array error_table{
    error_pair{1, EPERM},         error_pair{2, ENOENT},  error_pair{4, EINTR},    error_pair{5, EIO},
    error_pair{9, EBADF},         error_pair{13, EACCES}, error_pair{14, EFAULT},  error_pair{16, EBUSY},
    error_pair{17, EEXIST},       error_pair{19, ENODEV}, error_pair{20, ENOTDIR}, error_pair{21, EISDIR},
    error_pair{22, EINVAL},       error_pair{23, ENFILE}, error_pair{24, EMFILE},  error_pair{27, EFBIG},
    error_pair{28, ENOSPC},       error_pair{29, ESPIPE}, error_pair{30, EROFS},   error_pair{88, ENOSYS},
    error_pair{91, ENAMETOOLONG},
};

} // namespace

// A number in no row, such as 3, gives -1.
int remote_fileio_errno_to_host(int errnum) {
  for (const error_pair &pair : error_table)
    if (pair.fileio == errnum) return pair.host;
  return -1;
}

int host_to_fileio_error(int errnum) {
  // The first matching row wins, should two macros share a value on some host.
  for (const error_pair &pair : error_table)
    if (pair.host == errnum) return pair.fileio;
  return FILEIO_EUNKNOWN;
}

} // namespace vesk
