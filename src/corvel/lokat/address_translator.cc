#include "corvel/lokat/address_translator.h"

#include "corvel/common/files.h"
#include "corvel/common/line_reader.h"
#include "corvel/common/messages.h"
#include "libquarn/file_name.h"
#include "libquarn/number_parsing.h"
#include "libquarn/option_parser.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

constexpr std::string_view usage_text = R"([option(s)] [addr(s)]
 Convert addresses into line number/file name pairs.
 If no addresses are specified on the command line, they will be read from stdin
 The options are:
  @<file>                Read options from <file>
  -a --addresses         Print each address before its answer
  -b --target=<name>     Read the program in this object format
  -e --exe=<executable>  The program to look in (a.out by default)
  -i --inlines           Also print the callers that the code was inlined into
  -j --section=<name>    Read section-relative offsets instead of addresses
  -p --pretty-print      Print each place on one line
  -s --basenames         Leave the directories out of file names
  -f --functions         Print the names of functions
  -C --demangle[=style]  Show names as the programmer wrote them
  -h --help              Print this help
  -v --version           Print the version

)";

enum class option_id {
  addresses,
  target,
  demangle,
  program,
  functions,
  inlines,
  section,
  pretty,
  base_names,
  help,
  version
};
using enum option_id;

constexpr option_row<option_id> options[] = {
    {addresses, 'a', "addresses"},
    {target, 'b', "target", option_argument::required},
    {demangle, 'C'},
    {demangle, no_letter, "demangle", option_argument::optional},
    {program, 'e', "exe", option_argument::required},
    {functions, 'f', "functions"},
    {inlines, 'i', "inlines"},
    {section, 'j', "section", option_argument::required},
    {pretty, 'p', "pretty-print"},
    {base_names, 's', "basenames"},
    {help, 'h', "help"},
    {help, 'H'},
    {version, 'v', "version"},
    {version, 'V'},
};

} // namespace

int address_translator::execute() {
  const std::vector<std::string_view> given = decode_options();
  if (!is_usable_input(filename_)) return 1;
  open_program();
  slurp_symtab();
  index_sections();

  for (const std::string_view address : given) translate(address);
  if (given.empty())
    for (line_reader input; const auto line = input.next();) translate(*line);
  return 0;
}

std::vector<std::string_view> address_translator::decode_options() {
  option_parser parser(arguments, options);
  while (const auto option = parser.next()) {
    if (option->kind == option_kind::invalid) exit_with_usage(usage_text, 1);
    switch (option->id) {
    case addresses: with_addresses_ = true; break;
    case target: target_ = option->argument; break;
    case demangle: names_.enable_demangling(option->argument); break;
    case program: filename_ = option->text(); break;
    case functions: with_functions_ = true; break;
    case inlines: unwind_inlines_ = true; break;
    case section: section_name_ = option->argument; break;
    case pretty: pretty_print_ = true; break;
    case base_names: base_names_ = true; break;
    case help: exit_with_usage(usage_text, 0);
    case version: print_version("lokat");
    }
  }
  return parser.operands();
}

void address_translator::open_program() {
  file_ = orx_openr(library, filename_, target_);
  if (!file_) orx_fatal(filename_);
  file_->flags.set(ORX_DECOMPRESS);
  if (orx_check_format(*file_, orx_archive)) fatal("%s: cannot get addresses from archive", filename_);

  if (!is_recognised_as(*file_, orx_object, filename_)) xexit(1);
  if (section_name_ && !(section_ = orx_get_section_by_name(*file_, *section_name_)))
    fatal("%s: cannot find section %s", filename_, *section_name_);
}

void address_translator::slurp_symtab() {
  if (file_->flags.none(HAS_SYMS)) return;
  auto symbols = orx_canonicalize_symtab(*file_);
  if (symbols && symbols->empty()) {
    symbols = orx_canonicalize_dynamic_symtab(*file_);
    if (!symbols && orx_get_error() == orx_error_invalid_operation) return;
  }
  if (!symbols) orx_fatal(filename_);
  symbols_ = std::move(*symbols);
}

void address_translator::index_sections() {
  section_at_ = {{0, nullptr}};
  // From the last to the first, each covering what is under it.
  for (asection *each = file_->sections.last(); each; each = each->prev) {
    const orx_vma end = each->vma + each->size;
    if (each->flags.none(SEC_ALLOC) || end <= each->vma) continue;
    const auto behind = section_at_.try_emplace(end, std::prev(section_at_.upper_bound(end))->second).first;
    section_at_.erase(section_at_.lower_bound(each->vma), behind);
    section_at_[each->vma] = each;
  }
}

void address_translator::translate(std::string_view text) {
  answer(text);
  // A caller that holds a conversation over a pipe waits for each answer.
  standard_output().flush();
}

void address_translator::answer(std::string_view text) {
  orx_vma address = scan_unsigned(text, 16).value;
  if (file_->flavour() == orx_target_elf_flavour) address = static_cast<uint32_t>(address);

  output_stream &out = standard_output();
  if (with_addresses_) out.print("0x%s%s", orx_sprintf_vma(*file_, address), pretty_print_ ? ": " : "\n");

  const auto place = look_up(address);
  if (!place) {
    if (with_functions_) out.write(pretty_print_ ? "?? " : "??\n");
    out.write("??:0\n");
    return;
  }
  print_place(*place);
  while (const auto caller = unwind_inlines_ ? orx_find_inliner_info(*file_) : std::nullopt) {
    if (pretty_print_) out.write(" (inlined by) ");
    print_place(*caller);
  }
}

std::optional<orx_source_line> address_translator::look_up(orx_vma address) {
  asection *holder = section_ ? section_ : std::prev(section_at_.upper_bound(address))->second;
  if (!holder || holder->flags.none(SEC_ALLOC)) return std::nullopt;
  const orx_vma offset = section_ ? address : address - holder->vma;
  return offset < holder->size ? orx_find_nearest_line(*holder, symbols_, offset) : std::nullopt;
}

void address_translator::print_place(const orx_source_line &place) {
  output_stream &out = standard_output();
  if (with_functions_) {
    const std::string_view function = place.function.value_or("");
    out.print("%s%s", function.empty() ? "??" : names_.shown(file_.get(), function), pretty_print_ ? " at " : "\n");
  }
  const std::string_view filename = place.filename.value_or("??");
  out.print("%s:", base_names_ ? lbasename(filename) : filename);
  if (place.line == 0)
    out.write("?\n");
  else if (place.discriminator != 0)
    out.print("%u (discriminator %u)\n", place.line, place.discriminator);
  else
    out.print("%u\n", place.line);
}

} // namespace corvel
