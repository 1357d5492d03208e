// Source files: the search chains, the file records and their cache, and the stacking of files as buffers.
#pragma once

#include "libquarn/bytes.h"

#include "libquarn/digest.h"
#include "preproc/charset.h"
#include "preproc/source_location.h"

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct cpp_reader;
struct cpp_hashnode;
struct cpp_buffer;
class output_stream;

enum include_type : uint8_t {
  IT_INCLUDE,
  IT_INCLUDE_NEXT,
  IT_IMPORT,
  /// Pushed by the client, searched from the current working directory.
  IT_CMDLINE,
  /// A default pre-include, which may be missing.
  IT_DEFAULT
};

/// One directory of a search chain; the client builds the chains.
struct cpp_dir {
  cpp_dir *next = nullptr;
  /// Not owned by the chain.
  std::string_view name;
  uint32_t len = 0;
  /// 1 for a system directory, 2 for one whose headers C++ reads as `extern "C"`.
  uint8_t sysp = 0;
  bool user_supplied_p = false;
  std::string canonical_name;
  /// The directory's file-name map: read on first use when names are remapped.
  std::optional<std::vector<std::pair<std::string, std::string>>> name_map;
  /// Builds the path for a file name in this directory, or nothing when the file cannot be there.
  std::function<std::optional<std::string>(std::string_view name, cpp_dir *)> construct;
  ino_t ino = 0;
  dev_t dev = 0;
};

struct _cpp_file {
  /// As given in the directive.
  std::string name;
  /// Empty for standard input.
  std::string path;
  /// Of a chosen precompiled header.
  std::optional<std::string> pchname;
  /// The directory part of `path` with its trailing "/", once asked for.
  std::optional<std::string> dir_name;
  _cpp_file *next_file = nullptr;
  /// The converted text, ending with its sentinel and spare zero bytes.
  const unsigned char *buffer = nullptr;
  /// The allocation of `buffer`.
  input_buffer buffer_start;
  /// Earlier contents of a file read again while an outer inclusion of it still reads them.
  std::vector<input_buffer> earlier_buffers;
  /// The include-guard macro, once known.
  const cpp_hashnode *cmacro = nullptr;
  cpp_dir *dir = nullptr;
  /// `st_size` is the converted length.
  struct stat st{};
  int fd = -1;
  int err_no = 0;
  uint16_t stack_count = 0;
  bool once_only = false;
  bool dont_read = false;
  bool main_file = false;
  /// `buffer` holds the unaltered text: not while it is stacked, since preparing lines writes into it.
  bool buffer_valid = false;
  bool implicit_preinclude = false;
};

/// One entry of a precompiled header's list of files.
struct pchf_entry {
  int64_t size = 0;
  md5_ctx::digest sum{};
  bool once_only = false;
};

/// The entries read from a precompiled header.
struct pchf_data {
  bool have_once_only = false;
  std::vector<pchf_entry> entries;
};

void _cpp_init_files(cpp_reader *pfile);
void _cpp_cleanup_files(cpp_reader *pfile);
void cpp_clear_file_cache(cpp_reader *pfile);
void cpp_set_include_chains(cpp_reader *pfile, cpp_dir *quote, cpp_dir *bracket, bool quote_ignores_source_dir);

/// Null only for a missing implicit pre-include, or a missing file when `report_missing` is false, which leaves the
/// report to the caller.
_cpp_file *_cpp_find_file(cpp_reader *pfile, std::string_view name, cpp_dir *start_dir, bool fake, bool angle_brackets,
                          bool implicit_preinclude, bool report_missing = true);
inline bool _cpp_find_failed(const _cpp_file *file) { return file->err_no != 0; }
/// True when the file was pushed as a buffer.
bool _cpp_stack_file(cpp_reader *pfile, _cpp_file *file, bool import);
/// True when a file was stacked.
bool _cpp_stack_include(cpp_reader *pfile, std::string_view name, bool angle_brackets, include_type type);
bool cpp_push_include(cpp_reader *pfile, std::string_view name);
bool cpp_push_default_include(cpp_reader *pfile, std::string_view name);
void _cpp_mark_file_once_only(cpp_reader *pfile, _cpp_file *file);
/// Records a file under the current file's directory without searching or opening it.
void _cpp_fake_include(cpp_reader *pfile, std::string_view name);
void _cpp_pop_file_buffer(cpp_reader *pfile, _cpp_file *file, const unsigned char *to_free);
/// -1 when the file cannot be found, 1 when it is newer than the current file, else 0.
int _cpp_compare_file_date(cpp_reader *pfile, std::string_view name, bool angle_brackets);
bool cpp_included(cpp_reader *pfile, std::string_view name);
bool cpp_included_before(cpp_reader *pfile, std::string_view name, source_location location);
void _cpp_report_missing_guards(cpp_reader *pfile);
void cpp_make_system_header(cpp_reader *pfile, int syshdr, int externc);
void cpp_change_file(cpp_reader *pfile, uint8_t reason, std::string_view new_name);
bool _cpp_save_file_entries(cpp_reader *pfile, output_stream &out);
/// False unless every entry was read; `bytes` is what is left of the precompiled header.
bool _cpp_read_file_entries(cpp_reader *pfile, byte_view &bytes);

std::string_view _cpp_get_file_name(const _cpp_file *file);
const struct stat *_cpp_get_file_stat(const _cpp_file *file);
std::string_view cpp_get_path(const _cpp_file *file);
cpp_dir *cpp_get_dir(const _cpp_file *file);
cpp_buffer *cpp_get_buffer(cpp_reader *pfile);
_cpp_file *cpp_get_file(const cpp_buffer *buffer);
cpp_buffer *cpp_get_prev(const cpp_buffer *buffer);
