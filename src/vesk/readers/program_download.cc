#include "vesk/readers/program_download.h"

#include "libquarn/response_file.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/memory_blocks.h"
#include "vesk/target/target.h"

#include <readline/tilde.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vesk {
namespace {

struct load_totals {
  uint64_t write_count = 0, data_count = 0, total_size = 0;
};

/// One loadable section on its way to the target.
struct section_request {
  CORE_ADDR begin = 0;
  std::vector<uint8_t> data;
  std::string name;
};

int64_t now_us() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  return int64_t(tv.tv_sec) * 1000000 + tv.tv_usec;
}

/// The progress of one section: announced before its first byte, then counted and checked for an interrupt.
void load_progress(load_totals &totals, const section_request &request, uint64_t &sent, uint64_t bytes) {
  if (bytes == 0 && sent == 0) {
    current_uiout()->message("Loading section %s, size %s lma %s\n", request.name,
                             hex_string(LONGEST(request.data.size())), paddress(nullptr, request.begin));
    return;
  }
  totals.data_count += bytes;
  sent += bytes;
  ++totals.write_count;
  if (check_quit_flag()) error("Canceled the download");
  download_hooks().progress(request.name, sent, request.data.size(), totals.data_count, totals.total_size);
  if (load_progress_function hook = load_progress_hook())
    hook(request.name, sent, request.data.size(), totals.data_count, totals.total_size);
}

void write_requests(const std::vector<section_request> &requests, load_totals &totals) {
  std::vector<uint64_t> sent(requests.size());
  std::vector<memory_write_request> blocks;
  for (size_t i = 0; i < requests.size(); ++i) {
    const section_request &request = requests[i];
    blocks.push_back({request.begin, request.begin + request.data.size(), request.data.data(),
                      [&, i](ULONGEST bytes) { load_progress(totals, requests[i], sent[i], bytes); }});
  }
  // Flash that the program does not cover is left erased.
  if (target_write_memory_blocks(blocks, flash_discard) != 0) error("Load failed");
}

/// The name with every blank, quote and backslash escaped, so that splitting the text into words gives it back.
std::string escaped_file_name(std::string_view name) {
  std::string text;
  for (char c : name) {
    if (c == '\\' || c == '"' || c == '\'' || c == '\t' || c == ' ') text += '\\';
    text += c;
  }
  return text;
}

void load_command(command_args args, int from_tty) {
  hooks().dont_repeat();
  download_hooks().reopen_exec_file();
  reread_symbols();
  std::string text;
  if (args == nullptr) {
    const std::string &exec = current_program_space()->pspace_exec_filename;
    if (exec.empty()) error("No executable file specified.\nUse the \"file\" or \"exec-file\" command.");
    text = escaped_file_name(exec);
  } else {
    text = args;
  }
  target_load(text.c_str(), from_tty);
  // What the target's memory holds has changed under the overlay manager's cache.
  overlays().overlay_cache_invalid = true;
}

program_download_hooks *&installed_hooks() {
  static program_download_hooks defaults;
  static program_download_hooks *installed = &defaults;
  return installed;
}

} // namespace

void program_download_hooks::write_pc(CORE_ADDR pc) {
  // Without a thread there are no registers to set.
  if (!arch_hooks().inferior_ptid || arch_hooks().inferior_ptid() == null_ptid) error("No registers.");
  regcache_write_pc(get_current_regcache(), pc);
}

load_progress_function &load_progress_hook() {
  static load_progress_function hook = nullptr;
  return hook;
}

program_download_hooks &download_hooks() { return *installed_hooks(); }

void install_download_hooks(program_download_hooks *hooks) {
  static program_download_hooks defaults;
  installed_hooks() = hooks != nullptr ? hooks : &defaults;
}

void generic_load(const char *args, int) {
  if (args == nullptr || *args == '\0') error_no_arg("file to load");
  const std::vector<std::string> words = buildargv(args);
  if (words.empty()) error_no_arg("file to load");
  unique_malloced_ptr<char> expanded(tilde_expand(words[0].c_str()));
  const std::string filename = expanded ? expanded.get() : words[0];
  CORE_ADDR offset = 0;
  if (words.size() >= 2) {
    const char *start = words[1].c_str();
    char *end = nullptr;
    offset = CORE_ADDR(std::strtoull(start, &end, 0));
    if (end == start) error("Invalid download offset:%s.", words[1]);
    if (words.size() > 2) error("Too many parameters.");
  }
  orx_ref file = vesk_orx_open(filename, vesk_orx_user_format(), -1);
  if (!file) perror_with_name(filename);
  if (!orx_check_format(*file, orx_object)) error("\"%s\" is not an object file: %s", filename, orx_errmsg());

  load_totals totals;
  std::vector<section_request> requests;
  for (asection &section : file->sections) {
    totals.total_size += section.size;
    if (!section.flags.any(SEC_LOAD) || section.size == 0) continue;
    section_request request{section.lma + offset, std::vector<uint8_t>(section.size), std::string(section.name)};
    if (!orx_get_section_contents(section, byte_span(request.data.data(), request.data.size()), 0))
      error("Can't read the contents of section %s of \"%s\": %s", section.name, filename, orx_errmsg());
    requests.push_back(std::move(request));
  }

  const int64_t start = now_us();
  write_requests(requests, totals);
  const int64_t end = now_us();

  // SPARC addresses have no bits that are not address.
  const CORE_ADDR entry = file->start_address;
  ui_out &out = *current_uiout();
  out.text("Start address ");
  out.field_fmt("address", "%s", paddress(nullptr, entry));
  out.text(", load size ");
  out.field_fmt("load-size", "%lu", (unsigned long)totals.data_count);
  out.text("\n");
  download_hooks().write_pc(entry);
  download_hooks().breakpoint_re_set();
  print_transfer_performance(out, totals.data_count, totals.write_count, start, end);
}

void print_transfer_performance(ui_out &out, uint64_t bytes, uint64_t writes, int64_t start_us, int64_t end_us) {
  out.text("Transfer rate: ");
  // Whole seconds and the microseconds beyond them, as the time of day gives them.
  const uint64_t ms =
      uint64_t((end_us / 1000000 - start_us / 1000000) * 1000 + (end_us % 1000000 - start_us % 1000000) / 1000);
  if (ms == 0) {
    out.field_fmt("transferred-bits", "%lu", (unsigned long)(bytes * 8));
    out.text(" bits in <1 sec");
  } else {
    const uint64_t rate = bytes * 1000 / ms;
    if (out.is_mi_like_p()) {
      out.field_fmt("transfer-rate", "%lu", (unsigned long)(rate * 8));
      out.text(" bits/sec");
    } else if (rate >= 1024) {
      out.field_fmt("transfer-rate", "%lu", (unsigned long)(rate / 1024));
      out.text(" KB/sec");
    } else {
      out.field_fmt("transfer-rate", "%lu", (unsigned long)rate);
      out.text(" bytes/sec");
    }
  }
  if (writes > 0) {
    out.text(", ");
    out.field_fmt("write-rate", "%lu", (unsigned long)(bytes / writes));
    out.text(" bytes/write");
  }
  out.text(".\n");
}

void _initialize_program_download() {
  cmd_list_element *c = add_com("load", class_files, load_command,
                                "Dynamically load FILE into the running program, and record its symbols\n"
                                "for access from VESK.\n"
                                "A load OFFSET may also be given.");
  set_cmd_completer(c, filename_completer);
}

} // namespace vesk
