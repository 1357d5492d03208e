/*
 * Answers questions about types: what kind they are, how classes are related, whether two types
 * are equal, and how well an argument fits a parameter. Overload ranking starts at rank_function,
 * which ranks each argument through rank_one_type; that adds the outcome of a recursive comparison
 * of the types without qualifiers to a separate walk over const and volatile. The resulting
 * vectors are weighed against each other by compare_badness. Typedefs are resolved as the walks
 * go, and base classes are taken to be the first fields of a class.
 */
#include "vesk/types/type_predicates.h"

#include "formats/dwarf/constants.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"

#include <cstring>
#include <set>
#include <tuple>
#include <utility>

namespace vesk {

// When off, a non-zero integer may be passed to a pointer parameter at a poor rank; when on, the
// pair is incompatible.
bool strict_type_checking = true;
// Any value but zero prints each pair of types that reaches rank_by_codes.
unsigned overload_debug = 0;

namespace {

// Declared ahead because it and rank_by_codes call each other for targets and elements.
rank rank_unqualified(type *parameter, type *argument, const rank_argument *value);

// The number of steps from DERIVED up to BASE: 0 for the same class, 1 for a direct base, -1 when
// unrelated. The walk is depth first and takes the first path found, which need not be the
// shortest: if D lists C and then B, and C inherits from B, the answer for B is 2.
int ancestor_distance(type *base, type *derived, bool public_only) {
  base = check_typedef(base);
  derived = check_typedef(derived);
  if (class_types_same_p(base, derived)) return 0;
  const cplus_struct_type &cplus = cplus_of(derived);
  // The second test guards against a record that announces more bases than it has fields.
  for (int i = 0; i < cplus.n_baseclasses && size_t(i) < derived->fields().size(); ++i) {
    // A base's access bits are indexed by its field number. A private or protected base closes the
    // whole path through it.
    if (public_only &&
        (bit_is_set(cplus.private_field_bits, size_t(i)) || bit_is_set(cplus.protected_field_bits, size_t(i))))
      continue;
    const int d = ancestor_distance(base, derived->fields()[size_t(i)].type, public_only);
    if (d >= 0) return d + 1;
  }
  return -1;
}

// The kind of integer a name spells: 0 int, 1 char, 2 short, 3 long, 4 long long.
int integer_name_kind(std::string_view name) {
  if (name.find("char") != std::string_view::npos) return 1;
  if (name.find("short") != std::string_view::npos) return 2;
  // The second search starts after the first "long": in "long long int" it finds the one at
  // position 5 and gives 4, while "long unsigned int" gives 3.
  const size_t first = name.find("long");
  if (first == std::string_view::npos) return 0;
  return name.find("long", first + 4) != std::string_view::npos ? 4 : 3;
}

// For integers of equal length. Signedness is compared first, then the kind read from the name,
// because int and long are different types even where their sizes agree. There int to long is a
// promotion, and long to int a conversion.
rank integer_sign_rule(const type *p, const type *a) {
  if (p->main_type->flag_nosign) return a->main_type->flag_nosign ? EXACT_MATCH_BADNESS : INTEGER_CONVERSION_BADNESS;
  if ((p->is_unsigned() && !a->is_unsigned()) || (!p->is_unsigned() && (a->is_unsigned() || a->main_type->flag_nosign)))
    return INTEGER_CONVERSION_BADNESS;
  const int pk = integer_name_kind(p->name()), ak = integer_name_kind(a->name());
  if (pk == ak) return EXACT_MATCH_BADNESS;
  if (ak == 0 && pk == 3) return INTEGER_PROMOTION_BADNESS;
  return INTEGER_CONVERSION_BADNESS;
}

// Plain char, marked by flag_nosign, is a type apart from signed and unsigned char. An unsigned
// parameter takes the other two as promotions; a signed or plain one takes a mismatch as a
// conversion.
rank character_sign_rule(const type *p, const type *a) {
  if (p->main_type->flag_nosign) return a->main_type->flag_nosign ? EXACT_MATCH_BADNESS : INTEGER_CONVERSION_BADNESS;
  if (p->is_unsigned()) return a->is_unsigned() ? EXACT_MATCH_BADNESS : INTEGER_PROMOTION_BADNESS;
  return !a->is_unsigned() && !a->main_type->flag_nosign ? EXACT_MATCH_BADNESS : INTEGER_CONVERSION_BADNESS;
}

bool one_of(type_code code, std::initializer_list<type_code> codes) {
  for (type_code c : codes)
    if (c == code) return true;
  return false;
}

// Expects both types free of typedefs and references at the top, which rank_unqualified sees to.
// VALUE matters in one case, an integer passed to a pointer; null means that the value is unknown.
rank rank_by_codes(type *p, type *a, const rank_argument *value) {
  const type_code pc = p->code(), ac = a->code();
  switch (pc) {
  case TYPE_CODE_PTR:
    switch (ac) {
    case TYPE_CODE_PTR: {
      // Tested before the class relation, so any pointer fits a void pointer, at a rank of its
      // own.
      if (check_typedef(p->target())->code() == TYPE_CODE_VOID) return VOID_PTR_CONVERSION_BADNESS;
      const int d = ancestor_distance(p->target(), a->target(), false);
      // The distance goes into the subrank, so a nearer base wins: with C derived from B and B
      // from A, a C * gives subrank 1 for B * and 2 for A *.
      if (d >= 0) return {BASE_PTR_CONVERSION_BADNESS.rank, int16_t(d)};
      return INCOMPATIBLE_TYPE_BADNESS;
    }
    case TYPE_CODE_ARRAY:
      return types_equal(p->target(), a->target()) ? EXACT_MATCH_BADNESS : INCOMPATIBLE_TYPE_BADNESS;
    // A function passed to a pointer is ranked against what the pointer points to.
    case TYPE_CODE_FUNC: return rank_unqualified(p->target(), a, nullptr);
    case TYPE_CODE_INT:
      if (value != nullptr && value->value_type != nullptr &&
          check_typedef(value->value_type)->code() == TYPE_CODE_INT) {
        // An integer argument known to be zero serves as a null pointer whatever the strictness
        // setting.
        if (value->as_long == 0) return NULL_POINTER_CONVERSION_BADNESS;
        if (!strict_type_checking) return NS_INTEGER_POINTER_CONVERSION_BADNESS;
      }
      return INCOMPATIBLE_TYPE_BADNESS;
    default: return INCOMPATIBLE_TYPE_BADNESS;
    }
  // Arrays and pointers are ranked by their elements, without regard to the array's length.
  case TYPE_CODE_ARRAY:
    if (ac == TYPE_CODE_PTR || ac == TYPE_CODE_ARRAY) return rank_unqualified(p->target(), a->target(), nullptr);
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_FUNC:
    if (ac == TYPE_CODE_PTR) return rank_unqualified(p, a->target(), nullptr);
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_INT:
    if (ac == TYPE_CODE_INT) {
      // Equal sizes leave the decision to sign and name; otherwise widening is a promotion and
      // narrowing a conversion.
      if (a->length == p->length) return integer_sign_rule(p, a);
      return a->length < p->length ? INTEGER_PROMOTION_BADNESS : INTEGER_CONVERSION_BADNESS;
    }
    if (one_of(ac, {TYPE_CODE_ENUM, TYPE_CODE_FLAGS, TYPE_CODE_CHAR, TYPE_CODE_RANGE, TYPE_CODE_BOOL}))
      return INTEGER_PROMOTION_BADNESS;
    if (ac == TYPE_CODE_FLT) return INT_FLOAT_CONVERSION_BADNESS;
    if (ac == TYPE_CODE_PTR) return NS_POINTER_CONVERSION_BADNESS;
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_ENUM:
  case TYPE_CODE_RANGE:
    if (one_of(ac, {TYPE_CODE_INT, TYPE_CODE_CHAR, TYPE_CODE_RANGE, TYPE_CODE_BOOL, TYPE_CODE_ENUM}))
      return INTEGER_CONVERSION_BADNESS;
    if (ac == TYPE_CODE_FLT) return INT_FLOAT_CONVERSION_BADNESS;
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_CHAR:
    if (one_of(ac, {TYPE_CODE_RANGE, TYPE_CODE_BOOL, TYPE_CODE_ENUM})) return INTEGER_CONVERSION_BADNESS;
    if (ac == TYPE_CODE_FLT) return INT_FLOAT_CONVERSION_BADNESS;
    if (ac == TYPE_CODE_INT) {
      if (a->length > p->length) return INTEGER_CONVERSION_BADNESS;
      if (a->length < p->length) return INTEGER_PROMOTION_BADNESS;
      return character_sign_rule(p, a);
    }
    if (ac == TYPE_CODE_CHAR) return character_sign_rule(p, a);
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_FLT:
    if (one_of(ac, {TYPE_CODE_INT, TYPE_CODE_CHAR, TYPE_CODE_RANGE, TYPE_CODE_BOOL, TYPE_CODE_ENUM}))
      return INT_FLOAT_CONVERSION_BADNESS;
    if (ac == TYPE_CODE_FLT) {
      if (a->length < p->length) return FLOAT_PROMOTION_BADNESS;
      return a->length == p->length ? EXACT_MATCH_BADNESS : FLOAT_CONVERSION_BADNESS;
    }
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_COMPLEX:
    if (ac == TYPE_CODE_FLT) return FLOAT_PROMOTION_BADNESS;
    if (ac == TYPE_CODE_COMPLEX) return EXACT_MATCH_BADNESS;
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_STRUCT:
    if (ac == TYPE_CODE_STRUCT) {
      const int d = ancestor_distance(p, a, false);
      // As for pointers, the subrank is the distance to the base, so the closest base is
      // preferred.
      if (d >= 0) return {BASE_CONVERSION_BADNESS.rank, int16_t(d)};
    }
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_SET:
    // The element type of a set is its first field; a set without one matches nothing here.
    if (ac == TYPE_CODE_SET && !p->fields().empty() && !a->fields().empty())
      return rank_unqualified(p->fields()[0].type, a->fields()[0].type, nullptr);
    return INCOMPATIBLE_TYPE_BADNESS;
  case TYPE_CODE_BOOL:
    if (one_of(ac, {TYPE_CODE_INT, TYPE_CODE_CHAR, TYPE_CODE_ENUM, TYPE_CODE_FLT, TYPE_CODE_MEMBERPTR, TYPE_CODE_PTR}))
      return BOOL_CONVERSION_BADNESS;
    if (ac == TYPE_CODE_BOOL) return EXACT_MATCH_BADNESS;
    return INCOMPATIBLE_TYPE_BADNESS;
  default: return INCOMPATIBLE_TYPE_BADNESS;
  }
}

} // namespace

// A pointer to void has no object to read, so it does not count. Null is accepted and gives false.
bool can_dereference(type *t) {
  if (t == nullptr) return false;
  t = check_typedef(t);
  return t->code() == TYPE_CODE_PTR && t->target() != nullptr && t->target()->code() != TYPE_CODE_VOID;
}

bool is_integral_type(type *t) {
  if (t == nullptr) return false;
  return one_of(check_typedef(t)->code(),
                {TYPE_CODE_INT, TYPE_CODE_CHAR, TYPE_CODE_ENUM, TYPE_CODE_FLAGS, TYPE_CODE_BOOL, TYPE_CODE_RANGE});
}

// True when nothing but a single scalar is left after unwrapping: struct { struct { int x; } y; }
// qualifies, a struct with two members or none does not.
bool is_scalar_type_recursive(type *t) {
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRING: {
    if (t->fields().size() != 1 || t->fields()[0].type == nullptr) return false;
    type *index = check_typedef(t->fields()[0].type);
    // One element means that the index range starts and ends at the same number, such as 0 to 0.
    if (index->code() != TYPE_CODE_RANGE || index->main_type->bounds()->low != index->main_type->bounds()->high)
      return false;
    return is_scalar_type_recursive(t->target());
  }
  case TYPE_CODE_STRUCT: return t->fields().size() == 1 && is_scalar_type_recursive(t->fields()[0].type);
  case TYPE_CODE_UNION:
    // All members have to qualify; a union without members passes.
    for (const field &f : t->fields())
      if (!is_scalar_type_recursive(f.type)) return false;
    return true;
  case TYPE_CODE_SET: return false;
  default: return true;
  }
}

// Qualified variants share their main_type and match at once. Otherwise equal names are enough, so
// two records of one class from different object files match, while unnamed classes match through
// a shared main_type alone.
bool class_types_same_p(const type *a, const type *b) {
  if (a->main_type == b->main_type) return true;
  return a->name().data() != nullptr && b->name().data() != nullptr && a->name() == b->name();
}

// A class counts as its own ancestor, as its distance is 0.
bool is_ancestor(type *base, type *derived) { return ancestor_distance(base, derived, false) >= 0; }

// True if some path exists on which each step is public inheritance.
bool is_public_ancestor(type *base, type *derived) { return ancestor_distance(base, derived, true) >= 0; }

namespace {

// Takes the offset from the field's fixed position, in bits: 64 gives byte 8. The contents and the
// address are not used.
int field_offset(type *t, int index, byte_view, int, uint64_t) { return t->fields()[size_t(index)].loc.bitpos / 8; }

// Counts the different places where BASE sits inside DERIVED, giving up at two. OFFSET is shared
// through the recursion and holds the first place found, with -1 meaning none yet. If two bases
// hold copies of A at bytes 0 and 8 the count is 2; if both lead to a virtual A at byte 16 it is
// 1.
int unique_ancestor_count(type *base, type *derived, int &offset, byte_view contents, int embedded_offset,
                          uint64_t address) {
  base = check_typedef(base);
  derived = check_typedef(derived);
  int count = 0;
  const int bases = cplus_of(derived).n_baseclasses;
  for (int i = 0; i < bases && count < 2 && size_t(i) < derived->fields().size(); ++i) {
    type *iter = check_typedef(derived->fields()[size_t(i)].type);
    const int this_offset = baseclass_offset(derived, i, contents, embedded_offset, address);
    if (class_types_same_p(base, iter)) {
      // A virtual base reached twice sits at one offset and counts once.
      if (offset == -1) {
        offset = embedded_offset + this_offset;
        count = 1;
      } else if (offset != embedded_offset + this_offset) {
        ++count;
      }
    } else {
      // Offsets are measured from the start of the outermost object, so the position of this base
      // is added on the way down.
      count += unique_ancestor_count(base, iter, offset, contents, embedded_offset + this_offset, address);
    }
  }
  return count;
}

} // namespace

// Starts as the fixed-position version. It can be pointed at a function that needs the object's
// contents and address to place a base.
int (*baseclass_offset)(type *t, int index, byte_view contents, int embedded_offset, uint64_t address) = field_offset;

// Exactly one place is required. A class is not a base of itself, so equal classes give false.
bool is_unique_ancestor(type *base, type *derived, byte_view contents, int embedded_offset, uint64_t address) {
  int offset = -1;
  return unique_ancestor_count(base, derived, offset, contents, embedded_offset, address) == 1;
}

// A loose comparison: two named types of one code are equal if the names agree, and qualifiers are
// not looked at. Use types_deeply_equal where layout and qualifiers matter.
bool types_equal(type *a, type *b) {
  // Peels pointers and references off both sides in step, so int ** and int ** from different
  // records come down to int and int.
  for (;;) {
    if (a == b) return true;
    if (a->code() == TYPE_CODE_TYPEDEF) a = check_typedef(a);
    if (b->code() == TYPE_CODE_TYPEDEF) b = check_typedef(b);
    if (a->code() != b->code()) return false;
    if ((a->code() == TYPE_CODE_PTR || a->code() == TYPE_CODE_REF) && a->target() != nullptr &&
        b->target() != nullptr) {
      a = a->target();
      b = b->target();
      continue;
    }
    break;
  }
  if (a->name().data() != nullptr && b->name().data() != nullptr && a->name() == b->name()) return true;
  // Repeated because resolving typedefs may have brought both sides to the same record.
  if (a == b) return true;
  // Member pointers of one class to one member type are the same, whether they come from the debugging information
  // or from the member itself (&Class::member).
  if (a->code() == TYPE_CODE_MEMBERPTR || a->code() == TYPE_CODE_METHODPTR) {
    // For a pointer to member, vptr_basetype holds the class the member belongs to.
    struct type *da = a->main_type->vptr_basetype(), *db = b->main_type->vptr_basetype();
    if (da == nullptr || db == nullptr || a->target() == nullptr || b->target() == nullptr) return false;
    return types_equal(da, db) && types_equal(a->target(), b->target());
  }
  if (a->code() == TYPE_CODE_FUNC || a->code() == TYPE_CODE_METHOD) {
    // Functions are equal when their return types and their parameters, taken in order, are equal.
    if (a->fields().size() != b->fields().size()) return false;
    if (a->target() == nullptr || b->target() == nullptr || !types_equal(a->target(), b->target())) return false;
    for (size_t i = 0; i < a->fields().size(); ++i)
      if (!types_equal(a->fields()[i].type, b->fields()[i].type)) return false;
    return true;
  }
  // What remains has no matching names and no rule of its own, for instance two unnamed structs.
  return false;
}

// A missing text equals another missing one, but not an empty one.
bool compare_maybe_null_strings(std::string_view s, std::string_view t) {
  if (s.data() == nullptr || t.data() == nullptr) return s.data() == nullptr && t.data() == nullptr;
  return s == t;
}

// Compares structure, names, qualifiers and layout of everything reachable. Pairs still to be
// compared wait in a list instead of on the call stack, and the first difference settles the
// answer.
bool types_deeply_equal(type *a, type *b) {
  vesk_assert(a != nullptr && b != nullptr);
  if (a == b) return true;
  std::vector<std::pair<type *, type *>> work{{a, b}};
  std::set<std::pair<type *, type *>> seen;
  while (!work.empty()) {
    auto [x, y] = work.back();
    work.pop_back();
    // A pair met before is skipped. This ends cycles: for two structs with a next pointer, the
    // pair of structs comes up again and is taken as equal unless some other part differs.
    if (!seen.insert({x, y}).second) continue;
    x = check_typedef(x);
    y = check_typedef(y);
    if (x == y) continue;
    const main_type &m = *x->main_type, &n = *y->main_type;
    if (m.code != n.code || x->length != y->length || m.flag_unsigned != n.flag_unsigned ||
        m.flag_nosign != n.flag_nosign || m.flag_varargs != n.flag_varargs || m.flag_vector != n.flag_vector ||
        x->instance_flags != y->instance_flags || m.fields.size() != n.fields.size() ||
        !compare_maybe_null_strings(m.tag_name, n.tag_name) || !compare_maybe_null_strings(m.name, n.name))
      return false;
    // A range is described by its bounds, so these are compared instead of fields, and both types
    // must have them set.
    if (m.code == TYPE_CODE_RANGE) {
      const range_bounds &r = *m.bounds(), &s = *n.bounds();
      if (r.low != s.low || r.high != s.high || r.low_undefined != s.low_undefined ||
          r.high_undefined != s.high_undefined)
        return false;
    } else {
      for (size_t i = 0; i < m.fields.size(); ++i) {
        // The field counts were found equal above, so one index serves both lists.
        const field &f = m.fields[i], &g = n.fields[i];
        if (f.artificial != g.artificial || f.bitsize != g.bitsize || f.loc_kind != g.loc_kind ||
            !compare_maybe_null_strings(f.name, g.name))
          return false;
        switch (f.loc_kind) {
        case FIELD_LOC_KIND_BITPOS:
          if (f.loc.bitpos != g.loc.bitpos) return false;
          break;
        case FIELD_LOC_KIND_ENUMVAL:
          if (f.loc.enumval != g.loc.enumval) return false;
          break;
        case FIELD_LOC_KIND_PHYSADDR:
          if (f.loc.physaddr != g.loc.physaddr) return false;
          break;
        case FIELD_LOC_KIND_PHYSNAME:
          // Names are compared by their characters, as two object files hold the same name at
          // different addresses.
          if ((f.loc.physname == nullptr) != (g.loc.physname == nullptr) ||
              (f.loc.physname != nullptr && std::strcmp(f.loc.physname, g.loc.physname) != 0))
            return false;
          break;
        default: internal_error(__FILE__, __LINE__, "Unsupported field kind %d by check_types_equal", int(f.loc_kind));
        }
        if ((f.type == nullptr) != (g.type == nullptr)) return false;
        if (f.type != nullptr) work.emplace_back(f.type, g.type);
      }
    }
    if ((m.target_type == nullptr) != (n.target_type == nullptr)) return false;
    if (m.target_type != nullptr) work.emplace_back(m.target_type, n.target_type);
  }
  return true;
}

rank sum_ranks(rank a, rank b) {
  return {int16_t(a.rank + b.rank), int16_t(a.subrank + b.subrank), int16_t(a.qualifiers + b.qualifiers)};
}

// The smaller rank is the better one: 1 means that A is better, -1 that B is. Subrank decides
// between equal ranks, and qualifiers between equal subranks.
int compare_ranks(rank a, rank b) {
  if (a == b) return 0;
  return std::tie(a.rank, a.subrank, a.qualifiers) < std::tie(b.rank, b.subrank, b.qualifiers) ? 1 : -1;
}

// Gives 0 for equally good, 2 when A is better, 3 when B is, and 1 when neither can be preferred,
// because each wins somewhere or the lengths differ. The arguments are swapped in the call below,
// so a positive result speaks for B.
int compare_badness(const badness_vector &a, const badness_vector &b) {
  if (a.size() != b.size()) return 1;
  bool found_pos = false, found_neg = false;
  for (size_t i = 0; i < a.size(); ++i) {
    const int c = compare_ranks(b[i], a[i]);
    if (c > 0) found_pos = true;
    if (c < 0) found_neg = true;
  }
  if (found_pos && found_neg) return 1;
  if (found_pos) return 3;
  if (found_neg) return 2;
  return 0;
}

namespace {

rank rank_unqualified(type *parameter, type *argument, const rank_argument *value) {
  // Tested before references are removed, so an int & argument for an int & parameter costs
  // nothing.
  if (types_equal(parameter, argument)) return EXACT_MATCH_BADNESS;
  if (parameter->code() == TYPE_CODE_TYPEDEF) parameter = check_typedef(parameter);
  if (argument->code() == TYPE_CODE_TYPEDEF) argument = check_typedef(argument);
  // Each reference taken off adds its cost to the rank of what lies beneath. The value is not
  // passed on, so a zero bound to a reference to a pointer is not treated as a null pointer.
  if (argument->code() == TYPE_CODE_REF)
    return sum_ranks(rank_unqualified(parameter, argument->target(), nullptr), REFERENCE_CONVERSION_BADNESS);
  if (parameter->code() == TYPE_CODE_REF)
    return sum_ranks(rank_unqualified(parameter->target(), argument, nullptr), REFERENCE_CONVERSION_BADNESS);
  if (overload_debug != 0)
    vesk_stderr()->puts(::format("------ Arg is %s [%d], parm is %s [%d]\n", argument->name(), int(argument->code()),
                                 parameter->name(), int(parameter->code())));
  return rank_by_codes(parameter, argument, value);
}

/// How the qualifiers of what the argument points or refers to change on the way to the parameter, at every level.
struct qualifier_change {
  // Summed over all levels; gaining both const and volatile at one level counts as two.
  int added = 0;
  // One lost qualifier at any level is enough, and nothing found later clears it.
  bool dropped = false;
};

/// A qualifier among FORGIVEN that the parameter drops costs what adding one does.
void compare_qualifiers(const type *p, const type *a, qualifier_change &change, int32_t forgiven = 0) {
  // Other instance flags, such as restrict, have no influence on the ranking.
  for (const int32_t flag : {TYPE_INSTANCE_FLAG_CONST, TYPE_INSTANCE_FLAG_VOLATILE}) {
    if ((p->instance_flags & flag) != 0 && (a->instance_flags & flag) == 0) ++change.added;
    if ((p->instance_flags & flag) == 0 && (a->instance_flags & flag) != 0) {
      if ((forgiven & flag) != 0)
        ++change.added;
      else
        change.dropped = true;
    }
  }
}

bool points_or_refers(const type *t) { return t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF; }

// The outermost qualifiers of a parameter passed by value do not matter, since it is a copy.
// Passing char * to const char * adds one beneath the pointer; the other way round drops one.
qualifier_change qualifiers_beneath(type *p, type *a, bool string_literal) {
  qualifier_change change;
  p = check_typedef(p);
  a = check_typedef(a);
  // The argument's object is read through the reference and copied, so its own qualifiers are not
  // compared.
  if (a->code() == TYPE_CODE_REF && p->code() != TYPE_CODE_REF) {
    a = check_typedef(a->target());
  } else if (p->code() == TYPE_CODE_REF && a->code() != TYPE_CODE_REF) {
    // A reference binds the argument's own object.
    p = check_typedef(p->target());
    compare_qualifiers(p, a, change);
  }
  // Goes down both types together while they still point or refer to something. An array on the
  // argument's side counts as a pointer to its elements.
  while (
      p->target() != nullptr && a->target() != nullptr &&
      ((points_or_refers(p) && points_or_refers(a)) || (p->code() == TYPE_CODE_PTR && a->code() == TYPE_CODE_ARRAY))) {
    // The language lets a string literal's characters go to a pointer without `const`, at the cost of adding one.
    const int32_t forgiven = string_literal && a->code() == TYPE_CODE_ARRAY ? TYPE_INSTANCE_FLAG_CONST : 0;
    // The allowance is for the literal's own characters, so it ends after the first step; it is
    // cleared after the line above has used it.
    string_literal = false;
    p = check_typedef(p->target());
    a = check_typedef(a->target());
    compare_qualifiers(p, a, change, forgiven);
  }
  return change;
}

} // namespace

// Added qualifiers go into the last component of the rank, so they decide between candidates that
// are otherwise equal. A dropped qualifier adds its own badness instead.
rank rank_one_type(type *parameter, type *argument, const rank_argument *value) {
  const rank unqualified = rank_unqualified(parameter, argument, value);
  const qualifier_change change = qualifiers_beneath(parameter, argument, value != nullptr && value->string_literal);
  if (change.dropped) return sum_ranks(unqualified, QUALIFIER_DROPPED_BADNESS);
  return sum_ranks(unqualified, {0, 0, int16_t(change.added * QUALIFIER_ADDED_BADNESS.qualifiers)});
}

// Entry 0 judges the number of arguments and entry i + 1 judges argument i, so the vectors for one
// call have equal lengths, as compare_badness needs. Three arguments for two parameters and
// varargs give four entries, the last being VARARGS_BADNESS.
badness_vector rank_function(std::span<type *const> parameters, std::span<const rank_argument> arguments,
                             bool varargs) {
  badness_vector result(arguments.size() + 1);
  // Varargs excuses extra arguments, not missing ones.
  const bool takes_them = parameters.size() == arguments.size() || (varargs && arguments.size() > parameters.size());
  result[0] = takes_them ? EXACT_MATCH_BADNESS : LENGTH_MISMATCH_BADNESS;
  const size_t common = std::min(parameters.size(), arguments.size());
  for (size_t i = 0; i < common; ++i)
    result[i + 1] = rank_one_type(parameters[i], arguments[i].value_type, &arguments[i]);
  for (size_t i = common; i < arguments.size(); ++i) result[i + 1] = varargs ? VARARGS_BADNESS : TOO_FEW_PARAMS_BADNESS;
  return result;
}

// Anything without a recorded convention counts as standard, including a null type and one that is
// no function. A recorded 0 is treated in the same way as DW_CC_normal.
bool called_by_standard_convention(type *function_type) {
  const type *t = function_type != nullptr ? check_typedef(function_type) : nullptr;
  if (t == nullptr || t->code() != TYPE_CODE_FUNC || t->main_type->type_specific_field != TYPE_SPECIFIC_FUNC ||
      t->main_type->type_specific.func_stuff == nullptr)
    return true;
  const unsigned convention = t->main_type->type_specific.func_stuff->calling_convention;
  return convention == 0 || convention == DW_CC_normal;
}

} // namespace vesk
