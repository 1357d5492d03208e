// Which files define and use each global symbol: printed for --cref, and checked against the NOCROSSREFS lists.
#pragma once

#include "libquarn/output_stream.h"
#include "orx/core/hash_table.h"
#include "orx/link/generic/callbacks.h"

#include <memory>
#include <vector>

namespace ld {

class linker;

class cross_references {
public:
  explicit cross_references(linker &link) : link_(link) {}

  /// `file` has the symbol `name` in `section`, which may be the undefined or a common one.
  void add_cref(std::string_view name, orx &file, const asection &section);
  /// Forgets what an as-needed library has added if it turns out not to be needed.
  void handle_asneeded_cref(notice_asneeded_action action);

  void output_cref(output_stream &out);
  /// Reports each relocation that leads from one output section of a NOCROSSREFS list into another.
  void check_nocrossrefs();

private:
  struct cref_ref {
    orx *file;
    bool def = false;
    bool common = false;
  };

  struct cref_hash_entry : orx_hash_entry {
    /// Oldest first.
    std::vector<cref_ref> refs;
  };

  /// Those that some file mentions.
  std::vector<const cref_hash_entry *> entries();
  /// Null, after a message, when the link does not know the symbol.
  const orx_link_hash_entry *link_entry(const cref_hash_entry &entry);
  bool is_worth_listing(const cref_hash_entry &entry);
  void print_entry(output_stream &out, std::string_view name, const cref_hash_entry &entry);

  linker &link_;
  std::unique_ptr<orx_hash_table<cref_hash_entry>> table_;
  /// While an as-needed library is being read, the entries to which it has been added.
  std::optional<std::vector<cref_hash_entry *>> on_trial_;
};

} // namespace ld
