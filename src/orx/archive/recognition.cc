// Recognising an archive by its magic and the special members at its front, and the archive code of all formats.

#include "orx/archive/archive_data.h"
#include "orx/archive/member_header.h"
#include "orx/archive/symbol_map.h"
#include "orx/core/error.h"
#include "orx/core/open.h"

namespace {

/// Takes the special members off the front of an archive.
class prologue_reader {
public:
  explicit prologue_reader(orx &archive) : archive_(archive), data_(archive.data<artdata>()) {}

  bool read() { return read_map() && read_long_names(); }

private:
  /// Whether the next header, which may be damaged in other ways, has that name.
  bool next_is(std::string_view name) const {
    const auto field = slice(archive_.image, data_.first_file_filepos, ar_name.width);
    return field && as_text(*field) == format("%-*s", ar_name.width, name);
  }

  bool next_is_bsd_map() const {
    if (next_is(bsd_map_name) || next_is("__.SYMDEF/")) return true;
    const auto found = next_is("#1/20") ? read_member_header(archive_, data_.first_file_filepos) : std::nullopt;
    return found && found->inline_name->starts_with(bsd_map_name);
  }

  /// The bytes of the next member. A file that breaks off this early is not taken for an archive.
  std::optional<byte_view> take_member() {
    const auto found = read_member_header(archive_, data_.first_file_filepos);
    const auto bytes = found ? slice(archive_.image, found->data_position, found->data_size) : std::nullopt;
    if (!bytes) return orx_fail(orx_error_wrong_format);
    data_.first_file_filepos = round_to_even(found->data_position + found->data_size);
    return bytes;
  }

  bool read_map() {
    const size_t left = archive_.image.size() - data_.first_file_filepos;
    if (left > 0 && left < ar_name.width) return orx_fail(orx_error_wrong_format);
    const bool bsd = next_is_bsd_map(), narrow = next_is(system_v_map_name), wide = next_is("/SYM64/");
    if (!bsd && !narrow && !wide) return true;

    const auto bytes = take_member();
    if (!bytes) return false;
    auto symbols = bsd ? decode_bsd_map(*bytes, archive_.header_order())
                       : decode_system_v_map(*bytes, wide ? sizeof(uint64_t) : sizeof(uint32_t));
    if (!symbols) return false;
    data_.symdefs = std::move(*symbols);
    archive_.has_armap = true;
    // Some systems add a second map, in a form of their own.
    return !narrow || !next_is(system_v_map_name) || take_member();
  }

  bool read_long_names() {
    if (!next_is(system_v_names_name) && !next_is(bsd_names_name)) return true;
    const auto bytes = take_member();
    if (!bytes) return false;
    std::string &names = data_.extended_names.emplace(as_text(*bytes));
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == '\n') names[i > 0 && names[i - 1] == '/' ? i - 1 : i] = '\0';
      if (names[i] == '\\') names[i] = '/';
    }
    return true;
  }

  orx &archive_;
  artdata &data_;
};

/// All formats share the archive layout, so only the members tell whose archive it is.
bool holds_foreign_objects(orx &archive) {
  orx *first = orx_get_elt_at_filepos(archive, archive.data<artdata>().first_file_filepos);
  if (!first) return false;
  first->target_defaulted = false;
  return orx_check_format(*first, orx_object) && first->xvec != archive.xvec;
}

class generic_archive_format final : public orx_archive_format {
public:
  bool archive_p(orx &file) const override {
    return file.xvec->archives != archive_style::none && orx_generic_archive_p(file);
  }

  bool mkarchive(orx &file) const override {
    if (file.xvec->archives == archive_style::none) return orx_fail(orx_error_invalid_operation);
    file.make_data<artdata>();
    return true;
  }

  // An archive opened for update has its members already.
  bool write_archive_contents(orx &file) const override { return file.readable() || orx_write_archive_contents(file); }
};

constexpr generic_archive_format generic_format;

} // namespace

bool orx_generic_archive_p(orx &file) {
  const std::string_view magic = as_text(file.image).substr(0, archive_magic.size());
  file.is_thin_archive = magic == thin_archive_magic;
  if (magic != archive_magic && magic != bout_archive_magic && !file.is_thin_archive)
    return orx_fail(orx_error_wrong_format);
  file.make_data<artdata>();
  if (!prologue_reader(file).read()) return false;
  if (file.target_defaulted && file.has_armap && holds_foreign_objects(file))
    orx_set_error(orx_error_wrong_object_format);
  return true;
}

const orx_archive_format &orx_generic_archive_format() { return generic_format; }
