#include "sorna/debug/stabs_writer.h"

#include "formats/stab.h"
#include "libquarn/file_name.h"
#include "sorna/assembly.h"
#include "sorna/directives/data.h"
#include "sorna/listing/listing.h"
#include "sorna/output/stab_sections.h"
#include "sorna/source/operands.h"
#include "sorna/sparc/encoder.h"

#include <utility>

namespace sorna {
namespace {

constexpr unsigned value_size = 4;
constexpr std::string_view usual_section = ".stab";

void s_stab(assembly &as, int kind) { as.stabs->s_stab_generic(static_cast<char>(kind), usual_section); }

void s_xstab(assembly &as, int kind) {
  const auto section_name = demand_copy_C_string(as);
  if (!section_name) return;
  if (!accept_comma(as.in)) return refuse_statement(as, "comma missing in .xstabs");
  as.stabs->s_stab_generic(static_cast<char>(kind), *section_name);
}

constexpr pseudo_op directives[] = {
    {"stabs", s_stab, 's'}, {"stabn", s_stab, 'n'}, {"stabd", s_stab, 'd'}, {"xstabs", s_xstab, 's'}};

} // namespace

pseudo_table stabs_directives() { return directives; }

void stabs_writer::s_stab_generic(char kind, std::string_view section_name) {
  const auto comma = [&] {
    if (accept_comma(as_.in)) return true;
    as_warn(as_, ".stab%c: missing comma", kind);
    ignore_rest_of_line(as_);
    return false;
  };
  const std::optional<std::string> text = kind == 's' ? demand_copy_C_string(as_) : std::string();
  if (!text || (kind == 's' && !comma())) return;
  stab record{*text, get_absolute_expression(as_)};
  if (!comma()) return;
  record.other = get_absolute_expression(as_);
  if (!comma()) return;
  record.description = get_absolute_expression(as_);
  check_description(kind, record.description);
  if (kind != 'd' && !comma()) return;

  if (as_.options.listing) {
    if (record.type == N_SLINE) as_.listing->listing_source_line(static_cast<unsigned>(record.description));
    if (record.type == N_SO || record.type == N_SOL) as_.listing->listing_source_file(record.text);
  }

  // The value is read where the directive stands, so that "." is an address in the code.
  const auto [value, form] = kind == 'd' ? sparc_encoder::datum{expression::of(as_.symbols.symbol_temp_new_now())}
                                         : as_.sparc->sparc_cons(value_size);
  const section_choice previous = as_.sections.now();
  begin_record(record, section_name);
  emit_expr(as_, value, value_size, form);
  as_.sections.subseg_set(previous);
  demand_empty_rest_of_line(as_);
}

void stabs_writer::check_description(char kind, int64_t description) {
  if (!std::in_range<int16_t>(description) && !std::in_range<uint16_t>(description))
    as_warn(as_, ".stab%c: description field '%x' too big, try a different debug format", kind,
            static_cast<uint32_t>(description));
}

/// Makes the stabs section current, and adds all of the record but its value.
void stabs_writer::begin_record(const stab &record, std::string_view section_name) {
  section_table &sections = as_.sections;
  segment &section = sections.subseg_new(section_name);
  if (section.stab_header.frag == nullptr) {
    section.set_flags(SEC_READONLY | SEC_RELOC | SEC_DEBUGGING);
    obj_elf_init_stab_section(as_, section);
  }
  sections.append_number(get_stab_string_offset(record.text, std::string(section_name) + "str"), sizeof(uint32_t));
  sections.append_number(record.type, sizeof(uint8_t));
  sections.append_number(record.other, sizeof(uint8_t));
  sections.append_number(record.description, sizeof(uint16_t));
}

uint32_t stabs_writer::get_stab_string_offset(std::string_view text, std::string_view section_name) {
  section_table &sections = as_.sections;
  const section_choice previous = sections.now();
  segment &strings = sections.subseg_new(section_name);
  if (sections.frchain_now().used == 0) {
    strings.set_flags(SEC_READONLY | SEC_DEBUGGING);
    sections.frag_append_1_char('\0');
  }
  const size_t offset = text.empty() ? 0 : sections.frchain_now().used;
  if (!text.empty()) {
    sections.append(text);
    sections.frag_append_1_char('\0');
  }
  sections.subseg_set(previous);
  return static_cast<uint32_t>(offset);
}

void stabs_writer::generate(const stab &record, const expression &value) {
  check_description(record.type == N_SLINE ? 'n' : 's', record.description);
  const section_choice previous = as_.sections.now();
  begin_record(record, usual_section);
  emit_expr(as_, value, value_size);
  as_.sections.subseg_set(previous);
}

symbol &stabs_writer::named(std::string_view name) {
  symbol &found = as_.symbols.symbol_find_or_make(name);
  found.mark_used();
  return found;
}

void stabs_writer::generate_asm_file(int type, std::string_view file) {
  if (last_file_ == file) return;
  last_file_ = file;
  generate({file, type}, expression::of(as_.symbols.symbol_temp_new_now()));
}

void stabs_writer::stabs_generate_asm_file() {
  if (as_.options.use_ostrel_debug_info_extensions)
    generate_asm_file(N_SO, as_.options.remap_debug_filename(getpwd().value_or(".")) + '/');
  generate_asm_file(N_SO, as_.input.as_where().file);
}

void stabs_writer::stabs_generate_asm_lineno() {
  const auto [file, line] = as_.input.as_where();
  if (line == last_line_ && file == last_line_file_) return;
  last_line_file_ = file;
  last_line_ = line;

  generate_asm_file(N_SOL, file);
  symbol &here = as_.symbols.symbol_temp_new_now();
  generate({.type = N_SLINE, .description = line},
           function_label_ ? expression::difference(here, named(*function_label_)) : expression::of(here));
}

void stabs_writer::stabs_generate_asm_func(std::string_view name, std::string_view start_label) {
  if (!std::exchange(void_is_described_, true)) generate({"void:t1=1", N_LSYM}, expression::constant(0));
  generate({.text = format("%s:F1", name), .type = N_FUN, .description = as_.input.as_where().line + 1},
           expression::of(named(start_label)));
  function_label_ = start_label;
}

void stabs_writer::stabs_generate_asm_endfunc(std::string_view start_label) {
  generate({.type = N_FUN}, expression::difference(as_.symbols.symbol_temp_new_now(), named(start_label)));
  function_label_.reset();
}

} // namespace sorna
