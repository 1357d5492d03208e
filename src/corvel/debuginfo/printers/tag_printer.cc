// Prints a model as a tags file: a line for everything that has a name.
#include "corvel/debuginfo/printers/printers.h"
#include "corvel/debuginfo/printers/type_printer.h"
#include "libquarn/output_stream.h"
#include "orx/core/handle.h"
#include "orx/core/operations.h"
#include "orx/lines/line_lookup.h"

namespace corvel {
namespace {

// Writes a tags file: this header, then tab-separated lines that start with a name, its file and
// its place and go on with keyed fields. Types are text on the inherited stack, and an operation
// has to pop what it takes even if it prints nothing. Members go out as they arrive, naming their
// owner from open_. A function is held in function_ until its outermost block brings the address
// from which its line number is looked up.
constexpr std::string_view header = "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
                                    "!_TAG_FILE_SORTED\t0\t/0=unsorted, 1=sorted/\n"
                                    "!_TAG_PROGRAM_AUTHOR\tThe Ostrel authors\t//\n"
                                    "!_TAG_PROGRAM_NAME\tfeyl\t/From Ostrel corvel/\n";

/// A demangled name without its parameters, split behind its outermost scope.
struct scoped_name {
  std::string scope; ///< Empty when it has none.
  std::string name;

  // Cuts at the first separator, so "a::b::c" gives scope "a" and name "b::c"; text without one is
  // all name.
  static scoped_name split(std::string_view text) {
    constexpr std::string_view separator = "::";
    const size_t end = text.find(separator);
    if (end == text.npos) return {{}, std::string(text)};
    return {std::string(text.substr(0, end)), std::string(text.substr(end + separator.size()))};
  }

  // Brings its own tab, so callers can append it without asking whether there is a scope.
  std::string class_field() const { return scope.empty() ? std::string() : "\tclass:" + scope; }
};

class tag_printer final : public type_printer {
public:
  tag_printer(output_stream &out, orx &file, std::span<asymbol *const> symbols, demangling_styles style)
      : out_(out), file_(file), symbols_(symbols), style_(style) {}

  void start_compilation_unit(std::string_view filename) override { filename_ = filename; }
  void start_source(std::string_view filename) override { filename_ = filename; }

  void enum_type(std::string_view tag, const debug_enum_type *members) override {
    // The base class puts the enumeration on the stack first, which is what top() refers to in the
    // next line.
    type_printer::enum_type(tag, members);
    // Prints from a copy, because the enumeration has to stay on the stack for whoever takes it.
    if (!tag.empty()) line_for(tag).print("\tkind:e\ttype:%s\n", type_text(top()).shown());
    // With unknown members the tag still has its line, but there are no enumerators to list.
    if (!members) return;
    for (const auto &[name, value] : members->members)
      line_for(name).print("\tkind:g\tenum:%s\tvalue:%ld\n", tag.empty() ? "unknown" : tag, value);
  }

  void start_struct_type(const debug_aggregate &aggregate) override {
    open_.push_back({aggregate.structp ? "struct" : "union", aggregate_name(aggregate.tag, aggregate.id)});
    // The kind is the first letter of the flavor: s for a structure, u for a union. Nothing later
    // adds to this line, so it can go out before the members.
    line_for(open_.back().name).print("\tkind:%c\n", open_.back().flavor[0]);
  }

  void start_class_type(const debug_aggregate &aggregate, debug_vptr vptr) override {
    // No line is written yet, since the base classes that belong on it arrive after the fields.
    // The table note becomes part of the stored name and so shows up wherever the members name
    // their class.
    open_.push_back({aggregate.structp ? "class" : "union class",
                     aggregate_name(aggregate.tag, aggregate.id) + take_vtable_note(vptr)});
  }

  void struct_field(const debug_field &field) override {
    // Popped before the test for a name: if an unnamed field left its type behind, the next
    // operation would take the wrong one.
    const std::string type = pop().shown();
    if (field.name.empty()) return;
    line_for(field.name)
        .print("\tkind:m\ttype:%s\t%s:%s\taccess:%s\n", type, open_.back().flavor, open_.back().name,
               visibility_name(field.visibility));
  }

  void class_static_member(const debug_field &field) override {
    const std::string &owner = open_.back().name;
    line_for(field.name)
        .print("\tkind:x\ttype:static %s\tclass:%s\taccess:%s\n", pop().declare(format("%s::%s", owner, field.name)),
               owner, visibility_name(field.visibility));
  }

  void class_baseclass(const debug_baseclass &base) override {
    std::string &parents = open_.back().parents;
    // The key is stored with the first base, so a class without bases adds nothing to its line.
    parents += parents.empty() ? "\tinherits:" : ", ";
    parents += base_specifier(pop().shown(), base);
  }

  void class_start_method(std::string_view name) override { open_.back().method = name; }

  void class_method_variant(const debug_method_variant &variant) override {
    const open_aggregate &owner = open_.back();
    line_for(owner.method).print("\tkind:p\ttype:%s\tclass:%s\n", take_method(owner.method, variant), owner.name);
    // The context is not shown, but it lies under the method type just taken and must leave the
    // stack as well.
    if (variant.context) pop();
  }

  void class_static_method_variant(const debug_method_variant &variant) override {
    const open_aggregate &owner = open_.back();
    line_for(owner.method)
        .print("\tkind:p\ttype:%s\tclass:%s\taccess:%s\n", take_method(owner.method, variant), owner.name,
               visibility_name(variant.visibility));
  }

  void end_struct_type() override {
    // Users of the aggregate see only its name, not its members. The name can be moved out because
    // its entry is dropped right after.
    push(std::move(open_.back().name));
    open_.pop_back();
  }

  void end_class_type() override {
    // Has to come before end_struct_type, which moves the name away and removes the entry. A union
    // class gets kind c as well; its flavor tells the difference.
    line_for(open_.back().name).print("\tkind:c\ttype:%s%s\n", open_.back().flavor, open_.back().parents);
    end_struct_type();
  }

  void typdef(std::string_view name) override { line_for(name).print("\tkind:t\ttype:%s\n", pop().shown()); }
  // Structures, unions, classes and enumerations wrote their lines while their types were being
  // built, so only the stack needs attention.
  void tag(std::string_view) override { pop(); }

  void int_constant(std::string_view name, orx_vma value) override {
    line_for(name).print("\tkind:v\ttype:const int\tvalue:%ld\n", value);
  }

  void float_constant(std::string_view name, double value) override {
    line_for(name).print("\tkind:v\ttype:const double\tvalue:%g\n", value);
  }

  void typed_constant(std::string_view name, orx_vma value) override {
    line_for(name).print("\tkind:v\ttype:const %s\tvalue:%ld\n", pop().shown(), value);
  }

  void variable(std::string_view name, debug_var_kind kind, orx_vma) override {
    const auto demangled = demangle(name);
    // A demangled "list::count" is listed as "count" with the field "class:list"; a name that does
    // not demangle is kept whole and gets no class.
    const scoped_name shown = demangled ? scoped_name::split(*demangled) : scoped_name{{}, std::string(name)};
    line_for(shown.name).print("\tkind:v\ttype:%s", pop().shown());
    if (kind == DEBUG_STATIC || kind == DEBUG_LOCAL_STATIC) out_.write("\tfile:");
    if (kind == DEBUG_REGISTER) out_.write("\tregister:");
    out_.print("%s\n", shown.class_field());
  }

  void start_function(std::string_view name, bool global) override {
    // For "list::add(int)" the text before the parenthesis gives scope "list" and name "add",
    // while the type is declared with the full demangled name. That already holds the parameters,
    // so the list is left absent. The other branch starts an empty list instead, to be filled by
    // function_parameter. Both pop the return type exactly once.
    if (const auto demangled = demangle(name))
      function_ = {
          scoped_name::split(demangled->substr(0, demangled->find('('))), pop().declare(*demangled), global, {}};
    else
      function_ = {{{}, std::string(name)}, pop().declare(name), global, std::string()};
  }

  void function_parameter(std::string_view name, debug_parm_kind kind, orx_vma) override {
    // Taken before the test below, because the parameter's type must come off the stack even when
    // the list is not wanted.
    const std::string parameter = take_parameter(name, kind);
    if (!function_ || !function_->parameters) return;
    std::string &list = *function_->parameters;
    list.append(list.empty() ? "" : ", ").append(parameter);
  }

  void start_block(orx_vma address) override {
    // Inner blocks end here, since the outermost one has already written the function and cleared
    // it.
    if (!function_) return;
    // These names refer into function_, so the reset must stay the last step.
    const auto &[shown, type, global, parameters] = *function_;
    out_.print("%s\t%s\t%s;\"\tkind:%c\ttype:%s", shown.name, filename_, line_of(address),
               shown.scope.empty() ? 'f' : 'm', type);
    // An empty list still prints "()", while an absent one prints nothing because the type has its
    // own.
    if (parameters) out_.print("(%s)", *parameters);
    out_.print("%s%s\n", global ? "" : "\tfile:", shown.class_field());
    function_.reset();
  }

  void end_block(orx_vma) override {}
  // Line entries of the model are not used; line_of asks the file itself.
  void lineno(std::string_view, unsigned, orx_vma) override {}

private:
  struct open_aggregate {
    std::string_view flavor;
    std::string name;
    std::string parents = {}; ///< The whole field, with its key.
    std::string_view method = {};
  };

  /// A function waits for its outermost block, which tells where it is.
  struct pending_function {
    scoped_name shown;
    std::string type;
    bool global;
    std::optional<std::string> parameters; ///< Nothing when a demangled name has brought its own.
  };

  /// Starts the line of something whose place in its file is not known.
  output_stream &line_for(std::string_view name) {
    // The place is written as 0; only start_block, which knows an address, writes a line number
    // there.
    out_.print("%s\t%s\t0;\"", name, filename_);
    return out_;
  }

  std::optional<std::string> demangle(std::string_view name) const {
    // With demangling turned off the demangler hands every name back as it is. That is no demangled name, and taking
    // it for one would leave every function without its parameter list.
    if (style_ == no_demangling) return std::nullopt;
    return orx_demangle(&file_, name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, style_);
  }

  std::string line_of(orx_vma address) const {
    for (asection &section : file_.sections) {
      // Testing address < vma first keeps the subtraction from wrapping, and comparing the offset
      // avoids a sum that could overflow. With vma 0x1000 and size 0x200, address 0x11ff passes
      // and 0x1200 does not.
      if (!section.flags.any(SEC_ALLOC) || address < section.vma || address - section.vma >= section.size) continue;
      // A section that holds the address but has no line for it does not end the search; the later
      // sections are tried too.
      if (const auto place = orx_find_nearest_line(section, symbols_, address - section.vma))
        return format("%u", place->line);
    }
    return "??";
  }

  output_stream &out_;
  orx &file_;
  std::span<asymbol *const> symbols_;
  demangling_styles style_;
  std::string_view filename_;
  std::vector<open_aggregate> open_; ///< The innermost is last.
  std::optional<pending_function> function_;
};

} // namespace

bool print_debugging_tags(output_stream &out, debug_handle &model, orx &file, std::span<asymbol *const> symbols,
                          demangling_styles style) {
  // Goes out before the walk, so the header is there even when the result is false.
  out.write(header);
  tag_printer printer(out, file, symbols, style);
  return debug_write(model, printer);
}

} // namespace corvel
