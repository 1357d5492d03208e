// The types of a COFF symbol table: a type word's derivations (pointer, function, array) around a base type, the
// records and enumerations whose members follow their tag's entry, and the pointers to records left empty in one file
// that another file's definition completes.
#include "orx/core/handle.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/coff/coff_symtab_reader.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

namespace vesk {
namespace {

// The base types of a type word.
enum coff_base_type : unsigned {
  // The values count up from zero in this order, which makes T_STRUCT 8, and decode_base_type
  // compares them with the number from the type word. No entry can be moved or dropped, not even
  // T_MOE, which has no case there and ends in the complaint.
  T_NULL,
  T_VOID,
  T_CHAR,
  T_SHORT,
  T_INT,
  T_LONG,
  T_FLOAT,
  T_DOUBLE,
  T_STRUCT,
  T_UNION,
  T_ENUM,
  T_MOE,
  T_UCHAR,
  T_USHORT,
  T_UINT,
  T_ULONG,
  T_LNGDBL
};

/// How deeply structure members may nest structures of their own before the rest is taken as empty.
constexpr int record_depth_limit = 64;

// An entry of these classes defines a record or enumeration under its own index, so decode_type
// does not follow its tag index to another entry.
bool is_tag_class(int sclass) { return sclass == C_STRTAG || sclass == C_UNTAG || sclass == C_ENTAG; }

} // namespace

// Each call peels one derivation off the type word and wraps whatever the inner word decodes to.
// The array case changes `cs` and `aux`, which belong to the caller.
type *coff_symtab_reader::decode_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux) {
  switch (coff_outer_derivation(c_type)) {
  case coff_derivation::pointer: return lookup_pointer_type(decode_type(cs, coff_inner_type(c_type), aux));
  case coff_derivation::function: return lookup_function_type(decode_type(cs, coff_inner_type(c_type), aux));
  case coff_derivation::array: {
    // Without a tag index, the auxiliary entry counts here for its dimensions alone. With the
    // count cleared, a structure or enumeration element becomes an empty record in
    // decode_base_type, not a definition whose members would be read from the walk.
    if (aux.x_tagndx == 0) cs.c_naux = 0;
    // Each array level uses the first dimension and shifts the rest down for the next. With
    // dimensions 3 and 4, the outer call takes 3 and the inner one 4: bounds 0 to 2 around an
    // element with bounds 0 to 3. A dimension of 0 gives an upper bound of -1.
    const int n = aux.x_dimen[0];
    for (size_t i = 0; i + 1 < aux.x_dimen.size(); ++i) aux.x_dimen[i] = aux.x_dimen[i + 1];
    aux.x_dimen.back() = 0;
    type *element = decode_type(cs, coff_inner_type(c_type), aux);
    type *range = create_range_type(nullptr, types().builtin_int, 0, int64_t(n) - 1);
    return create_array_type(nullptr, element, range);
  }
  case coff_derivation::none: break;
  }
  // A reference to a tag defined elsewhere in the table.
  if (cs.c_naux > 0 && aux.x_tagndx != 0) {
    const int32_t index = int32_t(aux.x_tagndx);
    // The tag's definition may not have been read yet; its slot is handed out now, and the
    // definition fills the same object later.
    if (!is_tag_class(cs.c_sclass) && index >= 0 && index < nsyms_) return coff_alloc_type(size_t(index));
    complaint(symfile_complaints(), "Symbol table entry for %s has bad tagndx value", std::string(cs.c_name));
  }
  return decode_base_type(cs, c_type & N_BTMASK, aux);
}

type *coff_symtab_reader::decode_base_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux) {
  const objfile_type &t = types();
  const auto empty_record = [&](type_code code) {
    type *made = coff_alloc_type(size_t(cs.c_symnum));
    made->main_type->code = code;
    made->main_type->name = {};
    made->length = 0;
    made->main_type->fields = {};
    return made;
  };
  switch (c_type) {
  case T_NULL:
  case T_VOID: return t.builtin_void;
  case T_CHAR: return t.builtin_char;
  case T_SHORT: return t.builtin_short;
  case T_INT: return t.builtin_int;
  case T_LONG:
    // The auxiliary size of a bit-field is its width in bits: a field of 40 bits where long has 32
    // needs the wider type.
    if (cs.c_sclass == C_FIELD && aux.x_size > unsigned(veskarch_long_bit(arch()))) return t.builtin_long_long;
    return t.builtin_long;
  case T_FLOAT: return t.builtin_float;
  case T_DOUBLE: return t.builtin_double;
  case T_LNGDBL: return t.builtin_long_double;
  case T_STRUCT:
  case T_UNION: {
    const type_code code = c_type == T_STRUCT ? TYPE_CODE_STRUCT : TYPE_CODE_UNION;
    if (cs.c_naux != 1) return empty_record(code);
    type *made = coff_read_struct_type(cs.c_symnum, aux.x_size, int(aux.x_endndx));
    // The member reader marks what it makes as a structure, so a union gets its code only here,
    // after the members are read.
    made->main_type->code = code;
    return made;
  }
  case T_ENUM:
    if (cs.c_naux != 1) return empty_record(TYPE_CODE_ENUM);
    return coff_read_enum_type(cs.c_symnum, aux.x_size, int(aux.x_endndx));
  case T_UCHAR: return t.builtin_unsigned_char;
  case T_USHORT: return t.builtin_unsigned_short;
  case T_UINT: return t.builtin_unsigned_int;
  case T_ULONG:
    if (cs.c_sclass == C_FIELD && aux.x_size > unsigned(veskarch_long_bit(arch()))) return t.builtin_unsigned_long_long;
    return t.builtin_unsigned_long;
  default: break;
  }
  complaint(symfile_complaints(), "Unexpected type for symbol %s", std::string(cs.c_name));
  return t.builtin_void;
}

// Gives one type object per table index, made on first request, so that references and the
// definition share it in whichever order they come. The slot is taken after the resize, which may
// move the vector's storage.
type *coff_symtab_reader::coff_alloc_type(size_t index) {
  if (index >= type_vector_.size()) type_vector_.resize(std::max(type_vector_.size() * 2, index * 2), nullptr);
  type *&slot = type_vector_[index];
  if (!slot) slot = alloc_type(&record_);
  return slot;
}

type *coff_symtab_reader::coff_read_struct_type(int index, int length, int lastsym) {
  // The slot exists before any member is decoded, so a member that points back to this record
  // finds the same object.
  type *made = coff_alloc_type(size_t(index));
  allocate_cplus_struct_type(made);
  made->main_type->code = TYPE_CODE_STRUCT;
  made->length = uint32_t(length);
  // A member's type can bring the walk back here through decode_type. This bounds that recursion;
  // a record past the limit keeps its length but gets no fields.
  if (record_depth_ >= record_depth_limit) return made;
  ++record_depth_;
  std::vector<field> fields;
  // The members come from the same walk as all other entries. The end index and the table size
  // stop the loop when no C_EOS entry does.
  for (bool done = false; !done && symnum_ < lastsym && symnum_ < nsyms_;) {
    auto [member, member_aux] = read_one_sym();
    switch (member.c_sclass) {
    case C_MOS:
    case C_MOU:
    case C_FIELD: {
      field f;
      f.name = saved(external_name(member.c_name));
      f.type = decode_type(member, member.c_type, member_aux);
      // An ordinary member's value is a byte offset, a bit-field's is already in bits: 12 becomes
      // bit position 96 for the first and stays 12 for the second.
      f.loc.bitpos = member.c_sclass == C_FIELD ? int32_t(member.c_value) : int32_t(member.c_value * 8);
      f.bitsize = member.c_sclass == C_FIELD ? member_aux.x_size : 0;
      fields.push_back(f);
      break;
    }
    case C_EOS: done = true; break;
    default: break;
    }
  }
  --record_depth_;
  set_fields(*made->main_type, fields);
  return made;
}

type *coff_symtab_reader::coff_read_enum_type(int index, int length, int lastsym) {
  type *made = coff_alloc_type(size_t(index));
  pending **symlist = builder_.within_function ? &builder_.local_symbols : &builder_.file_symbols;
  // Notes the list's head and fill before the constants are added, since they go in among the
  // scope's other symbols and must be told apart from them below.
  pending *const osyms = *symlist;
  const int o_nsyms = osyms ? osyms->nsyms : 0;
  for (bool done = false; !done && symnum_ < lastsym && symnum_ < nsyms_;) {
    auto [member, member_aux] = read_one_sym();
    if (member.c_sclass == C_EOS) done = true;
    if (member.c_sclass != C_MOE) continue;
    symbol *constant = allocate_symbol(record_);
    symbol_set_names(constant->ginfo, external_name(member.c_name), true, record_);
    constant->aclass_index = LOC_CONST;
    constant->domain = VAR_DOMAIN;
    // The cast restores the sign of a 32-bit value: 0xffffffff becomes -1, which later keeps the
    // enumeration from being marked unsigned.
    constant->ginfo.value.ivalue = LONGEST(int32_t(member.c_value));
    builder_.add_symbol_to_list(constant, symlist);
  }
  made->length = length > 0 ? uint32_t(length) : uint32_t(veskarch_int_bit(arch()) / 8);
  made->main_type->code = TYPE_CODE_ENUM;
  // The constants are those added since the note, taken from the newest block of the list back to the noted one.
  std::vector<field> fields;
  bool unsigned_enum = true;
  for (pending *block = *symlist; block; block = block->next) {
    // If the noted block held 10 symbols and 3 constants joined it, this visits 10 to 12. A block
    // added since then holds nothing but constants and is visited from 0.
    for (int j = block == osyms ? o_nsyms : 0; j < block->nsyms; ++j) {
      symbol *constant = block->symbol[j];
      constant->type = made;
      field f;
      f.name = constant->ginfo.name;
      f.loc_kind = FIELD_LOC_KIND_ENUMVAL;
      f.loc.enumval = constant->ginfo.value.ivalue;
      if (f.loc.enumval < 0) unsigned_enum = false;
      fields.push_back(f);
    }
    if (block == osyms) break;
  }
  set_fields(*made->main_type, fields);
  if (unsigned_enum) made->main_type->flag_unsigned = true;
  return made;
}

// Completes records left empty by other files. A typedef here that points to a record with a
// length is matched by name with the waiting typedefs, and each match leaves its chain.
void coff_symtab_reader::patch_opaque_types(symtab &s) {
  const block *static_block = s.blockvector->blocks[STATIC_BLOCK];
  if (!static_block || !static_block->dict) return;
  dict_iterator iter;
  for (symbol *real = dict_iterator_first(*static_block->dict, iter); real; real = dict_iterator_next(iter)) {
    if (real->aclass() != LOC_TYPEDEF || real->domain != VAR_DOMAIN || !real->type) continue;
    if (real->type->code() != TYPE_CODE_PTR || real->type->main_type->target_type->length == 0) continue;
    // The hash is used as an index unchecked, so it has to stay below `opaque_chains`.
    std::vector<symbol *> &chain = opaque_type_chain_[size_t(hashname(real->ginfo.name))];
    std::erase_if(chain, [&](symbol *opaque) {
      if (opaque->ginfo.name != real->ginfo.name) return false;
      type *target = opaque->type->main_type->target_type;
      const type *real_target = real->type->main_type->target_type;
      // The waiting target is filled in place, so types that already point to it see the fields:
      // its length goes from 0 to, say, 24.
      target->length = real_target->length;
      set_fields(*target->main_type, real_target->main_type->fields);
      if (!real_target->main_type->name.empty()) target->main_type->name = saved(real_target->main_type->name);
      return true;
    });
  }
}

} // namespace vesk
