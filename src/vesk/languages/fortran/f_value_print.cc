// Values as Fortran shows them: arrays in parentheses, row by row as the nested array types run, with the element
// limit over the whole array; character arrays and strings quoted; derived types as their components in "( ... )";
// logicals as .TRUE. and .FALSE.; complex numbers as (re,im). Also `info common`, the COMMON blocks of a frame.
#include "vesk/languages/fortran/f_language.h"

#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/value_format.h"

#include <array>

namespace vesk {
namespace {

constexpr generic_val_print_decorations f_decorations{"(", ",", ")", ".TRUE.", ".FALSE.", "VOID"};

/// Fortran arrays have at most seven subscripts.
constexpr int max_fortran_dims = 7;

/// The stride (bytes between consecutive elements) and size (elements) of each dimension of the array being
/// printed, from 1 outward to inward. Each array printed has its own, since an element may be a derived type with
/// arrays of its own.
struct array_offsets {
  std::array<int64_t, max_fortran_dims + 1> stride{}, size{};
};

/// The printed bytes of the value must hold the part being printed.
void check_contents(value &original, int embedded_offset, int64_t length) {
  const size_t available = value_contents_for_printing(original).size();
  if (embedded_offset < 0 || length < 0 || uint64_t(embedded_offset) + uint64_t(length) > available)
    error("Array bounds exceed the %zu bytes of the value", available);
}

void f77_print_array_1(int nss, int ndimensions, type *t, int embedded_offset, CORE_ADDR address, ui_file &stream,
                       int recurse, value &original, const value_print_options &options, const array_offsets &table,
                       unsigned &elts) {
  const int64_t size = table.size[size_t(nss)], stride = table.stride[size_t(nss)];
  if (nss != ndimensions) {
    int64_t i = 0;
    for (; i < size && elts < options.print_max; ++i) {
      quit_if_interrupted();
      fputs_filtered("( ", stream);
      f77_print_array_1(nss + 1, ndimensions, t->target(), int(embedded_offset + i * stride), address, stream, recurse,
                        original, options, table, elts);
      fputs_filtered(") ", stream);
    }
    if (elts >= options.print_max && i < size) fputs_filtered("...", stream);
    return;
  }
  for (int64_t i = 0; i < size && elts < options.print_max; ++i) {
    quit_if_interrupted();
    val_print(t->target(), int(embedded_offset + i * stride), address, stream, recurse, original, options,
              current_language());
    if (i != size - 1) fputs_filtered(", ", stream);
    if (elts == options.print_max - 1 && i != size - 1) fputs_filtered("...", stream);
    ++elts;
  }
}

void f77_print_array(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                     const value_print_options &options) {
  int ndimensions = 0;
  for (type *level = t; level != nullptr && check_typedef(level)->code() == TYPE_CODE_ARRAY;
       level = check_typedef(level)->target())
    if (++ndimensions > max_fortran_dims) break;
  if (ndimensions > max_fortran_dims) {
    int count = 0;
    for (type *level = t; level != nullptr && check_typedef(level)->code() == TYPE_CODE_ARRAY && count < 1000;
         level = check_typedef(level)->target())
      ++count;
    error("Type node corrupt! F77 arrays cannot have %d subscripts (%d Max)", count, max_fortran_dims);
  }
  array_offsets table;
  type *level = check_typedef(t);
  for (int k = 1; k <= ndimensions; ++k) {
    table.size[size_t(k)] = int64_t(f77_get_upperbound(level)) - f77_get_lowerbound(level) + 1;
    if (k < ndimensions) level = check_typedef(level->target());
  }
  // An empty dimension empties the whole array.
  for (int k = 1; k <= ndimensions; ++k)
    if (table.size[size_t(k)] <= 0) return;
  // Bounds come from the program's debugging information: the array they describe must lie in the value's bytes,
  // which also keeps the strides' products small.
  const int64_t available = int64_t(value_contents_for_printing(original).size());
  table.stride[size_t(ndimensions)] = check_typedef(level->target())->length;
  for (int k = ndimensions; k >= 1; --k) {
    const int64_t stride = table.stride[size_t(k)], size = table.size[size_t(k)];
    if (stride != 0 && size > available / stride) check_contents(original, embedded_offset, available + 1);
    if (k > 1) table.stride[size_t(k - 1)] = stride * size;
  }
  check_contents(original, embedded_offset, table.stride[1] * table.size[1]);
  unsigned elts = 0;
  f77_print_array_1(1, ndimensions, check_typedef(t), embedded_offset, address, stream, recurse, original, options,
                    table, elts);
}

void print_pointer(type *t, int embedded_offset, ui_file &stream, value &original, const value_print_options &options) {
  if (options.format != 0 && options.format != 's') {
    val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
    return;
  }
  const CORE_ADDR address = unpack_pointer(t, value_contents_for_printing(original).data() + embedded_offset);
  type *target = check_typedef(t->target());
  veskarch *arch = get_type_arch(t);
  if (target->code() == TYPE_CODE_FUNC) {
    print_function_pointer_address(options, arch, address, stream);
    return;
  }
  bool printed = false;
  if (options.symbol_print) {
    printed = print_services().print_address_demangle(options, arch, address, stream, true);
  } else if (options.addressprint && options.format != 's') {
    fputs_filtered(paddress(arch, address), stream);
    printed = true;
  }
  if (target->length == 1 && target->code() == TYPE_CODE_INT && (options.format == 0 || options.format == 's') &&
      address != 0) {
    if (printed) fputs_filtered(" ", stream);
    val_print_string(t->target(), "", address, -1, stream, options);
  }
}

} // namespace

void f77_get_dynamic_length_of_aggregate(type *t) {
  t = check_typedef(t);
  type *target = t->target();
  if (target != nullptr) {
    type *resolved = check_typedef(target);
    if (resolved->code() == TYPE_CODE_ARRAY || resolved->code() == TYPE_CODE_STRING)
      f77_get_dynamic_length_of_aggregate(resolved);
  }
  const int64_t lower = f77_get_lowerbound(t), upper = f77_get_upperbound(t);
  const int64_t element = target != nullptr ? check_typedef(target)->length : 1;
  const int64_t length = (upper - lower + 1) * element;
  // Bounds read from the program's debugging information that give no size a type can have are refused.
  if (length > int64_t(UINT32_MAX)) error("Array bounds %ld:%ld give no valid length", long(lower), long(upper));
  t->length = length > 0 ? uint32_t(length) : 0;
}

void f_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) {
  type *unresolved = t;
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_STRING:
    f77_get_dynamic_length_of_aggregate(t);
    check_contents(original, embedded_offset, t->length);
    current_language()->printstr(stream, get_builtin_type(get_type_arch(t)).builtin_char,
                                 value_contents_for_printing(original).data() + embedded_offset, t->length, "", false,
                                 options);
    break;
  case TYPE_CODE_ARRAY:
    if (t->target() != nullptr && t->target()->code() == TYPE_CODE_CHAR) {
      f77_get_dynamic_length_of_aggregate(t);
      check_contents(original, embedded_offset, t->length);
      const unsigned element = check_typedef(t->target())->length;
      current_language()->printstr(stream, t->target(), value_contents_for_printing(original).data() + embedded_offset,
                                   element != 0 ? t->length / element : 0, "", false, options);
    } else {
      fputs_filtered("(", stream);
      f77_print_array(t, embedded_offset, address, stream, recurse, original, options);
      fputs_filtered(")", stream);
    }
    break;
  case TYPE_CODE_PTR: print_pointer(t, embedded_offset, stream, original, options); return;
  case TYPE_CODE_INT: {
    const int format = options.format != 0 ? options.format : options.output_format;
    if (format != 0) {
      value_print_options opts = options;
      opts.format = format;
      val_print_scalar_formatted(t, embedded_offset, original, opts, 0, stream);
      break;
    }
    const uint8_t *bytes = value_contents_for_printing(original).data() + embedded_offset;
    val_print_type_code_int(t, bytes, stream);
    if (t->length == 1) {
      fputs_filtered(" ", stream);
      current_language()->printchar(int(unpack_long(t, bytes) & 0xff), t, stream);
    }
    break;
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: {
    fputs_filtered("( ", stream);
    const field_list &fields = t->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
      // A bit-field is its own bits, not the whole word at its first byte.
      if (!field_is_static(fields[i]) && fields[i].bitsize != 0)
        print_bitfield_member(t, int(i), embedded_offset, stream, recurse, original, options);
      else
        val_print(fields[i].type, embedded_offset + fields[i].loc.bitpos / 8, address, stream, recurse + 1, original,
                  options, current_language());
      if (i + 1 != fields.size()) fputs_filtered(", ", stream);
    }
    fputs_filtered(" )", stream);
    break;
  }
  default:
    generic_val_print(unresolved, embedded_offset, address, stream, recurse, original, options, f_decorations);
    break;
  }
  vesk_flush(stream);
}

namespace {

void info_common_command_for_block(const block *b, const char *comname, bool &any_printed) {
  const value_print_options options = get_user_print_options();
  dict_iterator iter;
  for (symbol *sym = dict_iterator_first(*b->dict, iter); sym != nullptr; sym = dict_iterator_next(iter)) {
    if (sym->domain != COMMON_BLOCK_DOMAIN) continue;
    vesk_assert_as(sym->aclass() == LOC_COMMON_BLOCK, "info_common_command_for_block",
                   "SYMBOL_CLASS (sym) == LOC_COMMON_BLOCK");
    if (comname != nullptr && (sym->ginfo.name.empty() || sym->ginfo.name != comname)) continue;
    if (any_printed) putchar_filtered('\n');
    any_printed = true;
    const std::string_view name = symbol_print_name(*sym);
    if (!name.empty())
      printf_filtered("Contents of F77 COMMON block '%s':\n", std::string(name));
    else
      printf_filtered("Contents of blank COMMON block:\n");
    const auto *common = static_cast<const common_block *>(sym->ginfo.value.common_block);
    if (common == nullptr) continue;
    for (symbol *member : common->contents) {
      printf_filtered("%s = ", std::string(symbol_print_name(*member)));
      if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
            value_ref_ptr v = value_of_variable(member, b);
            value_print(v.get(), *vesk_stdout(), options);
          }))
        printf_filtered("<error reading variable: %s>", caught->message);
      putchar_filtered('\n');
    }
  }
}

void info_common_command(command_args comname, int) {
  frame_info *frame = get_selected_frame("No frame selected");
  const block *b = get_frame_block(frame, nullptr);
  if (b == nullptr) {
    printf_filtered("No symbol table info available.\n");
    return;
  }
  if (comname != nullptr && *comname == '\0') comname = nullptr;
  bool any_printed = false;
  for (; b != nullptr; b = b->superblock) {
    info_common_command_for_block(b, comname, any_printed);
    if (b->function != nullptr) break;
  }
  if (any_printed) return;
  if (comname != nullptr)
    printf_filtered("No common block '%s'.\n", comname);
  else
    printf_filtered("No common blocks.\n");
}

} // namespace

void _initialize_f_valprint() {
  add_info("common", info_common_command, "Print out the values contained in a Fortran COMMON block.");
  if (compatibility().xdb_commands)
    add_com("lc", class_info, info_common_command, "Print out the values contained in a Fortran COMMON block.");
}

} // namespace vesk
