// Stabs type descriptors: a type number, and after '=' a definition that starts with one descriptor character.
#include "vesk/arch/veskarch.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <cstring>
#include <limits>

namespace vesk {
namespace {

// Turns the text of a stabs type descriptor into type objects, moving one cursor forward as it
// reads. read_type limits the nesting depth and passes control to read_type_1, which reads an
// optional number, then attributes, then a descriptor character that selects a reader; component
// types go back through read_type. Numbers resolve through dbx_lookup_type to slots in tables kept
// per file. A number may be mentioned before its definition: dbx_alloc_type puts a blank type in
// the slot, and many definitions later fill in that same object. Text that cannot be parsed ends
// in error_type, which consumes the rest and yields the error type.
void complain_about_ring(type_number typenums);

/// Storage for the slot of a number that has none of its own: what is stored there is forgotten.
type *scratch_slot = nullptr;

// A row of the table below. The row's position is its number, with -1 in row 0, so rows cannot be
// moved or dropped without changing what the numbers mean. Lengths are in bytes.
struct predefined_type {
  type_code code;
  unsigned length;
  int flags;
  const char *name;
};

/// The types of the negative numbers, from -1 down.
constexpr predefined_type predefined_types[] = {
    {TYPE_CODE_INT, 4, 0, "int"},
    {TYPE_CODE_INT, 1, 0, "char"},
    {TYPE_CODE_INT, 2, 0, "short"},
    {TYPE_CODE_INT, 4, 0, "long"},
    {TYPE_CODE_INT, 1, TYPE_FLAG_UNSIGNED, "unsigned char"},
    {TYPE_CODE_INT, 1, 0, "signed char"},
    {TYPE_CODE_INT, 2, TYPE_FLAG_UNSIGNED, "unsigned short"},
    {TYPE_CODE_INT, 4, TYPE_FLAG_UNSIGNED, "unsigned int"},
    {TYPE_CODE_INT, 4, TYPE_FLAG_UNSIGNED, "unsigned"},
    {TYPE_CODE_INT, 4, TYPE_FLAG_UNSIGNED, "unsigned long"},
    {TYPE_CODE_VOID, 1, 0, "void"},
    {TYPE_CODE_FLT, 4, 0, "float"},
    {TYPE_CODE_FLT, 8, 0, "double"},
    {TYPE_CODE_FLT, 8, 0, "long double"},
    {TYPE_CODE_INT, 4, 0, "integer"},
    {TYPE_CODE_BOOL, 4, TYPE_FLAG_UNSIGNED, "boolean"},
    {TYPE_CODE_FLT, 4, 0, "short real"},
    {TYPE_CODE_FLT, 8, 0, "real"},
    {TYPE_CODE_ERROR, 0, 0, "stringptr"},
    {TYPE_CODE_CHAR, 1, TYPE_FLAG_UNSIGNED, "character"},
    {TYPE_CODE_BOOL, 1, TYPE_FLAG_UNSIGNED, "logical*1"},
    {TYPE_CODE_BOOL, 2, TYPE_FLAG_UNSIGNED, "logical*2"},
    {TYPE_CODE_BOOL, 4, TYPE_FLAG_UNSIGNED, "logical*4"},
    {TYPE_CODE_BOOL, 4, TYPE_FLAG_UNSIGNED, "logical"},
    {TYPE_CODE_COMPLEX, 8, 0, "complex"},
    {TYPE_CODE_COMPLEX, 16, 0, "double complex"},
    {TYPE_CODE_INT, 1, 0, "integer*1"},
    {TYPE_CODE_INT, 2, 0, "integer*2"},
    {TYPE_CODE_INT, 4, 0, "integer*4"},
    {TYPE_CODE_CHAR, 2, 0, "wchar"},
    {TYPE_CODE_INT, 8, 0, "long long"},
    {TYPE_CODE_INT, 8, TYPE_FLAG_UNSIGNED, "unsigned long long"},
    {TYPE_CODE_INT, 8, TYPE_FLAG_UNSIGNED, "logical*8"},
    {TYPE_CODE_INT, 8, 0, "integer*8"},
};
constexpr int number_of_predefined = int(std::size(predefined_types));
// Both the range check and the size of the per-record table derive from this count, so the
// accepted numbers are -1 to -34.
static_assert(number_of_predefined == 34);

using predefined_table = std::array<type *, number_of_predefined + 1>;
// Registered with the program's start, before any record is made.
registry_key<objfile, predefined_table> rs6000_builtin_type_data_instance;
registry_key<objfile, predefined_table> &rs6000_builtin_type_data() { return rs6000_builtin_type_data_instance; }

// Types are made on first request and kept in a table attached to the record, so asking again for
// the same number gives the same object within that record.
type *rs6000_builtin_type(int typenum, objfile &record) {
  if (typenum >= 0 || typenum < -number_of_predefined) {
    complaint(symfile_complaints(), "Unknown builtin type %d", typenum);
    return get_objfile_type(&record).builtin_error;
  }
  // The table has one entry more than there are rows, so the negated number indexes it directly
  // and entry 0 stays unused.
  predefined_table &table = record.registry_data.emplace(rs6000_builtin_type_data());
  type *&slot = table[size_t(-typenum)];
  if (slot) return slot;
  // Rows count from 0 while numbers count from -1: -25 reads row 24, "complex".
  const predefined_type &p = predefined_types[-typenum - 1];
  slot = init_type(p.code, p.length, p.flags, p.name, &record);
  // The two complex types also need the type of their parts. For -25 the length 8 gives a 4-byte
  // "float"; for -26 the length 16 gives an 8-byte "double".
  if (typenum == -25 || typenum == -26) {
    const unsigned half = p.length / 2;
    slot->main_type->target_type = init_type(TYPE_CODE_FLT, half, 0, half == 4 ? "float" : "double", &record);
  }
  return slot;
}

type *objfile_error_type(objfile &record) { return get_objfile_type(&record).builtin_error; }
type *objfile_int_type(objfile &record) { return get_objfile_type(&record).builtin_int; }

/// Grows a table by doubling from `first` until `index` fits.
void grow_to_fit(std::vector<type *> &vector, size_t index, size_t first) {
  if (index < vector.size()) return;
  // With a first size of 160, index 500 takes the length through 320 to 640. Resizing may move the
  // storage, so a slot pointer obtained earlier must not be used after a lookup that can grow the
  // same table.
  size_t length = vector.empty() ? first : vector.size();
  while (length <= index) length *= 2;
  vector.resize(length, nullptr);
}

/// Whether a definition of this number may be stored: numbers that only name a shared type may not.
bool has_own_slot(type_number n, objfile &record) {
  // These tests match the cases where dbx_lookup_type answers with the scratch slot, so the two
  // must change together. Negative indexes name the shared predefined types, which a definition
  // must not overwrite.
  if (n.file < 0 || n.index < 0 || size_t(n.index) >= largest_table_index()) return false;
  if (size_t(n.file) >= stabs().this_object_header_files.size()) return false;
  if (n.file == 0) return true;
  dbx_symfile_info *info = dbx_symfile_info_of(record);
  // A file number is local to the object being read; this maps it to the header file entry that
  // holds the table.
  const int real = stabs().this_object_header_files[size_t(n.file)];
  return info && real >= 0 && size_t(real) < info->header_files.size();
}

/// The number read at the cursor; nothing, with the cursor moved, when it is malformed.
std::optional<type_number> read_type_number(const char *&pp) {
  if (*pp != '(') {
    // A bare number belongs to file 0, so "5" reads as (0,5). The end character 0 means the number
    // stops at the first character that is not a digit, and that character is left unread.
    const huge_number index = read_huge_number(pp, 0, 0);
    if (!index.read()) return std::nullopt;
    return type_number{.file = 0, .index = int(index.value)};
  }
  ++pp;
  // In "(2,7)" the ',' and the ')' are consumed as the terminators of the two numbers.
  const huge_number file = read_huge_number(pp, ',', 0);
  if (!file.read()) return std::nullopt;
  const huge_number index = read_huge_number(pp, ')', 0);
  if (!index.read()) return std::nullopt;
  return type_number{.file = int(file.value), .index = int(index.value)};
}

/// A copy that lives as long as the record, with a zero after it.
std::string_view obstack_copy(objfile &record, std::string_view text) { return record.objfile_obstack.copy(text); }

// Falls back to 32 bits, or 4 bytes, when the record has no architecture.
unsigned int_bytes(objfile &record) {
  veskarch *arch = get_objfile_arch(record);
  return unsigned(arch ? veskarch_int_bit(arch) : 32) / 8;
}
unsigned long_long_bytes(objfile &record) {
  veskarch *arch = get_objfile_arch(record);
  return unsigned(arch ? veskarch_long_long_bit(arch) : 64) / 8;
}

/// The parameter types of a method: nothing when the list is malformed.
struct method_args {
  std::vector<field> fields;
  bool varargs = false;
};
// Starts on the ',' before the first parameter, or directly on the end character, which is
// consumed. Running out of text also fails, because the closing zero is not a ','.
std::optional<method_args> read_args(const char *&pp, int end, objfile &record) {
  std::vector<type *> types;
  while (*pp != end) {
    if (*pp != ',') return std::nullopt;
    ++pp;
    // The list may carry on in the next string, and the break can come right after a comma.
    stabs_continue(pp);
    if (types.size() == max_method_args) return std::nullopt;
    types.push_back(read_type(pp, record));
  }
  ++pp;
  method_args result;
  if (types.empty()) {
    complaint(symfile_complaints(), "Invalid (empty) method arguments");
    return result;
  }
  // A closing void marks a fixed parameter list and is not a parameter itself. A list of int and
  // void gives one parameter; a list of int alone gives one parameter and varargs.
  if (types.back()->code() != TYPE_CODE_VOID)
    result.varargs = true;
  else
    types.pop_back();
  for (type *t : types) result.fields.push_back(field{.type = t});
  return result;
}

/// After 'e': the enumerators, each name ':' value ','; up to ';'.
type *read_enum_type(const char *&pp, type *t, objfile &record) {
  // A leading '-' introduces a prefix that is skipped up to and including its ':'.
  if (*pp == '-') {
    while (*pp && *pp != ':') ++pp;
    if (*pp == ':') ++pp;
  }
  struct enumerator {
    std::string_view name;
    int64_t value;
  };
  // Collected first, because the field list is allocated with its final size. The type itself is
  // not changed until the whole list has been read.
  std::vector<enumerator> enumerators;
  bool unsigned_enum = true;
  const enum language language = stabs_current_language();
  while (*pp && *pp != ';' && *pp != ',') {
    stabs_continue(pp);
    const char *p = pp;
    while (*p && *p != ':') ++p;
    if (*p != ':') return error_type(pp, record);
    // The symbol and the field share this copy, which must outlive the text being read.
    const std::string_view name = obstack_copy(record, {pp, size_t(p - pp)});
    pp = p + 1;
    const huge_number number = read_huge_number(pp, ',', 0);
    if (!number.read()) return error_type(pp, record);
    const int64_t n = number.value;
    // Each enumerator also becomes a constant symbol in the file's list, besides being a field of
    // the type. Its type pointer can be set now, since the type object is completed in place
    // below.
    symbol *sym = allocate_symbol(record);
    symbol_set_language(sym->ginfo, language);
    symbol_set_names(sym->ginfo, name, false, record);
    sym->aclass_index = LOC_CONST;
    sym->domain = VAR_DOMAIN;
    sym->ginfo.value.ivalue = n;
    // A single negative value makes the whole enumeration signed.
    if (n < 0) unsigned_enum = false;
    if (stabs().builder) stabs().builder->add_symbol_to_list(sym, &stabs().builder->file_symbols);
    sym->type = t;
    enumerators.push_back({name, n});
  }
  if (*pp == ';') ++pp;
  // The size is that of the target's int, whatever the values are, and it is then passed on to the
  // other variants in the type's chain.
  t->length = int_bytes(record);
  set_length_in_type_chain(t);
  t->main_type->code = TYPE_CODE_ENUM;
  // An earlier cross reference may have left this same object marked as a stub.
  t->main_type->flag_stub = false;
  t->main_type->flag_unsigned = unsigned_enum;
  field_list &fields = allocate_fields(*t->main_type, enumerators.size());
  for (size_t i = 0; i < enumerators.size(); ++i) {
    field &f = fields[i];
    f.name = enumerators[i].name;
    f.loc_kind = FIELD_LOC_KIND_ENUMVAL;
    f.loc.enumval = enumerators[i].value;
  }
  return t;
}

/// After 'b': a Sun builtin integer.
type *read_sun_builtin_type(const char *&pp, objfile &record) {
  bool unsigned_type = false, boolean_type = false;
  switch (*pp) {
  case 's': break;
  case 'u': unsigned_type = true; break;
  default: return error_type(pp, record);
  }
  ++pp;
  if (*pp == 'c') ++pp;
  if (*pp == 'b') {
    boolean_type = true;
    ++pp;
  }
  // Of the three numbers only the last, the size in bits, counts.
  if (!read_huge_number(pp, ';', 0).read()) return error_type(pp, record);
  if (!read_huge_number(pp, ';', 0).read()) return error_type(pp, record);
  // The last number may lack its ';', so it is read without a terminator and the ';' is skipped
  // separately.
  const huge_number width = read_huge_number(pp, 0, 0);
  const int64_t nbits = width.value;
  if (!width.read() || nbits < 0 || nbits > 1024) return error_type(pp, record);
  if (*pp == ';') ++pp;
  // A width of zero bits stands for void, which is given length 1 here as in the predefined table.
  if (nbits == 0) return init_type(TYPE_CODE_VOID, 1, 0, nullptr, &record);
  return init_type(boolean_type ? TYPE_CODE_BOOL : TYPE_CODE_INT, unsigned(nbits / 8),
                   unsigned_type ? TYPE_FLAG_UNSIGNED : 0, nullptr, &record);
}

/// After 'R': a Sun floating type.
type *read_sun_floating_type(const char *&pp, objfile &record) {
  const huge_number kind = read_huge_number(pp, ';', 0);
  if (!kind.read()) return error_type(pp, record);
  const int64_t details = kind.value;
  const huge_number size = read_huge_number(pp, ';', 0);
  const int64_t nbytes = size.value;
  if (!size.read() || nbytes < 0 || nbytes > 64) return error_type(pp, record);
  if (details == 3 || details == 4 || details == 5) {
    type *t = init_type(TYPE_CODE_COMPLEX, unsigned(nbytes), 0, nullptr, &record);
    t->main_type->target_type = init_type(TYPE_CODE_FLT, unsigned(nbytes / 2), 0, nullptr, &record);
    return t;
  }
  return init_type(TYPE_CODE_FLT, unsigned(nbytes), 0, nullptr, &record);
}

/// A range of N2 to N3 over INDEX_TYPE: for a self-subrange, int; when none was defined in place, the type that
/// RANGENUMS numbers.
type *true_range_type(type_number rangenums, bool self_subrange, type *index_type, int64_t n2, int64_t n3,
                      objfile &record) {
  // A range over the very number being defined has no base to look up, so int stands in for it.
  if (self_subrange) {
    index_type = objfile_int_type(record);
  } else if (!index_type) {
    type **slot = dbx_lookup_type(rangenums, record);
    index_type = slot ? *slot : nullptr;
  }
  if (!index_type) {
    complaint(symfile_complaints(), "base type %d of range type is not defined", rangenums.index);
    index_type = objfile_int_type(record);
  }
  return create_range_type(nullptr, index_type, n2, n3);
}

/// After 'r': a range, or one of the basic types that ranges spell.
type *read_range_type(const char *&pp, type_number typenums, int type_size, objfile &record) {
  // When the number turns out to carry a definition, read_type has to see it from the number on,
  // so the cursor goes back here.
  const char *orig_pp = pp;
  const std::optional<type_number> rangenums = read_type_number(pp);
  if (!rangenums) return error_type(pp, record);
  const bool self_subrange = *rangenums == typenums;
  type *index_type = nullptr;
  if (*pp == '=') {
    pp = orig_pp;
    index_type = read_type(pp, record);
  }
  if (*pp == ';') ++pp;
  // The size attribute, when given, makes octal bounds read as two's complement numbers of that
  // width; -1 turns this off.
  const huge_number lower = read_huge_number(pp, ';', type_size);
  const huge_number upper = read_huge_number(pp, ';', type_size);
  const int64_t n2 = lower.value, n3 = upper.value;
  const int n2bits = lower.bits, n3bits = upper.bits;
  if (n2bits == -1 || n3bits == -1) return error_type(pp, record);
  // A base type defined in place rules out the basic-type spellings.
  if (index_type) return true_range_type(*rangenums, self_subrange, index_type, n2, n3, record);

  // A nonzero bit count means that a bound did not fit in 64 signed bits, so the type is judged by
  // the widths of its bounds instead of their values.
  if (n2bits != 0 || n3bits != 0) {
    int nbits = 0;
    bool signed_type = false;
    if (type_size > 0 && n2bits <= type_size && n3bits <= type_size) {
      nbits = type_size;
      // The lower bound of a signed type fills the full width, while the upper bound needs fewer
      // bits.
      signed_type = n2bits == type_size && n2bits > n3bits;
    } else if (n2 == 0 && n2bits == 0) {
      // From 0 up to 01777777777777777777777: the leading 1 counts one bit and the 21 sevens 63,
      // which makes 64 bits, an unsigned integer of 8 bytes.
      nbits = n3bits;
    } else if (n2bits == n3bits + 1 || (n2bits == 64 && n3 == std::numeric_limits<int64_t>::max() && n3bits == 0)) {
      // A signed type's lower bound takes one bit more than its upper. For 64 bits the upper bound
      // still fits, so it arrives as the largest int64_t with no bit count; that is the second
      // half of the test.
      nbits = n2bits;
      signed_type = true;
    } else {
      return error_type(pp, record);
    }
    if (nbits <= 0 || nbits > 1024) return error_type(pp, record);
    return init_type(TYPE_CODE_INT, unsigned(nbits / 8), signed_type ? 0 : TYPE_FLAG_UNSIGNED, nullptr, &record);
  }
  // A type that is a range of itself from 0 to 0 is void.
  if (self_subrange && n2 == 0 && n3 == 0) return init_type(TYPE_CODE_VOID, 1, 0, nullptr, &record);
  // An upper bound of 0 under a positive lower one spells a floating type, with the lower bound as
  // its size in bytes: "8;0" gives 8 bytes. Over itself it is a complex of two such parts, 16
  // bytes.
  if (n3 == 0 && n2 > 0) {
    if (n2 > 64) return error_type(pp, record);
    type *float_type = init_type(TYPE_CODE_FLT, unsigned(n2), 0, nullptr, &record);
    if (!self_subrange) return float_type;
    type *complex = init_type(TYPE_CODE_COMPLEX, unsigned(2 * n2), 0, nullptr, &record);
    complex->main_type->target_type = float_type;
    return complex;
  }
  // Must come before the general test for a negative upper bound, which would take -1 as a size of
  // one byte. Here it means an unsigned integer of the attribute's size, or of int's size without
  // one.
  if (n2 == 0 && n3 == -1) {
    const unsigned bytes = type_size > 0 ? unsigned(type_size / 8) : int_bytes(record);
    return init_type(TYPE_CODE_INT, bytes, TYPE_FLAG_UNSIGNED, nullptr, &record);
  }
  // Tested before true ranges, so that a self-subrange of 0 to 127 is a one-byte character type
  // with no stated sign.
  if (self_subrange && n2 == 0 && n3 == 127) return init_type(TYPE_CODE_INT, 1, TYPE_FLAG_NOSIGN, nullptr, &record);
  // A negative upper bound gives a size in bytes: "0;-8" is an unsigned integer of 8 bytes.
  if (n2 == 0 && n3 < 0) {
    if (n3 < -64) return error_type(pp, record);
    return init_type(TYPE_CODE_INT, unsigned(-n3), TYPE_FLAG_UNSIGNED, nullptr, &record);
  }
  if (n2 == 0) {
    // 2 to the power 8n minus one, n a power of two.
    for (unsigned bytes : {0u, 1u, 2u, 4u, 8u}) {
      // An upper bound of 255 matches one byte and 65535 two. Shifting a 64-bit value by 64 is
      // undefined, so the eight-byte limit is taken directly.
      const uint64_t top = bytes == 8 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << (8 * bytes)) - 1;
      if (uint64_t(n3) == top) return init_type(TYPE_CODE_INT, bytes, TYPE_FLAG_UNSIGNED, nullptr, &record);
    }
  }
  // The signed counterpart: "-8;0" is an integer of 8 bytes. For a range over another type this
  // holds only when the size equals the target's long long; other lower bounds leave a true range.
  if (n3 == 0 && n2 < 0 && (self_subrange || n2 == -int64_t(long_long_bytes(record)))) {
    if (n2 < -64) return error_type(pp, record);
    return init_type(TYPE_CODE_INT, unsigned(-n2), 0, nullptr, &record);
  }
  // Symmetric signed bounds, such as -128 to 127, where -127 - 1 = -128, give one byte. Bounds of
  // this shape with another upper limit fall through to a true range.
  if (n2 == -n3 - 1) {
    if (n3 == 0x7f) return init_type(TYPE_CODE_INT, 1, 0, nullptr, &record);
    if (n3 == 0x7fff) return init_type(TYPE_CODE_INT, 2, 0, nullptr, &record);
    if (n3 == 0x7fffffff) return init_type(TYPE_CODE_INT, 4, 0, nullptr, &record);
  }

  return true_range_type(*rangenums, self_subrange, index_type, n2, n3, record);
}

/// After 'a': 'r' index ';' low ';' high ';' element.
type *read_array_type(const char *&pp, type *t, objfile &record) {
  if (*pp != 'r') return error_type(pp, record);
  ++pp;
  type *index_type = read_type(pp, record);
  if (*pp != ';') return error_type(pp, record);
  ++pp;
  bool adjustable = false;
  // A bound that starts with neither a digit nor '-' has a letter before its number. The letter is
  // skipped, and the number is read just to move the cursor on.
  if (!(*pp >= '0' && *pp <= '9') && *pp != '-') {
    if (*pp) ++pp;
    adjustable = true;
  }
  const huge_number low = read_huge_number(pp, ';', 0);
  if (!low.read()) return error_type(pp, record);
  int64_t lower = low.value;
  if (!(*pp >= '0' && *pp <= '9') && *pp != '-') {
    if (*pp) ++pp;
    adjustable = true;
  }
  const huge_number high = read_huge_number(pp, ';', 0);
  if (!high.read()) return error_type(pp, record);
  int64_t upper = high.value;
  type *element_type = read_type(pp, record);
  // Giving the array the slot's object here would close a loop in the target chain, so the object
  // is not passed on.
  if (target_chain_reaches(element_type, t) || target_chain_reaches(index_type, t)) {
    complaint(symfile_complaints(), "array type is defined through itself at symtab pos %d", stabs().symnum);
    t = nullptr;
  }
  // With either bound adjustable the extent is unknown, and both bounds are replaced by the empty
  // range 0 to -1.
  if (adjustable) {
    lower = 0;
    upper = -1;
  }
  type *range = create_range_type(nullptr, index_type, lower, upper);
  return create_array_type(t, element_type, range);
}

/// After 'x': a cross reference to a structure, union or enumeration by its tag.
type *read_cross_reference(const char *&pp, type_number typenums, objfile &record) {
  type_code code;
  switch (*pp) {
  case 's': code = TYPE_CODE_STRUCT; break;
  case 'u': code = TYPE_CODE_UNION; break;
  case 'e': code = TYPE_CODE_ENUM; break;
  default:
    complaint(symfile_complaints(), "Unrecognized cross-reference type `%c'", *pp);
    code = TYPE_CODE_STRUCT;
    break;
  }
  if (*pp) ++pp;
  const char *p = std::strchr(pp, ':');
  if (!p) return error_type(pp, record);
  // A template name may hold qualified names: it ends at the first ':' outside its angle brackets.
  for (const char *q = pp; q < p; ++q)
    if (*q == '<') {
      // A first ':' that is not doubled ends the name even after a '<'. Otherwise it belongs to a
      // "::", and the name is scanned again from the '<': in "foo<a::b>:" the colons at depth 1
      // are passed over and the last one ends it.
      if (p[1] != ':') break;
      int nesting = 0;
      for (p = q; *p; ++p) {
        if (*p == '<')
          ++nesting;
        else if (*p == '>')
          --nesting;
        else if (*p == ':' && nesting == 0)
          break;
      }
      if (*p != ':') return error_type(pp, record);
      break;
    }
  std::string name(pp, size_t(p - pp));
  // The canonical spelling lets the comparison below match a definition whose name was written
  // with other spacing or form.
  if (stabs_current_language() == language_cplus)
    if (std::optional<std::string> canonical = installed_cplus_name_services().canonicalize_string(name))
      name = std::move(*canonical);
  pp = p + 1;
  // If the file has already defined a type of this tag and kind, the number takes that type
  // directly and no stub is made.
  for (pending *list = stabs_file_symbols(); list; list = list->next)
    for (int i = 0; i < list->nsyms; ++i) {
      symbol *sym = list->symbol[i];
      if (sym->aclass() == LOC_TYPEDEF && sym->domain == STRUCT_DOMAIN && sym->type->code() == code &&
          sym->ginfo.name == name) {
        if (has_own_slot(typenums, record)) *dbx_lookup_type(typenums, record) = sym->type;
        return sym->type;
      }
    }
  // A number without a slot of its own gets a fresh type, because filling in the shared object
  // behind it would alter a predefined or error type.
  type *t = dbx_alloc_type(has_own_slot(typenums, record) ? typenums : type_number{-1, -1}, record);
  // A type number defined before as another kind keeps nothing of it: an enumeration's constants are no members.
  if (t->code() != code) set_fields(*t->main_type, {});
  t->main_type->code = code;
  t->main_type->tag_name = obstack_copy(record, name);
  // The type stays a stub, queued as undefined, until its definition is found.
  t->main_type->flag_stub = true;
  add_undefined_type(t, typenums);
  return t;
}

/// 'g' T params '#': a prototyped function returning T, built through the slot. `descriptor` is the text from the 'g'
/// on, which a complaint quotes.
type *read_prototyped_function(const char *&pp, const char *descriptor, type_number typenums, objfile &record) {
  type *return_type = read_type(pp, record);
  type **slot = has_own_slot(typenums, record) ? dbx_lookup_type(typenums, record) : nullptr;
  if (slot && *slot && target_chain_reaches(return_type, *slot)) {
    complain_about_ring(typenums);
    slot = nullptr;
  }
  // The function is built before its parameters are read: reading them may grow the table and
  // leave the slot pointer dangling.
  type *func = make_function_type(return_type, slot);
  std::vector<type *> params;
  while (*pp && *pp != '#') params.push_back(read_type(pp, record));
  if (*pp == '#')
    ++pp;
  else
    complaint(symfile_complaints(), "Prototyped function type didn't end arguments with `#':\n%s", descriptor);
  // A lone void means no parameters, as in C.
  if (params.size() == 1 && params[0]->code() == TYPE_CODE_VOID) params.clear();
  field_list &fields = allocate_fields(*func->main_type, params.size());
  for (size_t i = 0; i < params.size(); ++i) fields[i].type = params[i];
  func->main_type->flag_prototyped = true;
  return func;
}

/// '#': a method type, or with '##' a stub method whose parameters come from its mangled name.
type *read_method_type(const char *&pp, type_number typenums, objfile &record) {
  if (*pp == '#') {
    ++pp;
    type *return_type = read_type(pp, record);
    if (*pp != ';')
      complaint(symfile_complaints(), "invalid (minimal) member type data format at symtab pos %d.", stabs().symnum);
    if (*pp) ++pp;
    return allocate_stub_method(return_type);
  }
  type *domain = read_type(pp, record);
  if (*pp != ',') return error_type(pp, record);
  ++pp;
  type *return_type = read_type(pp, record);
  std::optional<method_args> args = read_args(pp, ';', record);
  if (!args) return error_type(pp, record);
  // Allocated after the parts have been read, and filled in place so that earlier mentions of the
  // number see the method.
  type *t = dbx_alloc_type(has_own_slot(typenums, record) ? typenums : type_number{-1, -1}, record);
  if (target_chain_reaches(return_type, t)) {
    complain_about_ring(typenums);
    t = alloc_type(&record);
  }
  smash_to_method_type(t, domain, return_type, args->fields, args->varargs);
  return t;
}

// This just reports; the caller has to break the ring, either with a separate type or by not using
// the slot.
void complain_about_ring(type_number typenums) {
  complaint(symfile_complaints(), "type (%d,%d) is defined through itself at symtab pos %d", typenums.file,
            typenums.index, stabs().symnum);
}

type *read_type_1(const char *&pp, objfile &record) {
  type_number typenums{-1, -1};
  int type_size = -1;
  bool is_string = false, is_vector = false;

  if ((*pp >= '0' && *pp <= '9') || *pp == '(' || *pp == '-') {
    const std::optional<type_number> read = read_type_number(pp);
    if (!read) return error_type(pp, record);
    typenums = *read;
    // Without '=' this is a mention, not a definition. A type that is still blank is queued, so
    // that it can be completed once its number is defined.
    if (*pp != '=') {
      type *t = dbx_alloc_type(typenums, record);
      if (t->code() == TYPE_CODE_UNDEF) add_undefined_type(t, typenums);
      return t;
    }
    ++pp;
  }
  // A definition of a number that has no slot of its own makes a type of its own.
  if (typenums.file != -1 && !has_own_slot(typenums, record)) {
    // Called for its complaint about a number out of range; the result is not needed. From here on
    // the definition is treated as unnumbered.
    dbx_lookup_type(typenums, record);
    typenums = {-1, -1};
  }

  // Attributes ("@s" and a size in bits, "@S" for a string, "@V" for a vector, each ending at ';') come before the
  // descriptor of the type they qualify; an '@' before a type number is the descriptor of a pointer to a member.
  while (pp[0] == '@' && !starts_type_number(pp[1])) {
    ++pp;
    // An attribute runs to its ';' whatever it holds, so unknown ones are skipped whole.
    const char *end = std::strchr(pp, ';');
    if (!end) return error_type(pp, record);
    switch (*pp) {
    case 's': {
      const char *p = pp + 1;
      const huge_number size = read_huge_number(p, ';', 0);
      // Sizes outside 1 to 2^20 bits count as not given.
      type_size = size.read() && size.value >= 1 && size.value <= (int64_t{1} << 20) ? int(size.value) : -1;
      break;
    }
    case 'S': is_string = true; break;
    case 'V': is_vector = true; break;
    default: break;
    }
    pp = end + 1;
  }
  const char descriptor = *pp;
  // At the end of the text the cursor must stay on the closing zero.
  if (descriptor) ++pp;
  type *result = nullptr;
  // Looks the slot up anew at each call, since reading a nested type may have grown the table and
  // moved its slots.
  const auto slot = [&]() { return typenums.file == -1 ? nullptr : dbx_lookup_type(typenums, record); };
  // The slot's type, when there is one, becomes the new type: never one that the new type leads back to.
  const auto slot_for = [&](type *target) -> type ** {
    type **s = slot();
    if (s && *s && target_chain_reaches(target, *s)) {
      complain_about_ring(typenums);
      return nullptr;
    }
    return s;
  };
  // Every way of starting a type number is one case: this type is another one, by number.
  switch (starts_type_number(descriptor) ? '0' : descriptor) {
  case '0': {
    // The descriptor is the first character of the other type's number, so the cursor steps back
    // to let read_type see all of it.
    --pp;
    // Allocated before the target is read, so that a definition such as "1=1" meets the same
    // object and is recognized as void below.
    type *t = dbx_alloc_type(typenums, record);
    t->main_type->code = TYPE_CODE_TYPEDEF;
    type *m = read_type(pp, record);
    if (m != t && target_chain_reaches(m, t)) {
      // The type is taken as defined as itself.
      complain_about_ring(typenums);
      m = t;
    }
    if (m == t) {
      t->main_type->code = TYPE_CODE_VOID;
      t->main_type->target_type = nullptr;
      t->main_type->flag_target_stub = false;
      t->length = 1;
    } else if (type_size < 1 && !is_string) {
      // A plain alias stays a typedef to its target, and the target may still be incomplete at
      // this point.
      t->main_type->flag_target_stub = true;
      t->main_type->target_type = m;
      return t;
    } else {
      // With a size or string attribute the type must stand apart from its target, because the
      // length set at the end may differ. The names belong to the target and are cleared.
      replace_type(t, m);
      t->main_type->name = {};
      t->main_type->tag_name = {};
    }
    result = t;
    break;
  }
  case '*':
  case '&':
  case 'f': {
    // The target is read before the slot is looked up, which keeps the slot pointer valid for the
    // call that uses it.
    type *target = read_type(pp, record);
    type **into = slot_for(target);
    result = descriptor == '*'   ? make_pointer_type(target, into)
             : descriptor == '&' ? make_reference_type(target, into)
                                 : make_function_type(target, into);
    break;
  }
  case 'g': result = read_prototyped_function(pp, pp - 1, typenums, record); break;
  case 'k': {
    type *target = read_type(pp, record);
    // The target's volatile flag is carried over, so "kB1" is both const and volatile; 'B' below
    // does the same with const.
    result = make_cv_type(true, (target->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) != 0, target, slot_for(target));
    break;
  }
  case 'B': {
    type *target = read_type(pp, record);
    result = make_cv_type((target->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0, true, target, slot_for(target));
    break;
  }
  case '#': result = read_method_type(pp, typenums, record); break;
  case '@': {
    // A pointer to a member: the attributes before the descriptor were read above.
    type *domain = read_type(pp, record);
    if (*pp != ',') return error_type(pp, record);
    ++pp;
    type *member = read_type(pp, record);
    result = dbx_alloc_type(typenums, record);
    if (target_chain_reaches(member, result)) {
      complain_about_ring(typenums);
      result = alloc_type(&record);
    }
    smash_to_memberptr_type(result, domain, member);
    break;
  }
  case 'a': {
    // The slot is filled before the components are read, so a mention of this number inside them
    // finds this object.
    type *t = dbx_alloc_type(typenums, record);
    result = read_array_type(pp, t, record);
    // The code is checked because a failed read returns the shared error type, which must not be
    // changed.
    if (is_string && result->code() == TYPE_CODE_ARRAY) result->main_type->code = TYPE_CODE_STRING;
    if (is_vector && result->code() == TYPE_CODE_ARRAY) make_vector_type(result);
    break;
  }
  case 'S': {
    type *domain = read_type(pp, record);
    result = create_set_type(nullptr, domain);
    // The set type is a new object, so the slot is pointed at it; the range and Sun readers below
    // work the same way.
    if (type **s = slot()) *s = result;
    break;
  }
  case 'e': result = read_enum_type(pp, dbx_alloc_type(typenums, record), record); break;
  case 'r':
    result = read_range_type(pp, typenums, type_size, record);
    if (type **s = slot()) *s = result;
    break;
  case 'b':
    result = read_sun_builtin_type(pp, record);
    if (type **s = slot()) *s = result;
    break;
  case 'R':
    result = read_sun_floating_type(pp, record);
    if (type **s = slot()) *s = result;
    break;
  case 'x': result = read_cross_reference(pp, typenums, record); break;
  case 's':
  case 'u':
    // The structure's object exists in its slot before the body is read, which lets members point
    // back to it by number.
    result = read_struct_type(pp, dbx_alloc_type(typenums, record),
                              descriptor == 's' ? TYPE_CODE_STRUCT : TYPE_CODE_UNION, record);
    break;
  default:
    // Steps back so that error_type scans the unknown character too; it may be the mark that
    // continues the string.
    if (descriptor) --pp;
    return error_type(pp, record);
  }
  if (!result) {
    warning("VESK internal error, type is NULL in stabsread.");
    return objfile_error_type(record);
  }
  // The size is rounded up to whole bytes, so 12 bits give (12 + 7) / 8 = 2. The shared error type
  // and types owned by something other than this record keep their length.
  if (type_size != -1 && result != objfile_error_type(record) && result->owner_objfile() == &record)
    result->length = unsigned((type_size + 7) / 8);
  return result;
}

} // namespace

// A type reaches itself at step 0. The step limit ends the walk on a chain that already loops
// without meeting the wanted type, and the answer is then false.
bool target_chain_reaches(type *from, type *to) {
  for (int steps = 0; from && steps < max_type_depth * 8; ++steps) {
    if (from == to) return true;
    from = from->target();
  }
  return false;
}

void register_predefined_type_key() { rs6000_builtin_type_data(); }

// One state for the whole program, built on first use; the number tables, the nesting depth and
// the undefined lists all live in it.
stabs_state &stabs() {
  static stabs_state state;
  return state;
}

void stabs_continue(const char *&pp) {
  // A chain of empty continuations ends with the table.
  while (is_continuation(pp) && stabs().next_symbol_text_func) {
    // The cursor jumps to another string, so pointers kept into the old text must not be compared
    // with it afterwards. With no further string it stays on the continuation mark.
    const char *next = stabs().next_symbol_text_func();
    if (!next) return;
    pp = next;
  }
}

// Reads decimal, or octal after a leading 0. Bits of -1 means malformed; another nonzero count
// means the number was too large for its value and gives its width instead. A wrong terminator or
// too many bits leaves the cursor where it was.
huge_number read_huge_number(const char *&pp, int end, int twos_complement_bits) {
  const char *p = pp;
  int sign = 1, radix = 10;
  if (*p == '-') {
    sign = -1;
    ++p;
  }
  if (*p == '0') {
    radix = 8;
    // Leading zeros are dropped so that the bit count starts at the first significant digit. A
    // plain "0" has no digits left and gives 0.
    ++p;
    while (*p == '0') ++p;
  }
  const bool twos_complement_representation = radix == 8 && sign == 1 && twos_complement_bits > 0;
  bool negative_octal = false;
  if (twos_complement_representation) {
    size_t len = 0;
    while (p[len] >= '0' && p[len] <= '7') ++len;
    const size_t width = size_t(twos_complement_bits);
    // The number is negative when it has enough digits to reach the sign bit and that bit is set.
    // For 16 bits, 0177777 has six digits, more than 16 / 3 = 5, and the sign is bit 0 of the
    // first digit, which is set.
    if (len > width / 3 || (width % 3 == 0 && len == width / 3)) {
      const int sign_bit = (twos_complement_bits % 3 + 2) % 3;
      negative_octal = len > 0 && ((*p - '0') & (1 << sign_bit)) != 0;
    }
  }
  const uint64_t upper_limit = uint64_t(std::numeric_limits<int64_t>::max()) / unsigned(radix);
  uint64_t n = 0;
  bool overflow = false;
  int nbits = 0;
  for (;; ++p) {
    const int c = *p;
    if (!(c >= '0' && c < '0' + radix)) break;
    // Tested before multiplying, so the product cannot wrap around 64 bits. Digits after an
    // overflow are still scanned, and in octal still counted.
    if (n > upper_limit)
      overflow = true;
    else
      n = n * unsigned(radix) + unsigned(c - '0');
    if (radix == 8) {
      // The first digit adds just the bits it needs and each later one adds three: 0377 counts 2 +
      // 3 + 3 = 8.
      if (nbits == 0) {
        if (c == '1')
          nbits = 1;
        else if (c == '2' || c == '3')
          nbits = 2;
        else if (c != '0')
          nbits = 3;
      } else {
        nbits += 3;
      }
    }
  }
  // The end of the text is accepted in place of the terminator; another character makes the number
  // malformed. With an end of 0 the stopping character is not examined.
  if (end) {
    if (*p == end)
      ++p;
    else if (*p != 0)
      return {.bits = -1};
  }
  if (radix == 8 && twos_complement_bits > 0 && nbits > twos_complement_bits) return {.bits = -1};
  pp = p;
  // Decimal digits are not counted in bits, so a decimal overflow can only be reported as
  // malformed. A minus sign adds one bit to an octal count.
  if (overflow) return {.bits = nbits == 0 ? -1 : nbits + (sign == -1 ? 1 : 0)};
  // Subtracting two to the width yields the signed value: for 8 bits, 0377 is 255 - 256 = -1.
  if (negative_octal && twos_complement_bits < 64) return {.value = int64_t(n) - (int64_t{1} << twos_complement_bits)};
  if (negative_octal) return {.value = int64_t(n)};
  return {.value = int64_t(n) * sign};
}

// Gives null only for file -1, the mark of an unnumbered type. Numbers it cannot resolve to a
// table get the scratch slot, whose content the next such call replaces, so the pointer should be
// used at once.
type **dbx_lookup_type(type_number n, objfile &record) {
  stabs_state &state = stabs();
  if (n.file == -1) return nullptr;
  // Negative indexes pass this test when the file is valid; they name predefined types and are
  // handled next.
  if (n.file < 0 || size_t(n.file) >= state.this_object_header_files.size() ||
      (n.index >= 0 && size_t(n.index) >= largest_table_index())) {
    complaint(symfile_complaints(), "Invalid symbol data: type number (%d,%d) out of range at symtab pos %d.", n.file,
              n.index, state.symnum);
    scratch_slot = objfile_error_type(record);
    return &scratch_slot;
  }
  if (n.index < 0) {
    scratch_slot = rs6000_builtin_type(n.index, record);
    return &scratch_slot;
  }
  if (n.file == 0) {
    grow_to_fit(state.type_vector, size_t(n.index), 160);
    return &state.type_vector[size_t(n.index)];
  }
  const int real = state.this_object_header_files[size_t(n.file)];
  dbx_symfile_info *info = dbx_symfile_info_of(record);
  if (!info || real < 0 || size_t(real) >= info->header_files.size()) {
    warning("VESK internal error: bad real_filenum");
    scratch_slot = objfile_error_type(record);
    return &scratch_slot;
  }
  std::vector<type *> &vector = info->header_files[size_t(real)].vector;
  grow_to_fit(vector, size_t(n.index), 10);
  return &vector[size_t(n.index)];
}

// An existing type is returned as it is, even if already defined. For shared numbers the scratch
// slot holds a predefined or error type, so callers that fill in the result must first rule these
// out.
type *dbx_alloc_type(type_number n, objfile &record) {
  if (n.file == -1) return alloc_type(&record);
  type **slot = dbx_lookup_type(n, record);
  if (*slot) return *slot;
  type *t = alloc_type(&record);
  *dbx_lookup_type(n, record) = t;
  return t;
}

type *error_type(const char *&pp, objfile &record) {
  complaint(symfile_complaints(), "couldn't parse type; debugger out of date?");
  for (;;) {
    const char *start = pp;
    while (*pp) ++pp;
    // A string ending in a backslash or '?' carries on in the next one, which must be consumed
    // too. The first test keeps pp[-1] from reaching before the text.
    if (pp == start || (pp[-1] != '\\' && pp[-1] != '?')) break;
    if (!stabs().next_symbol_text_func) break;
    const char *next = stabs().next_symbol_text_func();
    if (!next) break;
    pp = next;
    if (!*pp) break;
  }
  return objfile_error_type(record);
}

void add_undefined_type(type *t, type_number typenums) {
  // A tagged type can be matched to its definition by name; one without a tag needs its number
  // kept alongside.
  if (!t->main_type->tag_name.empty())
    stabs().undef_types.push_back(t);
  else
    stabs().noname_undefs.push_back({typenums, t});
}

void set_length_in_type_chain(type *t) {
  // The chain is a ring of variants of one type, so the walk ends on returning to t. A variant
  // with no length takes this one; a differing length is reported and left alone.
  for (type *n = t->chain; n != t; n = n->chain) {
    if (n->length == 0)
      n->length = t->length;
    else if (n->length != t->length)
      complain_about_struct_wipeout(n);
  }
}

void complain_about_struct_wipeout(type *t) {
  std::string_view name, kind;
  if (!t->main_type->tag_name.empty()) {
    name = t->main_type->tag_name;
    kind = t->code() == TYPE_CODE_STRUCT  ? "struct "
           : t->code() == TYPE_CODE_UNION ? "union "
           : t->code() == TYPE_CODE_ENUM  ? "enum "
                                          : "";
  } else {
    name = t->name().empty() ? "<unknown>" : t->name();
  }
  complaint(symfile_complaints(), "struct/union type gets multiply defined: %s%s", kind, name);
}

type *read_type(const char *&pp, objfile &record) {
  stabs_state &state = stabs();
  // Descriptors nest by recursion, so without a limit a long run of '*' could exhaust the stack.
  if (state.type_depth >= max_type_depth) {
    complaint(symfile_complaints(), "stabs type nested too deeply at symtab pos %d", state.symnum);
    return error_type(pp, record);
  }
  ++state.type_depth;
  // The destructor lowers the depth on each way out, including an exception.
  struct leave {
    ~leave() { --stabs().type_depth; }
  } leave;
  return read_type_1(pp, record);
}

} // namespace vesk
