/*
 * Reads the tables at the front of an archive, then turns the offsets of member headers into
 * names. Setup walks the index and the long-name table once, and later lookups work on the views
 * this leaves into the mapped bytes. Looking up a name also records where a thin archive's member
 * lies inside another archive. Qualified names are built from that record, so they must be asked
 * for right after the lookup of the same member.
 */
#include "corvel/feyl/archive_info.h"

#include "corvel/feyl/dwarf/messages.h"
#include "libquarn/file_name.h"
#include "libquarn/number_parsing.h"

namespace corvel {
namespace {

constexpr size_t magic_size = 8;

/// All blank when it is cut short.
member_header read_header(byte_reader &in) {
  member_header::characters stored = member_header().stored();
  std::ranges::copy(as_text(in.bytes(member_header::size)), stored.begin());
  return member_header(stored);
}

} // namespace

std::string adjust_relative_path(std::string_view archive_path, std::string_view name) {
  return format("%s%s", is_absolute_path(name) ? "" : directory_prefix(archive_path), name);
}

std::unique_ptr<archive_info> archive_info::setup_archive(std::string_view file_name, mapped_file file,
                                                          bool is_thin_archive, bool read_symbols) {
  auto archive = std::make_unique<archive_info>();
  archive->file_name_ = file_name;
  // Moved in before the tables are read, because `sym_table` and `longnames_` are views into its
  // bytes.
  archive->file_ = std::move(file);
  archive->is_thin_archive_ = is_thin_archive;
  return archive->read_tables(read_symbols) ? std::move(archive) : nullptr;
}

bool archive_info::read_tables(bool read_symbols) {
  byte_reader in(file_.bytes());
  in.seek(next_arhdr_offset = magic_size);
  if (!in.ok()) return fail("failed to seek to first archive header");
  if (in.at_end()) return true;
  member_header header = read_header(in);
  if (!in.ok()) return fail("failed to read archive header");

  uses_64bit_indicies = header.is_named("/SYM64/");
  if (uses_64bit_indicies || header.is_named("/")) {
    // Members start at even offsets, so an index of 13 bytes takes up 14.
    const uint64_t size = align_up(header.number(ar_size).value_or(0), 2);
    // The reader goes in by value and stays at the start of the index, so the skip below is right
    // whether or not symbols were read.
    if (!process_archive_index_and_symbols(in, size, read_symbols)) return false;
    in.skip(size);
    next_arhdr_offset = in.offset();
    if (in.at_end()) return true;
    header = read_header(in);
    if (!in.ok()) return fail("failed to read archive header following archive index");
  } else if (read_symbols) {
    standard_output().print("%s has no archive index\n", file_name_);
  }

  // Any other header already belongs to the first ordinary member, and `next_arhdr_offset` points
  // at it.
  if (!header.is_named("//")) return true;
  longnames_ = as_text(in.bytes(header.number(ar_size).value_or(0)));
  next_arhdr_offset = align_up(in.offset(), 2);
  return in.ok() || fail("failed to read long symbol name string table");
}

bool archive_info::process_archive_index_and_symbols(byte_reader in, uint64_t size, bool read_symbols) {
  if (!read_symbols) return size <= in.remaining() || fail("failed to skip archive symbol table");

  const size_t entry_size = uses_64bit_indicies ? sizeof(uint64_t) : sizeof(uint32_t);
  if (size < entry_size) return fail("the archive index is empty");
  const uint64_t count = in.unsigned_of(entry_size);
  size -= entry_size;
  // Dividing avoids the overflow that multiplying a huge count could cause. With 20 bytes of
  // 4-byte entries, 16 remain after the count, so at most 4 entries fit.
  if (count > size / entry_size)
    return fail(format("the archive index is supposed to have %ld entries of %d bytes, but the size is only %ld", count,
                       entry_size, size));
  // Must precede the resize, so that a false count cannot claim more memory than the file's own
  // bytes justify.
  if (!in.ok() || count > in.remaining() / entry_size) return fail("failed to read archive index");
  index_array.resize(count);
  for (uint64_t &offset : index_array) offset = in.unsigned_of(entry_size);

  size -= count * entry_size;
  if (size == 0) return fail("the archive has an index but no symbols");
  sym_table = as_text(in.bytes(size));
  return in.ok() || fail("failed to read archive index symbol table");
}

std::optional<std::string> archive_info::get_archive_member_name_at(uint64_t offset) {
  byte_reader in(file_.bytes());
  in.seek(offset);
  const member_header header = read_header(in);
  if (header.is_well_formed()) return get_archive_member_name(header);
  fail(offset > in.size() ? "failed to seek to next file name"
       : in.ok()          ? "did not find a valid archive header"
                          : "failed to read archive header");
  return std::nullopt;
}

std::optional<std::string> archive_info::get_archive_member_name(const member_header &header) {
  // Cleared first, so that no return below leaves the previous member's origin behind.
  nested_member_origin_ = 0;
  const std::string_view field = header[ar_name];
  if (!field.starts_with('/')) return std::string(field.substr(0, field.find('/')));

  const auto place = scan_unsigned(field.substr(1), 10);
  // An empty table fails this for every offset, even 0.
  if (place.value >= longnames_.size()) {
    if (longnames_.empty())
      error("Archive member uses long names, but no longname table found\n");
    else
      fail(format("long name offset %lu lies outside the longname table", place.value));
    return std::nullopt;
  }
  std::string_view name = longnames_.substr(place.value);
  // The explicit length keeps the NUL in the set of terminators.
  name = name.substr(0, name.find_first_of(std::string_view("\n\0", 2)));
  if (name.ends_with('/')) name.remove_suffix(1);

  // "/15:220" means the name at 15 in the table and, in a thin archive, a header at 220 in the
  // archive so named.
  if (const std::string_view rest = field.substr(1 + place.length); is_thin_archive_ && rest.starts_with(':'))
    nested_member_origin_ = scan_unsigned(rest.substr(1), 10).value;
  // If the inner lookup fails, the name from the table serves instead.
  if (nested_member_origin_ != 0 && setup_nested_archive(adjust_relative_path(file_name_, name)))
    if (auto inner = nested_->get_archive_member_name_at(nested_member_origin_)) return inner;
  return std::string(name);
}

bool archive_info::setup_nested_archive(const std::string &path) {
  if (nested_ && nested_->file_name_ == path) return true;
  auto file = mapped_file::open(path);
  // Opened as not thin, so its own lookups never nest further.
  nested_ = file ? setup_archive(path, std::move(*file), false, false) : nullptr;
  return nested_ != nullptr;
}

std::string archive_info::make_qualified_name(std::string_view member_name) const {
  // The forms are "x.a(m.o)", "x.a[m.o]" for a thin archive, and "x.a[y.a(m.o)]" for a member of a
  // nested one.
  if (!is_thin_archive_) return format("%s(%s)", file_name_, member_name);
  if (nested_member_origin_ == 0) return format("%s[%s]", file_name_, member_name);
  return format("%s[%s(%s)]", file_name_, nested_ ? nested_->file_name_ : "<corrupt>", member_name);
}

bool archive_info::fail(std::string_view problem) const {
  error("%s: %s\n", file_name_, problem);
  return false;
}

} // namespace corvel
