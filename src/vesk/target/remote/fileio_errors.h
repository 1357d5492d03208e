// The error numbers of the remote file input/output protocol, and the host's for each: the protocol numbers its
// errors as the traditional Unix list does, whatever the host's own numbering.
#pragma once

namespace vesk {

inline constexpr int FILEIO_ENOSYS = 88;
inline constexpr int FILEIO_EINVAL = 22;
inline constexpr int FILEIO_EUNKNOWN = 9999;

/// The host's error number for a protocol error number; -1 when the protocol number has no host counterpart.
int remote_fileio_errno_to_host(int errnum);
/// The protocol's error number for a host error; FILEIO_EUNKNOWN for one not in its list (and for 0).
int host_to_fileio_error(int errnum);

} // namespace vesk
