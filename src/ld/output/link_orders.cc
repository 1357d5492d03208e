#include "ld/output/link_orders.h"

#include "ld/linker.h"
#include "ld/output/section_splitting.h"

namespace ld {
namespace {

/// Formats such as S-records have no byte order of their own, and take that of the options or of the first input.
byte_order data_byte_order(const linker &link) {
  const orx &output = link.output_orx();
  if (output.xvec->byteorder != ORX_ENDIAN_UNKNOWN) return output.order();
  const std::vector<orx *> &inputs = link.link_info.input_orxs;
  return link.options.command_line.endian.value_or(inputs.empty() ? byte_order::big : inputs.front()->order());
}

/// Lists the pieces of one output section.
class order_builder {
public:
  order_builder(linker &link, const asection &output) : link_(link), orders_(link.link_info.link_orders(output)) {
    orders_.reserve(link.link_info.mapped_inputs(output).size());
  }

  void add(const wild_statement &wild) {
    for (const input_section_statement &input : wild.children) add(input);
  }

  void add(const input_section_statement &input) {
    add_padding(input.pad, true);
    asection &section = *input.section;
    if (section.flags.any(SEC_EXCLUDE)) return;
    // A section that is never loaded still has its room in an output section that is.
    if (section.flags.any(SEC_NEVER_LOAD) && section.flags.none(SEC_DEBUGGING))
      orders_.push_back({section.output_offset, section.size, orx_data_link_order{{0}}});
    else
      orders_.push_back({section.output_offset, section.size, orx_indirect_link_order{&section}});
  }

  void add(const assignment_statement &assignment) { add_padding(assignment.pad); }

  void add(const data_statement &data) {
    byte_vector bytes(data.size());
    store_unsigned(bytes, data.value, data_byte_order(link_));
    orders_.push_back({data.output_offset, data.size(), orx_data_link_order{std::move(bytes)}});
  }

  void add(const reloc_statement &statement) {
    orx_link_order_reloc reloc = {.reloc = statement.reloc, .name = statement.name, .addend = statement.addend_value};
    if (statement.name.empty()) {
      reloc.section = statement.section->output_section;
      reloc.addend += statement.section->output_offset;
    }
    orders_.push_back({statement.output_offset, statement.size(), reloc});
  }

  /// The other statements have no contents.
  template <class Other> void add(const Other &) {}

private:
  void add_padding(const std::optional<padding> &pad, bool aligns = false) {
    if (pad && pad->size != 0)
      orders_.push_back(
          {pad->output_offset, pad->size, orx_data_link_order{pad->fill ? *pad->fill : fill_type(), aligns}});
  }

  linker &link_;
  std::vector<orx_link_order> &orders_;
};

void build_link_orders(linker &link, lang_output_section_statement_type &os) {
  const asection *output = os.orx_section;
  if (os.dropped || !output) return;
  if (output->flags.none(SEC_HAS_CONTENTS) && !output->flags.all(SEC_LOAD | SEC_THREAD_LOCAL)) return;
  order_builder builder(link, *output);
  link.tree.lang_for_each_statement(os.children, [&builder](const statement &each) {
    std::visit([&builder](const auto &kind) { builder.add(kind); }, each.kind);
  });
}

} // namespace

void ldwrite(linker &link) {
  orx_set_error(orx_error_no_error);
  for (lang_output_section_statement_type &os : link.tree.output_sections) build_link_orders(link, os);
  split_sections(link);
  if (link.output_operations().final_link(link.link_info)) return;
  // Without an error code, the reason has been reported already.
  if (orx_get_error() == orx_error_no_error) xexit(EXIT_FAILURE);
  link.report.fatal("%F%P: final link failed: %E\n");
}

} // namespace ld
