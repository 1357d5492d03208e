#include "orx/archive/name_table.h"

#include <algorithm>

#include "libquarn/file_name.h"
#include "orx/archive/member_header.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"

namespace {

/// The character that ends a short name and begins a reference to a long one.
char pad_character(const orx &member) { return member.xvec->archives == archive_style::system_v ? '/' : ' '; }

/// The way to `path` from the directory of `archive_path`, which need not exist yet.
std::string relative_to_archive(std::string_view path, std::string_view archive_path) {
  std::string from = lrealpath(format("%s.", directory_prefix(archive_path)));
  if (!from.ends_with('/')) from += '/';
  const std::string to = lrealpath(path);

  const auto matching = static_cast<size_t>(std::ranges::mismatch(from, to).in1 - from.begin());
  const size_t common = directory_prefix(std::string_view(from).substr(0, matching)).size();
  std::string way;
  for (const char c : std::string_view(from).substr(common))
    if (c == '/') way += "../";
  return way + to.substr(common);
}

} // namespace

std::optional<std::string> name_table::add(const orx &member) {
  if (archive_.is_thin_archive) return add_path(member);
  const std::string_view name = lbasename(member.filename);
  const char pad = pad_character(member);
  // A name that holds its own terminator would be read back cut short.
  const bool fits = name.size() <= ar_max_namelen && name.find(pad) == std::string_view::npos;
  if (fits) return format("%s%c", name, pad);
  if (archive_.flags.none(ORX_TRADITIONAL_FORMAT)) return format("%c%u", pad, append(name));
  // The traditional layout has no table: a long name is cut, and then ends like any short one.
  return format("%s%c", name.substr(0, ar_max_namelen), pad);
}

std::optional<std::string> name_table::add_path(const orx &member) {
  // A member of an ordinary archive is reached through that archive, which must be a file.
  const orx &file = member.my_archive ? *member.my_archive : member;
  if (file.my_archive) return orx_fail(orx_error_invalid_operation);
  if (last_path_ != file.filename) {
    last_path_ = file.filename;
    last_offset_ =
        append(is_absolute_path(file.filename) ? file.filename : relative_to_archive(file.filename, archive_.filename));
  }
  std::string field = format("%c%u", pad_character(member), last_offset_);
  if (member.my_archive) format_to(field, ":%u", member.arelt_data->key);
  return field;
}

size_t name_table::append(std::string_view name) {
  const size_t offset = text_.size();
  text_.append(name).append(archive_.xvec->archives == archive_style::system_v ? "/\n" : "\n");
  return offset;
}
