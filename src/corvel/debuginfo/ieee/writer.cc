// The writer's units, functions, blocks, variables and lines, and the blocks that say which addresses the units cover.
#include "corvel/debuginfo/ieee/writer.h"

#include "corvel/debuginfo/ieee/writer_state.h"
#include "corvel/debuginfo/model/failure.h"
#include "libquarn/file_name.h"

namespace corvel {

std::optional<byte_vector> write_ieee_debugging_info(debug_handle &model, const orx &output) {
  ieee::ieee_writer writer(output);
  if (!debug_write(model, writer)) return std::nullopt;
  // finish() runs after debug_write() has returned, so a debug_failure from it has to be caught
  // here.
  try {
    return writer.finish();
  } catch (const debug_failure &) {
    return std::nullopt;
  }
}

namespace ieee {
namespace {

/// Ranges of a unit closer than this are written as one.
constexpr orx_vma range_merge_distance = 0x1000;
/// Parts of a section that no unit covers are written when they are larger than this.
constexpr orx_vma uncovered_part_limit = 0x100;

/// The producer that the scope blocks name.
constexpr std::string_view producer = "Ostrel trasker";

constexpr uint64_t function_attribute = 0x40;

/// A file's name without its directory and its last extension.
std::string module_name(std::string_view filename) {
  const std::string_view base = lbasename(filename);
  // "dir/a.b.c" gives "a.b". Without a dot, rfind gives npos and the whole base name stays.
  return std::string(base.substr(0, base.rfind('.')));
}

unsigned section_type(const asection &section) {
  constexpr unsigned code = 1, data = 2, read_only = 3;
  // Code is tested first, so a section that is both code and read-only counts as code.
  if (section.flags & SEC_CODE) return code;
  return section.flags & SEC_READONLY ? read_only : data;
}

} // namespace

// The last unit is closed first, because that puts its ranges into global_ranges_, which the walk
// over the sections below needs.
byte_vector ieee_writer::finish() {
  if (filename_) ieee_finish_compilation_unit();
  ieee_write_undefined_tags();
  if (!global_types_.empty()) {
    const uint64_t name_index = next_name_index();
    global_types_.nn(name_index, {});
    global_types_.byte(ieee_ty_record_enum);
    global_types_.number(type_indx_++);
    global_types_.byte(ieee_variable_N_enum);
    global_types_.number(name_index);
    global_types_.number('P');
    global_types_.number(builtin_void_pointer);
    global_types_.be();
    global_types_.append(data_);
    data_.append(global_types_);
  }
  // From here vars_ gathers the block of uncovered section parts. ieee_add_bb11() opens that block
  // when it finds the list empty, so nothing of the last unit may remain.
  vars_.clear();
  // Without a unit or a global type there is nothing for the parts of the sections to belong to.
  if (data_.empty()) return {};
  for (const asection &section : aorx_.sections) ieee_add_bb11_blocks(section);
  if (!vars_.empty()) {
    vars_.be();
    data_.append(vars_);
  }
  return data_.bytes();
}

// No call marks the end of a unit, so the next start, or finish(), closes it. That has to happen
// before the name and the lists are replaced, since closing uses them.
void ieee_writer::start_compilation_unit(std::string_view filename) {
  if (filename_) ieee_finish_compilation_unit();
  filename_ = filename;
  modname_ = module_name(filename);
  types_.clear();
  vars_.clear();
  cxx_.clear();
  linenos_.clear();
  ranges_.clear();
  types_.bb(ieee_local_types, modname_);
  (void)next_name_index();
  vars_.bb(ieee_module, modname_);
}

void ieee_writer::ieee_finish_compilation_unit() {
  if (!types_.empty()) types_.be();
  // The unit's C++ records go into a function block of their own, with highaddr_ - 1 as both its
  // start and its end. It nests in the module block, so it must be added before that block ends.
  if (!cxx_.empty()) {
    vars_.bb(ieee_local_function, ieee_cxx_procedure);
    vars_.number(0);
    vars_.number(0);
    vars_.number(highaddr_ - 1);
    vars_.append(cxx_);
    vars_.be();
    vars_.number(highaddr_ - 1);
  }
  if (!vars_.empty()) vars_.be();
  // lineno() holds one line back, so the unit's last line is still unwritten here.
  if (pending_lineno_filename_) {
    ieee_write_pending_lineno();
    pending_lineno_filename_.reset();
  }
  if (!linenos_.empty()) {
    linenos_.be();
    // Lines of another file sit in a block nested in that of the unit's own file, which then needs
    // a second end.
    if (filename_cmp(lineno_filename_, *filename_) != 0) linenos_.be();
  }
  data_.append(types_);
  data_.append(vars_);
  data_.append(linenos_);
  write_unit_ranges();
}

// The section number is one above its index, so index 0 is written as 1. The size follows the end
// record: 0x1000 to 0x1400 gives 0x400.
void ieee_writer::write_section_part(ieee_buflist &list, const asection &section, orx_vma low, orx_vma high) {
  list.bb(ieee_section_part, {});
  list.number(section_type(section));
  list.number(uint64_t(section.index) + 1);
  list.number(low);
  list.be();
  list.number(high - low);
}

void ieee_writer::write_unit_ranges() {
  data_.bb(ieee_assembler_scope, modname_);
  data_.id({});
  data_.number(0);
  data_.id(producer);
  for (size_t i = 0; i < ranges_.size();) {
    ieee_range range = ranges_[i++];
    const auto section = std::ranges::find_if(aorx_.sections, [&](const asection &each) {
      return each.vma <= range.low && each.vma + each.size >= range.high;
    });
    // A range that no single section holds completely is left out, here and in global_ranges_.
    if (section == aorx_.sections.end()) continue;
    const orx_vma end = section->vma + section->size;
    // Joins the following ranges while the gap is at most 0x1000 and they end inside the section:
    // 0x100-0x200 and 0x900-0xa00 become 0x100-0xa00. The ranges are sorted and disjoint, so the
    // last one has the highest end. The joined gaps count as covered in global_ranges_ too.
    for (; i < ranges_.size() && ranges_[i].low <= range.high + range_merge_distance && ranges_[i].high <= end; ++i)
      range.high = ranges_[i].high;
    write_section_part(data_, *section, range.low, range.high);
    ieee_add_range(true, range.low, range.high);
  }
  data_.be();
}

// Keeps the list sorted and free of ranges that overlap or touch. With 0x10-0x20 and 0x30-0x40
// present, adding 0x20-0x30 leaves the single range 0x10-0x40. Empty ranges and unknown addresses
// are ignored.
void ieee_writer::ieee_add_range(bool global, orx_vma low, orx_vma high) {
  if (low == debug_unknown_address || high == debug_unknown_address || low == high) return;
  auto &list = global ? global_ranges_ : ranges_;
  const auto overlapping =
      std::ranges::find_if(list, [&](const ieee_range &each) { return high >= each.low && low <= each.high; });
  if (overlapping == list.end()) {
    list.insert(std::ranges::find_if(list, [&](const ieee_range &each) { return each.low > high; }), {low, high});
    return;
  }
  overlapping->low = std::min(overlapping->low, low);
  overlapping->high = std::max(overlapping->high, high);
  auto swallowed = overlapping + 1;
  // The grown range may now reach its successors. As the list is sorted, those to be absorbed
  // follow directly.
  for (; swallowed != list.end() && swallowed->low <= overlapping->high; ++swallowed)
    overlapping->high = std::max(overlapping->high, swallowed->high);
  list.erase(overlapping + 1, swallowed);
}

// The function's type record stays open, because the parameters are yet to come; end_function()
// adds their count and indexes.
void ieee_writer::start_function(std::string_view name, bool global) {
  const ieee_write_type return_type = ieee_pop_type();
  fnname_ = name;
  ieee_define_named_type(name, std::nullopt, 0, false, true, &fntype_);
  fntype_.number('x');
  fntype_.number(function_attribute);
  fntype_.number(0);
  fntype_.number(0);
  fntype_.number(return_type.indx);
  const uint64_t function_type = ieee_pop_type().indx;
  fnargs_.clear();
  fnargcount_ = 0;

  if (return_type.referencep) {
    const uint64_t n = next_name_index();
    cxx_.nn(n, {});
    cxx_.atn(n, 0, ieee_procedure_misc);
    cxx_.number(ieee_cxx_misc);
    cxx_.number(3);
    cxx_.asn(n, 'R');
    cxx_.asn(n, global ? 0 : 1);
    cxx_.atn65(n, name);
  }
  // Depth 1 means that the function's block still lacks its start address, which the first
  // start_block() supplies.
  block_depth_ = 1;
  vars_.bb(global ? ieee_global_function : ieee_local_function, name);
  vars_.number(0);
  vars_.number(function_type);
}

// The parameter is held back because its variable record must follow the function's start address.
// Its type index goes to fnargs_ at once, for the function's type.
void ieee_writer::function_parameter(std::string_view name, debug_parm_kind kind, orx_vma value) {
  if (block_depth_ != 1) debug_fail("IEEE parameter outside a function");
  const ieee_write_type type = ieee_pop_type();
  pending_parms_.push_back({name, type.indx, type.referencep, kind, value});
  fnargs_.number(type.indx);
  ++fnargcount_;
}

void ieee_writer::start_block(orx_vma address) {
  if (block_depth_ == 1) {
    vars_.number(address);
    std::vector<uint64_t> references;
    for (size_t i = 0; i < pending_parms_.size(); ++i) {
      const ieee_pending_parm &parameter = pending_parms_[i];
      // variable() takes its type from the stack, so the parameter's type is pushed again. The
      // size can be 0, since neither kind used here reads it.
      ieee_push_type(parameter.type, 0, false, false);
      top().referencep = parameter.referencep;
      const bool in_register = parameter.kind == DEBUG_PARM_REG || parameter.kind == DEBUG_PARM_REF_REG;
      variable(parameter.name, in_register ? DEBUG_REGISTER : DEBUG_LOCAL, parameter.val);
      if (parameter.referencep) references.push_back(i + 1);
    }
    if (!references.empty()) {
      const uint64_t n = next_name_index();
      vars_.nn(n, {});
      vars_.atn(n, 0, ieee_procedure_misc);
      vars_.number(ieee_cxx_misc);
      // Counts the 'B', the name, the 0 and the positions, which start at 1. References as first
      // and third parameter give 5, ending in 1 and 3.
      vars_.number(3 + references.size());
      vars_.asn(n, 'B');
      vars_.atn65(n, fnname_);
      vars_.asn(n, 0);
      for (const uint64_t position : references) vars_.asn(n, position);
    }
    pending_parms_.clear();
  } else {
    vars_.bb(ieee_local_function, {});
    vars_.number(0);
    vars_.number(0);
    vars_.number(address);
  }
  pending_ranges_.push_back(address);
  ++block_depth_;
}

void ieee_writer::end_block(orx_vma address) {
  if (pending_ranges_.empty()) debug_fail("IEEE block ends without a start");
  vars_.be();
  // The record takes the last address inside the block, whereas ranges exclude their end: a block
  // from 0x100 to 0x180 writes 0x17f.
  vars_.number(address - 1);
  ieee_add_range(false, pending_ranges_.back(), address);
  pending_ranges_.pop_back();
  --block_depth_;
  highaddr_ = std::max(highaddr_, address);
}

// Completes the type begun by start_function(): the argument count ends fntype_, and the indexes
// with a closing 0 must follow directly.
void ieee_writer::end_function() {
  block_depth_ = 0;
  fntype_.number(fnargcount_);
  fnargs_.number(0);
  type_block(true).append(fntype_);
  types_.append(fnargs_);
  fnname_ = {};
  fnargcount_ = 0;
}

void ieee_writer::variable(std::string_view name, debug_var_kind kind, orx_vma value) {
  const ieee_write_type type = ieee_pop_type();
  const uint64_t n = next_name_index();
  vars_.nn(n, name);
  uint64_t reference_kind = 2;
  switch (kind) {
  case DEBUG_GLOBAL:
  case DEBUG_STATIC:
  case DEBUG_LOCAL_STATIC:
    vars_.atn(n, type.indx, kind == DEBUG_GLOBAL ? ieee_global : ieee_static);
    vars_.asn(n, value);
    // A type of size 0 gives an empty range, which ieee_add_range() drops.
    ieee_add_range(false, value, value + type.size);
    reference_kind = kind == DEBUG_GLOBAL ? 0 : kind == DEBUG_STATIC ? 1 : 2;
    break;
  case DEBUG_LOCAL:
    vars_.atn(n, type.indx, ieee_automatic);
    vars_.number(value);
    break;
  case DEBUG_REGISTER:
    vars_.atn(n, type.indx, ieee_register);
    vars_.number(ieee_genreg_to_regno(aorx_.arch(), value));
    break;
  }
  if (!type.referencep) return;
  // Kinds 0 and 1, global and static, go to the unit's C++ records. Kind 2 stays in vars_, inside
  // the function's block.
  ieee_buflist &out = reference_kind == 2 ? vars_ : cxx_;
  const uint64_t m = next_name_index();
  out.nn(m, {});
  out.atn(m, 0, ieee_procedure_misc);
  out.number(ieee_cxx_misc);
  out.number(3);
  out.asn(m, 'R');
  out.asn(m, reference_kind);
  out.atn65(m, name);
}

void ieee_writer::lineno(std::string_view filename, unsigned line, orx_vma address) {
  if (!filename_) debug_fail("IEEE line number outside a unit");
  if (pending_lineno_filename_ && address != pending_lineno_addr_) ieee_write_pending_lineno();
  pending_lineno_filename_ = filename;
  pending_lineno_ = line;
  pending_lineno_addr_ = address;
}

void ieee_writer::ieee_write_pending_lineno() {
  const std::string_view file = *pending_lineno_filename_;
  if (linenos_.empty()) {
    lineno_name_indx_ = next_name_index();
    linenos_.bb(ieee_source_file, *filename_);
    linenos_.nn(lineno_name_indx_, {});
    lineno_filename_ = *filename_;
  }
  if (filename_cmp(file, lineno_filename_) != 0) {
    // Other files' blocks nest one deep: the previous one ends before the next begins. Going back
    // to the unit's own file opens no block, since that one is still open, and only takes a new
    // name index.
    if (filename_cmp(lineno_filename_, *filename_) != 0) linenos_.be();
    lineno_name_indx_ = next_name_index();
    if (filename_cmp(file, *filename_) != 0) linenos_.bb(ieee_source_file, file);
    linenos_.nn(lineno_name_indx_, {});
    lineno_filename_ = file;
  }
  linenos_.atn(lineno_name_indx_, 0, ieee_line_number);
  linenos_.number(pending_lineno_);
  linenos_.number(0);
  linenos_.asn(lineno_name_indx_, pending_lineno_addr_);
}

// Relies on global_ranges_ being sorted. In a section from 0 to 0x1000 with 0x80-0x200 and
// 0x400-0x1000 covered, the gap of 0x80 is skipped and 0x200-0x400 is written. What follows the
// last range is written whatever its size.
void ieee_writer::ieee_add_bb11_blocks(const asection &section) {
  orx_vma low = section.vma;
  const orx_vma high = section.vma + section.size;
  auto range = std::ranges::find_if(global_ranges_, [&](const ieee_range &each) { return each.high > low; });
  while (low < high) {
    if (range == global_ranges_.end() || range->low >= high) {
      ieee_add_bb11(section, low, high);
      break;
    }
    if (range->low > low && range->low - low > uncovered_part_limit) ieee_add_bb11(section, low, range->low);
    low = range++->high;
  }
}

// The first part opens the block, named after the output file because no unit owns it; finish()
// ends it.
void ieee_writer::ieee_add_bb11(const asection &section, orx_vma low, orx_vma high) {
  if (vars_.empty()) {
    vars_.bb(ieee_assembler_scope, module_name(aorx_.filename));
    vars_.id({});
    vars_.number(0);
    vars_.id(producer);
  }
  write_section_part(vars_, section, low, high);
}

} // namespace ieee
} // namespace corvel
