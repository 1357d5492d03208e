// Opens the inputs in the order of their statements, and enters their symbols into the link.
#pragma once

#include "ld/script/statements.h"

namespace ld {

class linker;

class input_loader {
public:
  explicit input_loader(linker &link) : link_(link) {}

  /// Makes a symbol undefined from the start, so that an archive member that defines it is linked.
  void ldlang_add_undef(std::string_view name, bool cmdline);
  /// Enters the symbols named so far; the output has just been opened.
  void lang_place_undefineds();

  /// Loads all inputs. Missing ones end the link, once they have all been reported.
  void open_input_orxs();
  /// Tells the plug-ins that all symbols have been read, and loads what they make of their files.
  void load_plugin_outputs();

  /// The input of that name, which is added and loaded if need be.
  lang_input_statement_type &lookup_name(std::string_view name);

  /// A statement for an archive member that is about to be linked.
  lang_input_statement_type &new_member(orx &member);
  /// Makes an object one of the files being linked.
  void ldlang_add_file(lang_input_statement_type &input);
  /// Enters the symbols of an object, or those of the members of an archive that are needed; failure ends the link.
  void add_symbols(orx &file);

private:
  struct open_mode {
    /// Inside a group, where archives are searched again.
    bool force = false;
    /// After plug-ins have added files, which may need more from the archives behind them.
    bool rescan = false;
  };

  void insert_undefined(std::string_view name);
  void open_list(statement_list &list, open_mode mode);
  void open_group(statement_list &list, open_mode mode);
  void open_input(statement_position position, open_mode mode);
  void load_symbols(lang_input_statement_type &input, statement_list *place);
  void read_as_script(lang_input_statement_type &input, statement_list &place);
  void load_whole_archive(orx &archive);
  bool is_excluded_library(const orx &archive) const;
  lang_input_statement_type &find_plugin_insert() const;

  linker &link_;
  std::list<lang_input_statement_type> members_;
  std::string_view current_target_;
  /// The input behind which the plug-ins' files were put, until the rescan has passed it.
  const lang_input_statement_type *plugin_insert_ = nullptr;
  bool missing_file_ = false;
};

} // namespace ld
