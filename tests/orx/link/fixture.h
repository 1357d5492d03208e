// A link of hand-made inputs, which writes down what the library reports.
#pragma once

#include "orx/fixture.h"
#include "orx/link/generic/resolution.h"
#include "orx/link/operations.h"

// Stands on both sides of the linker: it owns the inputs, the output and the link, and is itself
// the link's callbacks. Reports that the library makes during a call are appended to `messages` in
// the order they come, so a test can compare a whole run with one string. The callbacks with empty
// bodies leave no trace there.
class link_fixture : public orx_fixture, public orx_link_callbacks {
protected:
  /// Begins a link anew, into a file "out" of the named format.
  void start(std::string_view target) {
    // The order matters: the hash table is made by the operations of the new output, so the output
    // must exist first. Inputs of an earlier start stay alive until the fixture ends.
    link = {};
    messages.clear();
    output = create(formats, "out", target);
    link.callbacks = this;
    link.output_orx = output.get();
    link.hash = orx_link_operations_of(*output).link_hash_table_create(*output);
  }

  /// A new input with one section.
  asection &input(std::string_view name = "in", section_flags flags = SEC_ALLOC) {
    // The file is created after the pattern of `*output`, so start() must have run.
    orx &file = *inputs.emplace_back(orx_create(name, *output));
    return *orx_make_section_anyway_with_flags(file, "s", flags);
  }

  // Looking a name up also adds it, which a later traversal will show. The copy is asked for
  // because tests pass temporary strings.
  orx_link_hash_entry &entry(std::string_view name) { return *link.hash->lookup(name, {.create = true, .copy = true}); }

  orx &add_archive_element(orx &member, std::string_view name) override {
    note(format("%s for %s", member.filename, name));
    return member;
  }
  void multiple_definition(orx_link_hash_entry &entry, const link_place &) override { note("twice " + name_of(entry)); }
  void multiple_common(orx_link_hash_entry &entry, orx &, orx_link_hash_type, orx_vma size) override {
    note(format("common %s %u", entry.name(), size));
  }
  void add_to_set(orx_link_hash_entry &entry, orx_reloc_code_real_type, const link_place &) override {
    note("set " + name_of(entry));
  }
  void constructor(bool is_constructor, std::string_view, const link_place &) override {
    note(is_constructor ? "constructor" : "destructor");
  }
  void warning(std::string_view text, std::string_view, const link_place &) override { note(text); }
  void undefined_symbol(std::string_view name, const link_place &, bool) override {
    note(format("undefined %s", name));
  }
  void reloc_overflow(orx_link_hash_entry *, std::string_view, std::string_view, orx_vma, const link_place &) override {
    note("overflow");
  }
  void reloc_dangerous(std::string_view message, const link_place &) override { note(message); }
  void unattached_reloc(std::string_view name, const link_place &) override { note(format("unattached %s", name)); }
  void notice(orx_link_hash_entry &, orx_link_hash_entry *, const link_place &, symbol_flags) override {}
  void notice_as_needed(orx &, notice_asneeded_action) override {}
  void note_needed_library(std::string_view, orx *, std::string_view) override {}
  // The outcome is dropped, so two texts of different severity look alike in `messages`.
  void einfo(link_outcome, std::string_view text) override { note(text); }
  void info(std::string_view) override {}
  void minfo(std::string_view) override {}
  bool override_segment_assignment(asection &, asection &, bool new_segment) override { return new_segment; }

  // Members are destroyed in reverse order, so the library outlives the files made from it.
  orx_library formats = orx_init(bare_metal_configuration);
  std::vector<std::unique_ptr<orx>> inputs;
  std::unique_ptr<orx> output;
  orx_link_info link;

private:
  static std::string name_of(const orx_link_hash_entry &entry) { return std::string(entry.name()); }
  void note(std::string_view text) { messages.append(text).append("|"); }
};
