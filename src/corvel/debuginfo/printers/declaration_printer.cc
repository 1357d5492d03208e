// Prints a model as declarations.
#include "corvel/debuginfo/printers/printers.h"
#include "corvel/debuginfo/printers/type_printer.h"
#include "libquarn/output_stream.h"

namespace corvel {
namespace {

// Builds C-like declarations from the calls of the walk. Types are held as text on the inherited
// stack, and a declaration pops its type, puts the name into it and prints the result. An
// aggregate gathers its members in open_ and becomes one piece of text at its end, so it reaches
// the output only with the declaration that uses it. Aggregates and blocks share indent_, so
// starts and ends have to pair up. A function's heading stays open from start_function until its
// first block.
class declaration_printer final : public type_printer {
public:
  explicit declaration_printer(output_stream &out) : out_(out) {}

  void start_compilation_unit(std::string_view filename) override { out_.print("%s:\n", filename); }
  void start_source(std::string_view filename) override { out_.print(" %s:\n", filename); }

  void tag_type(std::string_view tag, unsigned id, debug_type_kind kind) override {
    type_printer::tag_type(tag, id, kind);
    // Aggregates that share a tag are told apart by this number. Enumerations have no such
    // identifier, and a reference without a tag is already made by it.
    if (!tag.empty() && kind != DEBUG_KIND_ENUM) top().append(format(" /* id %u */", id));
  }

  void start_struct_type(const debug_aggregate &aggregate) override {
    open(aggregate.structp ? "struct" : "union", aggregate, {}, DEBUG_VISIBILITY_PUBLIC);
  }

  void start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) override {
    // Members of a class start out private, so a public first member gets a label and a private
    // one does not. In a plain structure or union it is the other way round.
    open(aggregate.structp ? "class" : "union class", aggregate, take_vtable_note(vptr), DEBUG_VISIBILITY_PRIVATE);
  }

  void struct_field(const debug_field &field) override {
    // A bitsize of 0 means the size of the type and is left out; 3 bits at position 8 give
    // "bitsize 3, bitpos 8".
    const std::string size = field.bitsize != 0 ? format("bitsize %lu, ", field.bitsize) : std::string();
    add_member(field.visibility, format("%s; /* %sbitpos %lu */", pop().declare(field.name), size, field.bitpos));
  }

  void class_static_member(const debug_field &field) override {
    add_member(field.visibility, format("static %s; /* %s */", pop().declare(field.name), field.physname.value_or("")));
  }

  void class_baseclass(const debug_baseclass &base) override {
    std::string &bases = open_.back().bases;
    // The first base opens the list with a colon, and later ones are joined by commas.
    bases += bases.empty() ? " : " : ", ";
    bases += base_specifier(pop().declare(), base);
    if (base.bitpos != 0) format_to(bases, " /* bitpos %lu */", base.bitpos);
  }

  void class_start_method(std::string_view name) override { open_.back().method = name; }

  void class_method_variant(const debug_method_variant &variant) override {
    // The method type lies above the context on the stack, so it has to be taken before the
    // context is popped below.
    std::string text = format("%s /* %s ", take_method(open_.back().method, variant), variant.physname);
    if (variant.context) format_to(text, "context %s ", pop().shown());
    // With a context the method is virtual and 0 is a real index, so it is shown; without one, 0
    // says nothing and is dropped.
    if (variant.context || variant.voffset != 0) format_to(text, "voffset %lu", variant.voffset);
    add_member(variant.visibility, text + " */;");
  }

  void class_static_method_variant(const debug_method_variant &variant) override {
    add_member(variant.visibility, format("%s /* %s */;", take_method(open_.back().method, variant), variant.physname));
  }

  void end_struct_type() override {
    // Stepping back first puts the closing brace in the column of the line that holds the
    // aggregate.
    indent_ -= indent_step;
    const open_aggregate &aggregate = open_.back();
    // The finished text becomes an ordinary type for the next taker, such as a field of an
    // enclosing aggregate. It is made before pop_back, which ends the life of the entry that it
    // reads.
    push(format("%s%s%s%*s}", aggregate.head, aggregate.bases, aggregate.body, indent_, ""));
    open_.pop_back();
  }

  void end_class_type() override { end_struct_type(); }

  void typdef(std::string_view name) override { indented().print("typedef %s;\n", pop().declare(name)); }
  // The type's own text already shows the tag, so the name is not needed.
  void tag(std::string_view) override { indented().print("%s;\n", pop().shown()); }

  void int_constant(std::string_view name, orx_vma value) override {
    indented().print("const int %s = %ld;\n", name, value);
  }

  void float_constant(std::string_view name, double value) override {
    indented().print("const double %s = %g;\n", name, value);
  }

  void typed_constant(std::string_view name, orx_vma value) override {
    indented().print("const %s %s = %ld;\n", pop().shown(), name, value);
  }

  void variable(std::string_view name, debug_var_kind kind, orx_vma value) override {
    // The storage class goes in front of the type before declare adds the name, giving "static int
    // x".
    if (kind == DEBUG_STATIC || kind == DEBUG_LOCAL_STATIC) top().prepend("static ");
    if (kind == DEBUG_REGISTER) top().prepend("register ");
    indented().print("%s /* 0x%lx */;\n", pop().declare(name), value);
  }

  void start_function(std::string_view name, bool global) override {
    indented().print("%s%s (", global ? "" : "static ", pop().declare(name));
    // Marks the parameter list as open even if no parameter follows, so that the first block knows
    // to close it.
    parameter_ = 1;
  }

  void function_parameter(std::string_view name, debug_parm_kind kind, orx_vma value) override {
    out_.print("%s%s /* 0x%lx */", parameter_++ == 1 ? "" : ", ", take_parameter(name, kind), value);
  }

  void start_block(orx_vma address) override {
    // Only the outermost block finds a number other than 0 here and closes the list; resetting it
    // keeps inner blocks from printing another parenthesis.
    if (std::exchange(parameter_, 0) != 0) out_.write(")\n");
    indented().print("{ /* 0x%lx */\n", address);
    indent_ += indent_step;
  }

  void end_block(orx_vma address) override {
    indent_ -= indent_step;
    indented().print("} /* 0x%lx */\n", address);
  }

  void lineno(std::string_view filename, unsigned line, orx_vma address) override {
    indented().print("/* file %s line %lu addr 0x%lx */\n", filename, line, address);
  }

private:
  static constexpr unsigned indent_step = 2;

  /// The text of an aggregate is kept in three parts, since its bases arrive after its fields.
  struct open_aggregate {
    std::string head;
    std::string bases;
    std::string body; ///< From the opening brace on, in whole lines.
    debug_visibility visibility;
    std::string_view method;
  };

  output_stream &indented() {
    out_.put(' ', indent_);
    return out_;
  }

  void open(std::string_view keyword, const debug_aggregate &aggregate, std::string_view vtable_note,
            debug_visibility visibility) {
    std::string notes = aggregate.size != 0 ? format(" size %u", aggregate.size) : std::string();
    notes += vtable_note;
    if (!aggregate.tag.empty()) format_to(notes, " id %u", aggregate.id);
    open_.push_back({.head = format("%s %s", keyword, aggregate_name(aggregate.tag, aggregate.id)),
                     .bases = {},
                     .body = notes.empty() ? " {\n" : format(" { /*%s */\n", notes),
                     .visibility = visibility,
                     .method = {}});
    indent_ += indent_step;
  }

  /// A change of visibility gets a label, one column left of the members.
  void add_member(debug_visibility visibility, std::string_view text) {
    open_aggregate &aggregate = open_.back();
    // The exchange stores the new visibility while testing the old, so a run of members with equal
    // visibility gets one label. At an indentation of 2 the label starts after one space. The
    // subtraction cannot wrap, because open has already added a step.
    if (std::exchange(aggregate.visibility, visibility) != visibility)
      format_to(aggregate.body, "%*s%s:\n", indent_ - 1, "", visibility_name(visibility));
    // Only the first line of the text is indented here. The further lines of a nested aggregate
    // got their full indentation when they were built, as indent_ counted the outer levels too.
    format_to(aggregate.body, "%*s%s\n", indent_, "", text);
  }

  output_stream &out_;
  std::vector<open_aggregate> open_; ///< The innermost is last.
  unsigned indent_ = 0;
  unsigned parameter_ = 0; ///< The number of the next one, from 1; 0 outside a parameter list.
};

} // namespace

bool print_debugging_info(output_stream &out, debug_handle &model) {
  declaration_printer printer(out);
  // Declarations printed before a failure stay in the output.
  return debug_write(model, printer);
}

} // namespace corvel
