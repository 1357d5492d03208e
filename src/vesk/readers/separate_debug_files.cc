/*
 * Finds the file that holds a stripped program's debugging information and adds its symbols to the
 * program's record. read_separate_debug_file drives the search: it tries the build ID first and
 * turns to the debug link only when that yields no path. The build ID leads to a fixed path below
 * each global directory, and the ID of the file found there is checked; the debug link gives a
 * name that is tried in several directories and checked by CRC. Both searches read the directory
 * setting anew and report failure as an empty path.
 */
#include "vesk/readers/separate_debug_files.h"

#include "libquarn/file_name.h"
#include "orx/core/debug_link.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/section.h"
#include "orx/core/target.h"
#include "orx/elf/file_data.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>

namespace vesk {
namespace {

/// The directories of "debug-file-directory", in order.
std::vector<std::string> debug_directories() {
  std::vector<std::string> dirs;
  std::string_view list = debug_file_directory();
  // Empty components are dropped: "/a::/b" gives "/a" and "/b", and a colon at the end adds
  // nothing.
  while (!list.empty()) {
    const size_t colon = list.find(':');
    if (colon != 0) dirs.emplace_back(list.substr(0, colon));
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return dirs;
}

std::string hex_pair(uint8_t byte) {
  static constexpr char digits[] = "0123456789abcdef";
  return {digits[byte >> 4], digits[byte & 15]};
}

// Keeps the final slash so that a name can be appended directly: "/usr/bin/ls" gives "/usr/bin/".
// A path without a slash gives an empty string, which leaves names relative to the current
// directory.
std::string directory_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Whether `path` is the record's debug file: another file than the record's own, with the CRC the link names.
bool separate_debug_file_exists(const std::string &path, uint32_t crc, objfile &record) {
  const std::string_view own = objfile_name(record);
  if (filename_cmp(path, own) == 0) return false;
  orx_ref candidate = vesk_orx_open_maybe_remote(path);
  if (!candidate) return false;
  bool verified_as_different = false;
  struct stat parent_stat{}, candidate_stat{};
  // Device and inode together recognise the program itself behind a link. An inode of 0 is not
  // taken as proof either way, and then the CRCs further down have to decide.
  if (::stat(std::string(own).c_str(), &parent_stat) == 0 && ::stat(path.c_str(), &candidate_stat) == 0 &&
      candidate_stat.st_ino != 0) {
    if (parent_stat.st_dev == candidate_stat.st_dev && parent_stat.st_ino == candidate_stat.st_ino) return false;
    verified_as_different = true;
  }
  const std::optional<uint32_t> file_crc = vesk_orx_crc(*candidate);
  if (!file_crc) return false;
  if (*file_crc == crc) return true;
  if (!verified_as_different) {
    // The same file reached another way is refused without a word.
    const std::optional<uint32_t> parent_crc = record.oorx ? vesk_orx_crc(*record.oorx) : std::nullopt;
    // When stat could not settle it, a candidate with the program's own CRC is taken to be the
    // program. Only a file known to be another one earns the mismatch warning.
    if (!parent_crc || *parent_crc == *file_crc) return false;
  }
  warning("the debug information found in \"%s\" does not match \"%s\" (CRC mismatch).\n", path, own);
  return false;
}

std::string find_separate_debug_file(const std::string &dir, const std::string &canon_dir, std::string_view name,
                                     uint32_t crc, objfile &record) {
  std::vector<std::string> candidates{dir + std::string(name), dir + ".debug/" + std::string(name)};
  const std::string &sysroot = solib_config().sysroot;
  // For a program in "/sr/usr/lib" with sysroot "/sr", a global directory "/usr/lib/debug" is
  // tried with the full path below it, and then with the sysroot cut off, as
  // "/usr/lib/debug/usr/lib/" plus the name.
  for (const std::string &global : debug_directories()) {
    candidates.push_back(global + "/" + dir + std::string(name));
    if (!sysroot.empty() && canon_dir.starts_with(sysroot + "/"))
      candidates.push_back(global + canon_dir.substr(sysroot.size()) + "/" + std::string(name));
  }
  for (const std::string &candidate : candidates)
    if (separate_debug_file_exists(candidate, crc, record)) return candidate;
  return {};
}

} // namespace

std::string &debug_file_directory() {
  static std::string directories;
  return directories;
}

// The span owns nothing: it points at data kept with the file, so the file must stay open while it
// is used. The format must have been checked before, or the result is empty.
std::span<const uint8_t> build_id_orx_get(orx &file) {
  if (file.format != orx_object || file.flavour() != orx_target_elf_flavour) return {};
  const byte_view id = elf_tdata(file).build_id;
  return {id.data(), id.size()};
}

bool build_id_verify(orx &file, std::span<const uint8_t> build_id) {
  const std::span<const uint8_t> found = build_id_orx_get(file);
  if (found.empty()) {
    warning("File \"%s\" has no build-id, file skipped", std::string(file.filename));
    return false;
  }
  if (!std::ranges::equal(found, build_id)) {
    warning("File \"%s\" has a different build-id, file skipped", std::string(file.filename));
    return false;
  }
  return true;
}

orx_ref build_id_to_debug_orx(std::span<const uint8_t> build_id) {
  if (build_id.empty()) return {};
  for (const std::string &dir : debug_directories()) {
    // The first byte names the directory and the rest the file: the ID ab cd ef gives
    // "/.build-id/ab/cdef.debug".
    std::string path = dir + "/.build-id/" + hex_pair(build_id[0]);
    if (build_id.size() >= 2) {
      path += "/";
      for (uint8_t byte : build_id.subspan(1)) path += hex_pair(byte);
    }
    path += ".debug";
    if (::access(path.c_str(), F_OK) != 0) continue;
    // Links are resolved before opening so that the handle carries the real file's name, which
    // find_separate_debug_file_by_buildid compares with the program's own. A file that fails a
    // check does not end the search; the next directory is tried.
    orx_ref handle = vesk_orx_open_maybe_remote(lrealpath(path));
    if (!handle) continue;
    if (orx_check_format(*handle, orx_object) && build_id_verify(*handle, build_id)) return handle;
  }
  return {};
}

std::string find_separate_debug_file_by_buildid(objfile &record) {
  if (record.oorx == nullptr) return {};
  const std::span<const uint8_t> build_id = build_id_orx_get(*record.oorx);
  if (build_id.empty()) return {};
  orx_ref handle = build_id_to_debug_orx(build_id);
  if (!handle) return {};
  const std::string_view name = handle->filename;
  if (filename_cmp(name, objfile_name(record)) == 0) {
    warning("\"%s\": separate debug info file has no debug info", std::string(name));
    return {};
  }
  return std::string(name);
}

std::string find_separate_debug_file_by_debuglink(objfile &record) {
  if (record.oorx == nullptr) return {};
  const std::optional<orx_debug_link> link = orx_get_debug_link_info(*record.oorx);
  if (!link) return {};
  const std::string_view own = objfile_name(record);
  const std::string dir = directory_of(own);
  const std::string canon_dir = lrealpath(dir);
  std::string found = find_separate_debug_file(dir, canon_dir, link->name, link->crc, record);
  if (found.empty()) {
    struct stat st{};
    // lstat sees the link itself, where stat would follow it. If the program was named through a
    // symbolic link, the directory of the real file is searched too, unless it is the one just
    // tried.
    if (::lstat(std::string(own).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      const std::string link_dir = directory_of(lrealpath(own));
      if (link_dir != dir) found = find_separate_debug_file(link_dir, link_dir, link->name, link->crc, record);
    }
  }
  return found;
}

void find_separate_debug_file_in_section(objfile &record) {
  if (record.oorx != nullptr && orx_get_section_by_name(*record.oorx, ".gnu_debugdata") != nullptr)
    warning("Cannot parse .gnu_debugdata section; LZMA support was disabled at compile time");
}

void read_separate_debug_file(objfile &record, int add_flags) {
  // A debug file is not searched for debug files of its own.
  if (record.separate_debug_objfile_backlink != nullptr) return;
  std::string path = find_separate_debug_file_by_buildid(record);
  if (path.empty()) path = find_separate_debug_file_by_debuglink(record);
  if (path.empty()) return;
  // The searches have let go of the handles they used for checking, so the file is opened again by
  // its path.
  orx_ref handle = symfile_orx_open(path);
  symbol_file_add_separate(*handle, path, add_flags, record);
}

void _initialize_separate_debug_files() {
  add_setshow_optional_filename_cmd(
      "debug-file-directory", class_support, &debug_file_directory(),
      "Set the directories where separate debug symbols are searched for.",
      "Show the directories where separate debug symbols are searched for.",
      "Separate debug symbols are first searched for in the same\ndirectory as the binary, then in the `.debug' "
      "subdirectory,\nand lastly at the path of the directory of the binary with\neach global debug-file-directory "
      "component prepended.",
      {}, show_sentence("The directory where separate debug symbols are searched for is \"%s\".\n"), tables().setlist,
      tables().showlist);
}

} // namespace vesk
