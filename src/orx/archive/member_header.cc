#include "orx/archive/member_header.h"

#include <algorithm>

#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"

namespace {

constexpr std::string_view header_end = "`\n";
constexpr std::string_view inline_name_mark = "#1/";

} // namespace

member_header::member_header() {
  text_.fill(' ');
  fill(ar_fmag, header_end);
}

bool member_header::is_well_formed() const { return (*this)[ar_fmag] == header_end && number(ar_size); }

bool member_header::is_named(std::string_view name) const {
  const std::string_view field = (*this)[ar_name];
  return field.starts_with(name) && field.find_first_not_of(' ', name.size()) == std::string_view::npos;
}

std::optional<uint64_t> member_header::number(header_field field, unsigned base) const {
  const auto scanned = scan_unsigned((*this)[field], base);
  if (scanned.length == 0) return std::nullopt;
  return scanned.value;
}

std::optional<orx_file_status> member_header::status() const {
  const auto date = number(ar_date), uid = number(ar_uid), gid = number(ar_gid), mode = number(ar_mode, 8);
  if (!date || !uid || !gid || !mode) return std::nullopt;
  return orx_file_status{.mtime = static_cast<int64_t>(*date),
                         .uid = static_cast<uint32_t>(*uid),
                         .gid = static_cast<uint32_t>(*gid),
                         .mode = static_cast<uint32_t>(*mode)};
}

bool member_header::set(header_field field, std::string_view value) {
  if (value.size() > field.width) return orx_fail(orx_error_file_too_big);
  fill(field, value);
  return true;
}

bool member_header::set_size(orx_size_type member_size) { return set(ar_size, std::to_string(member_size)); }

void member_header::set_date(int64_t date) { set_or_zero(ar_date, std::to_string(date)); }

void member_header::set_owner(uint32_t uid, uint32_t gid) {
  set_or_zero(ar_uid, std::to_string(uid));
  set_or_zero(ar_gid, std::to_string(gid));
}

void member_header::set_mode(uint32_t mode) { set_or_zero(ar_mode, format("%o", mode)); }

void member_header::set_or_zero(header_field field, std::string_view number) {
  fill(field, number.size() <= field.width ? number : "0");
}

void member_header::fill(header_field field, std::string_view value) {
  const auto place = std::span(text_).subspan(field.offset, field.width);
  std::fill(std::ranges::copy(value, place.begin()).out, place.end(), ' ');
}

std::optional<located_header> read_member_header(const orx &archive, ufile_ptr position) {
  const auto bytes = slice(archive.image, position, member_header::size);
  if (!bytes) return orx_fail(orx_error_no_more_archived_files);
  member_header::characters stored;
  std::ranges::copy(as_text(*bytes), stored.begin());
  const member_header header(stored);
  if (!header.is_well_formed()) return orx_fail(orx_error_malformed_archive);
  located_header found = {header, position + member_header::size, *header.number(ar_size)};

  const std::string_view name = header[ar_name];
  if (name.starts_with(inline_name_mark) && ascii::is_digit(name[inline_name_mark.size()])) {
    const uint64_t length = scan_unsigned(name.substr(inline_name_mark.size()), 10).value;
    const auto inline_name = slice(archive.image, found.data_position, length);
    if (!inline_name || length > found.data_size) return orx_fail(orx_error_malformed_archive);
    found.inline_name = string_at(*inline_name, 0).value_or("");
    found.data_position += length;
    found.data_size -= length;
  }
  return found;
}
