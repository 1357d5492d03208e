#include "corvel/ar/mri_script.h"

#include "corvel/ar/archive_files.h"
#include "corvel/ar/mri_parser.h"
#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "libquarn/file_name.h"
#include "libquarn/replacement_file.h"
#include "orx/core/open.h"

#include <cerrno>
#include <unistd.h>

namespace corvel {
namespace {

using name_list = std::span<const std::string>;

class librarian {
public:
  librarian(orx_library &library, const archiver_settings &settings) : library_(library), settings_(settings) {
    settings_.write_armap = true;
    settings_.make_thin_archive = settings_.ar_truncate = false;
  }

  int run() {
    mri_parser parser(interactive_);
    while (const auto command = parser.next()) {
      if (command->keyword == mri_keyword::end) break;
      obey(*command);
    }
    return status_;
  }

private:
  void obey(const mri_command &command) {
    using enum mri_keyword;
    switch (command.keyword) {
    case addlib: return ar_addlib(command.archive, command.names);
    case addmod: return ar_addmod(command.names);
    case clear: return members_.clear();
    case create: return ar_open(command.archive, true);
    case del: return ar_delete(command.names);
    case directory: return ar_directory(command);
    case extract: return ar_extract(command.names);
    case list: return ar_list();
    case open: return ar_open(command.archive, false);
    case replace: return ar_replace(command.names);
    case save: return ar_save();
    case verbose: settings_.verbose = !settings_.verbose; return;
    case end: return;
    }
  }

  void maybequit() const {
    if (!interactive_) xexit(script_failure_status);
  }

  template <class... Args> void complain(format_string<Args...> text, const Args &...arguments) const {
    non_fatal<Args...>(text, arguments...);
    maybequit();
  }

  bool has_archive(std::string_view complaint = "no open output archive") const {
    if (!real_name_) complain("%s", complaint);
    return real_name_.has_value();
  }

  /// What messages call the archive until it is saved.
  static std::string working_name(std::string_view name) {
    return format("%stmp-%s", directory_prefix(name), lbasename(name));
  }

  /// Null when it cannot be opened. The handle lives to the end of the script.
  orx *open_file(std::string_view name) {
    auto file = orx_openr(library_, name);
    return file ? files_.emplace_back(std::move(file)).get() : nullptr;
  }

  orx *open_module(std::string_view name) {
    orx *module = open_file(name);
    if (!module) complain("can't open file %s", name);
    return module;
  }

  /// The members of an archive that have one of the names, or all when there are no names.
  std::vector<orx *> select_members(std::string_view archive, name_list names) {
    if (!archive_exists(archive)) {
      report_missing_archive(archive);
      maybequit();
      return {};
    }
    member_list members;
    read_members(*files_.emplace_back(open_inarch(library_, archive, settings_.target)), members);
    if (names.empty()) return {members.begin(), members.end()};

    std::vector<orx *> selected;
    for (const std::string &name : names) {
      const auto found = members.named(name);
      if (found.empty()) standard_error().print("No entry %s in archive.\n", name);
      for (const auto member : found) selected.push_back(*member);
    }
    return selected;
  }

  void ar_open(const std::string &name, bool create) {
    members_.clear();
    real_name_.reset();
    if (!replacement_file::update(name)) return complain("Can't open output archive %s", working_name(name));
    if (!create) {
      orx *archive = open_file(name);
      if (!archive) return complain("Can't open input archive %s", name);
      if (!orx_check_format(*archive, orx_archive)) return complain("file %s is not an archive", name);
      read_members(*archive, members_);
    }
    real_name_ = name;
  }

  void ar_addlib(std::string_view archive, name_list names) {
    if (!has_archive("no output archive specified yet")) return;
    for (orx *member : select_members(archive, names)) members_.insert(members_.begin(), *member);
  }

  void ar_addmod(name_list names) {
    if (!has_archive()) return;
    for (const std::string &name : names)
      if (orx *module = open_module(name)) members_.insert(members_.begin(), *module);
  }

  void ar_delete(name_list names) {
    if (!has_archive()) return;
    for (const std::string &name : names) {
      const auto found = members_.named(name);
      if (found.empty()) complain("can't find module file %s", name);
      for (const auto member : found) members_.erase(member);
    }
  }

  void ar_replace(name_list names) {
    if (!has_archive()) return;
    for (const std::string &name : names) {
      const auto found = members_.named(name);
      if (found.empty()) {
        non_fatal("can't find module file %s", name);
        if (orx *module = open_module(name)) members_.insert(members_.end(), *module);
      }
      for (const auto member : found) {
        orx *module = open_module(name);
        if (!module) continue;
        members_.insert(member, *module);
        members_.erase(member);
      }
    }
  }

  void ar_extract(name_list names) {
    if (!has_archive("no open archive")) return;
    for (const std::string &name : names) {
      const auto found = members_.named(name);
      if (found.empty())
        non_fatal("can't find module file %s", name);
      else if (!extract_file(**found[0], settings_))
        status_ = 1;
    }
  }

  void ar_list() {
    if (!has_archive()) return;
    settings_.verbose = true;
    standard_output().print("Current open archive is %s\n", working_name(*real_name_));
    for (const orx *member : members_) print_arelt_descr(standard_output(), *member, true);
  }

  void ar_directory(const mri_command &command) {
    const std::vector<orx *> members = select_members(command.archive, command.names);
    output_stream listing;
    for (const orx *member : members) print_arelt_descr(listing, *member, settings_.verbose);

    auto file = command.listing ? replacement_file::update(*command.listing) : std::nullopt;
    if (command.listing && !file) standard_error().print("Can't open file %s\n", *command.listing);
    if (!file)
      standard_output().write(listing.buffer());
    else if (!file->write(listing.buffer()) || !file->commit())
      complain("%s: %s", *command.listing, xstrerror(errno));
  }

  void ar_save() {
    if (!has_archive()) return;
    if (!write_archive(library_, *real_name_, {}, members_, settings_)) {
      // At a terminal the script goes on, but its end must not look like success.
      status_ = 1;
      return maybequit();
    }
    real_name_.reset();
    members_.clear();
  }

  orx_library &library_;
  archiver_settings settings_;
  const bool interactive_ = ::isatty(STDIN_FILENO);
  int status_ = 0;
  std::vector<std::unique_ptr<orx>> files_;
  /// The archive being built, when there is one.
  std::optional<std::string> real_name_;
  member_list members_;
};

} // namespace

int run_mri_script(orx_library &library, const archiver_settings &settings) {
  return librarian(library, settings).run();
}

} // namespace corvel
