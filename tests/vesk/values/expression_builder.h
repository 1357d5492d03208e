// Expressions written by hand in prefix order, as a parser leaves them, for the evaluator's tests.
#pragma once

#include "vesk/values/expression.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vesk::testing {

// Builds an expression's element list by appending to exp.elts, with each call returning the
// builder so that calls chain. The single-element appenders are the pieces from which whole
// operations are made, and those write their opcode both before and after the operands. Operand
// counts are not checked: the caller adds an operator first and then its operands, in prefix
// order.
class expression_builder {
public:
  expression exp;

  expression_builder &op(exp_opcode o) {
    exp_element e{};
    e.opcode = o;
    exp.elts.push_back(e);
    return *this;
  }
  expression_builder &number(int64_t n) {
    exp_element e{};
    e.longconst = n;
    exp.elts.push_back(e);
    return *this;
  }
  expression_builder &type(struct type *t) {
    exp_element e{};
    e.type = t;
    exp.elts.push_back(e);
    return *this;
  }
  expression_builder &var(internalvar *v) {
    exp_element e{};
    e.internalvar = v;
    exp.elts.push_back(e);
    return *this;
  }
  /// A text run: its length, the bytes with a terminating zero, its length again.
  expression_builder &text(std::string_view s) {
    number(int64_t(s.size()));
    // Rounds the bytes plus their terminating zero up to whole 16-byte elements: 3 characters take
    // (3 + 1 + 15) / 16 = 1, while 16 take 2, the second for the zero alone.
    const size_t elements = (s.size() + 1 + 15) / 16;
    const size_t at = exp.elts.size();
    exp.elts.resize(at + elements, exp_element{});
    // Copies no terminator; the zero comes from the freshly initialised elements.
    std::memcpy(&exp.elts[at].string, s.data(), s.size());
    return number(int64_t(s.size()));
  }
  expression_builder &integer(struct type *t, int64_t n) { return op(OP_LONG).type(t).number(n).op(OP_LONG); }
  expression_builder &floating(struct type *t, long double d) {
    op(OP_DOUBLE).type(t);
    exp_element e{};
    e.doubleconst = d;
    exp.elts.push_back(e);
    return op(OP_DOUBLE);
  }
  expression_builder &decimal(struct type *t, const uint8_t (&bytes)[16]) {
    op(OP_DECFLOAT).type(t);
    exp_element e{};
    std::memcpy(e.decfloatconst, bytes, 16);
    exp.elts.push_back(e);
    return op(OP_DECFLOAT);
  }
  expression_builder &cast(struct type *t) { return op(UNOP_CAST).type(t).op(UNOP_CAST); }
  expression_builder &convenience(internalvar *v) { return op(OP_INTERNALVAR).var(v).op(OP_INTERNALVAR); }
  expression_builder &string(std::string_view s) { return op(OP_STRING).text(s).op(OP_STRING); }
  expression_builder &member(exp_opcode o, std::string_view name) { return op(o).text(name).op(o); }
};

} // namespace vesk::testing
