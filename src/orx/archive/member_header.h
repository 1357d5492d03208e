// The 60-byte header in front of each member: text fields padded with blanks.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "orx/core/file_io.h"
#include "orx/core/types.h"

struct header_field {
  size_t offset;
  size_t width;
};

inline constexpr header_field ar_name{0, 16};
inline constexpr header_field ar_date{16, 12};
inline constexpr header_field ar_uid{28, 6};
inline constexpr header_field ar_gid{34, 6};
inline constexpr header_field ar_mode{40, 8}; ///< The only one in octal.
inline constexpr header_field ar_size{48, 10};
inline constexpr header_field ar_fmag{58, 2};

/// The longest name that the header itself holds, which leaves room for the character that ends it.
inline constexpr size_t ar_max_namelen = 15;

class member_header {
public:
  static constexpr size_t size = 60;
  using characters = std::array<char, size>;

  /// All fields blank.
  member_header();
  explicit member_header(const characters &stored) : text_(stored) {}

  const characters &stored() const { return text_; }
  std::string_view text() const { return {text_.data(), size}; }
  std::string_view operator[](header_field field) const { return text().substr(field.offset, field.width); }

  bool is_well_formed() const;

  /// Whether the name field holds exactly `name`.
  bool is_named(std::string_view name) const;

  /// Nothing when the field does not begin with a number.
  std::optional<uint64_t> number(header_field field, unsigned base = 10) const;
  std::optional<orx_file_status> status() const;

  /// Fails with `orx_error_file_too_big` when the value does not fit.
  [[nodiscard]] bool set(header_field field, std::string_view value);
  [[nodiscard]] bool set_size(orx_size_type member_size);

  // A number that does not fit is written as 0, since a part of it would be another date or somebody else's id.
  void set_date(int64_t date);
  void set_owner(uint32_t uid, uint32_t gid);
  void set_mode(uint32_t mode);

private:
  void set_or_zero(header_field field, std::string_view number);
  void fill(header_field field, std::string_view value);

  characters text_;
};

/// A header as it was found in an archive.
struct located_header {
  member_header header;
  ufile_ptr data_position;
  orx_size_type data_size;
  std::optional<std::string_view> inline_name; ///< In the 4.4BSD form, "#1/n", a name of n bytes precedes the data.
};

/// Reads the header at `position`. Its data has not been checked to lie in the file, as that of a thin member does not.
std::optional<located_header> read_member_header(const orx &archive, ufile_ptr position);
