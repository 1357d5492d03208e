// Registration of commands, prefixes and aliases, and the tables that hold them.
#include "vesk/commands/command.h"

#include "libquarn/ascii.h"
#include "vesk/commands/completion.h"
#include "vesk/support/errors.h"
#include "vesk/support/sanitizers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vesk {

namespace {

// The bounds of the program's read-only image, which the linker defines: its constants come first, then its code.
extern "C" const char __executable_start[], etext[];

} // namespace

bool in_program_image(std::string_view text) {
  const auto start = reinterpret_cast<uintptr_t>(text.data());
  return start >= reinterpret_cast<uintptr_t>(__executable_start) &&
         start + text.size() <= reinterpret_cast<uintptr_t>(etext);
}

command_doc &command_doc::operator=(const command_doc &other) {
  if (this == &other) return *this;
  if (other.owned_) return *this = std::string(*other.owned_);
  owned_.reset();
  text_ = other.text_;
  help_ = other.help_;
  return *this;
}

command_doc &command_doc::operator=(std::string_view text) {
  if (text.empty() || in_program_image(text)) {
    owned_.reset();
    text_ = text;
    help_ = {};
    return *this;
  }
  return *this = std::string(text);
}

command_doc &command_doc::operator=(std::string &&text) {
  owned_ = std::make_unique<std::string>(std::move(text));
  text_ = *owned_;
  help_ = {};
  return *this;
}

void command_doc::assign(std::string_view line, std::string_view help) {
  if (help.empty()) {
    *this = line;
  } else if (in_program_image(line) && in_program_image(help)) {
    owned_.reset();
    text_ = line;
    help_ = help;
  } else {
    text_ = line;
    help_ = help;
    // Joined at once, while the caller's text still lives.
    view();
  }
}

std::string_view command_doc::view() const {
  if (!help_.empty()) {
    auto joined = std::make_unique<std::string>();
    joined->reserve(text_.size() + 1 + help_.size());
    *joined += text_;
    *joined += '\n';
    *joined += help_;
    owned_ = std::move(joined);
    text_ = *owned_;
    help_ = {};
  }
  return text_;
}

void command_name::assign(std::string_view text) {
  // A view of the image also needs the null after it from the image.
  if (text.empty() || in_program_image({text.data(), text.size() + 1})) {
    if (text.empty() || text.data()[text.size()] == '\0') {
      release();
      text_ = text.empty() ? "" : text.data();
      size_ = static_cast<uint32_t>(text.size());
      owned_ = false;
      return;
    }
  }
  char *copy = new char[text.size() + 1];
  text.copy(copy, text.size());
  copy[text.size()] = '\0';
  release();
  text_ = copy;
  size_ = static_cast<uint32_t>(text.size());
  owned_ = true;
}

command_name &command_name::operator=(const command_name &other) {
  if (this != &other) assign(other.view());
  return *this;
}

command_name &command_name::operator=(std::string_view text) {
  assign(text);
  return *this;
}

const command_extras &cmd_list_element::extras() const {
  static const command_extras none;
  return extras_ ? *extras_ : none;
}

command_extras &cmd_list_element::extras_to_change() {
  if (!extras_) extras_ = std::make_unique<command_extras>();
  return *extras_;
}

namespace {

/// Where the command records come from: blocks that are never given back, and the records freed, kept for reuse.
/// Under the address checker each record is allocated alone, so that a use after its end is still caught.
template <class Record, size_t block_size> class record_pool {
public:
  static void *allocate(size_t size) {
#ifndef VESK_ADDRESS_SANITIZER
    if (size == sizeof(Record)) return pool().take();
#endif
    return ::operator new(size);
  }
  static void deallocate(void *record, size_t size) noexcept {
#ifndef VESK_ADDRESS_SANITIZER
    if (size == sizeof(Record)) return pool().give_back(record);
#endif
    ::operator delete(record, size);
  }

private:
  static record_pool &pool() {
    static record_pool &only = *new record_pool;
    return only;
  }

  void *take() {
    if (free_ != nullptr) return std::exchange(free_, free_->next);
    if (used_ == block_size) {
      block_ = static_cast<slot *>(::operator new(sizeof(slot) * block_size));
      used_ = 0;
    }
    return &block_[used_++];
  }
  void give_back(void *record) { free_ = ::new (record) slot{.next = free_}; }

  union slot {
    slot *next;
    alignas(Record) unsigned char bytes[sizeof(Record)];
  };
  slot *free_ = nullptr, *block_ = nullptr;
  size_t used_ = block_size;
};

// A start makes about 1,100 elements and 200 extras.
using element_pool = record_pool<cmd_list_element, 128>;
using extras_pool = record_pool<command_extras, 64>;

} // namespace

void *cmd_list_element::operator new(size_t size) { return element_pool::allocate(size); }
void cmd_list_element::operator delete(void *element, size_t size) noexcept { element_pool::deallocate(element, size); }
void *command_extras::operator new(size_t size) { return extras_pool::allocate(size); }
void command_extras::operator delete(void *extras, size_t size) noexcept { extras_pool::deallocate(extras, size); }

command_tables &tables() {
  // Never destroyed: the commands live as long as the program, and taking thousands of them apart one by one would
  // only slow its exit.
  static command_tables &all = *new command_tables;
  return all;
}

command_compatibility &compatibility() {
  static command_compatibility flags;
  return flags;
}

namespace {

/// The order of the table: by name, as strcmp orders bytes. Most names differ in their first byte, which is compared
/// here.
bool less(const char *a, const char *b) {
  if (*a != *b) return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
  return *a != '\0' && std::strcmp(a + 1, b + 1) < 0;
}

bool name_precedes(const char *name, const cmd_list_element *element) { return less(name, element->name.c_str()); }

bool precedes_name(const cmd_list_element *element, const char *name) { return less(element->name.c_str(), name); }

} // namespace

namespace {
constexpr size_t first_capacity = 8;
} // namespace

command_table::~command_table() {
  // As the members would go: the retired elements first.
  retired_.clear();
  for (cmd_list_element *element : order_) delete element;
}

std::unique_ptr<cmd_list_element> command_table::insert(std::unique_ptr<cmd_list_element> element) {
  // Most tables hold a few elements: room for them at once spares the steps of growth.
  if (order_.capacity() == 0) order_.reserve(first_capacity);
  // One search finds both the element of the same name, which the new one replaces in its place, and where a new
  // name goes. Elements often come in the order of their names, so the end is tried first.
  const char *name = element->name.c_str();
  auto at = order_.end();
  if (!order_.empty() && !precedes_name(order_.back(), name))
    at = std::lower_bound(order_.begin(), order_.end(), name, precedes_name);
  if (at != order_.end() && (*at)->name.view() == element->name.view()) {
    std::unique_ptr<cmd_list_element> replaced(*at);
    *at = element.release();
    return replaced;
  }
  order_.insert(at, element.get());
  element.release();
  return nullptr;
}

std::unique_ptr<cmd_list_element> command_table::remove(std::string_view name) { return take(std::string(name)); }

std::unique_ptr<cmd_list_element> command_table::take(const std::string &name) {
  auto it = std::lower_bound(order_.begin(), order_.end(), name.c_str(), precedes_name);
  while (it != order_.end() && !name_precedes(name.c_str(), *it) && (*it)->name != name) ++it;
  if (it == order_.end() || (*it)->name != name) return nullptr;
  std::unique_ptr<cmd_list_element> found(*it);
  order_.erase(it);
  return found;
}

void command_table::retire(std::unique_ptr<cmd_list_element> element) {
  if (element) retired_.push_back(std::move(element));
}

void command_table::forget_retired_after(size_t kept) {
  // Freeing an element can run a script's code that it holds, which may retire more into this same list: the tail
  // is taken out of the list before it is freed, and what comes in meanwhile is forgotten in turn.
  while (kept < retired_.size()) {
    std::vector<std::unique_ptr<cmd_list_element>> tail(std::make_move_iterator(retired_.begin() + long(kept)),
                                                        std::make_move_iterator(retired_.end()));
    retired_.erase(retired_.begin() + long(kept), retired_.end());
    tail.clear();
  }
}

void command_table::reinstate(cmd_list_element *element) {
  const auto it = std::find_if(retired_.begin(), retired_.end(), [&](auto &e) { return e.get() == element; });
  if (it == retired_.end()) return;
  std::unique_ptr<cmd_list_element> back = std::move(*it);
  retired_.erase(it);
  retire(insert(std::move(back)));
}

namespace {

/// Unhooks a replaced element from those that point at it, and hands its hooks and aliases to the new one.
void take_over_links(cmd_list_element &old, cmd_list_element &element) {
  const command_extras &was = old.extras();
  if (was.hookee_pre != nullptr) was.hookee_pre->extras_to_change().hook_pre = nullptr;
  if (was.hookee_post != nullptr) was.hookee_post->extras_to_change().hook_post = nullptr;
  if (old.cmd_pointer != nullptr) std::erase(old.cmd_pointer->extras_to_change().aliases, &old);
  if (was.hook_pre == nullptr && was.hookee_pre == nullptr && was.hook_post == nullptr && was.hookee_post == nullptr &&
      was.aliases.empty())
    return;

  command_extras &links = element.extras_to_change();
  links.hook_pre = was.hook_pre;
  links.hookee_pre = was.hookee_pre;
  links.hook_post = was.hook_post;
  links.hookee_post = was.hookee_post;
  links.aliases = std::move(old.extras_to_change().aliases);
  for (auto *alias : links.aliases) alias->cmd_pointer = &element;
  if (links.hook_pre != nullptr) links.hook_pre->extras_to_change().hookee_pre = &element;
  if (links.hookee_pre != nullptr) links.hookee_pre->extras_to_change().hook_pre = &element;
  if (links.hook_post != nullptr) links.hook_post->extras_to_change().hookee_post = &element;
  if (links.hookee_post != nullptr) links.hookee_post->extras_to_change().hook_post = &element;
}

/// The first command whose sub-table is `table`, depth first in the tree under `list`.
cmd_list_element *lookup_cmd_for_prefixlist(const command_table &table, const command_table &list) {
  for (auto *element : list.elements()) {
    if (element->prefixlist == &table) return element;
    if (element->prefixlist != nullptr && !element->abbrev_flag)
      if (auto *found = lookup_cmd_for_prefixlist(table, *element->prefixlist)) return found;
  }
  return nullptr;
}

} // namespace

cmd_list_element *add_cmd(std::string_view name, command_class klass, cmd_cfunc handler, std::string_view doc,
                          command_table &table) {
  auto element = std::make_unique<cmd_list_element>();
  element->name = name;
  element->klass = klass;
  element->cfunc = std::move(handler);
  element->doc = doc;
  element->completer = symbol_completer;
  cmd_list_element *made = element.get();
  auto old = table.insert(std::move(element));
  if (old) {
    take_over_links(*old, *made);
    table.retire(std::move(old));
  }
  return made;
}

cmd_list_element *add_com(std::string_view name, command_class klass, cmd_cfunc handler, std::string_view doc) {
  return add_cmd(name, klass, std::move(handler), doc, tables().cmdlist);
}

cmd_list_element *add_info(std::string_view name, cmd_cfunc handler, std::string_view doc) {
  return add_cmd(name, no_class, std::move(handler), doc, tables().infolist);
}

void set_cmd_prefix(cmd_list_element *command, command_table &table) {
  for (auto *other : table.elements())
    if (other != command) {
      command->prefix = other->prefix;
      return;
    }
  cmd_list_element *owner = lookup_cmd_for_prefixlist(table, tables().setlist);
  // The set command itself hangs in the top-level table, which the search under it cannot see; without it the first
  // setting registered before it would leave every later one unannounced.
  if (owner == nullptr && &table == &tables().setlist) owner = lookup_cmd_for_prefixlist(table, tables().cmdlist);
  if (owner != nullptr && owner->cmd_pointer != nullptr) owner = owner->cmd_pointer;
  command->prefix = owner;
}

cmd_list_element *add_prefix_cmd(std::string_view name, command_class klass, cmd_cfunc handler, std::string_view doc,
                                 command_table &subtable, std::string_view prefixname, int allow_unknown,
                                 command_table &table) {
  cmd_list_element *element = add_cmd(name, klass, std::move(handler), doc, table);
  element->prefixlist = &subtable;
  element->extras_to_change().prefixname = prefixname;
  element->allow_unknown = static_cast<signed char>(allow_unknown);
  if (&table == &tables().cmdlist)
    element->prefix = nullptr;
  else
    set_cmd_prefix(element, table);
  for (auto *sub : subtable.elements()) sub->prefix = element;
  return element;
}

cmd_list_element *add_abbrev_prefix_cmd(std::string_view name, command_class klass, cmd_cfunc handler,
                                        std::string_view doc, command_table &subtable, std::string_view prefixname,
                                        int allow_unknown, command_table &table) {
  cmd_list_element *element = add_cmd(name, klass, std::move(handler), doc, table);
  element->prefixlist = &subtable;
  element->extras_to_change().prefixname = prefixname;
  element->allow_unknown = static_cast<signed char>(allow_unknown);
  element->abbrev_flag = true;
  return element;
}

cmd_list_element *add_alias_cmd(std::string_view name, std::string_view old_name, command_class klass, bool abbrev_flag,
                                command_table &table) {
  // Read where it stands when it is a whole text of the program's own.
  const command_name words(old_name);
  const char *text = words.c_str();
  cmd_list_element *old = lookup_cmd(text, table, "", 1, true);
  if (old == nullptr) {
    if (auto gone = table.remove(name)) {
      const command_extras &links = gone->extras();
      vesk_assert(links.aliases.empty() && links.hook_pre == nullptr && links.hookee_pre == nullptr &&
                  links.hook_post == nullptr && links.hookee_post == nullptr);
      table.retire(std::move(gone));
    }
    return nullptr;
  }
  cmd_list_element *alias = add_cmd(name, klass, nullptr, {}, table);
  // Copied as it stands: a line and help of the program's own stay views, where taking the text would join them.
  alias->doc = old->doc;
  alias->cfunc = old->cfunc;
  alias->sfunc = old->sfunc;
  if (old->extras().context) alias->extras_to_change().context = old->extras().context;
  alias->prefixlist = old->prefixlist;
  if (!old->extras().prefixname.empty()) alias->extras_to_change().prefixname = old->extras().prefixname;
  alias->allow_unknown = old->allow_unknown;
  alias->abbrev_flag = abbrev_flag;
  alias->cmd_pointer = old;
  std::vector<cmd_list_element *> &aliases = old->extras_to_change().aliases;
  aliases.insert(aliases.begin(), alias);
  set_cmd_prefix(alias, table);
  return alias;
}

cmd_list_element *add_com_alias(std::string_view name, std::string_view old_name, command_class klass,
                                bool abbrev_flag) {
  return add_alias_cmd(name, old_name, klass, abbrev_flag, tables().cmdlist);
}

cmd_list_element *add_info_alias(std::string_view name, std::string_view old_name, bool abbrev_flag) {
  return add_alias_cmd(name, old_name, class_run, abbrev_flag, tables().infolist);
}

cmd_list_element *deprecate_cmd(cmd_list_element *command, std::string_view replacement) {
  command->flags |= cmd_flag_deprecated | cmd_flag_warn_user;
  command->extras_to_change().replacement = replacement;
  return command;
}

void set_cmd_cfunc(cmd_list_element *command, cmd_cfunc handler) {
  command->sfunc = nullptr;
  command->cfunc = std::move(handler);
}

void set_cmd_sfunc(cmd_list_element *command, cmd_sfunc handler) {
  command->cfunc = nullptr;
  command->sfunc = std::move(handler);
}

void set_cmd_completer(cmd_list_element *command, completer_func completer) {
  command->completer = std::move(completer);
}

bool cmd_cfunc_eq(const cmd_list_element *command, cmd_cfunc_ftype *handler) {
  if (!command->cfunc) return false;
  auto *const *target = command->cfunc.target<cmd_cfunc_ftype *>();
  return target != nullptr && *target == handler;
}

void cmd_func(cmd_list_element *command, command_args args, int from_tty) {
  if (command->cfunc)
    command->cfunc(args, from_tty);
  else if (command->sfunc)
    command->sfunc(args, from_tty, command);
  else
    error("Invalid command");
}

void not_just_help_class_command(command_args, int) {}
void empty_sfunc(command_args, int, cmd_list_element *) {}

bool valid_user_defined_cmd_name_p(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return ascii::is_alnum(c) || c == '-' || c == '_'; });
}

size_t find_command_name_length(std::string_view text) {
  if (text.starts_with('!')) return 1;
  const bool xdb = compatibility().xdb_commands;
  size_t length = 0;
  for (char c : text) {
    if (!(ascii::is_alnum(c) || std::strchr("-_+<>$", c) != nullptr || (xdb && (c == '/' || c == '?'))) || c == 0)
      break;
    ++length;
  }
  return length;
}

void error_no_arg(std::string_view why) { error("Argument required (%s).", why); }

std::string completion_relative_to_word(std::string_view candidate, const char *text, const char *word) {
  if (word == text) return std::string(candidate);
  if (word > text) return std::string(candidate.substr(std::min(candidate.size(), size_t(word - text))));
  return std::string(word, size_t(text - word)) + std::string(candidate);
}

std::vector<std::string> complete_on_cmdlist(command_table &table, const char *text, const char *word,
                                             bool ignore_help_classes) {
  const std::string_view prefix(text);
  std::vector<std::string> matches;
  for (int pass = 0; matches.empty() && pass < 2; ++pass) {
    bool deprecated_seen = false;
    for (auto *element : table.elements()) {
      if (!std::string_view(element->name).starts_with(prefix) || element->abbrev_flag) continue;
      if (ignore_help_classes && !cmd_func_p(element) && element->prefixlist == nullptr) continue;
      if ((element->flags & cmd_flag_deprecated) != 0 && pass == 0) {
        deprecated_seen = true;
        continue;
      }
      matches.push_back(completion_relative_to_word(element->name, text, word));
    }
    if (!deprecated_seen) break;
  }
  return matches;
}

std::vector<std::string> complete_on_enum(const char *const *enums, const char *text, const char *word) {
  std::vector<std::string> matches;
  for (; *enums != nullptr; ++enums)
    if (std::string_view(*enums).starts_with(text)) matches.push_back(completion_relative_to_word(*enums, text, word));
  return matches;
}

} // namespace vesk
