// ELF indirect functions: a resolver that the dynamic linker calls to choose the real function. The debugger finds
// the real target when the user calls such a function, breaks on it or steps into it, from a cache of resolved
// targets kept for each object file, from the function's GOT slot, or by calling the resolver in the program.
#pragma once

#include "vesk/support/core_addr.h"

#include <optional>
#include <string_view>

namespace vesk {

class veskarch;
struct breakpoint;

/// What the breakpoint and function-call code ask of indirect functions.
class gnu_ifunc_fns {
public:
  virtual ~gnu_ifunc_fns() = default;
  /// The target of the resolver at `pc`.
  virtual CORE_ADDR gnu_ifunc_resolve_addr(veskarch *arch, CORE_ADDR pc) const = 0;
  /// The target of the indirect function `name`, when it is known without running the resolver.
  virtual std::optional<CORE_ADDR> gnu_ifunc_resolve_name(std::string_view name) const = 0;
  /// The program stopped at the resolver that breakpoint `b` waits on: catch the resolver's return.
  virtual void gnu_ifunc_resolver_stop(breakpoint &b) const = 0;
  /// The resolver returned to the momentary breakpoint `b`: the breakpoint it serves moves to the chosen function.
  virtual void gnu_ifunc_resolver_return_stop(breakpoint &b) const = 0;
};

/// The table in use: the stub, whose questions fail, until the ELF reader registers.
const gnu_ifunc_fns *&gnu_ifunc();
const gnu_ifunc_fns &stub_gnu_ifunc();

/// Calls the resolver at an address in the program, as a function without arguments returning a function pointer;
/// the execution commands install it. Without it the resolver cannot run.
using ifunc_resolver_call = CORE_ADDR (*)(veskarch *arch, CORE_ADDR resolver);
ifunc_resolver_call &gnu_ifunc_resolver_call();

/// The resolver breakpoints' work at a stop, which needs the frames and the breakpoints above this floor; the
/// breakpoints install it at start-up.
class ifunc_resolver_stops {
public:
  virtual ~ifunc_resolver_stops() = default;
  virtual void resolver_stop(breakpoint &b) const = 0;
  virtual void resolver_return_stop(breakpoint &b) const = 0;
};
const ifunc_resolver_stops *&gnu_ifunc_resolver_stops();

/// Records the resolved target of `name`; false when `address` is no function's start or still a PLT stub.
bool elf_gnu_ifunc_record_cache(std::string_view name, CORE_ADDR address);
std::optional<CORE_ADDR> elf_gnu_ifunc_resolve_by_cache(std::string_view name);
/// The target that the function's GOT slot holds, once it is bound.
std::optional<CORE_ADDR> elf_gnu_ifunc_resolve_by_got(std::string_view name);

/// Installs the ELF reader's table.
void install_elf_gnu_ifunc_fns();

} // namespace vesk
