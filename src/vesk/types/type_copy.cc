/*
 * Rebuilds the graph of types owned by an object file in the storage of its architecture, and
 * prints such a graph as indented text. Copying walks depth first through fields, targets, base
 * types and language-specific records; one table passed through the recursive calls makes shared
 * and cyclic references meet the same copy. Dumping follows similar links in a dumper object,
 * whose list of visited types keeps a class that refers to itself from being printed without end.
 * The two halves share no state.
 */
#include "vesk/types/type_copy.h"

#include "libquarn/floatformat.h"
#include "libquarn/objalloc.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <vector>

namespace vesk {

// The table starts empty. Passing one table to several copies for the same owner lets types they
// have in common share one copy; a fresh table makes new ones.
copied_types create_copied_types_hash(objfile *owner) { return copied_types{.owner = owner}; }

// For struct node { node *next; } the call on node records its copy, recurses into the pointer
// type of next, and from there into node again, which is now found in the table, so the new
// pointer points to the new node. The table is keyed by type node and not by main_type, so two
// qualified variants of one type give two separate copies. The chain and the cached pointer and
// reference types of the original are not carried over.
type *copy_type_recursive(objfile *owner, type *t, copied_types &table) {
  if (!t->main_type->flag_objfile_owned) return t;
  // A type that belongs to another object file stops the copy here, since the table holds the
  // copies of one owner.
  vesk_assert(t->owner_objfile() == owner);
  if (auto found = table.copies.find(t); found != table.copies.end()) return found->second;

  type *copy = alloc_type_arch(get_type_arch(t));
  // Recorded before anything is copied, so that the type's references back to itself find the copy.
  table.copies.emplace(t, copy);
  const main_type &old = *t->main_type;
  main_type &m = *copy->main_type;
  // The assignment below overwrites the whole record, the owner included, so the architecture is
  // saved first and put back after it.
  veskarch *const arch = copy->main_type->owner.arch;
  // After this the copy still refers to the object file's texts, fields, bounds and types.
  // Whatever points into that storage has to be replaced below; a pointer member added to
  // main_type needs a step of its own here.
  m = old;
  // The flag tells which member of owner is valid, so it has to change together with owner.arch.
  m.flag_objfile_owned = false;
  m.owner.arch = arch;
  // A field number kept apart is in the old owner's storage: the copy keeps its own.
  m.set_vptr_fieldno(old.vptr_fieldno());
  m.name = type_owned_text(copy, old.name);
  m.tag_name = type_owned_text(copy, old.tag_name);
  // Qualifiers and length belong to the type node and not to main_type, so the assignment above
  // did not bring them.
  copy->instance_flags = t->instance_flags;
  copy->length = t->length;

  // The copy gets an array of its own before the loop fills it. The counts and contents are read
  // from the old record, not from the new one.
  allocate_fields(m, old.fields.size());
  for (size_t i = 0; i < old.fields.size(); ++i) {
    const field &from = old.fields[i];
    field &to = m.fields[i];
    to.artificial = from.artificial;
    to.bitsize = from.bitsize;
    // A field may have no type. For the others the recursion may come back to the type being
    // copied, and then returns the record already in the table.
    if (from.type != nullptr) to.type = copy_type_recursive(owner, from.type, table);
    to.name = type_owned_text(copy, from.name);
    to.loc_kind = from.loc_kind;
    // loc_kind says which member of loc holds the value. Positions, enumerator values and
    // addresses are plain numbers; a physical name is a pointer to text, which has to be copied,
    // and null stays null.
    switch (from.loc_kind) {
    case FIELD_LOC_KIND_BITPOS: to.loc.bitpos = from.loc.bitpos; break;
    case FIELD_LOC_KIND_ENUMVAL: to.loc.enumval = from.loc.enumval; break;
    case FIELD_LOC_KIND_PHYSADDR: to.loc.physaddr = from.loc.physaddr; break;
    case FIELD_LOC_KIND_PHYSNAME:
      to.loc.physname = from.loc.physname == nullptr ? nullptr : type_owned_text(copy, from.loc.physname).data();
      break;
    default: internal_error(__FILE__, __LINE__, "Unexpected type field location kind: %d", int(from.loc_kind));
    }
  }
  // The copied record still points at the old bounds, so they are duplicated by value in the
  // copy's storage.
  if (old.code == TYPE_CODE_RANGE && old.bounds() != nullptr) {
    m.set_bounds(type_storage(copy).make<range_bounds>(*old.bounds()));
  }
  if (old.target_type != nullptr) m.target_type = copy_type_recursive(owner, old.target_type, table);
  // This may lead back to the type itself, as when a class holds its own virtual-table pointer;
  // the table then supplies the copy.
  if (old.vptr_basetype() != nullptr) m.set_vptr_basetype(copy_type_recursive(owner, old.vptr_basetype(), table));

  switch (old.type_specific_field) {
  case TYPE_SPECIFIC_CPLUS_STUFF: {
    // Methods, typedefs and template arguments stay behind; which fields are base classes does not.
    m.type_specific.cplus_stuff = &cplus_struct_default;
    // Read through the old record, because the copy's pointer has just been reset to the default.
    const cplus_struct_type &from = *old.type_specific.cplus_stuff;
    // The default record is shared between types and must not be written to. A class with bases
    // therefore gets a record of its own, while one without bases keeps the default.
    if (from.n_baseclasses != 0) {
      cplus_struct_type &to = allocate_cplus_struct_type(copy);
      to.n_baseclasses = from.n_baseclasses;
      to.virtual_field_bits = from.virtual_field_bits;
      to.private_field_bits = from.private_field_bits;
      to.protected_field_bits = from.protected_field_bits;
    }
    break;
  }
  case TYPE_SPECIFIC_FUNC:
    // The tail-call sites belong to the object file.
    m.type_specific.func_stuff = type_storage(copy).make<func_type>();
    // Without a record in the original, the new one keeps the calling convention it was created
    // with.
    if (old.type_specific.func_stuff != nullptr)
      m.type_specific.func_stuff->calling_convention = old.type_specific.func_stuff->calling_convention;
    break;
  case TYPE_SPECIFIC_OMBRIN_STUFF:
    if (old.type_specific.ombrin_descriptive_type != nullptr)
      m.type_specific.ombrin_descriptive_type =
          copy_type_recursive(owner, old.type_specific.ombrin_descriptive_type, table);
    break;
  // For the remaining kinds the value brought by the assignment stays as it is; a floating-point
  // type thus shares its pair of formats with the original.
  default: break;
  }
  return copy;
}

namespace {

// Indexed by the value of the type code, so the entries must stand in the order of the
// enumeration. The range check in dump ends at TYPE_CODE_NAMESPACE; a code added after it needs
// both an entry here and a new limit there.
const char *const type_code_names[] = {
    "TYPE_CODE_UNDEF",  "TYPE_CODE_PTR",       "TYPE_CODE_ARRAY",     "TYPE_CODE_STRUCT",    "TYPE_CODE_UNION",
    "TYPE_CODE_ENUM",   "TYPE_CODE_FLAGS",     "TYPE_CODE_FUNC",      "TYPE_CODE_INT",       "TYPE_CODE_FLT",
    "TYPE_CODE_VOID",   "TYPE_CODE_SET",       "TYPE_CODE_RANGE",     "TYPE_CODE_STRING",    "TYPE_CODE_ERROR",
    "TYPE_CODE_METHOD", "TYPE_CODE_METHODPTR", "TYPE_CODE_MEMBERPTR", "TYPE_CODE_REF",       "TYPE_CODE_CHAR",
    "TYPE_CODE_BOOL",   "TYPE_CODE_COMPLEX",   "TYPE_CODE_TYPEDEF",   "TYPE_CODE_NAMESPACE",
};

std::string address(const void *pointer) { return host_address_to_string(pointer); }

// Tells a missing name from an empty one: a view without data prints as <NULL>, an empty text as
// nothing between the quotes.
std::string_view or_null(std::string_view text) { return text.data() == nullptr ? "<NULL>" : text; }

// The state of one dump. The functions dump and dump_cplus call each other and share the list of
// visited types, so a class reached through a method's type is recognised too.
struct dumper {
  ui_file &stream;
  // Holds the types that have fields or methods. Others, such as integers and plain pointers, are
  // printed in full whenever they are reached.
  std::vector<const type *> seen;

  // The text goes in as an argument of "%s", so a percent sign in a type's name is printed and not
  // taken for a format.
  void line(int indent, const std::string &text) { fprintfi_filtered(indent, stream, "%s", text); }

  void dump(type *t, int indent) {
    const main_type &m = *t->main_type;
    // The type_specific member is read as a C++ record after its tag has been checked, as the
    // other kinds keep something else there.
    const cplus_struct_type *cplus =
        m.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF ? m.type_specific.cplus_stuff : nullptr;
    if (!m.fields.empty() || (cplus != nullptr && !cplus->fn_fieldlists.empty())) {
      // The search starts from the most recently added type.
      if (std::find(seen.rbegin(), seen.rend(), t) != seen.rend()) {
        line(indent, ::format("type node %s <same as already seen type>\n", address(t)));
        return;
      }
      // Recorded before any of its parts is printed, so that a member leading back to this type
      // ends at the short form above.
      seen.push_back(t);
    }
    line(indent, ::format("type node %s\n", address(t)));
    line(indent, ::format("name '%s' (%s)\n", or_null(m.name), address(m.name.data())));
    line(indent, ::format("tagname '%s' (%s)\n", or_null(m.tag_name), address(m.tag_name.data())));
    // Held as an int so that a value outside the enumeration can be checked at both ends before it
    // indexes the table.
    const int code = m.code;
    line(indent, ::format("code 0x%x (%s)\n", code,
                          code >= 0 && code <= TYPE_CODE_NAMESPACE ? type_code_names[code] : "UNKNOWN TYPE CODE"));
    line(indent, ::format("length %d\n", int(t->length)));
    if (m.flag_objfile_owned)
      line(indent, ::format("objfile %s\n", address(m.owner.objfile)));
    else
      line(indent, ::format("veskarch %s\n", address(m.owner.arch)));
    line(indent, ::format("target_type %s\n", address(m.target_type)));
    if (m.target_type != nullptr) dump(m.target_type, indent + 2);
    // These links are printed as addresses and not followed. Neither int nor int * has fields, so
    // neither is remembered, and going from one to its pointer type and back through target_type
    // would never end.
    line(indent, ::format("pointer_type %s\n", address(t->pointer_type())));
    line(indent, ::format("reference_type %s\n", address(t->reference_type())));
    line(indent, ::format("type_chain %s\n", address(t->chain)));

    std::string text = ::format("instance_flags 0x%x", t->instance_flags);
    // The hexadecimal value shows all the bits, and the names of those in this table follow it.
    const std::pair<int, const char *> instance_names[] = {
        {TYPE_INSTANCE_FLAG_CONST, " TYPE_FLAG_CONST"},
        {TYPE_INSTANCE_FLAG_VOLATILE, " TYPE_FLAG_VOLATILE"},
        {TYPE_INSTANCE_FLAG_CODE_SPACE, " TYPE_FLAG_CODE_SPACE"},
        {TYPE_INSTANCE_FLAG_DATA_SPACE, " TYPE_FLAG_DATA_SPACE"},
        {TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1, " TYPE_FLAG_ADDRESS_CLASS_1"},
        {TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2, " TYPE_FLAG_ADDRESS_CLASS_2"},
        {TYPE_INSTANCE_FLAG_RESTRICT, " TYPE_FLAG_RESTRICT"},
    };
    for (const auto &[bit, name] : instance_names)
      if (t->instance_flags & bit) text += name;
    line(indent, text + "\n");

    text = "flags";
    // The last entry comes from the type node's instance flags, although it is printed among the
    // flags of main_type.
    const std::pair<bool, const char *> flag_names[] = {
        {m.flag_unsigned, " TYPE_FLAG_UNSIGNED"},
        {m.flag_nosign, " TYPE_FLAG_NOSIGN"},
        {m.flag_stub, " TYPE_FLAG_STUB"},
        {m.flag_target_stub, " TYPE_FLAG_TARGET_STUB"},
        {m.flag_static, " TYPE_FLAG_STATIC"},
        {m.flag_prototyped, " TYPE_FLAG_PROTOTYPED"},
        {m.flag_incomplete, " TYPE_FLAG_INCOMPLETE"},
        {m.flag_varargs, " TYPE_FLAG_VARARGS"},
        {m.flag_vector, " TYPE_FLAG_VECTOR"},
        {m.flag_fixed_instance, " TYPE_FIXED_INSTANCE"},
        {m.flag_stub_supported, " TYPE_STUB_SUPPORTED"},
        {(t->instance_flags & TYPE_INSTANCE_FLAG_NOTTEXT) != 0, " TYPE_NOTTEXT"},
    };
    for (const auto &[set, name] : flag_names)
      if (set) text += name;
    line(indent, text + "\n");

    line(indent, ::format("nfields %d %s\n", int(m.fields.size()), address(m.fields.data())));
    for (size_t i = 0; i < m.fields.size(); ++i) {
      const field &f = m.fields[i];
      // An enumerator has a value where the fields of other types have a position and a size.
      if (m.code == TYPE_CODE_ENUM)
        text = ::format("[%d] enumval %s type ", int(i), std::to_string(f.loc.enumval));
      else
        text = ::format("[%d] bitpos %d bitsize %d type ", int(i), f.loc.bitpos, int(f.bitsize));
      line(indent + 2,
           text + ::format("%s name '%s' (%s)\n", address(f.type), or_null(f.name), address(f.name.data())));
      if (f.type != nullptr) dump(f.type, indent + 4);
    }
    if (m.code == TYPE_CODE_RANGE && m.bounds() != nullptr)
      line(indent, ::format("low %s%s  high %s%s\n", std::to_string(m.bounds()->low),
                            m.bounds()->low_undefined ? " (undefined)" : "", std::to_string(m.bounds()->high),
                            m.bounds()->high_undefined ? " (undefined)" : ""));
    line(indent, ::format("vptr_basetype %s\n", address(m.vptr_basetype())));
    if (m.vptr_basetype() != nullptr) dump(m.vptr_basetype(), indent + 2);
    line(indent, ::format("vptr_fieldno %d\n", m.vptr_fieldno()));

    switch (m.type_specific_field) {
    // The tag that selects this case is the one that set cplus at the top.
    case TYPE_SPECIFIC_CPLUS_STUFF: dump_cplus(*cplus, m, indent); break;
    case TYPE_SPECIFIC_OMBRIN_STUFF:
      line(indent, ::format("ombrin_stuff %s\n", address(&m.type_specific)));
      if (m.type_specific.ombrin_descriptive_type != nullptr) dump(m.type_specific.ombrin_descriptive_type, indent + 2);
      break;
    case TYPE_SPECIFIC_FLOATFORMAT: {
      const floatformat *const *pair = m.type_specific.floatformat;
      // A missing format and one without a name print alike.
      auto name_of = [](const floatformat *format) -> std::string_view {
        return format == nullptr || format->name.empty() ? "(null)" : format->name;
      };
      if (pair == nullptr)
        line(indent, "floatformat (null)\n");
      else
        line(indent, ::format("floatformat { %s, %s }\n", name_of(pair[0]), name_of(pair[1])));
      break;
    }
    case TYPE_SPECIFIC_FUNC:
      line(indent, ::format("calling_convention %d\n",
                            m.type_specific.func_stuff ? int(m.type_specific.func_stuff->calling_convention) : 0));
      break;
    default: break;
    }
  }

  // The heading has no newline, because the bits follow on the same line.
  void bits(int indent, const char *what, const std::vector<uint8_t> &vector, int count) {
    line(indent, ::format("%s (%d bits at *%s)", what, count, address(vector.data())));
    print_bit_vector(vector, count, stream);
    fputs_filtered("\n", stream);
  }

  void dump_cplus(const cplus_struct_type &cplus, const main_type &m, int indent) {
    line(indent, ::format("cplus_stuff %s\n", address(&cplus)));
    line(indent, ::format("n_baseclasses %d\n", int(cplus.n_baseclasses)));
    line(indent, ::format("nfn_fields %d\n", int(cplus.fn_fieldlists.size())));
    // The virtual bits count base classes; the private and protected ones count all fields, and an
    // empty vector is left out.
    if (cplus.n_baseclasses > 0) bits(indent, "virtual_field_bits", cplus.virtual_field_bits, cplus.n_baseclasses);
    if (!m.fields.empty()) {
      if (!cplus.private_field_bits.empty())
        bits(indent, "private_field_bits", cplus.private_field_bits, int(m.fields.size()));
      if (!cplus.protected_field_bits.empty())
        bits(indent, "protected_field_bits", cplus.protected_field_bits, int(m.fields.size()));
    }
    if (cplus.fn_fieldlists.empty()) return;
    line(indent, ::format("fn_fieldlists %s\n", address(cplus.fn_fieldlists.data())));
    for (size_t i = 0; i < cplus.fn_fieldlists.size(); ++i) {
      const fn_fieldlist &list = cplus.fn_fieldlists[i];
      line(indent + 2, ::format("[%d] name '%s' (%s) length %d\n", int(i), or_null(list.name),
                                address(list.name.data()), int(list.fn_fields.size())));
      for (size_t j = 0; j < list.fn_fields.size(); ++j) {
        const fn_field &f = list.fn_fields[j];
        line(indent + 4,
             ::format("[%d] physname '%s' (%s)\n", int(j), or_null(f.physname), address(f.physname.data())));
        line(indent + 8, ::format("type %s\n", address(f.type)));
        if (f.type != nullptr) {
          dump(f.type, indent + 10);
          line(indent + 8, ::format("args %s\n", address(f.type->fields().data())));
          // The parameters are the fields of the method's type, which has just been dumped, so a
          // class among them normally appears here in its short form.
          for (const field &param : f.type->fields())
            if (param.type != nullptr) dump(param.type, indent + 2);
        }
        line(indent + 8, ::format("fcontext %s\n", address(f.fcontext)));
        line(indent + 8, ::format("is_const %d\n", int(f.is_const)));
        line(indent + 8, ::format("is_volatile %d\n", int(f.is_volatile)));
        line(indent + 8, ::format("is_private %d\n", int(f.is_private)));
        line(indent + 8, ::format("is_protected %d\n", int(f.is_protected)));
        line(indent + 8, ::format("is_stub %d\n", int(f.is_stub)));
        // The stored number is two higher than the one shown: a stored 5 prints as 3.
        line(indent + 8, ::format("voffset %u\n", unsigned(f.voffset) - 2));
      }
    }
  }
};

} // namespace

// Bits beyond the end of the span print as 0, so COUNT may exceed what is stored. Bytes 0x05 and
// 0x02 with a count of 10 give " 10100000 01".
void print_bit_vector(std::span<const uint8_t> bits, int count, ui_file &stream) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i % 8 == 0) text += ' ';
    const size_t byte = size_t(i) / 8;
    text += byte < bits.size() && (bits[byte] >> (i % 8)) & 1 ? '1' : '0';
  }
  fputs_filtered(text, stream);
}

// Starts with an empty list of visited types, so a second call prints the type in full again.
void recursive_dump_type(type *t, int indent, ui_file &stream) {
  dumper d{stream, {}};
  d.dump(t, indent);
}

} // namespace vesk
