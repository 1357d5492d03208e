// What the C parser asks of Objective-C, whose support stands above it: the running program's classes, and the
// selector of a message expression gathered while the expression is read. Without the language installed, no class
// is known and a message expression is refused.
#pragma once

#include "vesk/support/core_addr.h"

#include <string_view>

namespace vesk {

class veskarch;
struct block;
struct type;

class objc_parse_hooks {
public:
  virtual ~objc_parse_hooks() = default;
  /// The address of the class object of that name in the running program, or 0.
  virtual CORE_ADDR lookup_objc_class(veskarch * /*arch*/, std::string_view /*name*/) const { return 0; }
  /// The struct type of that name seen from the block, or null.
  virtual struct type *lookup_struct_typedef(std::string_view /*name*/, const block * /*b*/) const { return nullptr; }
  /// Forgets the selectors of message expressions that an earlier parse left unfinished.
  virtual void reset_msglist() const {}
  virtual void start_msglist() const;
  virtual void add_msglist(std::string_view /*name*/, bool /*addcolon*/) const {}
  /// Writes the selector and the argument count into the expression being built and returns the count.
  virtual int end_msglist(veskarch *arch) const;
};

const objc_parse_hooks &installed_objc_parse_hooks();
void install_objc_parse_hooks(const objc_parse_hooks &hooks);

} // namespace vesk
