// What a line of C source text begins or closes, read from the text outside comments, literals and preprocessor
// lines: a function's body, a block, a loop's head, body or closing test, an `if`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace vesk {

/// The line of the `}` that closes the body of the function whose declaration begins at line `line` of `text`: the
/// braces are counted from there, outside comments, literals and preprocessor lines. None where a `;` ends the
/// declaration before any body opens, where the brace opens the body of a class (`class_body_opens_at`), or where
/// the text ends first.
std::optional<int> closing_brace_line(std::string_view text, int line);
/// Whether the declaration that begins at line `line` of `text` opens the body of a `struct`, `class` or `union`: a
/// class key comes before its first `{`, with no `(` of a parameter list, `=` or `;` first, as the text reads outside
/// comments, literals and preprocessor lines. The members that the compiler made for the class are declared there.
bool class_body_opens_at(std::string_view text, int line);
/// Whether line `line` of `text` begins with a `while`: its first token, past white space and comments, is the
/// keyword (a `do` loop's closing test written after its `}` on the same line does not), and it heads a loop of its
/// own: the test that closes a `do` loop, on a line of its own after the body, does not.
bool while_loop_heads_line(std::string_view text, int line);
/// Whether line `line` of `text` begins with a `for`: its first token, past white space and comments, is the keyword.
bool for_loop_heads_line(std::string_view text, int line);
/// Whether line `line` of `text` begins, past white space and comments, with the head of an `if`, `switch`, `for` or
/// `while` (not the `while` that closes a `do`): a statement that control comes to from the line before, whatever
/// it decides.
bool test_begins_line(std::string_view text, int line);
/// For an `if` whose test is all on line `line` of `text`: whether its last condition, the one after the last `&&`,
/// holds where its value is not zero or its two sides differ (`e->used`, `x != y`: true), or where it is zero or they
/// are equal (`!x`, `x == y`: false). None for any other test (an order, a `||`, a `?`), or where the line holds none.
std::optional<bool> if_test_holds_when_unequal(std::string_view text, int line);
/// For an `if` whose test is all on line `line` of `text` and whose last condition, the one after the last `&&`,
/// orders a value against a constant written on its right (a number, a character or a `sizeof`): whether it holds
/// where the value is the greater (`n > 0`, `pos + n >= sizeof buf`: true) or the lesser (`c < 'a'`: false). None for
/// any other test.
std::optional<bool> if_test_holds_when_greater(std::string_view text, int line);
/// Whether line `line` of `text` begins with the `while` that closes a `do` loop, written after the body: the loop's
/// test, which runs at each turn.
bool do_loop_test_begins_on_line(std::string_view text, int line);
/// Whether line `line` of `text` holds the `while` that closes a `do` loop, first on the line or right after the
/// `}` that ends the body.
bool do_loop_test_on_line(std::string_view text, int line);
/// Whether line `line` of `text` holds a `continue` or a `goto`, outside comments and literals: a jump of its code
/// may be one of these, where other lines' jumps back to a loop's test are the end of its body.
bool continue_or_goto_on_line(std::string_view text, int line);
/// The line of the `}` that closes a block whose `{` line `line` of `text` holds outside parentheses, such as the body
/// of `for (;;) {` on that line, counted outside comments, literals and preprocessor lines; none where the line
/// opens no block.
std::optional<int> block_opened_on_line(std::string_view text, int line);
/// Whether the statement that begins line `line` of `text` is the body of a loop written before it: it follows the
/// `do`, or the `)` of a `for (...)` or `while (...)`, or the `{` after either, with nothing but white space and
/// comments between, or it follows the end of another statement of the loop's braced body, counted outside comments,
/// literals and preprocessor lines. A statement that is itself a loop
/// (`for`, `while`, `do`) heads a loop of its own, and a line that begins with a brace holds no statement yet: no.
bool loop_body_begins_on_line(std::string_view text, int line);
/// Whether line `line` of `text` begins with a `for` whose first clause gives `name` a value: `for (name = ...`.
bool for_heading_assigns(std::string_view text, int line, std::string_view name);
/// Whether the statement that begins line `line` of `text` is an `if`, past the labels, `}` and `else` before it on
/// the line: a test that heads no loop, though the compiler may lay it out as a loop's test.
bool if_statement_begins_on_line(std::string_view text, int line);
/// Where the definition of a function that holds line `line` of `text` ends: the line of the `}` that closes its body,
/// where the definition reaches from the line of its name (the one before its parameters; a return type written above
/// it is not in it) to that brace, as the braces count outside comments, literals and preprocessor lines; a body is
/// the block that follows the parameters' `)` (or a qualifier after them) outside any other function's body. Nothing
/// for a line outside every definition.
std::optional<int> function_definition_end(std::string_view text, int line);
/// The same definition's first line (the line of its name) and last (its closing `}`).
std::optional<std::pair<int, int>> function_definition_lines(std::string_view text, int line);
/// Whether lines `from` to `to` of `text` may hold a loop: a `for`, `while`, `do` or `goto`, or a call of a
/// function-like macro that the file defines or of a name written in capitals (a header's macro), which may hide one,
/// as the text reads outside comments, literals and preprocessor lines.
bool loop_written_in(std::string_view text, int from, int to);
/// Whether lines `from` to `to` of `text` call a function or a function-like macro: a name followed by `(` that is no
/// keyword, as the text reads outside comments, literals and preprocessor lines.
bool call_written_in(std::string_view text, int from, int to);
/// Whether the lines from `from` to `to` of `text` run each whenever the one before them does: they hold no statement
/// that may send control elsewhere than on to the next (`if`, a loop, `switch`, `return`, `goto`, `break`, `throw`,
/// ...), no label and no `}` that closes a block, as the text reads outside comments, literals and preprocessor lines.
/// The opening lines of a function that pass this run on every call.
bool runs_straight_through(std::string_view text, int from, int to);
/// Whether line `to` of `text` begins in the block where line `from` begins, after `from`: every block opened from
/// the start of `from` on is closed before `to`, and none that was open at `from` closes first, as the braces count
/// outside comments, literals and preprocessor lines. A body without braces is not told from its head's block.
bool line_in_block_of(std::string_view text, int from, int to);
/// Whether the statement that begins line `line` of `text` is the body, without braces, of an `if`, `for`, `while`,
/// `else` or `do` whose head ends the line before: that line begins with the keyword (past a `}` and an `else`) and
/// ends with the head's `)`, or is the `else` or `do` alone.
bool braceless_body_on_line(std::string_view text, int line);
/// Whether line `line` of `text` holds some of a statement: more than braces, `;` and `else`, outside comments.
bool statement_on_line(std::string_view text, int line);
/// Whether line `line` of `text` begins with a plain statement, and holds no jump (`jump_on_line`): not a brace, a
/// label of a `case`, nor the head of an `if`, `else`, loop or `switch`.
bool plain_statement_on_line(std::string_view text, int line);
/// Whether line `line` of `text` does no work of its own, though it holds some of the code's text: braces and an
/// `else`, or only a `break;` or `continue;`, as the text reads outside comments. Not for a blank or comment line.
bool does_no_work_on_line(std::string_view text, int line);
/// Whether line `line` of `text` holds a `return`, `break`, `continue`, `goto` or `throw`, outside comments and
/// literals: control may leave there for somewhere other than the next statement.
bool jump_on_line(std::string_view text, int line);
/// Whether the lines from `from` to `to` of `text` hold one of the keywords `names` (`return`, `case`, ...) as a
/// statement of their own, not inside braces or parentheses opened on its line (a lambda's body), as the text reads
/// outside comments and literals.
bool names_between(std::string_view text, int from, int to, std::span<const std::string_view> names);
/// How many of the lines from `from` to `to` of `text` hold a `return` as a statement of their own
/// (`names_between`).
int lines_naming_return(std::string_view text, int from, int to);
/// Whether line `line` of `text` begins with a `return`, past white space and comments.
bool return_begins_line(std::string_view text, int line);
/// The number that the `return` at the start of line `line` of `text` returns, where it is a whole number written as
/// it is, with or without a sign (`return -1;`, `return 0x10u;`, `return NULL;`); none for anything else.
std::optional<int64_t> constant_returned_on_line(std::string_view text, int line);
/// The `return`, `break`, `continue`, `goto` or `throw` of line `line` of `text` that always runs when the line does,
/// or an empty view: a statement of the line's own, past its labels and the statements before it, and not the body of
/// an `if`, loop or `else` written on the line, nor inside braces or parentheses opened there (a lambda's body), as the
/// text reads outside comments and literals. Control never goes on from such a line to the next.
std::string_view unconditional_jump_on_line(std::string_view text, int line);
/// Whether line `line` of `text` holds whole statements that run on to the next line: its first token begins a
/// statement that is no loop, `switch`, label, `case`, `else` or jump, and its last ends one (a `;` outside
/// parentheses and braces opened on the line), as the text reads outside comments and literals. A one-line `if`
/// with its body is one.
bool runs_on_to_next_line(std::string_view text, int line);
/// Whether line `line` of `text` computes something (an initial value, an assignment, an increment or a call), for
/// which unoptimised code has code. A declaration alone (`unsigned char c;`) has none, and a step passes over it.
bool line_does_work(std::string_view text, int line);
/// Whether line `line` of `text` holds only the `do` that begins a `do` loop, with the `{` of its body: unoptimised
/// code comes to it before the body's first turn, though it computes nothing.
bool line_opens_do_loop(std::string_view text, int line);
/// Whether line `line` of `text` holds only the `}` that closes the braced body of a `for` loop with an increment:
/// control goes from there back to the increment, not on past the loop.
bool closes_loop_body(std::string_view text, int line);
/// Whether line `line` of `text` holds only a `}` that follows a line whose statement always jumps away
/// (`unconditional_jump_on_line`), such as the brace of `if (v < lo) { n++; return lo; }`: nothing runs on into it.
bool closes_body_after_jump(std::string_view text, int line);
/// The name that line `line` of `text` gives the value of a call of `callee` to, where the line's statement is only
/// that
/// (`Value *v = tab_get(t, key);`, `v = tab_get(t, key);`); none for any other line.
std::optional<std::string_view> name_given_call_value(std::string_view text, int line, std::string_view callee);
/// Whether line `line` of `text` holds only a call of `callee` whose value is not used (`byte(b);`), as the text
/// reads outside comments and literals.
bool line_only_calls(std::string_view text, int line, std::string_view callee);
/// The last line of the body of the `if` on line `line` of `text` whose test begins with `name` alone, as the first
/// operand of `&&` or the whole test (`if (v && to_int(v, &i))`, `if (v)`): where `name` is null, control goes on past
/// that line. None for any other line, where an `else` follows the body, or where the next operand reads through the
/// name (`if (e && e->used)`).
std::optional<int> if_testing_name_first(std::string_view text, int line, std::string_view name);
/// The line of the `if` whose body holds line `line` of `text`: the line before, where `line` is that body without
/// braces, or the line that opens the innermost block holding `line`, where that line's statement is an `if` (past a
/// `}` and an `else`). None where the innermost block around the line is opened by anything else.
std::optional<int> if_head_line(std::string_view text, int line);
/// The lines of the `else` after the body of the `if` that holds line `line` of `text` in that body: from the line of
/// the `else` to the line where the last body of its chain of `else if`s and `else` ends. Control that runs the line
/// goes past them. None where no `else` follows the body, or where a body of the chain is a loop, a `switch` or an
/// `if` with no braces around it.
std::optional<std::pair<int, int>> else_after_body(std::string_view text, int line);
/// The line of the `}` that closes the braced body of the innermost `for`, `while` or `do` loop whose body holds line
/// `line` of `text`; none where no loop's braced body holds it.
std::optional<int> loop_body_end(std::string_view text, int line);
/// The innermost loop whose braced body holds line `line` of `text`, where a `for` or `while` written before the body
/// heads it: the line of that head, and of the `}` that closes the body. None where no loop's braced body holds the
/// line, or where the innermost is a `do` loop.
std::optional<std::pair<int, int>> loop_heading_line(std::string_view text, int line);
/// The value of an integer literal without a suffix (decimal, octal or hexadecimal), or of a character literal of one
/// character or a simple escape, written as the token `token`; none for any other token.
std::optional<long long> literal_value(std::string_view token);
/// For an `if` whose test is all on line `line` of `text` and is one comparison of a name for equality with a name or a
/// literal (`e == EV_OBSTACLE`, `c == ' '`, a `-` before the literal or none): the token of what the name is compared
/// with, the name after the `==` where both are names; and whether a `-` comes before it. None for any other test.
std::optional<std::pair<std::string_view, bool>> if_test_equals(std::string_view text, int line);
/// The constant of the `case` label that is all of line `line` of `text` (`case ' ':`, `case 3:`), past white space and
/// comments: an integer literal, or a character literal of one character or a simple escape, with a `-` before it or
/// none. None for any other line: a label of an enumerator or an expression, `default`, or statements after the label.
std::optional<long long> case_label_constant(std::string_view text, int line);
/// Where the `goto` of line `line` of `text` goes: the line, from `from` to `to`, of the label it names.
std::optional<int> goto_target_line(std::string_view text, int line, int from, int to);
/// Where the `break` of line `line` of `text` goes: the line of the first token after the loop or `switch` it leaves
/// (a `}` where nothing follows it in its block). None where the `break` is not inside a loop or `switch` whose body
/// is braced, or where a loop without braces around it may be the one it leaves.
std::optional<int> break_target_line(std::string_view text, int line);

} // namespace vesk
