#include "corvel/ar/archive_editor.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "libquarn/file_name.h"
#include "orx/core/error.h"
#include "orx/core/open.h"

#include <cerrno>

namespace corvel {
namespace {

using enum archive_operation;

/// Archives inside archives, when they are flattened into a thin one.
constexpr int max_nesting = 100;

/// A System V header spends one of its sixteen characters on the slash that ends the name.
size_t longest_short_name(const orx_target &target) { return target.archives == archive_style::bsd ? 16 : 15; }

} // namespace

archive_editor::archive_editor(orx_library &library, std::string_view name, const archiver_settings &settings)
    : library_(library), name_(name), settings_(settings),
      members_([this](std::string_view member) { return normalize(member); }) {
  if (archive_exists(name)) {
    open();
    return;
  }
  if (!settings.operation_alters_arch()) {
    report_missing_archive(name);
    xexit(script_failure_status);
  }
  target_ = orx_find_target(library, settings.target);
  if (!target_) orx_fatal(name);
  if (!settings.silent_create) non_fatal("creating %s", name);
  // Deleting or moving leaves nothing, but a library that is asked for is made even without members.
  changed_ = settings.inserts() || (settings.operation == move && settings.silent_create);
}

void archive_editor::open() {
  archive_ = open_inarch(library_, name_, settings_.target);
  target_ = archive_->xvec;
  read_members(*archive_, members_);
  if (settings_.inserts() && !members_.empty() && settings_.make_thin_archive != archive_->is_thin_archive) {
    if (settings_.make_thin_archive) fatal("Cannot convert existing library %s to thin format", name_);
    fatal("Cannot convert existing thin library %s to normal format", name_);
  }
  // Members that lie in this archive would be lost in a thin one.
  if (!members_.empty() || archive_->is_thin_archive) settings_.make_thin_archive = archive_->is_thin_archive;
}

int archive_editor::apply(std::span<const std::string_view> names) {
  if (!settings_.operation_alters_arch()) return map_over_members(names) ? 0 : 1;

  const bool appends = settings_.operation == quick_append || members_.empty();
  for (const std::string_view name : names) {
    if (settings_.operation == del)
      delete_member(name);
    else if (settings_.operation == move && !settings_.silent_create)
      move_member(name);
    else if (appends)
      append(open_file(name), position_or(members_.end()));
    else
      replace_member(name);
  }
  if (settings_.inserts() && names.empty() && settings_.write_armap == true) changed_ = true;
  return !changed_ || write_archive(library_, name_, target_->name, members_, settings_) ? 0 : 1;
}

std::string_view archive_editor::normalize(std::string_view name) const {
  if (settings_.full_pathname) return name;
  return lbasename(name).substr(0, settings_.ar_truncate ? longest_short_name(*target_) : std::string_view::npos);
}

/// The member to insert before: as the position modifier says, or `otherwise` without one.
member_list::iterator archive_editor::position_or(member_list::iterator otherwise) {
  if (settings_.postype == member_position::pos_default) return otherwise;
  const auto found = members_.named(settings_.posname);
  if (found.empty()) return members_.end();
  return settings_.postype == member_position::pos_after ? std::next(found[0]) : found[0];
}

void archive_editor::announce(char action, std::string_view name) const {
  if (settings_.verbose) standard_output().print("%c - %s\n", action, name);
}

bool archive_editor::map_over_members(std::span<const std::string_view> names) {
  if (settings_.operation == extract && archive_->is_thin_archive) fatal("`x' cannot be used on thin archives.");

  bool succeeded = true;
  // A member without a name has no file to be extracted to, nor a line of its own in a listing.
  if (names.empty())
    for (const orx *member : members_)
      if (!member->filename.empty()) succeeded &= show_or_extract(*member);

  for (const std::string_view name : names) {
    const auto alike = members_.alike(name);
    const auto candidates =
        archive_->is_thin_archive ? std::vector(alike.begin(), alike.end()) : members_.named(normalize(name));
    if (normalize(name).empty() || candidates.size() < settings_.counted_name_counter) {
      standard_error().print("no entry %s in archive\n", name);
      succeeded = false;
      continue;
    }
    // The same name again means the next member of that name.
    const auto member = candidates[settings_.counted_name_counter - 1];
    succeeded &= show_or_extract(**member);
    members_.erase(member);
  }
  return succeeded;
}

bool archive_editor::show_or_extract(const orx &member) const {
  if (settings_.operation == extract) return extract_file(member, settings_);

  output_stream &out = standard_output();
  if (settings_.operation == print_table) {
    print_arelt_descr(out, member, settings_.verbose);
    return true;
  }
  member_status(member);
  if (settings_.verbose) out.print("\n<%s>\n\n", member.filename);
  out.write(member.image);
  if (!out.flush()) fatal("stdout: %s", xstrerror(errno));
  return true;
}

void archive_editor::delete_member(std::string_view name) {
  if (name == "__.SYMDEF") {
    settings_.write_armap = false;
    changed_ |= archive_ && archive_->has_armap;
    return;
  }
  const auto candidates = members_.named(normalize(name));
  if (candidates.size() < settings_.counted_name_counter) {
    if (settings_.verbose) standard_output().print("No member named `%s'\n", name);
    return;
  }
  announce('d', name);
  members_.erase(candidates[settings_.counted_name_counter - 1]);
  changed_ = true;
}

void archive_editor::move_member(std::string_view name) {
  const auto candidates = members_.named(normalize(name));
  if (candidates.empty()) fatal("no entry %s in archive %s!", name, name_);
  orx &member = **candidates[0];
  members_.erase(candidates[0]);
  members_.insert(position_or(members_.end()), member);
  announce('m', name);
  changed_ = true;
}

void archive_editor::replace_member(std::string_view name) {
  // A file that this very command has added is no member yet.
  const auto alike = members_.alike(name);
  const auto found = std::ranges::find_if(alike, [](auto member) { return (*member)->arelt_data.has_value(); });
  if (found == alike.end()) return append(open_file(name), position_or(members_.end()));

  const member_list::iterator old = *found;
  if (settings_.newer_only && !is_newer(name, **old)) return;
  members_.insert(position_or(old), open_file(name));
  members_.erase(old);
  announce('r', name);
  changed_ = true;
}

bool archive_editor::is_newer(std::string_view name, const orx &member) const {
  struct stat file;
  if (::stat(std::string(name).c_str(), &file) == 0) return file.st_mtime > member_status(member).mtime;
  if (errno != ENOENT) fatal("%s: %s", name, xstrerror(errno));
  return false;
}

orx &archive_editor::open_file(std::string_view name) {
  auto file = orx_openr(library_, name, settings_.target);
  if (!file) orx_fatal(name);
  return *files_.emplace_back(std::move(file));
}

void archive_editor::append(orx &file, member_list::iterator before, int depth) {
  if (!settings_.make_thin_archive || !orx_check_format(file, orx_archive)) {
    members_.insert(before, file);
    announce('a', file.filename);
    changed_ = true;
    return;
  }
  if (depth == max_nesting) {
    orx_set_error(orx_error_malformed_archive);
    orx_fatal(file.filename);
  }
  member_list inner;
  read_members(file, inner);
  for (orx *member : inner) append(*member, before, depth + 1);
}

} // namespace corvel
