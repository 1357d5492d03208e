#include "vesk/support/orx_handles.h"

#include "libquarn/format.h"
#include "orx/archive/archive.h"
#include "orx/core/debug_link.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/section_contents.h"
#include "orx/targets/targets.h"
#include "vesk/support/errors.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/ui_out.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace vesk {
namespace {

/// The cached contents of one section.
struct section_data {
  byte_view data;
  bool read = false;
};

struct handles_state {
  orx_library *library = nullptr;
  const target_configuration *configuration = nullptr;
  /// Every handle with the debugger's data, with the handle itself when the debugger must close it (not a member).
  std::unordered_map<orx *, std::unique_ptr<orx>> all;
  /// Handles opened by name, by their name and the state of the file they read.
  std::map<std::pair<std::string, file_stamp>, orx *> cache;
  /// Handles that the openers gave up before their first reference was taken.
  std::unordered_map<orx *, std::unique_ptr<orx>> opened;
  /// The format that the user set for executables, core files and symbol files; nothing for detection.
  std::optional<std::string> user_format;
};

handles_state &state() {
  static handles_state s;
  return s;
}

vesk_orx_data &data_of(orx &file) {
  vesk_orx_data *data = vesk_orx_data_of(file);
  vesk_assert(data != nullptr);
  return *data;
}

/// Hands a fresh handle from its opener to the debugger's count.
orx_ref adopt_opened(std::unique_ptr<orx> file) {
  if (!file) return {};
  orx *raw = file.get();
  state().opened.emplace(raw, std::move(file));
  return orx_ref(raw);
}

/// The state of the handle's file as the library saw it when it opened the file (for a member, its archive's).
file_stamp stamp_of(const orx &file) {
  // A handle made in memory stands in its own time.
  if (file.mtime) return {.seconds = *file.mtime};
  const std::optional<orx_file_status> status = orx_stat(file);
  if (!status) return {};
  return {.seconds = status->mtime,
          .nanoseconds = status->mtime_nanoseconds,
          .size = status->size,
          .device = status->device,
          .inode = status->inode,
          .to_the_nanosecond = true};
}

} // namespace

orx_library &vesk_orx_library() {
  auto &s = state();
  if (!s.library) {
    vesk_assert(s.configuration != nullptr);
    static orx_library own = orx_init(*s.configuration);
    // A program file rebuilt or cut short while it is loaded must give errors, not a signal.
    own.settings.map_inputs = false;
    s.library = &own;
  }
  return *s.library;
}

void set_vesk_orx_configuration(const target_configuration &configuration) { state().configuration = &configuration; }

void set_vesk_orx_library(orx_library &library) { state().library = &library; }

vesk_orx_data *vesk_orx_data_of(const orx &file) { return file.usrdata.get<vesk_orx_data>(); }

void vesk_orx_ref(orx *file) {
  if (!file) return;
  if (vesk_orx_data *data = vesk_orx_data_of(*file)) {
    ++data->refc;
    return;
  }
  file->flags |= ORX_DECOMPRESS;
  auto *data = file->memory.make<vesk_orx_data>();
  data->mtime = stamp_of(*file);
  if (file->readable())
    if (const std::optional<orx_file_status> status = orx_stat(*file); status && S_ISREG(status->mode)) {
      // When the file was made is asked of its name, which still reaches it when it was just opened; when it reaches
      // another file the inode alone is held.
      const file_identity identity{dev_t(status->device), ino_t(status->inode)};
      const std::optional<held_file> named = held_file_of(file->filename);
      data->input = named && named->identity == identity ? *named : held_file{identity};
      hold_input(*data->input);
    }
  file->usrdata = data;
  auto &s = state();
  vesk_assert(!s.all.contains(file));
  std::unique_ptr<orx> owned;
  if (auto opened = s.opened.find(file); opened != s.opened.end()) {
    owned = std::move(opened->second);
    s.opened.erase(opened);
  }
  s.all.emplace(file, std::move(owned));
}

void vesk_orx_unref(orx *file) {
  if (!file) return;
  vesk_orx_data &data = data_of(*file);
  vesk_assert(data.refc >= 1);
  if (--data.refc > 0) return;

  auto &s = state();
  orx *archive = data.archive_orx;
  if (!file->filename.empty())
    if (auto cached = s.cache.find({file->filename, data.mtime}); cached != s.cache.end() && cached->second == file)
      s.cache.erase(cached);
  for (orx *included : std::exchange(data.included_orxs, {})) vesk_orx_unref(included);
  data.registry_data.clear(*file);
  if (data.input) release_input(*data.input);
  auto entry = s.all.find(file);
  std::unique_ptr<orx> owned = std::move(entry->second);
  s.all.erase(entry);
  // The data lives in the handle's arena and goes with it; the cached contents are views into the handle.
  file->usrdata.reset();
  for (asection &section : file->sections) section.userdata.reset();
  if (owned) {
    const std::string name = owned->filename;
    if (owned->writable() && !orx_close(std::move(owned))) warning("cannot close \"%s\": %s", name, orx_errmsg());
  }
  vesk_orx_unref(archive);
}

std::optional<std::string> &vesk_orx_user_format() { return state().user_format; }

orx_ref vesk_orx_open(std::string_view name, orx_target_name target, int fd) {
  if (fd == -1) {
    fd = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd == -1) {
      orx_set_error(orx_error_system_call);
      return {};
    }
  }
  struct stat status{};
  const file_stamp mtime = fstat(fd, &status) == 0 ? file_stamp_of(status) : file_stamp{};
  auto &s = state();
  if (auto cached = s.cache.find({std::string(name), mtime}); cached != s.cache.end()) {
    ::close(fd);
    return orx_ref(cached->second);
  }
  std::unique_ptr<orx> file = orx_fopen(vesk_orx_library(), name, target, read_direction, fd);
  if (!file) return {};
  orx_ref ref = adopt_opened(std::move(file));
  // The key is the time the descriptor showed, which is also what the handle's data records.
  data_of(*ref).mtime = mtime;
  s.cache.emplace(std::pair{std::string(name), mtime}, ref.get());
  return ref;
}

orx_ref vesk_orx_openr(std::string_view name, orx_target_name target) {
  return adopt_opened(orx_openr(vesk_orx_library(), name, target));
}

orx_ref vesk_orx_openw(std::string_view name, orx_target_name target) {
  return adopt_opened(orx_openw(vesk_orx_library(), name, target));
}

orx_ref vesk_orx_fopen(std::string_view name, orx_target_name target, orx_direction direction, int fd) {
  return adopt_opened(orx_fopen(vesk_orx_library(), name, target, direction, fd));
}

orx_ref vesk_orx_fdopenr(std::string_view name, orx_target_name target, int fd) {
  return adopt_opened(orx_fdopenr(vesk_orx_library(), name, target, fd));
}

orx_ref vesk_orx_openr_iovec(std::string_view name, orx_target_name target, const orx_read_function &read) {
  return adopt_opened(orx_openr_iovec(vesk_orx_library(), name, target, read));
}

orx_ref vesk_orx_openr_next_archived_file(orx &archive, const orx *previous) {
  orx *member = orx_openr_next_archived_file(archive, previous);
  if (!member) return {};
  vesk_orx_mark_parent(member, &archive);
  return orx_ref::adopt(member);
}

void vesk_orx_mark_parent(orx *child, orx *parent) {
  vesk_orx_ref(child);
  vesk_orx_data &data = data_of(*child);
  if (data.archive_orx == nullptr) {
    data.archive_orx = parent;
    vesk_orx_ref(parent);
  } else {
    vesk_assert(data.archive_orx == parent);
  }
}

void vesk_orx_record_inclusion(orx *includer, orx *includee) {
  vesk_orx_ref(includee);
  data_of(*includer).included_orxs.push_back(includee);
}

byte_view vesk_orx_map_section(asection &section) {
  vesk_assert(!section.flags.any(SEC_RELOC));
  auto *cached = section.userdata.get<section_data>();
  if (cached && cached->read) return cached->data;
  std::optional<byte_view> contents = orx_get_full_section_contents(section);
  if (!contents)
    error("Can't read data for section '%s' in file '%s'", section.name,
          section.owner ? std::string_view(section.owner->filename) : std::string_view());
  if (!cached) {
    cached = section.owner->memory.make<section_data>();
    section.userdata = cached;
  }
  *cached = {.data = *contents, .read = true};
  return cached->data;
}

std::optional<uint32_t> vesk_orx_crc(orx &file) {
  vesk_orx_data *data = vesk_orx_data_of(file);
  if (data && data->crc_computed) return data->crc;
  uint32_t crc = 0;
  constexpr orx_size_type block = 8192;
  const orx_size_type size = orx_get_size(file);
  for (orx_size_type position = 0; position < size; position += block) {
    std::optional<byte_view> bytes = orx_read_at(file, position, std::min(block, size - position));
    if (!bytes) {
      warning("Problem reading \"%s\" for CRC: %s", file.filename, orx_errmsg());
      return std::nullopt;
    }
    crc = orx_calc_gnu_debuglink_crc32(crc, *bytes);
  }
  if (data) {
    data->crc = crc;
    data->crc_computed = true;
  }
  return crc;
}

bool vesk_orx_requires_relocations(orx &file) {
  vesk_orx_data *data = vesk_orx_data_of(file);
  if (data && data->relocation_computed) return data->needs_relocations;
  bool needs = false;
  for (const asection &section : file.sections) needs = needs || section.flags.any(SEC_RELOC);
  if (data) {
    data->needs_relocations = needs;
    data->relocation_computed = true;
  }
  return needs;
}

int vesk_orx_section_index(const orx &file, const asection *section) {
  if (!section) return -1;
  const int count = int(file.sections.size());
  if (section == orx_com_section_ptr) return count;
  if (section == orx_und_section_ptr) return count + 1;
  if (section == orx_abs_section_ptr) return count + 2;
  if (section == orx_ind_section_ptr) return count + 3;
  return section->index;
}

int vesk_orx_count_sections(const orx &file) { return int(file.sections.size()) + 4; }

registry_fields<orx> &orx_registry(orx &file) { return data_of(file).registry_data; }

std::vector<orx *> all_orxs() {
  std::vector<orx *> handles;
  for (const auto &[file, owned] : state().all) handles.push_back(file);
  return handles;
}

void print_orx_table(ui_out &out) {
  ui_out_emit_table table(out, 3, -1, "orxs");
  out.table_header(10, ui_left, "refcount", "Refcount");
  out.table_header(18, ui_left, "addr", "Address");
  out.table_header(40, ui_left, "filename", "Filename");
  out.table_body();
  for (orx *file : all_orxs()) {
    ui_out_emit_tuple tuple(out, {});
    out.field_int("refcount", data_of(*file).refc);
    out.field_string("addr", ::format("0x%lx", reinterpret_cast<uintptr_t>(file)));
    out.field_string("filename", file->filename);
    out.text("\n");
  }
}

} // namespace vesk
