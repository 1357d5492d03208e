// Stabs structures, unions and classes: the size, the base classes, the data members, the member functions with
// their overloads, and the class that holds the virtual-function table.
#include "libquarn/demangle/demangle.h"
#include "libquarn/demangle/older/operator_names.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/support/complaints.h"
#include "vesk/support/names.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <cstring>
#include <list>

namespace vesk {
namespace {

// Reads the text of one structure or union stab, left to right, into a type. read_struct_type
// passes one cursor, `pp`, through the steps, so each step must leave it where the next begins.
// Bases and data members gather in one list, bases first, and member functions in another; the
// attach functions then move both into the type. Fields are attached before the last part is read,
// because that part searches them for the virtual table pointer. A step that returns false ends
// the read, and the type's claims are trimmed to the fields it has. Visibilities stay raw stab
// characters until they become bits.
constexpr char VISIBILITY_PRIVATE = '0', VISIBILITY_PROTECTED = '1', VISIBILITY_PUBLIC = '2', VISIBILITY_IGNORE = '9';

// The visibility travels beside the field because its final place is a bit set in the C++ part of
// the type, which attach_fields_to_type fills by list position.
struct nextfield {
  int visibility = VISIBILITY_PUBLIC;
  field f;
};

struct fn_list {
  std::string_view name;
  std::vector<fn_field> fields;
};

/// The working lists of one record, in the order written.
struct field_info {
  // Base classes come first, then data members. The position here becomes the field number, so the
  // first n_baseclasses entries must be the bases.
  std::vector<nextfield> list;
  std::vector<fn_list> fnlist;
};

/// A copy that lives as long as the record, with a zero after it.
std::string_view obstack_copy(objfile &record, std::string_view text) { return record.objfile_obstack.copy(text); }

std::string_view heap_copy(objfile &record, std::string_view text) { return obstack_copy(record, text); }

// Every write to the C++ part goes through here. read_struct_type starts a type on the shared
// cplus_struct_default, and a direct write would change that default for other types too.
cplus_struct_type &cplus(type *t) { return allocate_cplus_struct_type(t); }

// Grows the set on demand, so a bit past the end is not an error. Bit 10 lands in byte 10 >> 3 = 1
// with mask 1 << (10 & 7) = 4.
void set_bit(std::vector<uint8_t> &bits, size_t i) {
  if (bits.size() <= i >> 3) bits.resize((i >> 3) + 1, 0);
  bits[i >> 3] |= uint8_t(1u << (i & 7));
}

/// Whether an object of type `outer` holds one of type `inner`: as itself, a member or a base, an element of an
/// array. A record that held itself would have no end when printed or searched.
bool holds(type *outer, type *inner, std::vector<type *> &seen, int depth = 0) {
  // Typedefs are looked through, but only for a bounded number of steps, so a typedef chain that
  // loops back on itself still ends.
  for (int steps = 0; outer && outer->code() == TYPE_CODE_TYPEDEF && steps < max_type_depth; ++steps)
    outer = outer->target();
  if (!outer || depth > max_type_depth) return false;
  // Comparing main types makes a const or volatile variant count as the same structure.
  if (outer->main_type == inner->main_type) return true;
  // A type met earlier in this search is not walked again; this keeps a structure reached by many
  // routes from being searched many times.
  if (std::find(seen.begin(), seen.end(), outer) != seen.end()) return false;
  seen.push_back(outer);
  switch (outer->code()) {
  // Arrays pass the question on to their element type. Pointers fall to the default case, which is
  // why a list node may point to its own type but not contain it.
  case TYPE_CODE_ARRAY: return holds(outer->target(), inner, seen, depth + 1);
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
    // A field located by a physical name is a static member. It takes no room in the object, so a
    // class may have a static member of its own type.
    for (const field &f : outer->fields())
      if (f.loc_kind != FIELD_LOC_KIND_PHYSNAME && holds(f.type, inner, seen, depth + 1)) return true;
    return false;
  default: return false;
  }
}

/// A member or base of `t` whose type holds `t` gets the error type, with a complaint.
void refuse_self_holding(field &f, type *t, objfile &record) {
  std::vector<type *> seen;
  if (f.type && f.loc_kind != FIELD_LOC_KIND_PHYSNAME && holds(f.type, t, seen)) {
    complaint(symfile_complaints(), "member `%s' holds its own structure at symtab pos %d", f.name, stabs().symnum);
    // Only the type is replaced. The field stays in the list, so the numbers of the later fields
    // and the count of bases do not shift.
    f.type = get_objfile_type(&record).builtin_error;
  }
}

// Reads "!count," and then, for each base, a virtual character, a visibility character, "offset,"
// and a type closed by ';'. Without the '!' there are no bases and the cursor stays put.
bool read_baseclasses(field_info &fip, const char *&pp, type *t, objfile &record) {
  if (*pp != '!') return true;
  ++pp;
  const huge_number bases = read_huge_number(pp, ',', 0);
  const int64_t count = bases.value;
  // The count is stored in an int16_t, and 0x7fff is the largest value that fits.
  if (!bases.read() || count < 0 || count > 0x7fff) return false;
  cplus_struct_type &c = cplus(t);
  // The count holds only once the fields it counts are attached (see read_struct_type).
  c.n_baseclasses = int16_t(count);
  // Sized from the count up front: 9 bases need (9 >> 3) + 1 = 2 bytes.
  c.virtual_field_bits.assign((size_t(count) >> 3) + 1, 0);
  for (int i = 0; i < count; ++i) {
    nextfield nf;
    stabs_continue(pp);
    switch (*pp) {
    case '0': break;
    case '1': set_bit(c.virtual_field_bits, size_t(i)); break;
    default:
      if (*pp == 0) return false;
      // An unknown character is complained about and the base is taken as not virtual. Only the
      // end of the text stops the read, since stepping over the terminating zero would leave the
      // string.
      complaint(symfile_complaints(), "Unknown virtual character `%c' for baseclass", *pp);
    }
    ++pp;
    nf.visibility = *pp;
    if (*pp != VISIBILITY_PRIVATE && *pp != VISIBILITY_PROTECTED && *pp != VISIBILITY_PUBLIC) {
      if (*pp == 0) return false;
      complaint(symfile_complaints(), "Unknown visibility `%c' for baseclass", *pp);
      nf.visibility = VISIBILITY_PUBLIC;
    }
    ++pp;
    const huge_number offset = read_huge_number(pp, ',', 0);
    if (!offset.read()) return false;
    nf.f.loc.bitpos = int32_t(offset.value);
    nf.f.type = read_type(pp, record);
    // A base has no name of its own in the stab, so it takes its type's. The type may still be
    // nameless here; typedef_symbol fills such empty base names later.
    nf.f.name = type_name_no_tag(nf.f.type);
    refuse_self_holding(nf.f, t, record);
    if (*pp != ';') return false;
    ++pp;
    fip.list.push_back(nf);
  }
  return true;
}

// Reads a member that the compiler writes in short form: marker, 'v', a kind, a context type, ':',
// the member's type, ',' and the bit offset up to ';'. With '$' as marker and type 1 named A,
// "$vf1:2,0;" gives a member "_vptr$A" of type 2 at bit 0.
bool read_cpp_abbrev(nextfield &nf, const char *&pp, type *t, objfile &record) {
  const char *start = pp;
  ++pp;
  if (*pp != 'v') {
    complaint(symfile_complaints(), "invalid C++ abbreviation `%s'", start);
    return false;
  }
  ++pp;
  const char kind = *pp;
  if (kind) ++pp;
  type *context = read_type(pp, record);
  std::string name;
  switch (kind) {
  // read_tilde_fields later looks for this "_vptr" prefix followed by a marker, so the two
  // spellings must stay in step.
  case 'f': name = std::string("_vptr$").append(context->name()); break;
  case 'b': {
    std::string_view tag = type_name_no_tag(context);
    if (tag.empty()) {
      complaint(symfile_complaints(), "C++ abbreviated type name unknown at symtab pos %d", stabs().symnum);
      // A placeholder keeps the member in the list even though the context type has no name.
      tag = "FOO";
    }
    name = std::string("_vb$").append(tag);
    break;
  }
  // An unknown kind still gets a name and is read on, so the cursor passes the whole member and
  // the ones after it can be read.
  default:
    complaint(symfile_complaints(), "invalid C++ abbreviation `%s'", start);
    name = "INVALID_CPLUSPLUS_ABBREV";
    break;
  }
  nf.f.name = obstack_copy(record, name);
  if (*pp != ':') {
    complaint(symfile_complaints(), "invalid C++ abbreviation `%s'", start);
    return false;
  }
  ++pp;
  nf.f.type = read_type(pp, record);
  if (*pp != ',') return false;
  ++pp;
  const huge_number offset = read_huge_number(pp, ';', 0);
  nf.f.loc.bitpos = int32_t(offset.value);
  if (!offset.read()) return false;
  nf.f.bitsize = 0;
  // Compiler-made members are marked private, which also makes attach_fields_to_type build the
  // visibility bits.
  nf.visibility = VISIBILITY_PRIVATE;
  (void)t;
  return true;
}

// `p` is the ':' that ends the name, found by the caller. A malformed member draws a complaint but
// no failure: the caller still adds it and goes on from wherever the cursor stopped.
void read_one_struct_field(nextfield &nf, const char *&pp, const char *p, objfile &record) {
  nf.f.name = obstack_copy(record, {pp, size_t(p - pp)});
  pp = p + 1;
  // A '/' and one character give the visibility; without them the member is public.
  if (*pp == '/') {
    ++pp;
    nf.visibility = *pp;
    if (*pp) ++pp;
  } else {
    nf.visibility = VISIBILITY_PUBLIC;
  }
  nf.f.type = read_type(pp, record);
  // A ':' after the type instead of ',' means a static member. The text up to ';' is its linkage
  // name, and it has no bit position or width.
  if (*pp == ':') {
    ++pp;
    const char *end = pp;
    while (*end && *end != ';') ++end;
    nf.f.loc_kind = FIELD_LOC_KIND_PHYSNAME;
    nf.f.loc.physname = heap_copy(record, {pp, size_t(end - pp)}).data();
    pp = *end ? end + 1 : end;
    return;
  }
  if (*pp != ',') {
    complaint(symfile_complaints(), "bad structure-type format");
    return;
  }
  ++pp;
  const huge_number position = read_huge_number(pp, ',', 0);
  const int64_t bitpos = position.value;
  if (!position.read()) {
    complaint(symfile_complaints(), "bad structure-type format");
    return;
  }
  const huge_number width = read_huge_number(pp, ';', 0);
  const int64_t bitsize = width.value;
  if (!width.read() || bitsize < 0) {
    complaint(symfile_complaints(), "bad structure-type format");
    return;
  }
  nf.f.loc.bitpos = int32_t(bitpos);
  nf.f.bitsize = uint32_t(bitsize);
  // Position 0 with width 0 marks a member to ignore. The width adjustments below are skipped for
  // it.
  if (bitpos == 0 && bitsize == 0) {
    nf.visibility = VISIBILITY_IGNORE;
    return;
  }
  type *field_type = check_typedef(nf.f.type);
  const type_code code = field_type->code();
  // From here on a nonzero bitsize means a bit-field. Types other than these four cannot be
  // bit-fields, so their width is dropped.
  if (code != TYPE_CODE_INT && code != TYPE_CODE_RANGE && code != TYPE_CODE_BOOL && code != TYPE_CODE_ENUM)
    nf.f.bitsize = 0;
  veskarch *arch = get_objfile_arch(record);
  const unsigned int_bit = unsigned(arch ? veskarch_int_bit(arch) : 32);
  // A member that fills its type on a byte boundary is an ordinary one. A 4-byte int at bit 32
  // with width 32 gets bitsize 0, while a 3-bit one at bit 35 keeps 3. An enum as wide as the
  // target's int also counts as ordinary, whatever length its type records.
  if ((nf.f.bitsize == 8 * field_type->length || (code == TYPE_CODE_ENUM && nf.f.bitsize == int_bit)) &&
      bitpos % 8 == 0)
    nf.f.bitsize = 0;
}

bool read_struct_fields(field_info &fip, const char *&pp, type *t, objfile &record) {
  while (*pp && *pp != ';') {
    stabs_continue(pp);
    nextfield nf;
    // A marker followed by '_' begins an ordinary name, so it is not taken as a short form.
    if (is_cplus_marker(*pp) && pp[1] != '_') {
      if (!read_cpp_abbrev(nf, pp, t, record)) return false;
      fip.list.push_back(nf);
      continue;
    }
    const char *p = pp;
    while (*p && *p != ':') ++p;
    // Without a ':' there is no name to split off, so the whole record fails.
    if (*p == 0) return false;
    if (p[1] == ':') break; // The member functions begin.
    read_one_struct_field(nf, pp, p, record);
    refuse_self_holding(nf.f, t, record);
    fip.list.push_back(nf);
  }
  return true;
}

// Copies the list into the type in order. The per-visibility bits are built only when some member
// is not public, so a plain C structure keeps the shared default C++ part.
void attach_fields_to_type(field_info &fip, type *t) {
  int non_public = 0;
  for (const nextfield &nf : fip.list)
    if (nf.visibility != VISIBILITY_PUBLIC) ++non_public;
  field_list &fields = allocate_fields(*t->main_type, fip.list.size());
  for (size_t i = 0; i < fip.list.size(); ++i) fields[i] = fip.list[i].f;
  if (non_public == 0) return;
  cplus_struct_type &c = cplus(t);
  // One bit per field, bases included: 10 fields need (10 >> 3) + 1 = 2 bytes.
  const size_t bytes = (fip.list.size() >> 3) + 1;
  c.private_field_bits.assign(bytes, 0);
  c.protected_field_bits.assign(bytes, 0);
  c.ignore_field_bits.assign(bytes, 0);
  for (size_t i = 0; i < fip.list.size(); ++i) switch (fip.list[i].visibility) {
    case VISIBILITY_PRIVATE: set_bit(c.private_field_bits, i); break;
    case VISIBILITY_PROTECTED: set_bit(c.protected_field_bits, i); break;
    case VISIBILITY_IGNORE: set_bit(c.ignore_field_bits, i); break;
    case VISIBILITY_PUBLIC: break;
    default: complaint(symfile_complaints(), "Unknown visibility `%c' for field", fip.list[i].visibility);
    }
}

/// Classifies a finished list and gives it the name it is shown by.
void name_member_function_list(fn_list &list, field_info &fip, objfile &record) {
  // The tests below run in order and the first that fits decides: split a mixed list, take the
  // name from a "_Z" name, add '~', or decode an operator name.
  cplus_name_services &names = installed_cplus_name_services();
  // The name is built here and copied to the record at the end: the list only looks at it.
  std::string name(list.name);
  bool has_destructor = false, has_other = false, has_stub = false, is_v3 = false;
  for (const fn_field &f : list.fields) {
    if (names.is_destructor_name(f.physname))
      has_destructor = true;
    else
      has_other = true;
    if (f.is_stub) has_stub = true;
    if (f.physname.starts_with("_Z")) is_v3 = true;
  }
  // A list "A" with two constructors and a destructor becomes "~A" with one entry and "A" with
  // two. The remaining list keeps its name as written.
  if (has_destructor && has_other) {
    fn_list destructors;
    destructors.name = obstack_copy(record, "~" + name);
    std::vector<fn_field> others;
    for (const fn_field &f : list.fields)
      (names.is_destructor_name(f.physname) ? destructors.fields : others).push_back(f);
    list.fields = std::move(others);
    fip.fnlist.push_back(std::move(destructors));
  } else if (is_v3) {
    // The first overload speaks for the whole list. `front()` is valid because the reader stores
    // at least one overload before it calls this.
    if (std::optional<std::string> derived = names.method_name_from_physname(list.fields.front().physname))
      name = std::move(*derived);
    else
      complaint(symfile_complaints(), "Method has bad physname %s\n", list.fields.front().physname);
  } else if (has_destructor && !name.starts_with('~')) {
    name.insert(0, "~");
  } else if (!has_stub) {
    // The ANSI spelling of operator names is tried first, then the older one. If neither fits, the
    // name stays as it was.
    std::optional<std::string> op = cplus_demangle_opname(name, DEMANGLE_OPT_ANSI);
    if (!op) op = cplus_demangle_opname(name, demangle_options{});
    if (op && op->size() < 256) name = std::move(*op);
  }
  list.name = obstack_copy(record, name);
}

// Reads lists of the form "name::overload overload ... ;" until a ';' stands where a name would
// begin.
bool read_member_functions(field_info &fip, const char *&pp, type *t, objfile &record) {
  // Holds a type that was read one overload too early; see the '*' case below.
  type *look_ahead_type = nullptr;
  std::vector<fn_list> lists;
  while (*pp != ';') {
    if (*pp == 0) return false;
    const char *p = pp;
    while (*p != ':') {
      if (*p == 0) return false;
      ++p;
    }
    if (p[1] != ':') break;
    fn_list list;
    std::string name(pp, size_t(p - pp));
    pp = p + 2;
    // An operator is written "op$::plus.", with its real name after the colons. It becomes
    // "op$plus", the form that name_member_function_list decodes; at most 29 characters are taken.
    if (name.size() >= 3 && name.starts_with("op") && is_cplus_marker(name[2])) {
      const char *q = pp;
      while (*q && *q != '.') ++q;
      name = "op$";
      name.append(pp, std::min<size_t>(size_t(q - pp), 29));
      pp = *q ? q + 1 : q;
    }
    // The view points into the local `name`. name_member_function_list replaces it with a copy on
    // the record, and that must happen before the list is moved out of this loop.
    list.name = name;
    const std::string list_name = name;
    do {
      stabs_continue(pp);
      fn_field f;
      if (look_ahead_type) {
        f.type = look_ahead_type;
        look_ahead_type = nullptr;
      } else {
        f.type = read_type(pp, record);
        if (*pp != ':') return false;
      }
      ++pp;
      const char *end = pp;
      while (*end && *end != ';') ++end;
      if (*end == 0) return false;
      f.physname = heap_copy(record, {pp, size_t(end - pp)});
      pp = end + 1;
      // A stub method type is tied to the class that first uses it, and the overload is marked as
      // a stub too.
      if (f.type->main_type->flag_stub) {
        if (!f.type->main_type->vptr_basetype()) f.type->main_type->set_vptr_basetype(t);
        f.is_stub = true;
      }
      // Any character other than private or protected leaves both flags clear, which means public.
      switch (*pp) {
      case VISIBILITY_PRIVATE: f.is_private = true; break;
      case VISIBILITY_PROTECTED: f.is_protected = true; break;
      default: break;
      }
      if (*pp) ++pp;
      stabs_continue(pp);
      switch (*pp) {
      case 'A': ++pp; break;
      case 'B':
        f.is_const = true;
        ++pp;
        break;
      case 'C':
        f.is_volatile = true;
        ++pp;
        break;
      case 'D':
        f.is_const = f.is_volatile = true;
        ++pp;
        break;
      // These characters are already the method kind: the const/volatile letter was left out, so
      // the cursor must not move.
      case '*':
      case '?':
      case '.': break;
      default: complaint(symfile_complaints(), "const/volatile indicator missing, got '%c'", *pp); break;
      }
      const char kind = *pp;
      if (kind) ++pp;
      switch (kind) {
      case '*': {
        const huge_number index = read_huge_number(pp, ';', 0);
        if (!index.read()) return false;
        // The table index is shifted by 2 to keep it clear of 1, which the '?' case uses: index 0
        // is stored as 2.
        f.voffset = uint16_t(index.value + 2);
        stabs_continue(pp);
        if (*pp == ';' || *pp == 0) {
          f.fcontext = nullptr;
        } else {
          type *context = read_type(pp, record);
          // The type after the index is optional, so it may belong to the next overload. A
          // following ':' shows that it does, and it is kept for the next turn of the loop;
          // otherwise it is the class where the virtual function was first declared.
          if (*pp == ':') {
            look_ahead_type = context;
          } else {
            f.fcontext = context;
            if (*pp != ';') return false;
            ++pp;
          }
        }
        break;
      }
      case '?':
        f.voffset = 1;
        // The physical name is complete only when it is the list's name followed by "__". In list
        // "foo", "foo__3Bari" is complete, while "3Bari" makes the overload a stub.
        f.is_stub = !(f.physname.starts_with(list_name) && f.physname.substr(list_name.size()).starts_with("__"));
        break;
      case '.': break;
      default: complaint(symfile_complaints(), "member function type missing, got '%c'", kind); break;
      }
      list.fields.push_back(f);
      stabs_continue(pp);
    } while (*pp != ';' && *pp != 0);
    if (*pp) ++pp;
    stabs_continue(pp);
    // These lists are read in full, so that the cursor passes them, and then dropped.
    if (strcmp_iw(list.name, "__base_ctor ") == 0 || strcmp_iw(list.name, "__base_dtor ") == 0 ||
        list.name == "__deleting_dtor")
      continue;
    // A destructor list split off comes before the list it came from.
    name_member_function_list(list, fip, record);
    fip.fnlist.push_back(std::move(list));
  }
  return true;
}

void attach_fn_fields_to_type(field_info &fip, type *t) {
  if (fip.fnlist.empty()) return;
  cplus_struct_type &c = cplus(t);
  c.fn_fieldlists.clear();
  for (fn_list &list : fip.fnlist) c.fn_fieldlists.push_back({list.name, std::move(list.fields)});
}

// Reads the optional tail "~%type;", which names the class whose virtual table pointer this one
// uses. Without a '~', or without a '%' after it, nothing is recorded and that is no failure.
bool read_tilde_fields(const char *&pp, type *t, objfile &record) {
  stabs_continue(pp);
  if (*pp == ';') ++pp;
  if (*pp != '~') return true;
  ++pp;
  if (*pp == '=' || *pp == '+' || *pp == '-') ++pp;
  const char c = *pp;
  if (c) ++pp;
  if (c != '%') return true;
  type *owner = read_type(pp, record);
  while (*pp && *pp != ';') ++pp;
  if (*pp == 0) return false;
  t->main_type->set_vptr_basetype(owner);
  if (owner == t) {
    // The search runs from the last field down to the first one that is not a base, since a base's
    // own pointer is not a field of this class.
    const int first = t->main_type->type_specific.cplus_stuff->n_baseclasses;
    const auto &fields = t->main_type->fields;
    bool found = false;
    for (int i = int(fields.size()) - 1; i >= first; --i) {
      const std::string_view name = fields[size_t(i)].name;
      if (name.size() > 5 && name.starts_with("_vptr") && is_cplus_marker(name[5])) {
        t->main_type->set_vptr_fieldno(i);
        found = true;
        break;
      }
    }
    if (!found) {
      complaint(symfile_complaints(), "virtual function table pointer not found when defining class `%s'", t->name());
      return false;
    }
  } else {
    // The pointer lives in another class, so that class's field number is taken over as it stands
    // now.
    t->main_type->set_vptr_fieldno(owner->main_type->vptr_fieldno());
  }
  ++pp;
  return true;
}

} // namespace

type *read_struct_type(const char *&pp, type *t, int code, objfile &record) {
  // Only an undefined type or a stub may be filled in. A second definition must not overwrite a
  // type that others already refer to.
  if (t->code() != TYPE_CODE_UNDEF && !t->main_type->flag_stub) {
    complain_about_struct_wipeout(t);
    // The text of the second definition is skipped.
    while (*pp) ++pp;
    return t;
  }
  if (t == get_objfile_type(&record).builtin_error || !t->owner_objfile()) return error_type(pp, record);
  t->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  // The code is set and the stub mark cleared before any member is read, because members may refer
  // back to this same type.
  t->main_type->type_specific.cplus_stuff = &cplus_struct_default;
  t->main_type->code = type_code(code);
  t->main_type->flag_stub = false;
  const huge_number size = read_huge_number(pp, 0, 0);
  if (!size.read() || size.value < 0 || size.value > 0x7fffffff) return error_type(pp, record);
  t->length = unsigned(size.value);
  // The const and volatile variants of the type need the new length as well.
  set_length_in_type_chain(t);
  field_info fip;
  // A record that fails part way stays in its slot: what it claims must agree with the fields it has.
  const auto fail = [&]() {
    if (t->main_type->type_specific.cplus_stuff != &cplus_struct_default) {
      cplus_struct_type &c = cplus(t);
      // If three bases were announced and the second fails, no fields have been attached yet, so
      // the count drops from 3 to 0.
      c.n_baseclasses = int16_t(std::min<size_t>(size_t(c.n_baseclasses), t->main_type->fields.size()));
    }
    if (t->main_type->vptr_fieldno() >= int(t->main_type->fields.size())) t->main_type->set_vptr_fieldno(-1);
    return error_type(pp, record);
  };
  if (!read_baseclasses(fip, pp, t, record) || !read_struct_fields(fip, pp, t, record)) return fail();
  attach_fields_to_type(fip, t);
  if (!read_member_functions(fip, pp, t, record)) return fail();
  attach_fn_fields_to_type(fip, t);
  if (!read_tilde_fields(pp, t, record)) return fail();
  return t;
}

} // namespace vesk
