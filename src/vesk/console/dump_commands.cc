#include "vesk/console/dump_commands.h"

#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/section_contents.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/support/errors.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value.h"

#include <readline/tilde.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char *skip_blanks(const char *text) {
  while (is_blank(*text)) ++text;
  return text;
}

/// The file name at the start of the text, up to a blank or a tab, tilde-expanded; the text moves past it and the
/// blanks after it.
std::string scan_filename(const char *&text) {
  if (!text) error("Missing filename.");
  text = skip_blanks(text);
  const char *start = text;
  while (*text && !is_blank(*text)) ++text;
  const std::string name(start, text);
  text = skip_blanks(text);
  unique_malloced_ptr<char> expanded(tilde_expand(name.c_str()));
  return expanded ? std::string(expanded.get()) : name;
}

/// One word of an expression, up to a blank or a tab.
std::string scan_expression_word(const char *&text) {
  const char *start = text;
  while (*text && !is_blank(*text)) ++text;
  std::string word(start, text);
  text = skip_blanks(text);
  return word;
}

CORE_ADDR parse_and_eval_address(std::string_view expression) {
  return CORE_ADDR(evaluator().parse_and_eval_long(expression));
}

void dump_bytes(const std::string &filename, std::string_view mode, std::string_view format, CORE_ADDR address,
                std::span<const uint8_t> bytes) {
  if (format == "binary")
    dump_binary_file(filename, mode, bytes);
  else
    dump_orx_file(filename, mode, format, address, bytes);
}

void dump_memory_to_file(command_args cmd, std::string_view mode, std::string_view format) {
  const char *text = cmd;
  const std::string filename = scan_filename(text);
  if (!*text) error("Missing start address.");
  const std::string start_text = scan_expression_word(text);
  if (!*text) error("Missing stop address.");
  const CORE_ADDR lo = parse_and_eval_address(start_text);
  const CORE_ADDR hi = parse_and_eval_address(text);
  if (hi <= lo) error("Invalid memory address range (start >= end).");
  // Memory is read before the file is made, so that a failed read leaves nothing behind.
  std::vector<uint8_t> buffer(size_t(hi - lo));
  read_memory(lo, buffer.data(), buffer.size());
  dump_bytes(filename, mode, format, lo, buffer);
}

void dump_value_to_file(command_args cmd, std::string_view mode, std::string_view format) {
  const char *text = cmd;
  const std::string filename = scan_filename(text);
  if (!*text) error("No value to %s.", mode.starts_with('a') ? "append" : "dump");
  const value_ref_ptr result = parse_and_eval(text);
  if (!result) error("Invalid expression.");
  // The value's own bytes, whatever its type: a structure is written as it lies in memory.
  const std::span<const uint8_t> contents = value_contents(*result);
  const size_t length = std::min<size_t>(check_typedef(result->type)->length, contents.size());
  const std::vector<uint8_t> bytes(contents.begin(), contents.begin() + ptrdiff_t(length));
  CORE_ADDR address = 0;
  if (result->lval != not_lval)
    address = value_address(*result);
  else if (format != "binary")
    warning("value is not an lval: address assumed to be zero");
  dump_bytes(filename, mode, format, address, bytes);
}

struct dump_tables {
  command_table dump_cmdlist, append_cmdlist, srec_cmdlist, ihex_cmdlist, tekhex_cmdlist, binary_dump_cmdlist,
      binary_append_cmdlist;
};

dump_tables &tables_of_dump() {
  // Never destroyed, as the other command tables are: taking them apart would only slow the exit.
  static dump_tables &t = *new dump_tables;
  return t;
}

/// The handler of a prefix typed alone: its line and the listing of its own table.
cmd_cfunc listing_of(std::string_view line, command_table &table, std::string_view prefix) {
  return [line, &table, prefix](command_args, int) {
    printf_unfiltered("%s", line);
    help_list(table, prefix, all_commands, *vesk_stdout());
  };
}

/// A memory or value command of one mode and format.
void add_dump_command(std::string_view name, std::string_view doc, command_table &table, std::string_view mode,
                      std::string_view format, bool value) {
  cmd_list_element *c = add_cmd(
      name, all_commands,
      [mode, format, value](command_args args, int) {
        if (value)
          dump_value_to_file(args, mode, format);
        else
          dump_memory_to_file(args, mode, format);
      },
      doc, table);
  set_cmd_completer(c, filename_completer);
}

/// Adds the "memory" and "value" commands that write `format` with the file mode `mode` to `table`.
void add_dump_commands(command_table &table, std::string_view mode, std::string_view format,
                       std::string_view memory_doc, std::string_view value_doc) {
  add_dump_command("memory", memory_doc, table, mode, format, false);
  add_dump_command("value", value_doc, table, mode, format, true);
}

struct restore_range {
  CORE_ADDR load_offset = 0, load_start = 0, load_end = 0;
};

void restore_binary_file(const std::string &filename, const restore_range &r) {
  const int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) perror_with_name(filename);
  struct closer {
    int fd;
    ~closer() { ::close(fd); }
  } guard{fd};
  const off_t length = ::lseek(fd, 0, SEEK_END);
  if (length < 0) perror_with_name(filename);
  if (r.load_start >= CORE_ADDR(length)) error("Start address is greater than length of binary file %s.", filename);
  const CORE_ADDR end = r.load_end != 0 && r.load_end < CORE_ADDR(length) ? r.load_end : CORE_ADDR(length);
  printf_filtered("Restoring binary file %s into memory (0x%lx to 0x%lx)\n", filename, r.load_start + r.load_offset,
                  end + r.load_offset);
  std::vector<uint8_t> buffer(size_t(end - r.load_start));
  if (::lseek(fd, off_t(r.load_start), SEEK_SET) < 0) perror_with_name(filename);
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = EIO;
      perror_with_name(filename);
    }
    done += size_t(got);
  }
  if (!target_write_memory(r.load_start + r.load_offset, buffer.data(), buffer.size()))
    warning("restore: memory write failed (%s).", ::format("at 0x%lx", r.load_start + r.load_offset));
}

void restore_section(orx &file, asection &section, const restore_range &r) {
  if (!section.flags.any(SEC_LOAD)) return;
  const CORE_ADDR a = section.lma, size = section.size, e = a + size;
  if (e <= r.load_start || (r.load_end != 0 && a >= r.load_end)) {
    printf_filtered("skipping section %s...\n", section.name);
    return;
  }
  const CORE_ADDR skip = a < r.load_start ? r.load_start - a : 0;
  CORE_ADDR count = size - skip;
  if (r.load_end != 0 && e > r.load_end) count -= e - r.load_end;
  std::optional<byte_vector> contents = orx_malloc_and_get_section(section);
  if (!contents) error("Failed to read orx file %s: '%s'.", file.filename, orx_errmsg());
  printf_filtered("Restoring section %s (0x%lx to 0x%lx)", section.name, a, e);
  const CORE_ADDR target = a + skip + r.load_offset;
  if (r.load_offset != 0 || r.load_start != 0 || r.load_end != 0)
    printf_filtered(" into memory (%s to %s)\n", paddress(nullptr, target), paddress(nullptr, target + count));
  else
    printf_filtered("\n");
  if (!target_write_memory(target, contents->data() + skip, size_t(count)))
    warning("restore: memory write failed (%s).", ::format("at %s", paddress(nullptr, target)));
}

void restore_command(command_args args, int) {
  if (!target_has_execution_current()) error("You can't do that without a process to debug.");
  const char *text = args;
  const std::string filename = scan_filename(text);
  restore_range r;
  bool binary = false;
  if (*text && std::string_view(text).starts_with("binary")) {
    binary = true;
    text = skip_blanks(text + 6);
  }
  if (*text) r.load_offset = parse_and_eval_address(scan_expression_word(text));
  if (*text) r.load_start = CORE_ADDR(evaluator().parse_and_eval_long(scan_expression_word(text)));
  if (*text) {
    r.load_end = CORE_ADDR(evaluator().parse_and_eval_long(text));
    if (r.load_end <= r.load_start) error("Start must be less than end.");
  }
  if (common().info_verbose)
    printf_filtered("Restore file %s offset 0x%lx start 0x%lx end 0x%lx\n", filename, r.load_offset, r.load_start,
                    r.load_end);
  if (binary) {
    restore_binary_file(filename, r);
    return;
  }
  orx_ref file = vesk_orx_openr(filename, {});
  if (!file) error("Failed to open %s: %s.", filename, orx_errmsg());
  if (!orx_check_format(*file, orx_object)) error("'%s' is not a recognized file format.", filename);
  for (asection &section : file->sections) restore_section(*file, section, r);
}

} // namespace

void dump_binary_file(const std::string &filename, std::string_view mode, std::span<const uint8_t> bytes) {
  refuse_to_overwrite_input(filename);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode.starts_with('a') ? O_APPEND : O_TRUNC);
  const int fd = ::open(filename.c_str(), flags, 0666);
  if (fd < 0) perror_with_name(filename);
  struct closer {
    int fd;
    ~closer() { ::close(fd); }
  } guard{fd};
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) perror_with_name(filename);
    done += size_t(put);
  }
  if (::close(std::exchange(guard.fd, -1)) != 0) perror_with_name(filename);
}

void dump_orx_file(const std::string &filename, std::string_view mode, std::string_view target, CORE_ADDR address,
                   std::span<const uint8_t> bytes) {
  if (mode.starts_with('a')) error("orx_openw does not work with append.");
  if (!mode.starts_with('w')) error("orx_openw_with_cleanup: unknown mode %s.", mode);
  refuse_to_overwrite_input(filename);
  orx_ref file = vesk_orx_openw(filename, target);
  if (!file) error("Failed to open %s: %s.", filename, orx_errmsg());
  if (!orx_set_format(*file, orx_object)) error("orx_openw_with_cleanup: %s.", orx_errmsg());
  asection *section = orx_make_section_anyway_with_flags(*file, ".newsec", SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  if (!section || !orx_set_section_size(*section, bytes.size()))
    error("Failed to open %s: %s.", filename, orx_errmsg());
  section->vma = section->lma = address;
  section->user_set_vma = true;
  section->alignment_power = 0;
  section->entsize = 0;
  if (!orx_set_section_contents(*section, byte_view(bytes.data(), bytes.size())))
    warning("writing dump file '%s' (%s)", filename, orx_errmsg());
  // Releasing the last reference completes and closes the file.
}

void _initialize_cli_dump() {
  auto &d = tables_of_dump();
  auto &t = tables();
  add_prefix_cmd("dump", class_vars,
                 listing_of("\"dump\" must be followed by a subcommand.\n\n", d.dump_cmdlist, "dump "),
                 "Dump target code/data to a local file.", d.dump_cmdlist, "dump ", 0, t.cmdlist);
  add_prefix_cmd("append", class_vars,
                 listing_of("\"append\" must be followed by a subcommand.\n\n", d.append_cmdlist, "append "),
                 "Append target code/data to a local file.", d.append_cmdlist, "append ", 0, t.cmdlist);

  add_dump_commands(d.dump_cmdlist, "wb", "binary",
                    "Write contents of memory to a raw binary file.\n"
                    "Arguments are FILE START STOP.  Writes the contents of memory within the\n"
                    "range [START .. STOP) to the specified FILE in raw target ordered bytes.",
                    "Write the value of an expression to a raw binary file.\n"
                    "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION to\n"
                    "the specified FILE in raw target ordered bytes.");
  constexpr std::string_view append_memory_doc =
      "Append contents of memory to a raw binary file.\n"
      "Arguments are FILE START STOP.  Writes the contents of memory within the\n"
      "range [START .. STOP) to the specified FILE in raw target ordered bytes.";
  add_dump_commands(d.append_cmdlist, "ab", "binary", append_memory_doc,
                    "Append the value of an expression to a raw binary file.\n"
                    "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION to\n"
                    "the specified FILE in raw target ordered bytes.");

  struct format_row {
    std::string_view name, target, prefix_doc, line, memory_doc, value_doc;
    command_table &table;
  };
  const format_row formats[] = {
      {"srec", "srec", "Write target code/data to an srec file.", "\"dump srec\" must be followed by a subcommand.\n",
       "Write contents of memory to an srec file.\n"
       "Arguments are FILE START STOP.  Writes the contents of memory\n"
       "within the range [START .. STOP) to the specified FILE in srec format.",
       "Write the value of an expression to an srec file.\n"
       "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
       "to the specified FILE in srec format.",
       d.srec_cmdlist},
      {"ihex", "ihex", "Write target code/data to an intel hex file.",
       "\"dump ihex\" must be followed by a subcommand.\n",
       "Write contents of memory to an ihex file.\n"
       "Arguments are FILE START STOP.  Writes the contents of memory within\n"
       "the range [START .. STOP) to the specified FILE in intel hex format.",
       "Write the value of an expression to an ihex file.\n"
       "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
       "to the specified FILE in intel hex format.",
       d.ihex_cmdlist},
      {"tekhex", "tekhex", "Write target code/data to a tekhex file.",
       "\"dump tekhex\" must be followed by a subcommand.\n",
       "Write contents of memory to a tekhex file.\n"
       "Arguments are FILE START STOP.  Writes the contents of memory\n"
       "within the range [START .. STOP) to the specified FILE in tekhex format.",
       "Write the value of an expression to a tekhex file.\n"
       "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
       "to the specified FILE in tekhex format.",
       d.tekhex_cmdlist},
      {"binary", "binary", "Write target code/data to a raw binary file.",
       "\"dump binary\" must be followed by a subcommand.\n",
       "Write contents of memory to a raw binary file.\n"
       "Arguments are FILE START STOP.  Writes the contents of memory\n"
       "within the range [START .. STOP) to the specified FILE in binary format.",
       "Write the value of an expression to a raw binary file.\n"
       "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
       "to the specified FILE in raw target ordered bytes.",
       d.binary_dump_cmdlist},
  };
  for (const format_row &f : formats) {
    static std::vector<std::string> prefixes;
    prefixes.push_back("dump " + std::string(f.name) + " ");
    add_prefix_cmd(f.name, all_commands, listing_of(f.line, f.table, prefixes.back()), f.prefix_doc, f.table,
                   prefixes.back(), 0, d.dump_cmdlist);
    add_dump_commands(f.table, "wb", f.target, f.memory_doc, f.value_doc);
  }
  add_prefix_cmd(
      "binary", all_commands,
      listing_of("\"append binary\" must be followed by a subcommand.\n", d.binary_append_cmdlist, "append binary "),
      "Append target code/data to a raw binary file.", d.binary_append_cmdlist, "append binary ", 0, d.append_cmdlist);
  add_dump_commands(d.binary_append_cmdlist, "ab", "binary", append_memory_doc,
                    "Append the value of an expression to a raw binary file.\n"
                    "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
                    "to the specified FILE in raw target ordered bytes.");

  cmd_list_element *c = add_com("restore", class_vars, restore_command,
                                "Restore the contents of FILE to target memory.\n"
                                "Arguments are FILE OFFSET START END where all except FILE are optional.\n"
                                "OFFSET will be added to the base address of the file (default zero).\n"
                                "If START and END are given, only the file contents within that range\n"
                                "(file relative) will be restored to target memory.");
  set_cmd_completer(c, filename_completer);
}

} // namespace vesk
