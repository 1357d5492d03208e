// Objective-C: the C parser and printers, with the compiler's method names shown in bracket form, classes and
// selectors asked of the running program's run-time library, NSString literals made in the program, and the
// commands that ask objects to describe themselves and list the classes and selectors of the program.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
class veskarch;
struct block;
struct symbol;
struct type;

/// The bracket form of a method symbol ("-[Foo bar:]" for "_i_Foo__bar_"), or an empty text.
std::string objc_demangle(std::string_view mangled);

/// The class object's address in the running program, or 0 (also without a process).
CORE_ADDR lookup_objc_class(veskarch *arch, std::string_view classname);
/// The selector's value in the running program, or 0.
CORE_ADDR lookup_child_selector(veskarch *arch, std::string_view selname);
/// The struct-domain symbol of a struct type of that name; null with `noerr`, else an error, when there is none.
symbol *lookup_struct_typedef(std::string_view name, const block *b, bool noerr);
/// A new NSString object in the running program holding the bytes; null when no process runs.
value_ref_ptr value_nsstring(veskarch *arch, const char *ptr, size_t len);

/// The selector of a message expression, as the C parser gathers it.
void start_msglist();
void add_msglist(std::string_view name, bool addcolon);
int end_msglist(veskarch *arch);

/// The pieces of a method name's text.
struct objc_method_parts {
  char type = 0;
  std::string klass, category, selector;
  bool has_class = false, has_category = false, has_selector = false;
};
/// Parses a method specification (-[Foo(Cat) bar:]) or a bare selector at the start of `text`; the number of
/// characters consumed, or -1 when it is none.
int parse_method(std::string_view text, objc_method_parts &parts);
int parse_selector(std::string_view text, std::string &selector);
/// Appends the natural names of the method symbols that `method` names, sorted and without duplicates; answers the
/// number of characters of `method` consumed, or -1 when it is neither a method specification nor a selector.
int find_imps(std::string_view method, std::vector<std::string> &symbol_names);

/// The implementation that the message send at `pc` reaches, or 0.
CORE_ADDR find_objc_msgcall(CORE_ADDR pc);
/// Searches the class and its super classes for the selector's implementation; 0 when none has it.
CORE_ADDR find_implementation_from_class(veskarch *arch, CORE_ADDR klass, CORE_ADDR selector);
CORE_ADDR objc_skip_trampoline(frame_info *frame, CORE_ADDR stop_pc);

void _initialize_objc_language();
void _initialize_objc_lang();

} // namespace vesk
