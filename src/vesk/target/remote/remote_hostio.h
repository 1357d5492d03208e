// Files on the stub's system, through the "vFile" packets: the target's file operations and the "remote put",
// "remote get" and "remote delete" commands. A failure gives -1 and an error number of the remote file protocol.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

int remote_hostio_open(std::string_view filename, int flags, int mode, int &remote_errno);
int remote_hostio_pwrite(int fd, std::span<const uint8_t> data, uint64_t offset, int &remote_errno);
int remote_hostio_pread(int fd, std::span<uint8_t> buffer, uint64_t offset, int &remote_errno);
int remote_hostio_close(int fd, int &remote_errno);
int remote_hostio_unlink(std::string_view filename, int &remote_errno);
std::optional<std::string> remote_hostio_readlink(std::string_view filename, int &remote_errno);
/// Raises "Remote I/O error: ..." for a remote error number.
[[noreturn]] void remote_hostio_error(int errnum);
bool remote_filename_p(std::string_view filename);

void remote_file_put(std::string_view local_file, std::string_view remote_file, bool from_tty);
void remote_file_get(std::string_view remote_file, std::string_view local_file, bool from_tty);
void remote_file_delete(std::string_view remote_file, bool from_tty);

void _initialize_remote_hostio();

} // namespace vesk
