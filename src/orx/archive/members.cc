// The members of an archive that is read: found by the positions of their headers, and opened once, on demand.

#include <sys/stat.h>

#include "libquarn/file_name.h"
#include "libquarn/number_parsing.h"
#include "orx/archive/archive_data.h"
#include "orx/archive/member_header.h"
#include "orx/core/error.h"
#include "orx/core/open.h"

namespace {

/// Programs walk archives within archives recursively.
constexpr unsigned deepest_nesting = 100;

struct member_name {
  std::string_view text;
  ufile_ptr origin = 0; ///< When not 0, `text` names an archive, and the member's header lies here in it.
};

orx_failure malformed() { return orx_fail(orx_error_malformed_archive); }

std::string_view short_name(std::string_view field) {
  for (const char end : {'\0', '/', ' '})
    if (const size_t length = field.find(end); length != std::string_view::npos) return field.substr(0, length);
  return field;
}

/// `reference` is an offset in the long-name table; in a thin archive, a colon and an origin may follow.
std::optional<member_name> long_name(const orx &archive, std::string_view reference) {
  const auto offset = scan_unsigned(reference, 10);
  const auto text = string_at(as_byte_view(*archive.data<artdata>().extended_names), offset.value);
  if (offset.length == 0 || !text) return malformed();
  reference.remove_prefix(offset.length);
  if (!archive.is_thin_archive || !reference.starts_with(':')) return member_name{*text};
  const auto origin = scan_unsigned(reference.substr(1), 10);
  if (origin.length == 0) return malformed();
  return member_name{*text, origin.value};
}

std::optional<member_name> name_of(const orx &archive, const located_header &found) {
  if (found.inline_name) return member_name{*found.inline_name};
  const std::string_view field = found.header[ar_name], usable = field.substr(0, ar_max_namelen);
  const bool is_reference = field[0] == '/' || (field[0] == ' ' && usable.find('/') == std::string_view::npos);
  if (is_reference && archive.data<artdata>().extended_names) return long_name(archive, field.substr(1));
  return member_name{short_name(usable)};
}

const orx *container_of(const orx &file) { return file.arelt_data ? file.arelt_data->parent : nullptr; }

unsigned nesting_depth(const orx &archive) {
  unsigned depth = 0;
  for (const orx *outer = container_of(archive); outer; outer = container_of(*outer)) ++depth;
  return depth;
}

/// Whether `file` is `archive` itself, or one of those through which `archive` was reached.
bool encloses(const orx &file, const orx &archive) {
  if (!as_text(file.image).starts_with("!<")) return false;
  const std::string path = lrealpath(file.filename);
  for (const orx *outer = &archive; outer; outer = container_of(*outer))
    if (!outer->my_archive && lrealpath(outer->filename) == path) return true;
  return false;
}

/// The names in a thin archive are relative to its directory.
std::string outside_path(const orx &archive, std::string_view name) {
  return format("%s%s", is_absolute_path(name) ? "" : directory_prefix(archive.filename), name);
}

std::unique_ptr<orx> open_outside_file(orx &archive, const std::string &path) {
  // A device or a pipe could be read for ever.
  struct stat status = {};
  const bool is_regular = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  const orx_target_name target = archive.target_defaulted ? orx_target_name() : archive.xvec->name;
  auto file = is_regular ? orx_openr(archive.library, path, target) : nullptr;
  if (!file || encloses(*file, archive)) {
    orx_set_error(orx_error_malformed_archive);
    return nullptr;
  }
  file->arelt_data = areltdata{.parent = &archive};
  file->flags |= archive.flags & (ORX_COMPRESS | ORX_DECOMPRESS);
  return file;
}

std::unique_ptr<orx> open_contained(orx &archive, const located_header &found, std::string_view name) {
  const auto bytes = slice(archive.image, found.data_position, found.data_size);
  if (!bytes) {
    orx_set_error(orx_error_malformed_archive);
    return nullptr;
  }
  auto member = std::make_unique<orx>(archive.library, name, *archive.xvec);
  member->direction = read_direction;
  member->target_defaulted = archive.target_defaulted;
  member->flags = archive.flags & (ORX_COMPRESS | ORX_DECOMPRESS);
  member->image = *bytes;
  member->my_archive = &archive;
  member->origin = archive.origin + found.data_position;
  return member;
}

orx *member_of_nested_archive(orx &archive, const member_name &name) {
  const std::string path = outside_path(archive, name.text);
  std::unique_ptr<orx> &nested = archive.data<artdata>().nested_archives[path];
  if (!nested) nested = open_outside_file(archive, path);
  if (!nested || !orx_check_format(*nested, orx_archive)) return nullptr;
  nested->data<artdata>().lends_members = true;
  orx *member = orx_get_elt_at_filepos(*nested, name.origin);
  // The end of the nested archive must not pass for the end of this one.
  if (!member && orx_get_error() == orx_error_no_more_archived_files) return malformed();
  return member;
}

bool is_readable_archive(const orx &file) { return file.format == orx_archive && file.readable(); }

} // namespace

orx *orx_get_elt_at_filepos(orx &archive, ufile_ptr position) {
  if (!is_readable_archive(archive)) return orx_fail(orx_error_invalid_operation);
  auto &cache = archive.data<artdata>().cache;
  if (const auto known = cache.find(position); known != cache.end()) return known->second.get();

  const auto found = read_member_header(archive, position);
  const auto name = found ? name_of(archive, *found) : std::nullopt;
  if (!name) return nullptr;
  if (nesting_depth(archive) > deepest_nesting) return malformed();

  orx *member = nullptr;
  if (name->origin != 0) {
    member = member_of_nested_archive(archive, *name);
  } else if (auto opened = archive.is_thin_archive ? open_outside_file(archive, outside_path(archive, name->text))
                                                   : open_contained(archive, *found, name->text)) {
    opened->arelt_data = areltdata{found->header.stored(), found->data_size, position, &archive};
    member = (cache[position] = std::move(opened)).get();
  }
  if (member) member->proxy_origin = found->data_position;
  return member;
}

orx *orx_openr_next_archived_file(orx &archive, const orx *previous) {
  if (!is_readable_archive(archive)) return orx_fail(orx_error_invalid_operation);
  if (!previous) return orx_get_elt_at_filepos(archive, archive.data<artdata>().first_file_filepos);
  const orx_size_type stored_size = archive.is_thin_archive ? 0 : previous->image.size();
  return orx_get_elt_at_filepos(archive, round_to_even(previous->proxy_origin + stored_size));
}

std::span<const carsym> orx_archive_map(const orx &archive) {
  if (archive.format != orx_archive) return {};
  return archive.data<artdata>().symdefs;
}

orx *orx_get_elt_at_index(orx &archive, size_t index) {
  const std::span<const carsym> map = orx_archive_map(archive);
  if (index >= map.size()) return orx_fail(orx_error_invalid_operation);
  return orx_get_elt_at_filepos(archive, map[index].file_offset);
}

void orx_close_member(orx &member) {
  const areltdata element = member.arelt_data.value();
  artdata &owner = element.parent->data<artdata>();
  if (!owner.lends_members) owner.cache.erase(element.key);
}

std::optional<orx_file_status> orx_stat_arch_elt(const orx &member) {
  if (!member.arelt_data) return orx_fail(orx_error_invalid_operation);
  auto status = member_header(member.arelt_data->arch_header).status();
  if (!status) return malformed();
  status->size = member.arelt_data->parsed_size;
  return status;
}
