// The 32-bit SPARC calling convention as the debugger needs it to call functions in the program and to find the
// values functions return: where arguments, the return address and the struct-return word go, the dummy frame's
// identity, and the registers or memory that hold a returned value.
#pragma once

#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame_id.h"

namespace vesk {

struct symbol;

/// The classes of types the convention tells apart; a type of another length is in none of them.
bool sparc_integral_or_pointer_p(const type *t);
bool sparc_floating_p(const type *t);
bool sparc_complex_floating_p(const type *t);
/// Whether values of the type are returned through memory: structures, unions and arrays, and 16-byte floats.
bool sparc32_return_in_memory_p(const type *t);
/// Whether a function returning a value of the type returns past the unimp word that follows its call, the word
/// that carries the size of the object it returns through memory.
bool sparc32_returns_past_unimp_p(const type *t);

CORE_ADDR sparc32_frame_align(veskarch *arch, CORE_ADDR address);
/// The return breakpoint at SP - 4; below it, for a value returned through memory, the unimp word with its size.
CORE_ADDR sparc32_push_dummy_code(veskarch *arch, CORE_ADDR sp, CORE_ADDR funcaddr, value **args, int nargs,
                                  type *value_type, CORE_ADDR *real_pc, CORE_ADDR *bp_addr, regcache *cache);
/// Places the arguments in the out registers and the parameter words, and the return address in %o7; the new %sp.
CORE_ADDR sparc32_push_dummy_call(veskarch *arch, value *function, regcache *cache, CORE_ADDR bp_addr, int nargs,
                                  value **args, CORE_ADDR sp, int struct_return, CORE_ADDR struct_addr);
return_value_convention sparc32_return_value(veskarch *arch, value *function, type *t, regcache *cache,
                                             uint8_t *readbuf, const uint8_t *writebuf);
/// Whether the function the symbol names returns past an unimp word after its call.
bool sparc32_struct_return_from_sym(const symbol &sym);
frame_id sparc_dummy_id(veskarch *arch, frame_info *this_frame);
int sparc32_stabs_argument_has_addr(veskarch *arch, type *t);
/// How many of the six out registers that carry parameter words a function of the type receives arguments in: all
/// six when it takes a variable number of arguments, or its type is not known.
int sparc32_register_parameter_words(type *function_type);
/// Where the parameter numbered `index` of a function of the type arrives: the out registers from that of its first
/// word, the caller's frame from its seventh word on, or both; nothing when it or one before it has no type, or lies
/// beyond any frame.
std::optional<parameter_arrival> sparc32_arrival_of_parameter(veskarch *arch, type *function_type, int index);
/// The parameter words that an argument of the type fills: one for an argument passed by its address; nothing when
/// its length (a damaged type's) gives more words than any frame holds.
std::optional<int> sparc32_parameter_words(type *t);

} // namespace vesk
