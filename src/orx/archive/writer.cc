// Writing an archive: the magic, the symbol map, the long names, and each member behind its header.

#include <algorithm>
#include <ctime>
#include <unistd.h>

#include "orx/archive/archive_data.h"
#include "orx/archive/member_header.h"
#include "orx/archive/name_table.h"
#include "orx/archive/symbol_map.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

namespace {

constexpr uint32_t plain_file_mode = 0644;

/// BSD linkers distrust a map that is older than its file, so it is dated this many seconds ahead.
constexpr int64_t armap_time_offset = 60;

// A common symbol counts as a definition whatever its flags are. A defined one needs one of the
// binding flags, so plain local symbols stay out of the map.
bool belongs_in_map(const asymbol &symbol) {
  return !orx_is_und_section(symbol.section) &&
         (symbol.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_INDIRECT | BSF_UNIQUE) || orx_is_com_section(symbol.section));
}

// Leaves the name and size unset; whoever uses the header must fill them in before it is written.
member_header header_with(const orx_file_status &status) {
  member_header header;
  header.set_date(status.mtime);
  header.set_owner(status.uid, status.gid);
  header.set_mode(status.mode);
  return header;
}

// Keeps the header of each member at the same place in `headers_` as the member has in `members_`.
// All headers are made before anything is written, because making them also collects the long
// names, whose total size must be known when the map's positions are worked out.
class archive_writer {
public:
  explicit archive_writer(orx &archive)
      : archive_(archive), members_(archive.data<artdata>().members_to_write), names_(archive),
        bsd_(archive.xvec->archives == archive_style::bsd),
        deterministic_(archive.flags.any(ORX_DETERMINISTIC_OUTPUT)) {}

  bool write() {
    // An archive without a single object file gets no map, even if one was asked for.
    const bool with_map = archive_.has_armap && std::ranges::any_of(members_, [](orx *member) {
                            return orx_check_format(*member, orx_object);
                          });
    // An old map that was taken for a member gives way to the new one.
    while (with_map && !members_.empty() && members_.front()->filename == bsd_map_name) members_ = members_.subspan(1);

    archive_.where = 0;
    // A member that cannot be read or described is found here, before the magic is written.
    if (!make_headers() || !orx_bwrite(archive_, archive_.is_thin_archive ? thin_archive_magic : archive_magic))
      return false;
    // The order is the layout of the file, and `write_map` counts on it: the map comes first, then
    // the long names, then the members.
    if ((with_map && !write_map()) || !write_long_names() || !write_members()) return false;
    if (with_map) settle_map_date();
    return true;
  }

private:
  bool make_headers() {
    for (const orx *member : members_) {
      const auto header = header_for(*member);
      if (!header) {
        orx_set_input_error(*member, orx_get_error());
        return false;
      }
      headers_.push_back(*header);
    }
    return true;
  }

  /// A member of another archive keeps its date, owner and mode; name and size always describe what is written now.
  std::optional<member_header> header_for(const orx &member) {
    if (!member.readable()) return orx_fail(orx_error_invalid_operation);
    // The stored header is either that of the archive the member came from or the one that
    // `orx_set_member_status` made. Only a member with neither gets a new one.
    auto header = member.arelt_data ? member_header(member.arelt_data->arch_header) : new_header(member);
    const auto name = header ? names_.add(member) : std::nullopt;
    // The size is that of the whole image, even in a thin archive, which stores none of its bytes.
    // An odd size is recorded as it is: a member of 5 bytes says 5, though 6 are written.
    if (!name || !header->set(ar_name, *name) || !header->set_size(member.image.size())) return std::nullopt;
    return header;
  }

  // Deterministic output takes nothing from the clock, the user or the file. Otherwise a member in
  // memory has no file to ask, so it gets the present time and the running user, and other members
  // get the status of their file.
  std::optional<member_header> new_header(const orx &member) const {
    std::optional<orx_file_status> status = orx_file_status{.mode = plain_file_mode};
    if (!deterministic_ && member.flags.any(ORX_IN_MEMORY))
      status = {.mtime = std::time(nullptr), .uid = ::getuid(), .gid = ::getgid(), .mode = plain_file_mode};
    else if (!deterministic_)
      status = orx_stat(member);
    if (!status) return std::nullopt;
    return header_with(*status);
  }

  /// The map, with positions counted from the first member.
  std::optional<std::vector<carsym>> collect_symbols() const {
    std::vector<carsym> map;
    ufile_ptr position = 0;
    for (orx *member : members_) {
      if (orx_check_format(*member, orx_object) && member->flags.any(HAS_SYMS)) {
        const auto symbols = orx_canonicalize_symtab(*member);
        if (!symbols) return std::nullopt;
        for (const asymbol *symbol : *symbols) {
          if (!belongs_in_map(*symbol)) continue;
          // This only reports; the symbol still goes into the map.
          if (symbol->name == "__ostrel_lto_slim")
            orx_error_handler("%s: plugin needed to handle lto object", member->filename);
          map.push_back({symbol->name, position});
        }
      }
      // Members without symbols take up room too, so the position moves on for each one. With
      // 60-byte headers, members of 5 and 8 bytes put the second at 66 and the third at 134.
      position += space_for(stored_bytes(*member).size());
    }
    return map;
  }

  bool write_map() {
    const auto symbols = collect_symbols();
    if (!symbols) return false;
    // The positions depend on the size of the map, which can be asked for first because it does
    // not depend on them. With a magic of 8 bytes, headers of 60, a map of 20 and long names of
    // 31, the first member lies at 8 + 80 + 92 = 180.
    const ufile_ptr first_member = archive_.where + space_for(encoded_map_size(*symbols, archive_.xvec->archives)) +
                                   (names_.text().empty() ? 0 : space_for(names_.text().size()));
    const auto map = encode_map(*symbols, first_member, *archive_.xvec);
    return map && write_special(bsd_ ? bsd_map_header() : system_v_map_header(),
                                bsd_ ? bsd_map_name : system_v_map_name, *map);
  }

  member_header system_v_map_header() const {
    member_header header;
    header.set_date(deterministic_ ? 0 : std::time(nullptr));
    header.set_owner(0, 0);
    header.set_mode(0);
    return header;
  }

  // The date is also kept in the archive's data, where `orx_update_armap_timestamp` later compares
  // it with the file's. If the status cannot be had, or output is deterministic, the date already
  // there is used.
  member_header bsd_map_header() {
    int64_t &timestamp = archive_.data<artdata>().armap_timestamp;
    if (const auto status = orx_stat(archive_); status && !deterministic_)
      timestamp = status->mtime + armap_time_offset;
    member_header header;
    header.set_date(timestamp);
    header.set_owner(deterministic_ ? 0 : ::getuid(), deterministic_ ? 0 : ::getgid());
    return header;
  }

  bool write_long_names() {
    return names_.text().empty() ||
           write_special({}, bsd_ ? bsd_names_name : system_v_names_name, as_byte_view(names_.text()));
  }

  /// Unlike an ordinary member, a special one counts its padding in its size.
  bool write_special(member_header header, std::string_view name, byte_view bytes) {
    return header.set(ar_name, name) && header.set_size(round_to_even(bytes.size())) && write_member(header, bytes);
  }

  bool write_members() {
    for (size_t i = 0; i < members_.size(); ++i)
      if (!write_member(headers_[i], stored_bytes(*members_[i]))) return false;
    return true;
  }

  // Padding goes by the bytes themselves and not by the size in the header, so it works alike for
  // ordinary members and special ones.
  bool write_member(const member_header &header, byte_view bytes) {
    return orx_bwrite(archive_, header.text()) && orx_bwrite(archive_, bytes) &&
           (bytes.size() % 2 == 0 || orx_bwrite(archive_, "\n"));
  }

  // Rewriting the date changes the file again, so the check is repeated until it finds nothing to
  // do. After five rewrites the date is left as it stands, which does not fail the write.
  void settle_map_date() {
    constexpr int most_tries = 5;
    for (int tries = 0; tries < most_tries && !orx_update_armap_timestamp(archive_); ++tries)
      orx_report("Warning: writing archive was slow: rewriting timestamp\n");
  }

  // Both the positions in the map and the writing of members use this, so the two agree for thin
  // archives, where a member is just its header.
  byte_view stored_bytes(const orx &member) const { return archive_.is_thin_archive ? byte_view{} : member.image; }
  static ufile_ptr space_for(orx_size_type size) { return member_header::size + round_to_even(size); }

  orx &archive_;
  std::span<orx *const> members_;
  std::vector<member_header> headers_;
  name_table names_;
  bool bsd_;
  bool deterministic_;
};

} // namespace

// Replaces any header the member had. The name and size are set later, when the archive is
// written.
void orx_set_member_status(orx &member, const orx_file_status &status) {
  const member_header header = header_with(status);
  std::ranges::copy(header.text(), member.arelt_data.emplace().arch_header.begin());
}

// The list holds plain pointers, so the members must stay alive until the contents are written.
void orx_set_archive_members(orx &archive, std::vector<orx *> members) {
  if (archive.format != orx_archive) orx_abort();
  archive.data<artdata>().members_to_write = std::move(members);
}

bool orx_write_archive_contents(orx &archive) { return archive_writer(archive).write(); }

// Returns false only when it has rewritten the date, which tells the caller to check once more.
// True means that the date is good, or that nothing more can be done.
bool orx_update_armap_timestamp(orx &archive) {
  if (archive.xvec->archives != archive_style::bsd || !archive.has_armap || archive.flags.any(ORX_DETERMINISTIC_OUTPUT))
    return true;
  // A failed flush is remembered, and fails the close.
  const auto status = orx_flush(archive) ? orx_stat(archive) : std::nullopt;
  if (!status) {
    orx_perror("Reading archive file mod timestamp");
    return true;
  }
  int64_t &timestamp = archive.data<artdata>().armap_timestamp;
  // A map as old as its file is accepted. If the map says 1060 and the file 1061, the new date is
  // 1121.
  if (status->mtime <= timestamp) return true;

  timestamp = status->mtime + armap_time_offset;
  member_header header;
  header.set_date(timestamp);
  // The map is the first member, so its header directly follows the magic, and only the date field
  // is overwritten.
  if (orx_write_at(archive, archive_magic.size() + ar_date.offset, as_byte_view(header[ar_date]))) return false;
  orx_perror("Writing updated armap timestamp");
  return true;
}
