#include "ld/report/layout_printer.h"

#include "ld/linker.h"

namespace ld {
namespace {

constexpr size_t name_column = 16;

std::string hex_bytes(const fill_type *fill) {
  std::string text;
  if (fill)
    for (const uint8_t byte : *fill) append_hex(text, byte, 2);
  return text;
}

std::string sorted_if(bool sorted, std::string_view text) {
  return sorted ? format("SORT(%s)", text) : std::string(text);
}

std::string pattern_text(const wildcard_spec &spec) {
  std::string text;
  for (const std::string_view file : spec.exclude_name_list)
    format_to(text, "%s%s", text.empty() ? "EXCLUDE_FILE(" : " ", file);
  if (!text.empty()) text += ") ";
  return sorted_if(spec.sorted != sort_type::none, text.append(spec.name));
}

} // namespace

layout_printer::layout_printer(linker &link) : link_(link), report_(link.report), out_(*link.report.map_file) {}

bool layout_printer::is_output(const asection &input) const {
  return input.output_section && input.output_section->owner == &link_.output_orx();
}

void layout_printer::print_statements() {
  collect_symbols();
  ++link_.expld.lang_statement_iteration;
  print_list(link_.tree.statements);
}

void layout_printer::collect_symbols() {
  link_.link_info.hash->traverse([this](const orx_link_hash_entry &entry) {
    if (entry.is_defined()) symbols_[entry.section].push_back(&entry);
  });
  if (link_.link_info.reduce_memory_overheads) return;
  for (auto &[section, symbols] : symbols_) std::ranges::stable_sort(symbols, {}, &orx_link_hash_entry::value);
}

void layout_printer::print_list(statement_list &list) {
  for (statement &each : list) std::visit([this](auto &kind) { print(kind); }, each.kind);
}

void layout_printer::print(lang_output_section_statement_type *os) {
  asection *section = os->orx_section;
  if (orx_is_abs_section(section)) return;
  out_.put('\n');
  if (section) {
    print_dot_ = section->vma;
    report_.map_field(os->name, name_column);
    report_.minfo("0x%V %W", section->vma, section->size);
    if (section->lma != section->vma) report_.minfo(" load address 0x%V", section->lma);
    if (os->update_dot_tree) link_.expld.exp_fold_tree(*os->update_dot_tree, *orx_abs_section_ptr, print_dot_);
  } else {
    out_.write(os->name);
  }
  out_.put('\n');
  section_ = section ? section : orx_abs_section_ptr;
  print_list(os->children);
  section_ = orx_abs_section_ptr;
}

void layout_printer::print(const assignment_statement &statement) {
  out_.put(' ', name_column);
  print_value(statement);
  out_.put(' ', name_column);
  out_.print("%s\n", exp_print_tree(*statement.exp));
  print_padding(statement.pad);
}

void layout_printer::print_value(const assignment_statement &statement) {
  const auto *assignment = statement.exp->as<etree_assign>();
  etree_type &tree = assignment ? *assignment->src : *statement.exp->as<etree_assert>()->child;
  const bool moves_dot = assignment && assignment->dst == dot_name;
  const std::string_view symbol = assignment && !moves_dot ? assignment->dst : std::string_view();
  const auto [result, self_referent] = link_.expld.inspect(tree, symbol, *section_, print_dot_);
  if (!result.valid_p) return out_.write("*undef*           ");

  if (!self_referent) {
    report_.minfo("0x%V", result.address());
    if (moves_dot) print_dot_ = result.address();
  } else if (const auto *entry = link_.link_info.hash->lookup(symbol, {.follow = true});
             entry && entry->is_defined() && entry->section->output_section) {
    report_.minfo("[0x%V]", entry->address());
  } else {
    out_.write("[unresolved]");
  }
}

void layout_printer::print(const wild_statement &wild) {
  std::string patterns;
  for (const wildcard_spec &spec : wild.section_list)
    format_to(patterns, "%s%s", patterns.empty() ? "" : " ", pattern_text(spec));
  out_.print(" %s(%s)\n", sorted_if(wild.filenames_sorted, wild.filename.value_or("*")), patterns);
  for (const input_section_statement &input : wild.children) print(input);
}

void layout_printer::print(const input_section_statement &input) {
  print_padding(input.pad);
  print_input_section(*input.section, false);
}

void layout_printer::print_input_section(const asection &section, bool is_discarded) {
  constexpr size_t size_column = 35;
  const bool placed = is_output(section);
  const orx_vma address = placed ? section.output_address() : print_dot_;
  const orx_size_type size = placed || is_discarded ? section.size : 0;
  report_.map_field(format(" %s", section.name), name_column);
  report_.minfo("0x%V %W %B\n", address, size, section.owner);
  if (section.rawsize != 0 && section.rawsize != size) {
    out_.put(' ', size_column);
    report_.minfo("%W (size before relaxing)\n", section.rawsize);
  }
  if (!placed) return;

  if (const auto symbols = symbols_.find(&section); symbols != symbols_.end())
    for (const orx_link_hash_entry *entry : symbols->second)
      report_.minfo("                0x%V                %T\n", entry->address(), entry->name());
  print_dot_ = std::max(print_dot_, address + size);
}

void layout_printer::print_extent(std::string_view label, orx_vma offset, orx_size_type size) {
  report_.map_field(label, name_column);
  report_.minfo("0x%V %W ", section_->vma + offset, size);
  print_dot_ = section_->vma + offset + size;
}

void layout_printer::print_padding(const std::optional<padding> &pad) {
  if (!pad) return;
  print_extent(" *fill*", pad->output_offset, pad->size);
  out_.print("%s\n", hex_bytes(pad->fill));
}

void layout_printer::print(const data_statement &data) {
  print_extent("", data.output_offset, data.size());
  report_.minfo("%s 0x%v", token_text(data.type), data.value);
  if (!data.exp->as<etree_value>()) out_.print(" %s", exp_print_tree(*data.exp));
  out_.put('\n');
}

void layout_printer::print(const reloc_statement &reloc) {
  print_extent("", reloc.output_offset, reloc.size());
  out_.print("RELOC %s %s+%s\n", reloc.howto->name, reloc.name.empty() ? reloc.section->name : reloc.name,
             exp_print_tree(*reloc.addend_exp));
}

void layout_printer::print(const lang_input_statement_type *input) {
  if (input->real && !(input->the_orx && input->the_orx->flags.any(ORX_LINKER_CREATED)))
    out_.print("LOAD %s\n", input->filename);
}

void layout_printer::print(const address_statement &statement) {
  out_.print("Address of section %s set to %s\n", statement.section_name, exp_print_tree(*statement.address));
}

void layout_printer::print(const object_symbols_statement &) { out_.write(" CREATE_OBJECT_SYMBOLS\n"); }

void layout_printer::print(const fill_statement &statement) {
  out_.print(" FILL mask 0x%s\n", hex_bytes(statement.fill));
}

void layout_printer::print(const target_statement &statement) { out_.print("TARGET(%s)\n", statement.target); }

void layout_printer::print(const output_statement &statement) {
  out_.print("OUTPUT(%s %s)\n", statement.name, link_.output.lang_get_output_target());
}

void layout_printer::print(const group_statement &group) {
  out_.write("START GROUP\n");
  print_list(*group.children);
  out_.write("END GROUP\n");
}

void layout_printer::print(const insert_statement &insert) {
  out_.print("INSERT %s %s\n", insert.is_before ? "BEFORE" : "AFTER", insert.where);
}

void layout_printer::print(const constructors_statement &) {
  statement_tree &tree = link_.tree;
  if (tree.constructor_list.empty()) return;
  out_.write(tree.constructors_sorted ? " SORT (CONSTRUCTORS)\n" : " CONSTRUCTORS\n");
  print_list(tree.constructor_list);
}

} // namespace ld
