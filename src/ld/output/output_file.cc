#include "ld/output/output_file.h"

#include "ld/linker.h"
#include "libquarn/ascii.h"
#include "libquarn/file_name.h"
#include "libquarn/mapped_file.h"
#include "libquarn/replacement_file.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

namespace ld {
namespace {

/// How alike two format names are, apart from their byte orders.
size_t likeness(std::string_view first, std::string_view second) {
  constexpr size_t equality_bonus = 10;
  const auto neutral = [](std::string_view name) {
    std::string plain = ascii::to_lower(name);
    for (const std::string_view word : {"big", "little"})
      if (const size_t at = plain.find(word); at != std::string::npos) plain.erase(at, word.size());
    return plain;
  };
  const std::string a = neutral(first), b = neutral(second);
  return a == b ? a.size() * equality_bonus : static_cast<size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
}

/// The format of that byte order which is most like `original`, other than those of no particular processor.
const orx_target *closest_target(const orx_library &library, const orx_target &original, orx_endian order) {
  const orx_target *best = nullptr;
  for (const orx_target *target : library.targets()) {
    if (target->byteorder != order || target->flavour != original.flavour) continue;
    if (target->name == "elf32-big" || target->name == "elf32-little") continue;
    if (!best || likeness(target->name, original.name) > likeness(best->name, original.name)) best = target;
  }
  return best;
}

bool has_program_suffix(std::string_view name) {
  const std::string lower = ascii::to_lower(name);
  return lower.ends_with(".exe") || lower.ends_with(".dll");
}

} // namespace

void output_file::ldfile_set_output_arch(std::string_view name) {
  architecture_ = orx_scan_arch(name);
  if (!architecture_) link_.report.fatal("%P%F: cannot represent machine `%s'\n", name);
}

std::string_view output_file::lang_get_output_target() const {
  const settings &options = link_.options;
  return options.output_target ? *options.output_target : last_input_target_.value_or(options.default_target);
}

std::string output_file::target_for_byte_order(std::string_view name) {
  const std::optional<byte_order> wanted = link_.options.command_line.endian;
  const auto targets = link_.library.targets();
  const auto chosen = std::ranges::find_if(targets, [name](const orx_target *target) { return target->name == name; });
  const orx_endian order = wanted == byte_order::big ? ORX_ENDIAN_BIG : ORX_ENDIAN_LITTLE;
  if (!wanted || chosen == targets.end() || (*chosen)->byteorder == order || (*chosen)->byteorder == ORX_ENDIAN_UNKNOWN)
    return std::string(name);

  const orx_target *other = (*chosen)->alternative_target();
  if (!other || other->byteorder != order) other = closest_target(link_.library, **chosen, order);
  if (!other) link_.report.einfo("%P: warning: could not find any targets that match endianness requirement\n");
  return std::string(other ? other->name : name);
}

void output_file::open() {
  settings &options = link_.options;
  messages &report = link_.report;
  link_.tree.for_each<target_statement>(link_.tree.statements,
                                        [this](const target_statement &each) { last_input_target_ = each.target; });
  options.output_target = target_for_byte_order(lang_get_output_target());
  name_ = options.output_filename;
  link_.search.protect_output(name_);
  file_ = orx_openw(link_.library, name_, *options.output_target);
  if (!file_ && orx_get_error() == orx_error_invalid_target)
    report.fatal("%P%F: target %s not found\n", *options.output_target);
  if (!file_) report.fatal("%P%F: cannot open output file %s: %E\n", name_);
  delete_on_failure_ = true;
  // No emulation makes the dynamic records of a.out, so a shared a.out output would be marked dynamic with nothing
  // for a loader to use.
  if (link_.link_info.shared && file_->flavour() == orx_target_aout_flavour)
    report.fatal("%P%F: cannot make a shared object or position-independent executable in format %s\n",
                 file_->xvec->name);

  if (!orx_set_format(*file_, orx_object)) report.fatal("%P%F:%s: can not make object file: %E\n", name_);
  if (!orx_set_arch_mach(*file_, architecture_->arch, architecture_->mach))
    report.fatal("%P%F:%s: can not set architecture: %E\n", name_);
  orx_link_info &info = link_.link_info;
  info.output_orx = file_.get();
  info.hash = link_.output_operations().link_hash_table_create(*file_);
  if (!info.hash) report.fatal("%P%F: can not create hash table: %E\n");
  file_->gp_size = options.g_switch_value;
  link_.emulation->set_output_arch();

  file_->flags.set(D_PAGED, options.config.magic_demand_paged && !info.relocatable);
  file_->flags.set(WP_TEXT, options.config.text_read_only);
  file_->flags.set(ORX_TRADITIONAL_FORMAT, info.traditional_format);
}

void output_file::close() {
  const bool closed = orx_close(std::move(file_));
  link_.link_info.output_orx = nullptr;
  if (!closed) link_.report.fatal("%F%s: final close failed: %E\n", name_);
  if (link_.options.command_line.force_exe_suffix && !link_.link_info.relocatable && !has_program_suffix(name_))
    copy_with_exe_suffix();
  delete_on_failure_ = false;
}

void output_file::copy_with_exe_suffix() {
  const std::string copy_name = name_ + ".exe";
  const std::optional<mapped_file> source = mapped_file::open(name_);
  if (!source) link_.report.fatal("%X%P: unable to open for source of copy `%s'\n", name_);
  std::optional<replacement_file> copy = replacement_file::create(copy_name, program_file_mode);
  if (!copy) link_.report.fatal("%X%P: unable to open for destination of copy `%s'\n", copy_name);
  if (!copy->write(source->bytes())) link_.report.fatal("%P: Error writing file `%s'\n", copy_name);
  if (!copy->commit()) link_.report.fatal("%P: Error closing file `%s'\n", copy_name);
}

void output_file::remove_unless_complete() {
  link_.link_info.output_orx = nullptr;
  file_.reset();
  if (std::exchange(delete_on_failure_, false) && !is_an_input()) unlink_if_ordinary(name_);
}

bool output_file::is_an_input() const {
  if (link_.search.output_is_an_input()) return true;
  const std::string path = lrealpath(name_);
  return std::ranges::any_of(link_.tree.input_file_chain, [&path](const lang_input_statement_type &input) {
    return input.real && lrealpath(input.filename) == path;
  });
}

} // namespace ld
