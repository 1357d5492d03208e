// The map: why each archive member and library was linked, and where everything has gone. Its first sections are
// written while the link runs, the layout at the end. Without a map file none of this prints anything.
#pragma once

#include "libquarn/output_stream.h"
#include "orx/link/generic/hash_entry.h"

#include <memory>
#include <vector>

namespace ld {

class linker;
struct set_element;

class link_map {
public:
  explicit link_map(linker &link) : link_(link) {}

  void open();
  /// A map that could not be written ends the link.
  void close();
  /// Keeps what has been written, for a link that has failed.
  void abandon();

  /// `member` is linked because it defines `symbol`.
  void print_archive_member(const orx &member, std::string_view symbol);
  void note_needed_library(std::string_view soname, const orx *referrer, std::string_view symbol);
  void lang_print_asneeded();
  void print_common(const orx_link_hash_entry &entry);
  void print_set_element(std::string_view set, const set_element &element);

  /// The discarded sections, the memory regions and the statements.
  void lang_map();

private:
  struct asneeded_minfo {
    std::string soname;
    const orx *ref;
    std::string name;
  };

  /// Whether a map is being written; if so, `title` comes before the first entry of its section.
  bool begin_entry(std::string_view title);
  void print_reason(std::string_view file, const orx *referrer, std::string_view symbol);
  void print_regions();

  linker &link_;
  std::unique_ptr<output_stream> own_file_;
  std::vector<std::string_view> titles_printed_;
  std::vector<asneeded_minfo> asneeded_;
};

} // namespace ld
