// The identifier table: every identifier of a session is entered once and stands for itself by one node, so that
// identifiers compare by pointer. A client may give its own table, whose nodes derive from `cpp_hashnode`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct cpp_reader;
struct cpp_macro;
struct answer;

/// The head of every node. The text is NUL-terminated and owned by the table.
struct ht_identifier {
  const unsigned char *str = nullptr;
  uint32_t len = 0;
  uint32_t hash_value = 0;
};

enum node_type : uint8_t {
  NT_VOID,
  NT_MACRO,
  /// A predicate of #assert, entered under its name with "#" in front.
  NT_ASSERTION
};

enum hashnode_flag : uint16_t {
  HN_OPERATOR = 0x001,
  HN_POISONED = 0x002,
  HN_BUILTIN = 0x004,
  /// Lexing it may draw a diagnostic.
  HN_DIAGNOSTIC = 0x008,
  /// Warn when the macro is redefined or undefined.
  HN_WARN = 0x010,
  /// Being expanded, so not to be expanded again.
  HN_DISABLED = 0x020,
  HN_MACRO_ARG = 0x040,
  HN_USED = 0x080,
  /// Context-sensitive: the client's `macro_to_expand` decides.
  HN_CONDITIONAL = 0x100,
  HN_WARN_OPERATOR = 0x200,
};

enum cpp_builtin_type : uint8_t {
  BT_SPECLINE,
  BT_DATE,
  BT_FILE,
  BT_BASE_FILE,
  BT_INCLUDE_LEVEL,
  BT_TIME,
  BT_STDC,
  BT_PRAGMA,
  BT_TIMESTAMP,
  BT_COUNTER,
  BT_FIRST_USER,
  BT_LAST_USER = BT_FIRST_USER + 31
};

struct cpp_hashnode {
  ht_identifier ident;
  /// The identifier names a directive, whose row `directive_index` is; for a named operator, `directive_index` holds
  /// the type of the punctuator that it stands for.
  uint8_t is_directive : 1 = 0;
  uint8_t directive_index : 7 = 0;
  /// The client's reserved-word code.
  uint8_t rid_code = 0;
  node_type type = NT_VOID;
  uint16_t flags = 0;
  union node_value {
    cpp_macro *macro;
    answer *answers;
    cpp_builtin_type builtin;
    /// The parameter number while a macro is being defined.
    uint16_t arg_index;
  } value{};

  std::string_view name() const { return {reinterpret_cast<const char *>(ident.str), ident.len}; }
  bool has(hashnode_flag flag) const { return (flags & flag) != 0; }
};

/// Strings packed with no alignment between them, in chunks that never move.
class string_stack {
public:
  unsigned char *allocate(size_t size);
  /// Bytes taken from the system.
  size_t memory_used() const { return allocated_; }

private:
  std::vector<std::unique_ptr<unsigned char[]>> chunks_;
  unsigned char *next_ = nullptr, *limit_ = nullptr;
  size_t allocated_ = 0;
};

enum ht_lookup_option { HT_NO_INSERT, HT_ALLOC };

/// A slot of the table: its node, with the node's hash and length beside it, so that probing past other names reads
/// no node.
struct ht_slot {
  cpp_hashnode *node = nullptr;
  uint32_t hash = 0;
  uint32_t len = 0;
};

/// A string hash table with open addressing. It keeps at most three quarters of its slots in use.
struct ht {
  /// Holds the strings, with no alignment between them.
  string_stack stack;
  /// Empty slots hold no node; deleted ones hold `deleted_slot()`.
  std::vector<ht_slot> entries;
  /// Returns a new zeroed node; required.
  std::function<cpp_hashnode *(ht &)> alloc_node;
  /// When set, strings are stored there rather than in `stack`.
  std::function<void *(size_t)> alloc_subobject;
  uint32_t nslots = 0;
  /// Insertions; deletions do not lower it.
  uint32_t nelements = 0;
  cpp_reader *pfile = nullptr;
  uint32_t searches = 0, collisions = 0;

  static cpp_hashnode *deleted_slot() { return reinterpret_cast<cpp_hashnode *>(~uintptr_t{0}); }
};

/// The hash that the lexer computes while it scans an identifier.
constexpr uint32_t ht_hash_step(uint32_t r, unsigned char c) { return r * 67 + (c - 113); }
constexpr uint32_t ht_hash_finish(uint32_t r, size_t len) { return r + static_cast<uint32_t>(len); }
uint32_t ht_calc_hash(std::string_view text);

std::unique_ptr<ht> ht_create(unsigned order);
void ht_destroy(std::unique_ptr<ht> table);
cpp_hashnode *ht_lookup(ht &table, std::string_view text, ht_lookup_option option);
cpp_hashnode *ht_lookup_with_hash(ht &table, std::string_view text, uint32_t hash, ht_lookup_option option);
/// Calls `callback` on every live node in slot order; stops at the first that returns 0.
void ht_forall(ht &table, const std::function<int(cpp_reader *, cpp_hashnode *)> &callback);
/// Deletes every node for which `callback` returns non-zero.
void ht_purge(ht &table, const std::function<int(cpp_reader *, cpp_hashnode *)> &callback);
/// Replaces the slot array.
void ht_load(ht &table, std::vector<cpp_hashnode *> entries, uint32_t nelements);
/// Prints statistics on standard error.
void ht_dump_statistics(ht &table);

/// The reader's own table, or the client's when one is given.
void _cpp_init_hashtable(cpp_reader *pfile, ht *table);
void _cpp_destroy_hashtable(cpp_reader *pfile);
cpp_hashnode *cpp_lookup(cpp_reader *pfile, std::string_view text);
/// Creates no node.
bool cpp_defined(cpp_reader *pfile, std::string_view text);
void cpp_forall_identifiers(cpp_reader *pfile, const std::function<int(cpp_reader *, cpp_hashnode *)> &callback);
