// Linker plug-ins. A plug-in may claim an input, which is then represented by a dummy that carries only the symbols
// that the plug-in names. Once it has seen how these were resolved, it adds real objects in their place.
#pragma once

#include "formats/plugin_api.h"
#include "ld/script/statements.h"

namespace ld {

class linker;

class plugin_host {
public:
  explicit plugin_host(linker &link) : link_(link) {}

  /// Opens a plug-in's library.
  void plugin_opt_plugin(std::string_view name);
  /// Adds an argument for the plug-in last opened; false when there is none.
  bool plugin_opt_plugin_arg(std::string_view argument);
  /// Starts them all.
  void plugin_load_plugins();

  bool plugin_active_plugins_p() const { return !plugins_.empty(); }
  bool is_claiming() const { return plugin_active_plugins_p() && !no_more_claiming_; }

  /// Offers an opened object or archive member. If it is claimed, the statement gets the dummy as its handle.
  void plugin_maybe_claim(lang_input_statement_type &input);
  void plugin_call_all_symbols_read();
  void plugin_call_cleanup();

  /// Keeps track of what real objects do with the symbols; for every symbol that is about to be added.
  static void plugin_notice(orx_link_hash_entry &noticed, orx_link_hash_entry *target, const link_place &place,
                            symbol_flags flags);

private:
  friend struct plugin_entry_points;

  struct library_closer {
    void operator()(void *handle) const;
  };

  struct plugin {
    std::string name;
    std::unique_ptr<void, library_closer> dlhandle;
    std::vector<std::string> args = {};
    ld_plugin_claim_file_handler claim_file_handler = nullptr;
    ld_plugin_all_symbols_read_handler all_symbols_read_handler = nullptr;
    ld_plugin_cleanup_handler cleanup_handler = nullptr;
  };

  template <class Hook, class... Args> ld_plugin_status call(plugin &called, Hook hook, Args... arguments);
  std::vector<ld_plugin_tv> transfer_vector(const plugin &receiver) const;
  bool offer(const ld_plugin_input_file &file);

  linker &link_;
  std::vector<plugin> plugins_;
  plugin *called_plugin_ = nullptr;
  bool no_more_claiming_ = false;
};

} // namespace ld
