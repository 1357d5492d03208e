#include "ld/emulation/sparc_elf.h"

#include "ld/linker.h"
#include "ld/output/build_id.h"
#include "ld/script/builtin_scripts.h"
#include "libquarn/file_name.h"
#include "libquarn/product.h"
#include "libquarn/split_list.h"
#include "orx/core/open.h"
#include "orx/core/section_contents.h"
#include "orx/elf/file_data.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/elf/dynamic_sizing.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/needed.h"
#include "orx/link/elf/operations.h"
#include "orx/link/elf/section_editing.h"

namespace ld {
namespace {

/// The library defines `__ehdr_start` only once the segments are known. Until then it would count as undefined and
/// become dynamic, so it is given a value for as long as this object lives.
class provisional_ehdr_start {
public:
  explicit provisional_ehdr_start(orx_link_info &info) {
    if (!is_elf_hash_table(info) || info.relocatable) return;
    elf_link_hash_table &table = elf_hash_table(info);
    elf_link_hash_entry *entry = table.lookup("__ehdr_start", {.follow = true});
    if (!entry || entry->is_defined()) return;
    table.hide_symbol(*entry, true);
    entry->make_hidden();
    entry_ = entry;
    saved_ = *entry;
    entry->define(*orx_abs_section_ptr, 0);
  }
  provisional_ehdr_start(const provisional_ehdr_start &) = delete;

  ~provisional_ehdr_start() {
    if (!entry_) return;
    entry_->type = saved_.type;
    entry_->section = saved_.section;
    entry_->value = saved_.value;
  }

private:
  orx_link_hash_entry *entry_ = nullptr;
  orx_link_hash_entry saved_;
};

bool has_exception_frames(const orx &file) {
  // Nothing but a terminator fits in so few bytes.
  constexpr orx_size_type empty_frames_size = 8;
  return orx_get_section_by_name_if(file, ".eh_frame", [](const asection &section) {
    return section.size > empty_frames_size && !orx_is_abs_section(section.output_section);
  });
}

} // namespace

void sparc_elf_emulation::before_parse() {
  link_.output.ldfile_set_output_arch("sparc");
  link_.tree.input_flags.dynamic = true;
  link_.options.config.has_shared = true;
}

emulation_script sparc_elf_emulation::get_script() const {
  const orx_link_info &info = link_.link_info;
  const ld_config_type &config = link_.options.config;
  const script_choice choice = {.relocatable = info.relocatable,
                                .build_constructors = config.build_constructors,
                                .text_read_only = config.text_read_only,
                                .magic_demand_paged = config.magic_demand_paged,
                                .pie = info.pie,
                                .shared = info.shared,
                                .combreloc = info.combreloc,
                                .relro_now = info.relro && (info.flags & DF_BIND_NOW) != 0};
  return {builtin_script(choice, format("%s/%s/lib", product::prefix, link_.configuration.triple))};
}

bool sparc_elf_emulation::open_dynamic_archive(std::string_view arch, std::string_view directory,
                                               lang_input_statement_type &input) {
  if (!input.maybe_archive) return false;
  const std::string path = input.full_name_provided ? format("%s/%s", directory, input.filename)
                                                    : format("%s/lib%s%s.so", directory, input.filename, arch);
  if (!link_.search.ldfile_try_open_orx(path, input)) return false;
  input.filename = path;
  // At run time the library is searched for again, and may lie elsewhere.
  if (orx &file = *input.the_orx; orx_check_format(file, orx_object) && file.flags.any(DYNAMIC))
    orx_elf_set_dt_needed_name(file, lbasename(path));
  return true;
}

bool sparc_elf_emulation::recognized_file(lang_input_statement_type &input) {
  orx &file = *input.the_orx;
  if (file.flags.none(DYNAMIC)) return false;
  if (input.just_syms) link_.report.fatal("%P%F: --just-symbols may not be used on DSO: %B\n", file);
  dynamic_lib_link_class lib_class;
  lib_class.set(DYN_AS_NEEDED, input.mode.add_DT_NEEDED_for_regular);
  lib_class.set(DYN_NO_ADD_NEEDED, !input.mode.add_DT_NEEDED_for_dynamic);
  if (lib_class) orx_elf_set_dyn_lib_class(file, lib_class);
  return false;
}

void sparc_elf_emulation::after_open() {
  const orx_link_info &info = link_.link_info;
  if (!is_elf_hash_table(info)) return;
  if (options_.build_id_style) add_build_id(link_, *options_.build_id_style);
  if (info.relocatable) return add_stack_note();
  if (info.eh_frame_hdr && !info.traditional_format) add_eh_frame_hdr();
  needed_.load_all();
}

/// An object has no segments, so it passes the choice of -z execstack on in a section.
void sparc_elf_emulation::add_stack_note() {
  const orx_link_info &info = link_.link_info;
  if (info.execstack == info.noexecstack || info.input_orxs.empty()) return;
  orx_make_section_with_flags(*info.input_orxs.front(), ".note.GNU-stack",
                              info.execstack ? SEC_READONLY | SEC_CODE : SEC_READONLY);
}

void sparc_elf_emulation::add_eh_frame_hdr() {
  orx *owner = nullptr;
  bool wanted = false;
  for (const lang_input_statement_type *input : link_.tree.file_chain) {
    if (input->just_syms) continue;
    if (orx_is_elf(*input->the_orx)) owner = input->the_orx;
    wanted = wanted || has_exception_frames(*input->the_orx);
    if (owner && wanted) break;
  }
  constexpr section_flags flags =
      SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_LINKER_CREATED | SEC_READONLY;
  if (asection *header = owner ? orx_make_section_with_flags(*owner, ".eh_frame_hdr", flags) : nullptr) {
    header->alignment_power = 2;
    elf_hash_table(link_.link_info).eh_info->hdr_sec = header;
  } else if (wanted) {
    link_.report.einfo("%P: warning: Cannot create .eh_frame_hdr section, --eh-frame-hdr ignored.\n");
  }
}

void sparc_elf_emulation::before_allocation() {
  orx_link_info &info = link_.link_info;
  if (is_elf_hash_table(info)) orx_elf_tls_setup(info);
  const provisional_ehdr_start ehdr_start(info);
  if (is_elf_hash_table(info)) record_assignments();
  size_dynamic_sections();
  issue_file_warnings();
  ld_emulation::before_allocation();
  if (!orx_elf_size_dynsym_hash_dynstr(info)) link_.report.fatal("%P%F: failed to set dynamic section sizes: %E\n");
}

/// The dynamic symbol table is sized before the script's symbols get their values, and must allow for them.
void sparc_elf_emulation::record_assignments() {
  link_.tree.for_each<assignment_statement>(link_.tree.statements, [this](const assignment_statement &statement) {
    if (const auto *assignment = statement.exp->as<etree_assign>(); assignment && assignment->dst != dot_name)
      orx_elf_record_link_assignment(link_.link_info, assignment->dst, assignment->is_provide(), assignment->hidden);
  });
}

void sparc_elf_emulation::size_dynamic_sections() {
  orx_link_info &info = link_.link_info;
  const args_type &command_line = link_.options.command_line;
  elf_dynamic_names names = {command_line.soname, command_line.rpath, command_line.filter_shlib,
                             options_.audit,      options_.depaudit,  command_line.auxiliary_filters};
  if (const char *run_path = std::getenv("LD_RUN_PATH"); run_path && !names.rpath) names.rpath = run_path;
  const char separator = link_.options.config.rpath_separator;
  for (orx *file : info.input_orxs)
    if (orx_is_elf(*file) && file->flags.any(DYNAMIC))
      for (const std::string_view library : split_list(orx_elf_get_dt_audit(*file), {&separator, 1}))
        if (!library.empty()) append_component(names.depaudit, library, separator);

  if (!orx_elf_size_dynamic_sections(info, names))
    link_.report.fatal("%P%F: failed to set dynamic section sizes: %E\n");

  asection *interp = is_elf_hash_table(info) ? elf_hash_table(info).dynamic_section(".interp") : nullptr;
  if (interp && command_line.interpreter) {
    const std::string &path = *command_line.interpreter;
    interp->contents = interp->owner->memory.copy_array(as_byte_view({path.c_str(), path.size() + 1}));
    interp->size = interp->contents.size();
  }
}

/// A ".gnu.warning" section holds a message for whoever links its file, and is not itself linked.
void sparc_elf_emulation::issue_file_warnings() {
  for (const lang_input_statement_type *input : link_.tree.file_chain) {
    asection *section = input->just_syms ? nullptr : orx_get_section_by_name(*input->the_orx, ".gnu.warning");
    if (!section) continue;
    const auto contents = orx_get_full_section_contents(*section);
    if (!contents) link_.report.fatal("%F%B: Can't read contents of section .gnu.warning: %E\n", input->the_orx);
    link_.callbacks.warning(string_at(*contents, 0).value_or(""), {}, {input->the_orx});

    if (asection *output = section->output_section; output && output->owner && output->rawsize >= section->size)
      output->rawsize -= section->size;
    section->size = 0;
    section->flags |= SEC_EXCLUDE | SEC_KEEP;
  }
}

void sparc_elf_emulation::after_allocation() {
  if (const std::optional<bool> sizes_changed = orx_elf_discard_info(link_.link_info))
    map_segments(*sizes_changed);
  else
    link_.report.einfo("%X%P: .eh_frame/.stab edit: %E\n");
}

/// The addresses decide the segments, and the size of their headers moves the addresses: repeat until both agree.
void sparc_elf_emulation::map_segments(bool need_layout) {
  constexpr int max_passes = 10;
  constexpr int passes_that_may_shrink = 4;
  orx_link_info &info = link_.link_info;
  for (int pass = 0; pass < max_passes; ++pass) {
    link_.sizer.lang_relax_sections(need_layout || pass > 0);
    if (!orx_is_elf(link_.output_orx()) || info.relocatable) return;

    elf_output_data &output = elf_output(link_.output_orx());
    const std::optional<uint64_t> size_before = output.program_header_size;
    if (link_.tree.lang_phdr_list.empty()) output.seg_map.clear();
    if (!orx_elf_link_map_sections_to_segments(info)) link_.report.fatal("%F%P: map sections to segments failed: %E\n");
    if (output.program_header_size == size_before) return;
    if (pass >= passes_that_may_shrink && output.program_header_size < size_before) {
      output.program_header_size = size_before;
      return;
    }
  }
  link_.report.fatal("%P%F: looping in map_segments");
}

} // namespace ld
