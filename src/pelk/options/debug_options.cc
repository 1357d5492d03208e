#include "pelk/options/debug_options.h"

#include <csignal>
#include <sys/resource.h>

namespace pelk {
namespace {

constexpr std::string_view debug_type_names[] = {"none", "stabs", "coff", "dwarf-2", "xcoff", "vms"};

struct debug_format_option {
  opt_code code;
  debug_info_type type;
  bool extended;
};

constexpr debug_format_option debug_format_options[] = {
    {OPT_g, NO_DEBUG, true},       {OPT_gvesk, NO_DEBUG, true},      {OPT_gsplit_dwarf, NO_DEBUG, true},
    {OPT_gcoff, SDB_DEBUG, false}, {OPT_gstabs, DBX_DEBUG, false},   {OPT_gstabs_, DBX_DEBUG, true},
    {OPT_gvms, VMS_DEBUG, false},  {OPT_gxcoff, XCOFF_DEBUG, false}, {OPT_gxcoff_, XCOFF_DEBUG, true}};

void dump_core_on_error(diagnostic_context &diagnostics) {
  std::signal(SIGABRT, SIG_DFL);
  rlimit limit{};
  if (getrlimit(RLIMIT_CORE, &limit) != 0) diagnostics.fatal_error("getting core file size maximum limit: %m");
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_CORE, &limit) != 0) diagnostics.fatal_error("setting core file size limit to maximum: %m");
  diagnostics.abort_on_error = true;
}

void handle_dump_letter(option_processor &processor, char letter, source_location location) {
  constexpr std::string_view preprocessor_letters = "DIMNU";
  pelk_options &opts = processor.opts;
  switch (letter) {
  case 'A': opts.x_flag_debug_asm = 1; break;
  case 'p': opts.x_flag_print_asm_name = 1; break;
  case 'P': opts.x_flag_dump_rtl_in_asm = opts.x_flag_print_asm_name = 1; break;
  case 'a': opts.x_flag_dump_all_passed = 1; break;
  case 'x': opts.x_rtl_dump_and_exit = 1; break;
  case 'H': dump_core_on_error(processor.diagnostics); break;
  default:
    if (preprocessor_letters.find(letter) == std::string_view::npos)
      processor.diagnostics.warning_at(location, 0, "unrecognized pelk debugging option: %c", letter);
  }
}

void set_dwarf_version(option_processor &processor, int version, source_location location) {
  constexpr int oldest = 2, newest = 4;
  if (version < oldest || version > newest)
    processor.diagnostics.error_at(location, "dwarf version %d is not supported", version);
  else
    processor.opts.x_dwarf_version = version;
  set_debug_level(processor, DWARF2_DEBUG, false, "", location);
}

/// Removes the first of `words` that `text` begins with, and gives its index.
std::optional<size_t> take_one_of(std::string_view &text, std::initializer_list<std::string_view> words) {
  const auto *word = std::ranges::find_if(words, [&](std::string_view word) { return text.starts_with(word); });
  if (word == words.end()) return std::nullopt;
  text.remove_prefix(word->size());
  return word - words.begin();
}

void take_struct_debug_item(option_processor &processor, std::string_view &text, source_location location) {
  const std::optional<size_t> usage = take_one_of(text, {"dfn:", "dir:", "ind:"});
  const bool only_ordinary = take_one_of(text, {"ord:"}).has_value();
  const bool only_generic = !only_ordinary && take_one_of(text, {"gen:"});
  const std::optional<size_t> named_files = take_one_of(text, {"none", "base", "sys", "any"});
  if (!named_files)
    processor.diagnostics.error_at(location, "argument %qs to %<-femit-struct-debug-detailed%> not recognized", text);

  const auto files = static_cast<debug_struct_file>(named_files.value_or(DINFO_STRUCT_FILE_ANY));
  for (size_t each = 0; each < DINFO_USAGE_NUM_ENUMS; ++each) {
    if (usage && *usage != each) continue;
    if (!only_generic) processor.opts.x_debug_struct_ordinary[each] = files;
    if (!only_ordinary) processor.opts.x_debug_struct_generic[each] = files;
  }
}

} // namespace

bool handle_debug_option(option_processor &processor, const cl_decoded_option &decoded, source_location location) {
  const auto *selection = std::ranges::find(debug_format_options, decoded.opt_index, &debug_format_option::code);
  const std::string arg = decoded.arg.value_or("");
  if (selection != std::end(debug_format_options))
    set_debug_level(processor, selection->type, selection->extended, arg, location);
  else if (decoded.opt_index == OPT_gdwarf_)
    set_dwarf_version(processor, decoded.value, location);
  else if (decoded.opt_index == OPT_d)
    for (const char letter : arg) handle_dump_letter(processor, letter, location);
  else
    return false;
  return true;
}

void set_debug_level(option_processor &processor, debug_info_type type, bool extended, std::string_view level,
                     source_location location) {
  pelk_options &opts = processor.opts;
  diagnostic_context &diagnostics = processor.diagnostics;
  opts.x_use_ostrel_debug_info_extensions = extended;

  if (type != NO_DEBUG) {
    if (processor.opts_set.x_write_symbols != NO_DEBUG && opts.x_write_symbols != NO_DEBUG &&
        opts.x_write_symbols != type)
      diagnostics.error_at(location, "debug format \"%s\" conflicts with prior selection", debug_type_names[type]);
    opts.x_write_symbols = processor.opts_set.x_write_symbols = type;
  } else if (opts.x_write_symbols == NO_DEBUG) {
    opts.x_write_symbols = DWARF2_DEBUG;
  }

  const std::optional<int> number = integral_argument(level);
  if (level.empty()) {
    if (opts.x_debug_info_level == DINFO_LEVEL_NONE) opts.x_debug_info_level = DINFO_LEVEL_NORMAL;
  } else if (!number) {
    diagnostics.error_at(location, "unrecognised debug output level \"%s\"", level);
  } else if (*number > DINFO_LEVEL_VERBOSE) {
    diagnostics.error_at(location, "debug output level %s is too high", level);
  } else {
    opts.x_debug_info_level = static_cast<debug_info_levels>(*number);
  }
}

void set_struct_debug_option(option_processor &processor, std::string_view items, source_location location) {
  do take_struct_debug_item(processor, items, location);
  while (take_one_of(items, {","}));
  if (!items.empty())
    processor.diagnostics.error_at(location, "argument %qs to %<-femit-struct-debug-detailed%> unknown", items);

  const auto inverted = [](const auto &files) { return files[DINFO_USAGE_DIR_USE] < files[DINFO_USAGE_IND_USE]; };
  if (inverted(processor.opts.x_debug_struct_ordinary) || inverted(processor.opts.x_debug_struct_generic))
    processor.diagnostics.error_at(location, "%<-femit-struct-debug-detailed=dir:...%> must allow at least as much as "
                                             "%<-femit-struct-debug-detailed=ind:...%>");
}

} // namespace pelk
