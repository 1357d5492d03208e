// The writer's typedefs and tags, enumerations, structures and classes. A class is written as a structure, and its
// members again in a C++ record.
#include "corvel/debuginfo/ieee/writer_state.h"
#include "corvel/debuginfo/model/failure.h"
#include "libquarn/format.h"

#include <ranges>

namespace corvel::ieee {
namespace {

/// Built-in types that differ only in their names, by the least index of each such group; 0 for none.
constexpr std::array<uint8_t, builtin_bcd_float + 1> builtin_group = {0,  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                      13, 0, 0, 6, 7, 7, 2, 6, 4, 5, 4,  4,  0};

struct builtin_name {
  std::string_view name;
  uint8_t indx;
};

// builtin_typedef searches this by name and takes the first match, so a name belongs here once.
// Several names may share an index, as "long" and "long int" do.
constexpr builtin_name builtin_names[] = {
    {"void", builtin_void},
    {"signed char", builtin_signed_char},
    {"char", builtin_char},
    {"unsigned char", builtin_unsigned_char},
    {"signed short int", builtin_signed_short_int},
    {"short", builtin_short},
    {"short int", builtin_short_int},
    {"signed short", builtin_signed_short},
    {"unsigned short int", builtin_unsigned_short_int},
    {"short unsigned int", builtin_unsigned_short_int},
    {"unsigned short", builtin_unsigned_short},
    {"signed long", builtin_signed_long},
    {"int", builtin_int},
    {"long", builtin_long},
    {"long int", builtin_long},
    {"unsigned long", builtin_unsigned_long},
    {"long unsigned int", builtin_unsigned_long},
    {"unsigned", builtin_unsigned},
    {"unsigned int", builtin_unsigned_int},
    {"signed long long", builtin_signed_long_long},
    {"long long int", builtin_signed_long_long},
    {"unsigned long long", builtin_unsigned_long_long},
    {"long long unsigned int", builtin_unsigned_long_long},
    {"float", builtin_float},
    {"double", builtin_double},
    {"long double", builtin_long_double},
    {"long long double", builtin_long_long_double},
};

/// The built-in index that `name` stands for when it names the built-in type `indx`, which then needs no record.
std::optional<uint64_t> builtin_typedef(uint64_t indx, std::string_view name) {
  // An index outside the table, or one whose group is 0, has no interchangeable names, so its
  // typedef is written out as a record. The size test comes first because it guards the subscript.
  if (indx >= builtin_group.size() || builtin_group[indx] == 0) return std::nullopt;
  const auto found = std::ranges::find(builtin_names, name, &builtin_name::name);
  // The name has to be in the same group as the type, and the name's own index is the result. Type
  // 6 under a name of index 16 gives 16, since builtin_group[16] is also 6; a name of index 17 is
  // in group 7 and gives nothing.
  if (found == std::end(builtin_names) || builtin_group[found->indx] != builtin_group[indx]) return std::nullopt;
  return found->indx;
}

/// The flag bits of a member's visibility. A member that is not to be shown counts as public.
uint64_t ieee_vis_to_flags(debug_visibility visibility) {
  switch (visibility) {
  case DEBUG_VISIBILITY_PRIVATE: return 1;
  case DEBUG_VISIBILITY_PROTECTED: return 2;
  default: return 0;
  }
}

// These are joined to the low bits from ieee_vis_to_flags: a protected const method gets 0x2 |
// 0x20 = 0x22. Base classes use a separate set of bits, in which 0x2 means virtual and not
// protected.
constexpr uint64_t flag_static = 0x4, flag_const = 0x20, flag_volatile = 0x40;
constexpr uint64_t base_private = 0x1, base_virtual = 0x2;

bool same_members(const debug_enum_type *a, const debug_enum_type *b) {
  // A missing list equals another missing list, but not an empty one.
  if (!a || !b) return a == b;
  return a->members == b->members;
}

std::string anonymous_tag(unsigned id) { return format("__anon%u", id); }

} // namespace

// Pushes a reference to a tagged type that may not be defined yet. The first reference reserves a
// type index, which enum_type or start_aggregate later uses for the definition; if none comes,
// ieee_write_undefined_tags writes an empty record for it. Enumerations are matched by tag alone,
// the other kinds by tag and id.
void ieee_writer::tag_type(std::string_view tag, unsigned id, debug_type_kind kind) {
  if (kind == DEBUG_KIND_ENUM) {
    const auto known = std::ranges::find(enums_.rbegin(), enums_.rend(), tag, &ieee_defined_enum::tag);
    if (known != enums_.rend()) return ieee_push_type(known->indx, 0, true, false);
    enums_.push_back({type_indx_++, false, tag});
    return ieee_push_type(enums_.back().indx, 0, true, false);
  }

  ieee_name_type_hash_entry *const entry = tags_.lookup(tag.empty() ? anonymous_tag(id) : tag, true, true);
  auto &definitions = entry->types;
  const auto same = std::ranges::find(definitions.rbegin(), definitions.rend(), id, &ieee_name_type::id);
  if (same != definitions.rend()) return ieee_push_description(same->type);

  // A name has room for one global definition. If another id already holds it, this type is marked
  // local.
  const bool localp = std::ranges::any_of(definitions, [](const ieee_name_type &each) { return !each.type.localp; });
  // The kind kept here marks the tag as still undefined; start_aggregate replaces it with
  // DEBUG_KIND_ILLEGAL.
  definitions.push_back({id, {.indx = type_indx_++, .name = entry->string, .localp = localp}, kind});
  ieee_push_description(definitions.back().type);
}

// The newest definition of the name wins. A name that typdef has not entered before is a failure.
void ieee_writer::typedef_type(std::string_view name) {
  const ieee_name_type_hash_entry *const entry = typedefs_.find(name);
  if (!entry || entry->types.empty()) debug_fail("IEEE typedef %s is not defined", name);
  ieee_push_description(entry->types.back().type);
}

// Takes the type on top of the stack and names it; on each path that type is gone from the stack
// at the end. What the typedef table keeps is the index of the type under the name, or the
// built-in index that fits the name, so typedef_type refers to that type directly and not to the
// 'T' record.
void ieee_writer::typdef(std::string_view name) {
  ieee_type_description type = top();
  const std::optional<uint64_t> builtin = builtin_typedef(type.indx, name);
  if (builtin) type.indx = *builtin;

  ieee_name_type_hash_entry *const entry = typedefs_.lookup(name, true, true);
  auto &definitions = entry->types;
  bool localp = type.localp;
  for (const ieee_name_type &each : definitions) {
    // A definition of the same name with another index makes the new one local. An equal global
    // definition is a duplicate, and nothing more is written or recorded; an equal local one does
    // not stop the new definition.
    if (each.type.indx != type.indx) {
      localp = true;
    } else if (!each.type.localp) {
      (void)ieee_pop_unused_type();
      return;
    }
  }
  // The view is taken from the table's entry because the definition outlives this call, and the
  // caller's name need not.
  const std::string_view key = entry->string;
  definitions.push_back({0, type, DEBUG_KIND_ILLEGAL});
  definitions.back().type.name = key;
  definitions.back().type.localp = localp;

  if (builtin) {
    (void)ieee_pop_unused_type();
    return;
  }
  // The target is popped before the new record is defined, as defining one puts its own type on
  // the stack. That one is dropped again at the end.
  const uint64_t target = ieee_pop_type().indx;
  ieee_buflist &out = ieee_define_named_type(key, std::nullopt, type.size, type.unsignedp, localp);
  out.number('T');
  out.number(target);
  (void)ieee_pop_type();
}

void ieee_writer::enum_type(std::string_view tag, const debug_enum_type *members) {
  std::optional<uint64_t> indx;
  bool localp = false;
  ieee_defined_enum *given = nullptr;
  // Looks at the newest enumeration of this tag first. An undefined one lends the index that
  // tag_type reserved, and one with equal members is reused without a new record. With different
  // members, a tagged enumeration becomes local and the search ends, while an untagged one goes on
  // to older untagged ones.
  for (auto each = enums_.rbegin(); each != enums_.rend(); ++each) {
    if (each->tag != tag) continue;
    if (!each->defined) {
      indx = each->indx;
      given = &*each;
      break;
    }
    if (same_members(each->members, members)) return ieee_push_type(each->indx, 0, true, false);
    if (!tag.empty()) {
      localp = true;
      break;
    }
  }

  // The 'E' form carries names alone, and the reader numbers them from 0. Values 0, 1, 2 therefore
  // fit it, while 1, 2 or 0, 2 need the 'N' form, which pairs each name with its value.
  const bool simple =
      !members ||
      std::ranges::all_of(members->members, [&, position = orx_signed_vma{0}](const debug_enumerator &member) mutable {
        return member.value == position++;
      });
  ieee_buflist &out = ieee_define_named_type(tag, indx, 0, true, localp);
  if (simple) {
    out.number('E');
    out.number(4);
    if (members)
      for (const debug_enumerator &member : members->members) out.id(member.name);
  } else {
    out.number('N');
    for (const debug_enumerator &member : members->members) {
      out.id(member.name);
      out.number(uint64_t(member.value));
    }
  }

  // A local definition is left out of enums_, so tag_type keeps giving the index of the global
  // one, and a later enumeration with the same members as the local one is written anew.
  if (localp) return;
  if (!given) given = &enums_.emplace_back(ieee_defined_enum{top().indx, false, tag});
  given->members = members;
  given->defined = true;
}

/// Starts the record of a structure, union or class into its private list. `lookup_name` is the tag, or a name made
/// from the identifier when there is none.
void ieee_writer::start_aggregate(std::string_view tag, std::string_view lookup_name, unsigned id, bool structp,
                                  unsigned size) {
  ieee_name_type_hash_entry *const entry = tags_.lookup(lookup_name, true, true);
  auto &definitions = entry->types;
  // The type's own id is left out of the test, since an earlier reference to this same type must
  // not make its definition local.
  const bool localp =
      std::ranges::any_of(definitions, [&](const ieee_name_type &each) { return each.id != id && !each.type.localp; });

  bool ignorep = false;
  auto same = std::ranges::find(definitions.rbegin(), definitions.rend(), id, &ieee_name_type::id);
  if (same != definitions.rend()) {
    // DEBUG_KIND_ILLEGAL on a known id means that its definition was already started. A global one
    // is then not written twice, but a local one is written again.
    ignorep = same->kind == DEBUG_KIND_ILLEGAL && !localp;
  } else {
    definitions.push_back({id, {.indx = type_indx_++, .name = entry->string}});
    same = definitions.rbegin();
  }
  same->kind = DEBUG_KIND_ILLEGAL;

  // The record is held back in its own list while the members come in. Bit-field types that the
  // members need go straight to a type block meanwhile, and end_struct_type appends the finished
  // structure after them.
  ieee_buflist definition;
  ieee_define_named_type(tag, same->type.indx, size, true, localp, &definition);
  definition.number(structp ? 'S' : 'U');
  definition.number(size);
  // The table takes over the pushed type, so later references by tag carry its size and its local
  // mark. For an ignored repeat the first definition's entry stays as it was.
  if (!ignorep) {
    same->type = top();
    same->type.name = entry->string;
  }
  top().name = tag;
  top().strdef = std::move(definition);
  // The type is pushed even when ignored, so the calls for its members and its end find the stack
  // as they expect.
  top().ignorep = ignorep;
}

void ieee_writer::start_struct_type(const debug_aggregate &aggregate) {
  // The made-up name serves as the key in the tag table alone; the record itself gets the empty
  // tag. start_class_type differs in this and writes the made-up name as well.
  const std::string anonymous = aggregate.tag.empty() ? anonymous_tag(aggregate.id) : std::string();
  start_aggregate(aggregate.tag, aggregate.tag.empty() ? std::string_view(anonymous) : aggregate.tag, aggregate.id,
                  aggregate.structp, aggregate.size);
}

void ieee_writer::write_struct_field(ieee_write_type &structure, std::string_view name, uint64_t type,
                                     uint64_t position) {
  structure.strdef.id(name);
  structure.strdef.number(type);
  structure.strdef.number(position);
}

// Expects the member's type on top of the stack and the structure right below it, and leaves the
// structure on top.
void ieee_writer::struct_field(const debug_field &field) {
  if (below_top().ignorep) {
    (void)ieee_pop_unused_type();
    return;
  }
  const ieee_write_type member = ieee_pop_type();
  ieee_write_type &structure = top();
  // A structure that uses a local type has to be local too; end_struct_type chooses the block by
  // this mark.
  if (member.localp) structure.localp = true;

  if (ieee_type_class *const cls = structure.classdef.get()) {
    cls->pmiscbuf.asn(cls->indx, 'd');
    cls->pmiscbuf.asn(cls->indx, ieee_vis_to_flags(field.visibility));
    cls->pmiscbuf.atn65(cls->indx, field.name);
    cls->pmiscbuf.atn65(cls->indx, field.name);
    // pmisccount has to equal the number of asn and atn65 items added, because the reader takes
    // that many after the header. Here they are 'd', the flags and the name twice;
    // class_static_member puts the physical name in the last place.
    cls->pmisccount += 4;
    // A reference is written as a pointer in the structure, so a miscellaneous record with its own
    // name index and a count of 4 marks it. It waits in refs, since end_class_type must first
    // write the class's own items in one run.
    if (member.referencep) {
      const uint64_t n = next_name_index();
      cls->refs.nn(n, {});
      cls->refs.atn(n, 0, ieee_procedure_misc);
      cls->refs.number(ieee_cxx_misc);
      cls->refs.number(4);
      cls->refs.asn(n, 'R');
      cls->refs.asn(n, 3);
      cls->refs.atn65(n, structure.name);
      cls->refs.atn65(n, field.name);
    }
  }

  // A bit-field type is needed where the bit size differs from the size of the type. Where that size is not known (an
  // enumeration's is not), a field that does not fill whole bytes gets one too, since a position in bytes without a
  // bit size would move it and widen it to its whole type.
  const bool whole_bytes = field.bitpos % bits_per_byte == 0 && field.bitsize % bits_per_byte == 0;
  uint64_t type = member.indx, position = field.bitpos / bits_per_byte;
  // Three bits at bit 5 of a 4-byte int differ from 32, so they get a 'g' type and position 5. A
  // full int at bit 64 keeps its type and gets position 64 / 8 = 8. Sixteen bits at bit 32 of an
  // int fill whole bytes, yet still need the 'g' type, with position 32.
  if (field.bitsize != 0 && (!whole_bytes || (member.size != 0 && field.bitsize != member.size * bits_per_byte))) {
    ieee_buflist &out = ieee_define_type(0, member.unsignedp, structure.localp);
    out.number('g');
    out.number(member.unsignedp ? 0 : 1);
    out.number(field.bitsize);
    out.number(member.indx);
    type = ieee_pop_type().indx;
    position = field.bitpos;
  }
  // The bit-field type, if there was one, has been popped, so top() is the structure again.
  write_struct_field(top(), field.name, type, position);
}

// The structure's type stays on the stack for the next call to use.
void ieee_writer::end_struct_type() {
  ieee_write_type &structure = top();
  if (structure.ignorep) return;
  type_block(structure.localp).append(structure.strdef);
}

// Looks no deeper than the top three entries for the nearest one that has class data.
ieee_type_class &ieee_writer::classdef() {
  // The members of a class come above it on the stack, one at a time.
  for (auto each = type_stack_.rbegin(); each != type_stack_.rend() && each - type_stack_.rbegin() < 3; ++each)
    if (each->classdef) return *each->classdef;
  debug_fail("IEEE class member outside a class");
}

void ieee_writer::start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) {
  const std::string tag = aggregate.tag.empty() ? anonymous_tag(aggregate.id) : std::string(aggregate.tag);
  std::string_view vclass;
  // The class that holds the virtual table pointer was pushed by the caller and has to come off
  // before start_aggregate pushes the new class.
  if (vptr == debug_vptr::in_base) vclass = ieee_pop_type().name;
  start_aggregate(tag, tag, aggregate.id, aggregate.structp, aggregate.size);
  // The name must outlive the local string; the table keeps a copy.
  const std::string_view kept = tags_.find(tag)->string;
  top().name = kept;

  auto cls = std::make_unique<ieee_type_class>();
  cls->indx = next_name_index();
  cls->pmiscbuf.asn(cls->indx, 'T');
  cls->pmiscbuf.asn(cls->indx, aggregate.structp ? 'o' : 'u');
  cls->pmiscbuf.atn65(cls->indx, kept);
  cls->pmisccount = 3;
  cls->vclass = vclass;
  cls->ownvptr = vptr == debug_vptr::own;
  top().classdef = std::move(cls);
}

// A static member takes no room in the structure, so it goes to the C++ record alone. A private
// one gets the flags 0x1 | 0x4 = 0x5.
void ieee_writer::class_static_member(const debug_field &field) {
  (void)ieee_pop_unused_type();
  ieee_type_class &cls = *top().classdef;
  cls.pmiscbuf.asn(cls.indx, 'd');
  cls.pmiscbuf.asn(cls.indx, ieee_vis_to_flags(field.visibility) | flag_static);
  cls.pmiscbuf.atn65(cls.indx, field.name);
  cls.pmiscbuf.atn65(cls.indx, field.physname.value_or(std::string_view()));
  cls.pmisccount += 4;
}

void ieee_writer::class_baseclass(const debug_baseclass &base) {
  const ieee_write_type base_type = ieee_pop_type();
  ieee_write_type &cls_type = top();
  ieee_type_class &cls = *cls_type.classdef;
  // A virtual base is written as a field too, so that the reader finds where it lies.
  const std::string field_name = format("%s%s", base.is_virtual ? "_vb$" : "_b$", base_type.name);
  uint64_t flags = base.is_virtual ? base_virtual : 0;
  if (base_type.localp) cls_type.localp = true;
  if (!cls_type.ignorep) write_struct_field(cls_type, field_name, base_type.indx, base.bitpos / bits_per_byte);
  if (base.visibility == DEBUG_VISIBILITY_PRIVATE) flags |= base_private;
  cls.pmiscbuf.asn(cls.indx, 'b');
  cls.pmiscbuf.asn(cls.indx, flags);
  cls.pmiscbuf.atn65(cls.indx, base_type.name);
  cls.pmiscbuf.asn(cls.indx, 0);
  cls.pmiscbuf.atn65(cls.indx, field_name);
  cls.pmisccount += 5;
}

void ieee_writer::class_method_variant(const debug_method_variant &variant) { ieee_class_method_var(variant, false); }

void ieee_writer::class_static_method_variant(const debug_method_variant &variant) {
  ieee_class_method_var(variant, true);
}

// The stack holds the method's type on top, then the context class if a non-static variant has
// one, then the class. Both have to come off before top() is the class. cls.method must already
// hold the method's name.
void ieee_writer::ieee_class_method_var(const debug_method_variant &variant, bool is_static) {
  (void)ieee_pop_unused_type();
  const bool has_context = !is_static && variant.context;
  if (has_context) (void)ieee_pop_unused_type();
  ieee_type_class &cls = *top().classdef;
  const orx_vma voffset = is_static ? 0 : variant.voffset;
  // A context makes the method virtual even at offset 0, which may be a real slot in the table.
  const bool is_virtual = has_context || voffset != 0;

  uint64_t flags = ieee_vis_to_flags(variant.visibility);
  if (is_static) flags |= flag_static;
  if (variant.constp) flags |= flag_const;
  if (variant.volatilep) flags |= flag_volatile;
  cls.pmiscbuf.asn(cls.indx, is_virtual ? 'v' : 'm');
  cls.pmiscbuf.asn(cls.indx, flags);
  cls.pmiscbuf.atn65(cls.indx, cls.method);
  cls.pmiscbuf.atn65(cls.indx, variant.physname);
  if (is_virtual) {
    cls.pmiscbuf.asn(cls.indx, voffset);
    // The largest offset seen goes into the 'z' items of end_class_type.
    cls.voffset = std::max(cls.voffset, voffset);
    ++cls.pmisccount;
  }
  cls.pmiscbuf.asn(cls.indx, 0);
  // Five items are common to both forms, and the offset counted above makes six for a virtual
  // method.
  cls.pmisccount += 5;
}

// The count stands in the header ahead of the items, so the class can be written only now that its
// members are known. The order is name record, header, the counted items, then the reference
// records with headers of their own. For an ignored repeat, what was gathered is dropped.
void ieee_writer::end_class_type() {
  ieee_write_type &type = top();
  if (type.ignorep) return;
  ieee_type_class &cls = *type.classdef;
  // The 'z' items describe the virtual table pointer: an empty class name means that the class has
  // its own, otherwise the name is that of the base that holds it.
  if (!cls.vclass.empty() || cls.ownvptr) {
    cls.pmiscbuf.asn(cls.indx, 'z');
    cls.pmiscbuf.atn65(cls.indx, {});
    cls.pmiscbuf.asn(cls.indx, cls.voffset);
    cls.pmiscbuf.atn65(cls.indx, cls.ownvptr ? std::string_view() : cls.vclass);
    cls.pmiscbuf.asn(cls.indx, 0);
    cls.pmisccount += 5;
  }
  cxx_.nn(cls.indx, {});
  cxx_.atn(cls.indx, 0, ieee_procedure_misc);
  cxx_.number(ieee_cxx_misc);
  cxx_.number(cls.pmisccount);
  cxx_.append(cls.pmiscbuf);
  cxx_.append(cls.refs);
  end_struct_type();
}

void ieee_writer::ieee_write_undefined_tags() {
  // In the order of the table's walk, and under each name the newest definition first.
  tags_.traverse([&](const ieee_name_type_hash_entry &entry) {
    for (const ieee_name_type &each : std::ranges::reverse_view(entry.types)) {
      // A kind other than DEBUG_KIND_ILLEGAL is left from tag_type, so the type was referred to
      // but no definition was started.
      if (each.kind == DEBUG_KIND_ILLEGAL) continue;
      ieee_buflist &out = type_block(false);
      const uint64_t name_index = next_name_index();
      out.nn(name_index, each.type.name);
      out.byte(ieee_ty_record_enum);
      out.number(each.type.indx);
      out.byte(ieee_variable_N_enum);
      out.number(name_index);
      out.number(each.kind == DEBUG_KIND_UNION || each.kind == DEBUG_KIND_UNION_CLASS ? 'U' : 'S');
      out.number(0);
    }
  });
  // Enumerations are referred to through their own list, not the tags; one that was never defined needs its empty
  // record as well, or the index that the references were given would name no type.
  for (const ieee_defined_enum &each : enums_) {
    if (each.defined) continue;
    ieee_buflist &out = type_block(false);
    const uint64_t name_index = next_name_index();
    out.nn(name_index, each.tag);
    out.byte(ieee_ty_record_enum);
    out.number(each.indx);
    out.byte(ieee_variable_N_enum);
    out.number(name_index);
    // No names follow, so the reader makes an enumeration without members.
    out.number('E');
    out.number(0);
  }
}

} // namespace corvel::ieee
