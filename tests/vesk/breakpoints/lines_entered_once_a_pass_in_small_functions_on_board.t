A breakpoint on a line stops once each time control enters the line's code, its rows and the inlined copies that it
calls, and before any of that code has run; a breakpoint on an inlined function stops once each time a copy is entered.
Each shape below once put the breakpoint where it stopped too seldom or too often: a fast test whose slow path is an
inlined function, in a handler that a computed jump reaches; an inlined loop entered by a branch to its test, whose
lowest address is its latch; a table search whose loop is all of its line; a blank line before a line that begins with
copies; a line compiled into the paths of two clamps; an inlined double loop whose set-up the compiler hoisted into code
of no line. Beside them are other shapes of the same question: an inlined store whose lookup is a call, in a loop; a
call line whose two inlined helpers have two ranges each; clamps that return early; a template inlined twice with two
lambdas, whose second copy's `for` line is only its latch and test, entered from the body on every turn, and whose
second call at -Os begins with code of no line where a lambda's copy begins; the test that closes a `do` loop, which
runs at every turn as the `for` line's latch does not; the store in a loop of a constant count that the compiler
unrolled into one copy of six ranges, one for each call; and two copies of a one-line function in one expression, the
second entered first by a load hoisted out of it, then the first copy's code, then the second's again, or entered later
from the first copy's other path, whose rows start no statement of their own (the function's opening brace, without
code, stops where its line does); a `for` body at -Og whose row holds the loop's exit, with the increment and test
between its rows; and an inlined binary search called twice on one line, whose range at -Og is only its loop's test and
body, with the test that returns from inside the loop, the latch and the set-up laid out around it as code of no line,
its `while` line once a loop; the same search where the calls are the function's first statement, whose first copy's
set-up and exit test lie in the row of the caller's opening line, and out of line, its `while` test at the top and its
latch of no line; a `for` whose loop's head, an inlined loop's set-up, lies in the row of the function's opening line;
two template calls on an empty ring, where the second line is entered past the first line's store, at the store after
its copy's loop, to which the line's pass runs on where the ring is not empty; and an inlined loop test laid out before
the loop and again after its body, a call at each turn; and a closing brace on two returns, which the last test leads to
through code of no line and the earlier returns jump to; and a one-line function called in a loop of three that the
compiler unrolled into one copy of a range a turn, with the caller's store of another line before each; and a loop of
four unrolled the same way in an inlined function, whose call line loads the next element between the turns, and whose
own call runs once; before each of these loops, a declaration and the `for` line, which have no code there and stop once
before the first turn; an inlined copy laid out as the body of its caller's rotated loop, whose head is the copy's first
instruction and whose latch is the caller's, with the copy's store sunk below the loop, a call at each turn; and a copy
whose test is the latch and test of its caller's `while`, with the first instruction of the loop body's copy scheduled
into that test, where an empty word calls only the first; and the first line of a `for` body whose increment and latch
have no line, which runs at each turn after that code, also in a second layout of the loop that the compiler made for
the overflowed sum, where the `for` line, which has no row at all, runs once each time control comes into the loop; a
search's `return r;` after a loop that `break` leaves, which the compiler laid out as two returns under the line's one
row, one for each way there; an `} else if (neg)` whose row begins at -O0 with the jump out of the block before it,
given to the `}`, and goes on with the test that the first test branches to, past that jump; and loops the compiler
unrolled with the turns inside one range: a `reduce` over four elements whose lambda and its one-line callee are summed
in one row, where only the copies' parameters and the loop's element are given their values anew at each turn; a stack's
`push` in a loop of seven, whose next turn's test follows its store in one range, with the clamp of the next argument
laid out between the test and the store, and each test laid out again on the way after a full stack; two inlined loops
over a row, interleaved in code of no line, where the row sum's arguments are given anew for the next row; and a loop of
five calls in the function's own code, unrolled into one row of the body's line, where only the loop's count is given
its value anew at each call, and whose declaration and `for` line before it, which have no code, stop once; and a
`while` whose first test the compiler copied to the end of each of the paths before it, after which the line's pass runs
on, through code of no line, into its loop; and eight calls of a checksum step whose first instruction the compiler took
from its unrolled loop's line, before the step's first line, one call each; the body of a `do` without braces whose
rows, at -Og, -O2 and -Os, hold the whole loop, laid out as a one-line `while (c) s++;` would be: the source writes it
after the `do`, so it runs at each turn; and a declaration and `for (;;) {` before a loop whose head is also the head of
the `while` at the top of its body, where the `for` line's code is only its latch: each runs once a call, before the
loop, and the `while` once each time control comes into its loop, from the code before or round the loop around, however
often its own loop goes round; and a device's wait, `while (!ready(d)) tick(d);`, whose `tick` stores its count after
the next line's test, before the branch that goes by that test: one call, not two; and a ring buffer's drain, `while
(rb_get(&r, &c))`, whose test at the loop's head the body runs back into, with the rest of each call laid out at the
head at -O2, its `while` line once each time control comes into the loop; and the same drain with the body `total +=
c;`, whose loop lies all in the inlined `rb_get`'s code, the caller's sum in the delay slot of the next call's test:
once a call, and the `while` once a loop; and a `do` after a `while` loop, whose body's one statement has no row at -Og,
-O2 and -Os, the compiler giving its code the row of the closing `while (...);` on a line of its own: that `while` is
the `do` loop's test, not the head of a loop, and it and the body's line stop at each turn; and the ring's fill loop,
unrolled into one `rb_put` call a turn, whose turn begins with the inlined `rb_full`'s instruction before `rb_put`'s own
line, and whose first turn of each burst the drain before it comes to from three ways: the call line and `rb_full` once
a turn; and a timer list's `while ((t = timer_pop_due()) != NULL) t->fire(t);`, whose inlined call the body's call
returns into in the middle of the loop at -Og, and whose first load of the list's head the compiler takes out of the
loop of ticks around it at -O2 and -Os, the later ticks' calls beginning with the value kept in a register: the `while`
stops once a tick, the function and its first line, which loads that value, once a call; and the stack's inner `for` of
seven, which the compiler unrolled around the inlined calls at -O2, keeping no code of the line but its count, a
constant in each turn: once a loop, before the first turn; and the `for` line of the row search, which keeps no code
either, inlined into each turn of the loop over the rows: once a call; and a loop of three around a line that calls an
inlined helper, unrolled at -O2, whose next turn's row begins where the helper's call before ends, with the count given
its new value one instruction into that row: once a turn; and a loop of sixteen calls of a function that is not inlined,
unrolled at -O2 into two rows of the call line, the second turn's call given its count in an instruction of no line
between them: once a turn; and a `while` at the top of an inlined copy's loop, an interrupt service's and a collector's
mark loop's, whose body's call returns to the test, or whose paths join at a latch of no line: once each time control
comes into the loop, at the caller's transfer into the copy; and a state machine's drain `while (!q_empty(&q))`, whose
body's inlined handler comes back to the test through the code the compiler merged from its copies of `enter`: once a
drain; and a driver's polling `while (!ready(d)) tick(d);`, whose inlined body jumps back to the inlined test: once each
time control comes into the loop; and a device's set-up called three times from a loop unrolled at -O2, each turn's
store before the call laid out after the call of the turn before, where only the loop's count, given its new value at
the store, tells the turns: the store's line and the call line once a turn; and the stack's call line, `if (!st.push(v))
acc.add(st.pop());`, in that unrolled loop of seven, at each turn's test of `push`, which follows the last turn's store,
or its `pop` and `add` where the stack was full: once a turn; and a loop of four calls of a transfer that is not
inlined, unrolled at -O2, each turn's arguments set in code of no line after the test of the turn before: once a turn,
at the call's row; and in that transfer, a retry loop of three tries unrolled at -O2, whose error path's inlined
`reg_clr` is one copy of three ranges, one a try, the same instructions laid out again in each: the first try's range is
no load hoisted out of the second's, and stops where the first try fails; and a CRC's eight bit steps in an inlined byte
step, unrolled at -O2 into one row of the body's line, each step the same instructions again and given its count anew:
once a step; and the transfer's inlined `while (busy())`, which the compiler unrolled in each of the unrolled tries
around it at -O2: once a try, where the try's copy begins; and a bit-banged byte whose loop of eight, around inlined pin
helpers, is unrolled at -O2 inside the byte's inlined copy, each helper's call site one copy of eight ranges, one a
turn, where the copy's own loop count tells the turns: the helpers and their call lines once a call; and the last
statements of inlined helpers that keep no row of them, after a loop or a block whose test the line before leads on
from, where each copy is left on that way; and the closing braces of such helpers that keep no row of them, where each
copy is left for good on each of its ways out, once a call, also where a way out runs on through the caller's code or
comes back only to begin the next call, and of a function that returns at its `return` line's row: once a call; and the
opening lines of a function both inlined and kept out of line, whose copy has no row of them (its name, its brace, and a
first store that the compiler put in the delay slot of the next line's branch): where the copy is entered, once a call;
and a queue's `if (n == p->head)` in an inlined put called in a loop, whose load of the head the compiler took out of
the loop at -O2 and -Os, before the put's first line, for the first call's test, the later calls loading it again where
the call before ends: once a call; and a command's `value &= ~v;`, whose `~v` the compiler computed before the test of
the line before, which returns where the number cannot be read: once each time the line runs; and a message queue's
rounds, unrolled at -O2, whose `sent += pump(...)` keeps the first round's result after the first rows of the next
line's inlined `mq_pop`, and sums the rounds after the last drain: once a round, as the rounds' count tells; and the
closing brace of a ring's inlined `get` and of its `put`, in loops the compiler rotated at -O2 and -Os so that each
turn's last code of one call runs straight on into the next call's test: once a call, where each turn leaves the call;
and the last lines of a template inlined twice, whose second instance's copy is entered at the caller's jump into its
loop: once a call in each instance; and a queue's push whose one way out is a drop and whose other runs back into the
caller's loop: once a call on each; and a range-`for` over a table of two handlers, which the compiler unrolled at -O2,
each turn's call through the table made direct and inlined apart, the two copies' calls of one line and column: the call
line once a turn; and a ring's producer inlined in a loop, whose first parameter's place the compiler left off over the
caller's division for another argument, laid out inside the copy, and gave again from its test's branch on, in the
register it was in: once a call, the function and its test's line; and a member `push` called in a loop of five that the
compiler unrolled at -O2 into one copy, each turn's test after the store of the turn before, the last turn's way out
running the caller's other statements back round the loop around it: once a call; and a `do` over four tasks unrolled at
-O2, whose count the function's body declares on the line before the loop, each turn beginning at the row of the body's
first line where the count is given its new value, the first turn's one row into the line: the body's lines once a turn,
the declaration once a call; and the name line and brace of an inlined function that calls a helper twice, called in a
loop of three that the compiler unrolled at -O2 into one copy of a range a turn: once a call, though a call of the
helper in the turn before lies between; and a driver's start-up whose inlined clock helper's first line moves its
argument to another register in an instruction of no line, between rows of the line, which control comes to only by
running on from them: the helper, its line and the call line once a call; and a loop of twelve calls of a queue's `put`
that the compiler unrolled at -O2, keeping each result in a register and summing them under the call line after the loop
of `get` calls that follows: once a turn; and the opening lines of a sensor average's `mean`, a class template's member
that the compiler only inlined, called in a loop over three sensors that it unrolled at -O2 into one copy of three
ranges, each a whole call with its own loop, entered from the caller's code through the call's set-up: once a call; and
a timer interrupt's inlined `tick`, whose store of zero when the count wraps the compiler left without a row in the
handler's copy, right before the next line's code, where the copies in `main` keep the line's row: once a wrap, where
that next line is entered; and a string's copy loop right after the loop that finds its end, whose test the compiler
began at the function's entry, the row of that first `while` being the function's first: each once a call, the second
after the first loop; and a filter's inlined step called in a loop, whose loop of eight taps the compiler unrolled at
-O2 into one row of the tap's line, its count a constant in each turn, and laid the sum of the products after the last
turn, where the count holds the value the loop leaves it with: the tap's line once a turn, the step and its other lines
once a call; and such a step that sums its taps while it shifts the history, whose input the compiler kept in the frame
over the multiplies at -O2 and loads back for the sum of the products: the same call, not a new one, once a call; and
there the history, kept in registers over the caller's loop, is stored once below it, the code of the step's first
statement that has any: the comment and the declaration before the step, and its opening lines, stop where each call is
entered, and so does the call line, not again below the loop; as do a biquad bank's step and its call line, whose last
filter's store the compiler sank below the loop over the samples at -O2; and a state's update inlined in a loop of four
that the compiler unrolled at -O2, whose last call's stores it sank below the caller's next statement, a call, where the
loop's count already has the value it keeps past the loop: the update, its first line and the call line once a call, not
once more after the loop; and the same update, called in a loop and then four times, whose loop's copy the compiler laid
out at -Og with the update's stores first, before the test that the loop's turn enters, a load of its last line
scheduled among the stores: once a call; and a line of a function inlined in a loop of three that the compiler unrolled
at -O2, the line calling another inlined function twice, whose second call's turns, unrolled with the loop, end each
where the next call of the function around it begins: once a call; and the first test of an inlined function, right
after its opening lines, in the calls where the compiler decided it and kept none of its code (the average's `if
(!fill)` after a push, a pin helper's `if (on)` at -Og): where each such call is entered, as the opening lines stop; and
a call whose argument is an inlined call, `work(step(&st, in[i]));`, in a loop of four that the compiler unrolled at
-O2, the outer call after each inner one still in its turn, as the loop's count tells, the next turn beginning where the
count changes: once a turn; and the ring's drain whose body, `total += c + 1;`, the compiler laid out at -O2 and -Os
between the copy's load and the next call's test, the loop's latch, with the increment in the test's delay slot and the
copy's store of the tail sunk below the loop: `rb_get` and its lines once a call, its closing brace on each way out; and
the message queue's drain at -Og, where the first call's test runs on through the caller's code into a branch of no line
that leaves the drain or goes on with the call's next line, and the later calls' test is the loop's latch, the body the
inlined `dispatch`: the closing brace once a call, on the first call's way out at that branch; and a CRC's eight bit
steps, each an `if` whose test branches past its other branch, unrolled at -O2 inside the inlined byte step, each step
laid out again in a row of its own that both paths of the step before join at: once a step, and the byte's line around
the steps, which the caller's loop latch continues, once a byte; and the closing braces of members that exist only
inlined (a fixed vector's `push` and `remove_if`, the sensor average's `mean`, whose last statement is a division by the
runtime's helper, where each call is left as the helper returns to the caller's code, a controller's `step`, and a
filter's `step` unrolled into one copy whose last `return sat16(y);` runs on into the next call): once a call; and the
message queue's `return 1;` at -O2, which has no code of its own, after the line before it, where the later calls, whose
test is the rotated drain's latch, go on with that line's code in the loop's first call: once a call; and a root set's
marking, `for (...) mark_slot(r, &r->slots[i]);`, whose inlined `mark_slot` has no loop of its own and is all the loop's
body, the `for` line's increment and test after the copy's code at -Og kept under the row of the line's set-up, where
control comes back into the copy at each turn: the function and its closing brace once a call; and the closing brace of
a 64-bit clamp after a loop, whose word-by-word tests the compiler laid out with shared tails that the first tests
branch on to; of a store in a loop of six that the compiler unrolled at -O2, each turn's call begun with the set-up of
an argument in code of no line: once a call; and a loop of eight stores that the compiler unrolled at -O2 into one row
of the body's line, where its count is given its value anew at each turn and the `for` line keeps only the sum of an
increment over all the turns, past them: once a turn; and in the state's update unrolled at -O2, a sum that the first
call keeps none of the code of (the sum is the absolute value itself, which the `if` before it computes without a
branch): once a call, in that call where the code of the lines before it ends; and a clamp of a `long long`, inlined
after a loop at -Og and -O2, whose value's low word the location list loses and finds again in another register within
the copy: once a call, the word taken back no new call; and a checksum's inlined block loop, whose latch gives the next
turn its pointer in an instruction of no line inside the copy, before the branch back: the block, its lines and its step
once each time control enters them, not once more at each turn; an inlined `y = ext(x);` whose call returns onto the
next line's row, the move of the value returned given its own line's row after it, and a polling read whose remainder
calls the runtime's helpers, returning onto the next line, its rows laid out from the loop's latch: once a call, the
code after the call the same pass of the copy; a structure passed by value to an inlined function, one member of a
parameter found again over a gap in its list, in the register it was loaded into: once a call; and a CRC of eight
inlined byte steps in a row, each calling an inlined nibble step, where the compiler scheduled the load of the next
call's argument, a statement of the next line, inside the call before, whose code goes on after it: the nibble step, its
lines and the byte step's line once a call, the first call's line once; a sum whose add the compiler put in the delay
slot of the next line's test, in each call of an inlined step, also in the calls of a loop unrolled into one copy; an
`if`'s `return &e->v;`, whose code is of no line right where the test goes on into it, before the return both ways
share; a polled wait with a timeout, inlined twice, whose first call's timeout reaches the tail that the compiler merged
from both through the caller's update of the count and a jump: once a call, the merged tail the same call; and a
device's readiness test inlined in a rotated loop, whose next turn's load the compiler scheduled after the handler's
call, before the loop's back edge to the test: the test, its lines and its closing brace once a call, the load no call
of its own; and the closing brace of a table's probe loop inlined in the lookups, whose calls' stops at the caller's
transfer into the loop are no such load: once a call; and a row sum inlined in a loop of four rows that the compiler
unrolled at -O2 into one copy of four ranges, the row's own loop unrolled in each, the call line's sum between the
ranges: the row sum and its call line once a call, not again for the last row's sum, which the compiler sank below the
next loop; and a lambda called over seven elements in a loop that the compiler unrolled inside an inlined `apply_all`,
its turns in one range, each turn's test joining its two paths where the next turn begins: the lambda and the line that
calls it once a turn; and in the same row sum's program, a loop of four around a call of a function that is not inlined,
whose argument is an inlined double loop, unrolled at -O2 so that the last turn's argument is computed in the turn
before and its call follows the call before in one row: the call line once a turn, the last turn where the call before
returns; and the CRC's last bit step, whose code the caller's store after the call splits, given its count's value anew
in an instruction of the same operation as the step before begins with, on other registers: once a step; and an inlined
double loop whose inner loop of five the compiler unrolled at -O2 into one row in each version of the outer loop, its
loads one after the other before their sum, where the inner count is given its value anew at each load: once a turn; and
the first statements of an `if` body whose code, and that of the calls they make, the compiler merged with another
path's at -O2 and -Os (a framed receiver's `r->too_long++; rx_reset(r);` before `return -1;`, the same for a bad
checksum, in one tail; a door controller's `motor_on(1); enter(OPENING);`, whose test the compiler also gave a jump of
another state's into that tail, and `motor_off(); enter(OPEN);` and `motor_on(1); enter(OPENING);` in another state,
bodies of an `if` whose `else if` test the compiler put among the `if` test's own rows, each `if` testing the event for
one value): once each time the body runs, where the test goes into the merged code; and the tests after an inlined table
search, `if (!e) return;` and `if (!e->used) {`, which the compiler merged into the search's own tests at -O2 and -Os:
where control leaves the search on the ways that go on to each, once a call; and a line that calls an inlined function
and, twice, one that is not, in a loop of four unrolled at -O2, whose count is given its next value at the next turn's
argument, after the sum that takes the copy's value in the row that begins where the copy's call ends: once a turn; and
the calls after `faults++;` in the body of the door controller's `else if`, merged with the other states' calls, whose
code runs after the count's: where control leaves the count's code for the merged calls, once; and a lexer's `src++;
break;` for a blank, whose code the compiler merged with the `default`'s `else src++;`: where the `switch`'s test of the
character for a blank goes into that code, once a blank; and an inlined note's `a->zero++;` under `if (v == 0) {`, whose
code the compiler merged with the other path's `a->sum += absv(v);` (one load, add and store of either field): where the
test for zero goes into it, once for the one zero; and a scheduler's `ran++;` in a loop of four tasks unrolled at -O2,
whose first turn keeps no row of it, the compiler having folded the increment into the write of a constant at the end of
the line before's row, where the later turns lay out the increment: once a turn; and the row sum's `s += r[j];` in each
later call of the copy unrolled with the loop over the rows at -O2, whose first loads the compiler laid out under the
count's last value of the call before: once a turn; and a serial driver's character handler inlined into its drain loop,
whose first code, set-up of no line that loads the addresses the handler keeps in registers, the compiler hoisted above
the loop, from where it runs straight into the loop's head: the handler and its call line stop once a character, in the
loop, at the handler's first line. A do loop's `} while (more());`, whose inlined test the compiler laid out twice at
the loop's foot, stops at each turn's test, on the way into it from each of the body's paths, never once at the jump
into the loop's body; and the body of an inner `for` without braces, whose loop's exit jump at -O0 carries the body's
row, reached only when the inner loop ends (a double and a triple loop): once a turn of the innermost loop, not again as
each inner loop is left. The lexer's `} else` after the body that stores a number, whose code at -O0 is the jump past
the `else`, stops where that body's last statement leaves for the loop's test, once a number, not where the loop ends;
and a sensor read's `readings[nreadings++] = v;`, whose truncation of `v` the compiler hoisted above the earlier test of
the read's result at -Og: once a store, where the store runs. The serial drain's `rb_get` in its rotated loop at -Os,
whose test at the loop's foot goes back into the rest of the first call's code, and the packet checksum's `sum`, whose
loop test the compiler laid out on each of the two ways in, stop once a call, and so does the packet decoder's
`next_byte` closing brace at -Og, whose call the compiler left through `take`'s store of `pos` and a branch it gave
`take` (it had no place); so do a filter bank's inlined block and sample functions at -Os, each all loop from a head of
no line, at the caller's code that comes into the loop; and a bus driver's `for (;;)` around a queue's inlined send,
whose loads the compiler hoisted above the loop at -O2, and the `while` draining the queue after it, which the send's
code leads into at -Og: once a turn each, the `for (;;)` line once. A call that ends a `while` body, which the compiler
laid out at the top of the loop before its test and shares with the same call on the line before the loop: that line and
the `while` stop once, where control comes into the loop from the code before it, not at each turn that makes the call.
A command table's search, `if (word_eq(line, commands[i].name, n))` in a loop of three that the compiler unrolled at -O2
into one copy of `word_eq`, each turn with its own compare loop, and each mismatch going straight on to the next turn's
compare: the call line, `word_eq` and its closing brace once a turn, also on the way from a word as long as the second
name but for its last letter, and the `for` line once a search. The last statements of an inlined function whose value
the caller does not use, where the copy's ways out go on into code of the caller's that is no part of the call: the bus
driver's queue send, whose ways out join at the caller's test that goes back to the next turn's send through the send's
set-up at the loop's head (its `return 1;` and closing brace were refused at -O2), and the state machine's queue `pop`
and `Parser::handle`, whose call of `byte` returns into the loads of the next turn's `pop` (its `return;` and closing
brace, and the pop's, were refused at -O2): once a call, as at -O0. The closing brace of an inlined clamp's `if (v <
-32768) { ...; return -32768; }`, which nothing runs on into, stops where the statement after it does, as unoptimised
code has it; and a lookup's `return &e->v;`, inlined in a caller that names the value and tests it first, `if (v &&
to_int(v, &i))`, whose tests the compiler folded into the lookup's own, stops where the lookup's copy is left for the
rest of that test, not where it goes past the `if`. A queue's one-line `next`, inlined into each `push`, where the
compiler merged the tail of two pushes in a loop into one copy of no call line that the loop's test runs back into, its
`next` then running on into the next turn's test and its own `next`: the line and the function once a call, also in the
merged tail. A `switch` case's test whose true branch the compiler sent into the code it merged from that case's body
and another case's same calls: the other case's `if` line, whose row that merged code runs on into, stops only on its
own case's path. A `break;` whose only code is the tail that the compiler merged from four cases, each storing the
number it read, and another case's `break;`, which keeps no code of its own there: each once a pass, where its own
case's inlined read is left for the tail. A filter's loop over the taps inlined into the caller's loop over the samples,
whose history the compiler kept in registers over that loop and stored once below it: the lines that only that store is
the code of run once a call, and the store runs once for all the calls. A decoder inlined on the two ways of an `if`,
whose two copies' `switch` tails the compiler merged into one copy's code: a case's `return` line and the `else` line
that calls that copy once a pass, where the other copy's case runs on into the tail; the decoder's closing brace once a
call, where the tail that a case of one copy runs on into is left, not also where that copy's own code goes there (with
two more commands in ops2.c, which run the cases that go into the other copy's tail on both ways, and their `return -1;`
once a pass on each way, at the tail that holds it). A `while` over an inlined predicate whose `return 0;` is a zero
that runs on into the loop's own test of the value (chain.c 17): once each time the loop is entered, as unoptimised code
stops (-Og also stopped at that test, read as a way round a loop that the zero's branch never takes); the same
predicate as a `for` test, whose other exit also comes to that test (okfor.c 16): once each time the loop is entered
(-Og stopped there at every turn). A call in two nested loops that the compiler unrolled together into nine straight
calls (nest9.c 7, -O2), each turn told by the two loops' counts together, each of whose values comes again in another
turn: once a turn (it stopped 5 times for the 9). A loop
unrolled inside an inlined copy (sumcopy.c 12, -O2), each turn a call whose argument, the next count, is set by code of
no line before the turn's row: once a turn (it stopped once for the four). A `for` with no set-up, inlined, whose
loop the compiler entered at the next element's load, with the body's `n++` scheduled between the test's compare and
its branch (countnext.c 10, -Og): once, where the copy's code before the loop comes in, as `break count` (it stopped at
each turn). A checksum's loop inlined after a
byte read whose two ways, the stream's end or not, the compiler gave each its own copy of the loop's first test, the one
going on into the other's code: one call on either way, the call line and the `for` line once a pass. An `if` body
without braces whose test and body the compiler folded into code that runs either way (`if (n > 0) total += n;`): no
place runs only where the test holds, and the line is refused rather than stopped at the next line's code, which runs on
both ways. The lexer's `break;` after the `@` case's inlined read, whose loop the compiler laid out past the case's own
`src++` and the read's first test, both between the read's code: once a pass, where the read is left on each way (it was
refused); the read's closing brace once a call in each case's copy too (-Os refuses it: there the compiler lays out one
way out of no digit for three cases' copies in one's code). A running average's closing brace, inlined in the filter
bank's loop over the samples, whose stores of the sum and the position the compiler kept in registers over the loop and
sank below it: once a call, where each call is left, not again at those stores (it was refused). A leaf's closing brace,
without a row, whose `return` line has two rows around the store of the line before: once a call, where the leaf
returns, as the function's own body is entered only at its start. A `swap` inlined into a sort, whose first line's two
rows lie around the second line's first load, the second taking the value that the first stored in the frame: the
function, its lines and the call line once a swap. A declaration without a row, `int t = 0;`, whose code of no line the
compiler put between a call's loop and the store of its value on the line before: once, after that store, where the line
before is left. Two calls of a function whose loop of four the compiler unrolled whole in each inlined copy, each copy
one range, the second's turns each beginning with the body's first line: the function, its opening lines, its closing
brace and the second call's line once a call, the turns' store line once a turn, not a call a turn. A `continue;` alone
under an `if` in a double loop, which keeps no code, and the next lines too: where the test's branch is taken, once a
pass (it stopped at the function's return, past both loops), as is a `break;` alone (it was refused). The last statement
of a `for` body in braces, whose store the compiler put in the delay slot of the loop's branch back: once a turn, at
that store (it was refused, while `info line` named the code after the loop); the body's `}`, where that store keeps
a row of its own, once a turn, once the store has run, and where the slot holds it, once the slot has run, on the way
to the next turn or out of the loop (it was refused). The lines of an `if` body whose braces stand alone on the lines after the test, and which the
compiler folded into the test's branch and its slot (a sign's `neg = 1; s++;`), and those braces: once where the test
holds (they stopped at the join, once a call). The `}` of a `switch` whose last case is an `if` and its `else`: where
the `if` body's code is left, the `else`'s `src++;` being merged with the other cases' (it stopped once, past the
loop); and a `} else {` in an inlined copy after a body whose last statement runs straight on into the loop's test:
once that statement has run (it stopped in the `else` body, as often as that). A maximum's `m = c;` under `if (c >
m)`, whose code is a move of no row past the test's branch (-Os), stops at that move, with `m` and `c` as at -O0 (it
stopped at the return, on both calls); -Og and -O2 lay the two tests out otherwise, and it stops at the return still.
A handler's test `if (AS_SMALL(v, &x) && x != 0)`, which a computed jump reaches, where the value `x` moves from
one register to another between the line's two rows (-O2): once a pass, at its first row (it stopped at both rows,
the move read as a new turn of a loop that the compiler unrolled, though `x` holds no constant anywhere).
The table lists where each breakpoint goes
and how often control enters there; only a level where the two differ prints a line. A count written `N|none` is of a
line that optimised code may leave no place, where no place counts each pass: unoptimised code stops N times, and
optimised code N times or refuses the line.

  $ . "$TESTDIR/../on_board.sh"
  $ cp "$TESTDIR/../symbols/samples/fast.c" fast.c
  $ cat > mark.c <<'END'
  > struct obj { struct obj *next; int marked; };
  > struct gs { struct obj *pending; int visits, phase; };
  > __attribute__((noinline)) void visit(struct gs *g, struct obj *o) { g->visits += o->marked; }
  > __attribute__((noinline)) void phase(struct gs *g) { g->phase++; }
  > static void mark_all(struct gs *g)
  > {
  >   for (struct obj *o = g->pending; o; o = o->next)
  >     if (o->marked & 0x18) visit(g, o);
  > }
  > __attribute__((noinline)) void collect(struct gs *g)
  > {
  >   phase(g);
  >   mark_all(g);
  >   phase(g);
  > }
  > int main(void)
  > {
  >   static struct obj c = {0, 8}, b = {&c, 1}, a = {&b, 16};
  >   static struct gs g = {&a, 0, 0};
  >   collect(&g);
  >   g.pending = 0;
  >   collect(&g);
  >   return g.visits != 24;
  > }
  > END
  $ cat > table.c <<'END'
  > typedef int (*handler)(int);
  > volatile int out;
  > __attribute__((noinline)) int h_add(int a) { return out += a; }
  > __attribute__((noinline)) int h_sub(int a) { return out -= a; }
  > __attribute__((noinline)) int h_mul(int a) { return out *= a; }
  > __attribute__((noinline)) int h_nop(int a) { return a; }
  > static const struct { char op; handler fn; } tab[4] = {{'+', h_add}, {'-', h_sub}, {'*', h_mul}, {'.', h_nop}};
  > static inline int dispatch(char op, int arg)
  > {
  >   int i;
  >   for (i = 0; i < 4; i++) if (tab[i].op == op) return tab[i].fn(arg);
  >   return -1;
  > }
  > __attribute__((noinline)) int run(const char *cmds)
  > {
  >   int r = 0;
  >   for (int k = 0; cmds[k]; k++)
  >     r += dispatch(cmds[k], k + 1);
  >   return r;
  > }
  > char commands[] = "+-*.+-*.";
  > int main(void) { return run(commands) == 12345; }
  > END
  $ cp "$TESTDIR/samples/pre.c" pre.c
  $ cp "$TESTDIR/samples/twoexit.c" twoexit.c
  $ cp "$TESTDIR/samples/score.c" score.c
  $ cp "$TESTDIR/samples/setter.c" setter.c
  $ cp "$TESTDIR/samples/sweep.c" sweep.c
  $ cp "$TESTDIR/samples/fsm.c" fsm.c
  $ cp "$TESTDIR/samples/msgq.c" msgq.c
  $ cp "$TESTDIR/samples/fvec.cc" fvec.cc
  $ cp "$TESTDIR/samples/sens.cc" sens.cc
  $ cp "$TESTDIR/samples/fbank.cc" fbank.cc
  $ cat > tails.c <<'END'
  > __attribute__((noinline)) const char *find(const char *s, int c)
  > {
  >   if (!c) {
  >     while (*s)
  >       s++;
  >     return s;
  >   }
  >   while ((long)s & 3) {
  >     if (!*s)
  >       return 0;
  >     if (*s == c)
  >       return s;
  >     s++;
  >   }
  >   while (*s && *s != c)
  >     s++;
  >   if (*s == c)
  >     return s;
  >   return 0;
  > }
  > const char *volatile text[4] = {"hello world", "abc", "some text", "xyz"};
  > volatile int wanted[4] = {'w', 'z', 'q', 0};
  > volatile int sink;
  > int main(void)
  > {
  >   for (int i = 0; i < 4; i++)
  >     sink += find(text[i], wanted[i]) != 0;
  >   return 0;
  > }
  > END
  $ cat > link.c <<'END'
  > struct obj { struct obj *gclist; unsigned char marked, tt; };
  > struct gstate { struct obj *gray; int work; };
  > volatile int rare;
  > __attribute__((noinline)) void really_mark(struct gstate *g, struct obj *o) { g->work += o->tt; }
  > static inline void white2gray(struct obj *o)
  > {
  >   if (__builtin_expect(rare, 0)) o->marked |= 0x40;
  >   o->marked &= 0xfc;
  > }
  > static inline void linkgclist(struct obj *o, struct obj **list)
  > {
  >   if (__builtin_expect(o->tt == 9, 0)) { really_mark(0 ? 0 : (struct gstate *)list, o); return; }
  >   o->gclist = *list;
  >   *list = o;
  > }
  > #define link_object(o, l) (white2gray(o), linkgclist(o, &(l)))
  > __attribute__((noinline)) void mark_all(struct gstate *g, struct obj *os, int n)
  > {
  >   for (int i = 0; i < n; i++)
  >     link_object(&os[i], g->gray);
  > }
  > struct obj objs[5] = {{0, 1, 2}, {0, 3, 9}, {0, 1, 4}, {0, 2, 9}, {0, 1, 1}};
  > int main(void)
  > {
  >   static struct gstate g;
  >   mark_all(&g, objs, 5);
  >   return g.gray == 0;
  > }
  > END
  $ sed 's/ { return v < lo ? lo : v > hi ? hi : v; }$/\n{\n  if (v < lo) return lo;\n  if (v > hi) return hi;\n  return v;\n}/' \
  >   twoexit.c > twoexit2.c
  $ cat > dowhile.c <<'END'
  > volatile int sink, four = 4, three = 3;
  > __attribute__((noinline)) int work(int n)
  > {
  >   int i = 0;
  >   do {
  >     sink += i;
  >     i++;
  >   } while (i < n);
  >   return i;
  > }
  > int main(void)
  > {
  >   return work(four) + work(three) != 7;
  > }
  > END
  $ sed -e '/^volatile int nkeys = 6;$/d' -e 's/i < nkeys/i < 6/' "$TESTDIR/samples/setter.c" > unroll.c
  $ cat > num.c <<'END'
  > struct value { int tt; union { int i; double f; } u; };
  > extern double floor(double);
  > static inline int to_int_slow(const struct value *o, int *p)
  > {
  >   if (o->tt == 19) {
  >     double f = floor(o->u.f);
  >     if (f == o->u.f) {
  >       *p = (int)f;
  >       return 1;
  >     }
  >   }
  >   return 0;
  > }
  > #define to_int(o, p) (__builtin_expect((o)->tt == 3, 1) ? (*(p) = (o)->u.i, 1) : to_int_slow(o, p))
  > static inline double to_num(const struct value *o)
  > {
  >   return o->tt == 3 ? (double)o->u.i : o->u.f;
  > }
  > static inline void set_int(struct value *v, int i) { v->tt = 3; v->u.i = i; }
  > static inline void set_flt(struct value *v, double f) { v->tt = 19; v->u.f = f; }
  > __attribute__((noinline)) struct value *mul(struct value *sp)
  > {
  >   int i1, i2;
  >   sp--;
  >   if (to_int(&sp[-1], &i1) && to_int(&sp[0], &i2))
  >     set_int(&sp[-1], i1 * i2);
  >   else
  >     set_flt(&sp[-1], to_num(&sp[-1]) * to_num(&sp[0]));
  >   return sp;
  > }
  > int main(void)
  > {
  >   static struct value s[] = {{19, {.f = 1.5}}, {3, {.i = 2}}, {19, {.f = 2.5}}, {19, {.f = 0.5}}, {3, {.i = 4}}, {3, {.i = 5}}};
  >   for (int i = 2; i < 6; i++) mul(&s[i]);
  >   return 0;
  > }
  > END
  $ cat > forbody.c <<'END'
  > volatile int sink;
  > void count(void);
  > int main(void)
  > {
  >   count();
  >   count();
  >   return 0;
  > }
  > __attribute__((noinline)) void count(void)
  > {
  > #pragma clang loop unroll(disable)
  >   for (int i = 0; i < 3; i++)
  >     sink += i;
  > }
  > END
  $ cat > util.h <<'END'
  > static inline int bsearch_i(const int *a, int n, int k)
  > {
  >   int lo = 0, hi = n - 1;
  >   while (lo <= hi) {
  >     int mid = (lo + hi) / 2;
  >     if (a[mid] == k) return mid;
  >     if (a[mid] < k) lo = mid + 1;
  >     else hi = mid - 1;
  >   }
  >   return -1;
  > }
  > END
  $ cat > search.c <<'END'
  > #include "util.h"
  > volatile int r;
  > static const int t[] = {1, 3, 5, 7, 9, 11, 13};
  > int main(void)
  > {
  >   r = 0;
  >   r = bsearch_i(t, 7, 5) + bsearch_i(t, 7, 9);
  >   return r != 6;
  > }
  > END
  $ cat > search2.c <<'END'
  > #include "util.h"
  > volatile int r;
  > static const int t[] = {1, 3, 5, 7, 9, 11, 13};
  > int (*volatile out)(const int *, int, int) = bsearch_i;
  > int main(void)
  > {
  >   r = bsearch_i(t, 7, 5) + bsearch_i(t, 7, 9);
  >   r += out(t, 7, 11);
  >   return r != 11;
  > }
  > END
  $ cat > digits.c <<'END'
  > static inline int is_digit(int c) { return c >= '0' && c <= '9'; }
  > volatile int sink;
  > __attribute__((noinline)) const char *number(const char *s)
  > {
  >   int whole = 0;
  >   while (is_digit(*s))
  >     whole = whole * 10 + (*s++ - '0');
  >   sink = whole;
  >   return s;
  > }
  > int main(void)
  > {
  >   number("4071");
  >   number("x");
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/samples/turns.c" turns.c
  $ cp "$TESTDIR/samples/countpos.c" countpos.c
  $ cp "$TESTDIR/samples/skipdiag.c" skipdiag.c
  $ cp "$TESTDIR/samples/jnz.c" jnz.c
  $ cp "$TESTDIR/samples/sunk.c" sunk.c
  $ cp "$TESTDIR/samples/split.c" split.c
  $ cp "$TESTDIR/samples/update.c" update.c
  $ cp "$TESTDIR/samples/wrapped.c" wrapped.c
  $ cp "$TESTDIR/samples/tabget.c" tabget.c
  $ cp -r "$TESTDIR/samples/vmloop" vmloop
  $ cp "$TESTDIR/samples/mix64.c" mix64.c
  $ cp "$TESTDIR/samples/midpt.c" midpt.c
  $ cp "$TESTDIR/samples/decoder.c" decoder.c
  $ cp "$TESTDIR/samples/mergesel.c" mergesel.c
  $ cp "$TESTDIR/samples/vowel.c" vowel.c
  $ cp "$TESTDIR/samples/tolong.c" tolong.c
  $ cp "$TESTDIR/samples/scopy.c" scopy.c
  $ cat > ret.c <<'END'
  > volatile int sink;
  > int sorted[7] = {1, 3, 4, 6, 8, 9, 12};
  > __attribute__((noinline)) int find(const int *a, int n, int k)
  > {
  >   int lo = 0, hi = n - 1, r = -1;
  >   while (lo <= hi) {
  >     int mid = (lo + hi) / 2;
  >     if (a[mid] == k) {
  >       r = mid;
  >       break;
  >     }
  >     if (a[mid] < k) lo = mid + 1;
  >     else hi = mid - 1;
  >   }
  >   return r;
  > }
  > volatile int keys[4] = {9, 4, 5, 12};
  > int main(void)
  > {
  >   for (int i = 0; i < 4; i++)
  >     sink += find(sorted, 7, keys[i]);
  >   return 0;
  > }
  > END
  $ cat > elif.c <<'END'
  > volatile long sink;
  > volatile int anys[4] = {1, 1, 0, 1}, negs[4] = {1, 0, 1, 0};
  > __attribute__((noinline)) long conv(long acc, int any, int neg)
  > {
  >   if (any < 0) {
  >     acc = neg ? -9 : 9;
  >     sink = 1;
  >   } else if (neg)
  >     acc = -acc;
  >   return acc;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 4; i++)
  >     sink += conv(i + 5, anys[i], negs[i]);
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/samples/do_body.c" dowalk.c
  $ cp "$TESTDIR/samples/parse.c" parse.c
  $ cp "$TESTDIR/samples/walks.c" walks.c
  $ cp "$TESTDIR/samples/rb.c" rb.c
  $ cp "$TESTDIR/samples/deep.c" deep.c
  $ cp "$TESTDIR/samples/crcblk.c" crcblk.c
  $ cat > rem.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int rem(int hx, int lx, int ix, int iy)
  > {
  >   int n, hz, lz;
  >   if (iy >= -10)
  >     hx = 0x100 | (0xff & hx);
  >   else {
  >     n = -10 - iy;
  >     if (n <= 31) {
  >       hx = (hx << n) | ((unsigned)lx >> (32 - n));
  >       lx <<= n;
  >     } else {
  >       hx = lx << (n - 32);
  >       lx = 0;
  >     }
  >   }
  >   n = ix - iy;
  >   while (n--) {
  >     hz = hx - 7; lz = lx - 3; if (lx < 3) hz -= 1;
  >     if (hz < 0) { hx = hx + hx + ((unsigned)lx >> 31); lx = lx + lx; }
  >     else {
  >       if ((hz | lz) == 0) return 0;
  >       hx = hz + hz + ((unsigned)lz >> 31); lx = lz + lz;
  >     }
  >   }
  >   return hx + lx;
  > }
  > int main(void)
  > {
  >   sink = rem(0x95, 5, 3, 0);
  >   sink += rem(0x40, 9, -12, -14);
  >   sink += rem(0x77, 2, -50, -50);
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/samples/sqtwice.c" sqtwice.c
  $ cp "$TESTDIR/samples/ops.c" ops.c
  $ sed -e 's/0x300, 0x7 }/0x300, 0x7, 0x8, 0x500 }/' -e 's/cmds\[6\]/cmds[8]/' -e 's/k < 6/k < 8/' ops.c > ops2.c
  $ cp "$TESTDIR/samples/jt.c" jt.c
  $ cp "$TESTDIR/samples/markloop.c" markloop.c
  $ cat > brace.c <<'END'
  > volatile int g;
  > int f(int s)
  > {
  >   g = s;
  >   return s + 1;
  > }
  > int main(void)
  > {
  >   int t = 1;
  >   t += f(t);
  >   t += f(t);
  >   return t == 0;
  > }
  > END
  $ cat > skip.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int skip(const char *s)
  > {
  >   const char *t = s;
  >   while (*t == ' ')
  >     t++;
  >   do
  >     t++;
  >   while (*t && *t != ' ');
  >   return t - s;
  > }
  > int main(void)
  > {
  >   sink = skip("  ab cd") + skip("x");
  >   return 0;
  > }
  > END
  $ cat > scat.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) char *cat(char *s1, const char *s2)
  > {
  >   char *s = s1;
  >   while (*s1)
  >     s1++;
  >   while ((*s1++ = *s2++))
  >     ;
  >   return s;
  > }
  > int main(void)
  > {
  >   char b[32] = "abc";
  >   cat(b, "defghi");
  >   sink = b[4];
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/../run/samples/sets.c" setmod.c
  $ cp "$TESTDIR/samples/skipd.c" skipd.c
  $ cp "$TESTDIR"/samples/ladder.c "$TESTDIR"/samples/xfer.c "$TESTDIR"/samples/rxisr.c "$TESTDIR"/samples/band.c .
  $ cat > contin.c <<'END'
  > volatile int sink;
  > volatile int size = 4;
  > static int v[6] = {3, 1, 4, 0, 5, 9};
  > __attribute__((noinline)) int matrix(int n)
  > {
  >   int i, j, t = 0;
  >   for (i = 0; i < n; i++)
  >     for (j = 0; j < n; j++)
  >       {
  >         if (i == j)
  >           continue;
  >         t += i * j;
  >       }
  >   return t;
  > }
  > __attribute__((noinline)) int upto_zero(const int *p, int n)
  > {
  >   int i, s = 0;
  >   for (i = 0; i < n; i++)
  >     {
  >       if (p[i] == 0)
  >         break;
  >       s += p[i];
  >     }
  >   return s;
  > }
  > int main(void)
  > {
  >   sink = matrix(size);
  >   sink = upto_zero(v, size + 2);
  >   return 0;
  > }
  > END
  $ cat > slotend.c <<'END'
  > volatile int sink;
  > volatile int count = 5;
  > __attribute__((noinline)) int add(int a, int b) { return a + b; }
  > int main(void)
  > {
  >   int total = 0;
  >   int n = count;
  >   for (int i = 0; i < n; i++)
  >     {
  >       total += add(i, i * i);
  >       sink = total;
  >     }
  >   return total;
  > }
  > END
  $ cat > maxof.c <<'END'
  > volatile int sink;
  > volatile int in[3] = {3, 1, 5};
  > __attribute__((noinline)) int max3(int a, int b, int c)
  > {
  >   int m = a;
  >   if (b > m)
  >     m = b;
  >   if (c > m)
  >     m = c;
  >   return m;
  > }
  > int main(void)
  > {
  >   sink = max3(in[0], in[1], in[2]);
  >   sink = max3(in[2], in[0], in[1]);
  >   return 0;
  > }
  > END
  $ cat > ifbody.c <<'END'
  > struct entry { int used; int v; };
  > static struct entry tab[4] = {{1, 5}, {0, 0}, {1, 7}, {0, 0}};
  > volatile int sink;
  > __attribute__((noinline)) int *get(int i)
  > {
  >   struct entry *e = i < 4 ? &tab[i] : 0;
  >   if (e && e->used)
  >     return &e->v;
  >   return 0;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 5; i++)
  >     sink = get(i) != 0;
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/samples/pkt.c" pkt.c
  $ cat > getint.c <<'END'
  > typedef struct Node { long long key; int val; struct Node *next; } Node;
  > typedef struct Table { Node *slot[8]; int n; } Table;
  > __attribute__((noinline)) int getint(Table *t, long long key)
  > {
  >   for (Node *n = t->slot[key & 7]; n; n = n->next)
  >     if (n->key == key)
  >       return n->val;
  >   return -1;
  > }
  > Node n1 = {2, 20, 0}, n2 = {10, 100, 0};
  > Table tab;
  > volatile int sink;
  > int main(void)
  > {
  >   tab.slot[2] = &n1;
  >   n1.next = &n2;
  >   sink = getint(&tab, 2);
  >   sink = getint(&tab, 10);
  >   return 0;
  > }
  > END
  $ cat > unused.c <<'END'
  > volatile int vk = 10;
  > static inline int sq(int x) { return x * x; }
  > int main(void) { int k = vk, r = 0;
  >   for (int i = 0; i * i < k; i++)
  >     r += i;
  >   vk = r;
  >   return 0;
  > }
  > END
  $ cat > sget.c <<'END'
  > struct Entry { long long key; int used; int v; };
  > struct Entry tab[16];
  > volatile int sink;
  > static inline struct Entry *find_slot(long long key)
  > {
  >   unsigned i = (unsigned)key & 15;
  >   for (int p = 0; p < 16; p++) {
  >     struct Entry *e = &tab[(i + p) & 15];
  >     if (!e->used || e->key == key)
  >       return e;
  >   }
  >   return 0;
  > }
  > __attribute__((noinline)) int *get(long long key)
  > {
  >   struct Entry *e = find_slot(key);
  >   if (e && e->used)
  >     return &e->v;
  >   return 0;
  > }
  > int main(void)
  > {
  >   tab[3].used = 1;
  >   tab[3].key = 3;
  >   tab[5].used = 1;
  >   tab[5].key = 5;
  >   for (int k = 0; k < 7; k++)
  >     sink = get(k) != 0;
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR"/samples/twocall.c .
  $ cp "$TESTDIR/samples/uartcmd.c" uartcmd.c
  $ cp "$TESTDIR/samples/strnum.c" strnum.c
  $ cat > negnum.c <<'END'
  > volatile int sink;
  > const char *words[] = {"-3", "12", "7", "40", "5"};
  > static inline int is_digit(char c) { return c >= '0' && c <= '9'; }
  > static inline int parse_num(const char **p)
  > {
  >   int v = 0, neg = 0;
  >   if (**p == '-') {
  >     neg = 1;
  >     (*p)++;
  >   }
  >   while (is_digit(**p)) {
  >     v = v * 10 + (**p - '0');
  >     (*p)++;
  >   }
  >   return neg ? -v : v;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 5; i++) {
  >     const char *s = words[i];
  >     sink += parse_num(&s);
  >   }
  >   return 0;
  > }
  > END
  $ cat > leafret.c <<'END'
  > volatile int sink;
  > 
  > __attribute__((noinline)) int leaf(int x)
  > {
  >   sink = x;
  >   return x + 1;
  > }
  > 
  > int main(void)
  > {
  >   int a = 0;
  >   for (int i = 0; i < 3; i++) a += leaf(i);
  >   return a;
  > }
  > END
  $ cat > swp.c <<'END'
  > struct item { int key; int val; };
  > 
  > static void swap(struct item *a, struct item *b)
  > {
  >   struct item t = *a;
  >   *a = *b;
  >   *b = t;
  > }
  > 
  > __attribute__((noinline)) void sort(struct item *it, int n)
  > {
  >   for (int i = 0; i < n - 1; i++)
  >     for (int j = 0; j < n - 1 - i; j++)
  >       if (it[j].key > it[j + 1].key)
  >         swap(&it[j], &it[j + 1]);
  > }
  > 
  > volatile int keys[4] = {42, -17, 300, 5};
  > 
  > int main(void)
  > {
  >   struct item v[4];
  >   for (int i = 0; i < 4; i++) {
  >     v[i].key = keys[i];
  >     v[i].val = i;
  >   }
  >   sort(v, 4);
  >   return v[0].key;
  > }
  > END
  $ cat > decl.c <<'END'
  > volatile int sink;
  > volatile int vin = 3;
  > int acc[4];
  > 
  > static inline int sum4(void)
  > {
  >   int s = 0;
  >   for (int i = 0; i < 4; i++)
  >     s += acc[i];
  >   return s;
  > }
  > 
  > static inline int clampi(int v, int lo, int hi)
  > {
  >   if (v < lo)
  >     return lo;
  >   if (v > hi)
  >     return hi;
  >   return v;
  > }
  > 
  > int main(void)
  > {
  >   acc[1] = vin;
  >   sink = sum4();
  >   int t = 0;
  >   for (int j = -5; j < 15; j += 5)
  >     t += clampi(j * vin, 0, 20);
  >   sink = t;
  >   return 0;
  > }
  > END
  $ cp "$TESTDIR/samples/tabint.c" tabint.c
  $ cat > sumcopy.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int leaf(int x)
  > {
  >   sink = x;
  >   return x + 3;
  > }
  > __attribute__((noinline)) int mid(int x, int y) { return leaf(x * x + y); }
  > int sum(int n)
  > {
  >   int s = 0;
  >   for (int i = 0; i < n; i++)
  >     s += mid(i, n);
  >   return s;
  > }
  > int main(void)
  > {
  >   int r = sum(4);
  >   sink = r;
  >   return 0;
  > }
  > END
  $ cat > chain.c <<'END'
  > volatile int vin[6] = {5, -3, 8, 0, 7, 2};
  > volatile int sink;
  > struct node {
  >   int val;
  >   struct node *next;
  > };
  > static struct node pool[6];
  > static inline int more(const struct node *p)
  > {
  >   if (!p)
  >     return 0;
  >   return p->val >= 0;
  > }
  > __attribute__((noinline)) int chain(struct node *p)
  > {
  >   int n = 0;
  >   while (more(p))
  >     p = p->next, n++;
  >   sink = n;
  >   return n;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 6; i++) {
  >     pool[i].val = vin[i];
  >     pool[i].next = i < 5 ? &pool[i + 1] : 0;
  >   }
  >   sink = chain(&pool[0]) + chain(&pool[2]);
  >   return 0;
  > }
  > END
  $ cat > okfor.c <<'END'
  > volatile int sink;
  > struct node {
  >   int val;
  >   struct node *next;
  > };
  > static struct node pool[6] = {{5, &pool[1]}, {0, &pool[2]}, {7, &pool[3]}, {-2, &pool[4]}, {3, &pool[5]}, {1, 0}};
  > static inline int ok(const struct node *p)
  > {
  >   if (!p)
  >     return 0;
  >   return p->val != 0;
  > }
  > __attribute__((noinline)) int walk_for(struct node *p)
  > {
  >   int n = 0;
  >   for (; ok(p); p = p->next)
  >     n += p->val;
  >   return n;
  > }
  > int main(void)
  > {
  >   sink = walk_for(&pool[0]) + walk_for(&pool[2]) + walk_for(0);
  >   return 0;
  > }
  > END
  $ cat > nest9.c <<'END'
  > int step_one(int k);
  > static const int ks[] = {4, 7, 9};
  > int main(void) {
  >   int t = 0;
  >   for (int r = 0; r < 3; r++)
  >     for (unsigned i = 0; i < 3; i++) {
  >       int v = step_one(ks[i]);
  >       t += v;
  >     }
  >   return t == 0;
  > }
  > END
  $ echo 'int step_one(int k) { return k * 3 + 1; }' > step_one.c
  $ build_levels nest9 nest9.c step_one.c
  $ cat > countnext.c <<'END'
  > volatile int sink;
  > struct node {
  >   int val;
  >   struct node *next;
  > };
  > struct node pool[4] = {{1, &pool[1]}, {2, &pool[2]}, {3, &pool[3]}, {4, 0}};
  > static inline int count(const struct node *p)
  > {
  >   int n = 0;
  >   for (; p; p = p->next)
  >     n++;
  >   return n;
  > }
  > int main(void)
  > {
  >   struct node *head = &pool[0];
  >   sink = 1;
  >   sink = count(head);
  >   return 0;
  > }
  > END
  $ for prog in fast mark table pre twoexit score setter tails link twoexit2 dowhile unroll num forbody search \
  >   search2 digits turns sunk vowel tolong ret elif walks rem dowalk parse rb skip scopy deep sweep fsm crcblk \
  >   brace msgq sqtwice ops ops2 jt split update wrapped scat markloop setmod skipd tabget mix64 midpt ladder decoder \
  >   mergesel ifbody contin slotend maxof getint unused sget twocall uartcmd pkt negnum strnum tabint leafret swp \
  >   decl countpos skipdiag chain okfor sumcopy countnext jnz; do
  >   build_levels $prog $prog.c -lm
  > done
  $ cp "$TESTDIR/samples/sm.cc" sm.cc
  $ sed 's/^  Avg<4> avg;$/  Avg<4> e;\n  if (adc[0] == 1) e.push(1);\n  out = e.mean();\n  Avg<4> avg;/' sens.cc > sens2.cc
  $ for prog in fvec sens fbank sm sens2; do
  >   build_levels $prog $prog.cc
  > done
  $ build_levels vmloop "$TESTDIR"/samples/vmloop/*.c -lm
  $ entered_once_a_pass <<'END'
  > fast 21 4
  > fast to_int_slow 2
  > mark mark_all 2
  > mark 13 2
  > mark 7 2
  > table 11 8
  > table dispatch 8
  > table 18 8
  > pre 11 1
  > pre 12 1
  > pre sq 2
  > twoexit 9 3
  > twoexit 7 3
  > twoexit clamp1 6
  > score 16 4
  > score score 4
  > setter set 6
  > setter 11 6
  > setter 6 9
  > tails 20 4
  > link 20 5
  > link white2gray 5
  > link linkgclist 5
  > twoexit2 12 3
  > twoexit2 14 3
  > twoexit2 clamp1 6
  > dowhile 8 7
  > unroll set 6
  > unroll 11 6
  > unroll 13 6
  > num to_num 8
  > num 17 8
  > num 16 8
  > forbody 12 2
  > forbody 13 6
  > search bsearch_i 2
  > search 7 1
  > search util.h:5 6
  > search util.h:4 2
  > search2 bsearch_i 3
  > search2 7 1
  > search2 util.h:4 3
  > search2 util.h:5 8
  > digits is_digit 6
  > digits 1 6
  > turns 9 1
  > turns 10 1
  > turns twice 3
  > turns 4 3
  > turns 11 3
  > turns 12 3
  > sunk next_val 7
  > sunk 14 7
  > sunk 13 2
  > vowel next 11
  > vowel 6 11
  > vowel is_vowel 8
  > vowel 17 8
  > tolong 8 5
  > tolong 9 25
  > tolong 17 20
  > ret 15 4
  > ret find 4
  > elif 8 4
  > walks 26 5
  > walks 24 1
  > walks 25 1
  > rem 18 3
  > dowalk 22 5
  > dowalk 21 2
  > dowalk walk 2
  > parse 20 2
  > parse 21 2
  > parse parse 2
  > parse 22 8
  > skip 8 3
  > skip 9 3
  > scopy 16 9
  > scopy 17 9
  > scopy 14 3
  > scat 7 1
  > scat 5 1
  > deep 43 3
  > sweep 9 3
  > sweep 18 3
  > fast 13 2
  > brace 6 2
  > fast 10 1
  > sqtwice 4 3
  > sqtwice 5 3
  > sqtwice 6 3
  > ops decode 6
  > ops 34 3
  > ops 55 4
  > ops 41 6
  > ops2 41 8
  > ops2 37 2
  > chain 17 2
  > okfor 16 3
  > okfor 17 5
  > nest9 7 9
  > sumcopy 12 4
  > countnext 10 1
  > countnext count 1
  > jt op_add 6
  > split step 4
  > split 6 4
  > split 19 4
  > update step 8
  > update 13 8
  > update 20 4
  > wrapped 21 4
  > wrapped step 8
  > markloop mark_slot 10
  > markloop 10 10
  > markloop 14 10
  > setmod 15 6
  > setmod set 6
  > sweep 45 8
  > skipd 8 4
  > tabget tab_get 3
  > tabget tab.c:43 2
  > split 11 4
  > mix64 clamp64 2
  > mix64 4 2
  > mix64 9 2
  > mix64 17 2
  > wrapped 11 8
  > ifbody 8 2
  > contin 11 4
  > contin 22 1
  > slotend 11 5
  > tabget tab.c:18 4
  > skipd 10 2
  > twocall 8 4
  > deep 8 1
  > leafret 7 3
  > leafret 6 3
  > swp swap 3
  > swp 15 3
  > swp 5 3
  > swp 6 3
  > swp 8 3
  > decl 26 1
  > skipdiag 12 12
  > skipdiag 23 1
  > jnz 23 6
  > END

A statement whose code is code of no line, past the test that skips it, stops in the inlined copy of its function as
in the function's own body, and shows the copy's frame: the matrix's product (a move laid out outside the copy's
ranges, on its way back into the copy's loop) and the search's `return` (the test's branch out of the copy).

  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch skipdiag$o -ex "target remote | leon3-monitor skipdiag$o" -ex 'tbreak 12' \
  >     -ex 'tbreak 23' -ex continue -ex 'p i' -ex continue -ex 'p i' 2>&1 \
  >     | sed -n -E -e 's/\(p=[^,]*, /(/' -e '/^(Temporary breakpoint [0-9],|\$)/p'
  > done
  Temporary breakpoint 1, matrix (n=4) at skipdiag.c:12
  $1 = 0
  Temporary breakpoint 2, find (want=9) at skipdiag.c:23
  $2 = 5
  Temporary breakpoint 1, matrix (n=4) at skipdiag.c:12
  $1 = 0
  Temporary breakpoint 2, find (want=9) at skipdiag.c:23
  $2 = 5
  Temporary breakpoint 1, matrix (n=4) at skipdiag.c:12
  $1 = 0
  Temporary breakpoint 2, find (want=9) at skipdiag.c:23
  $2 = 5

The `for` body's `}` after a store that the compiler put in the delay slot of the loop's branch back (-O2): the stop
waits for the slot, once a turn, on the way back round and on the way out, and shows the brace with the sum the store
wrote; `next` from it comes at once to the next turn's first statement, which begins there. The store's own line stops
before the slot, at the same place, and the brace after it.

  $ sparc-qel-elf-vesk -nx -q -batch slotend-O2 -ex "target remote | leon3-monitor slotend-O2" -ex 'break 12' \
  >   -ex 'ignore 1 1' -ex continue -ex 'print sink' -ex next -ex 'break 11' -ex continue -ex continue -ex 'print $pc' \
  >   -ex 'delete 2' -ex 'ignore 1 1' -ex continue -ex 'print $pc' -ex 'info breakpoints' 2>&1 \
  >   | sed -n -E 's/0x4[0-9a-f]{7}/ADDR/g; /^(Breakpoint [0-9],|\$|[0-9]+\t|\s+breakpoint already)/p'
  Breakpoint 1, main () at slotend.c:12
  12\t    } (esc)
  $1 = 2
  10\t      total += add(i, i * i); (esc)
  Breakpoint 2, main () at slotend.c:11
  11\t      sink = total; (esc)
  Breakpoint 1, main () at slotend.c:12
  12\t    } (esc)
  $2 = (void (*)()) ADDR <main+36>
  Breakpoint 1, main () at slotend.c:12
  12\t    } (esc)
  $3 = (void (*)()) ADDR <main+80>
  \tbreakpoint already hit 5 times (esc)

The clamp's closing brace has a place on each of its two ways out: `info line` names both, `until` and `advance` from
the clamp's first line end there, in the clamp at its brace, and the machine interface gives the same two places.

  $ sparc-qel-elf-vesk -nx -q -batch mix64-Og -ex "target remote | leon3-monitor mix64-Og" -ex 'break clamp64' \
  >   -ex continue -ex 'info line 9' -ex 'until 9' -ex continue -ex 'advance 9' 2>&1 \
  >   | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^(Line|No line|clamp64|9)/p'
  Line 9 of "mix64.c" is at address ADDR <mix+236> but contains no code.
  Line 9 of "mix64.c" is at address ADDR <mix+368> but contains no code.
  clamp64 (v=<optimized out>, lo=-1000000, hi=1000000) at mix64.c:9
  9\t} (esc)
  clamp64 (v=<optimized out>, lo=-1000000, hi=1000000) at mix64.c:9
  9\t} (esc)
  $ printf '%s\n' '-break-insert mix64.c:9' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi mix64-Og 2>&1 \
  >   | grep -o 'number="1\.[0-9]*"[^}]*func="[^"]*"[^}]*line="[0-9]*"' | sed -E 's/.*(number="[^"]*").*(func="[^"]*").*(line="[0-9]*")/\1 \2 \3/'
  number="1.1" func="clamp64" line="9"
  number="1.2" func="clamp64" line="9"

The leaf's closing brace has one place, where it returns: `info line` names it, `tbreak` stops there once, in the leaf,
and the machine interface gives it alone. The inlined `swap` has one place a copy, where the copy is entered.

  $ for o in -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch leafret$o -ex "target remote | leon3-monitor leafret$o" -ex 'info line 7' \
  >     -ex 'tbreak 7' -ex continue -ex 'bt 1' 2>&1 | sed -n -E -e 's/0x4[0-9a-f]{7}/ADDR/g' -e '/^(Line|Temp|#0)/p'
  >   printf '%s\n' '-break-insert leafret.c:7' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi leafret$o 2>&1 \
  >     | sed 's/,fullname="[^"]*"//g' | grep -o 'addr="0x4[^"]*",func="[^"]*",file="[^"]*",line="[0-9]*"' \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  >   printf '%s\n' '-break-insert swap' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi swp$o 2>&1 \
  >     | sed 's/,fullname="[^"]*"//g' | grep -o 'addr="0x4[^"]*",func="[^"]*",file="[^"]*",line="[0-9]*"' \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  > done
  Line 7 of "leafret.c" is at address ADDR <leaf+12> but contains no code.
  Temporary breakpoint 1 at ADDR: file leafret.c, line 7.
  Temporary breakpoint 1, leaf (x=0) at leafret.c:7
  #0  leaf (x=0) at leafret.c:7
  addr="ADDR",func="leaf",file="leafret.c",line="7"
  addr="ADDR",func="swap",file="swp.c",line="5"
  Line 7 of "leafret.c" is at address ADDR <leaf+12> but contains no code.
  Temporary breakpoint 1 at ADDR: file leafret.c, line 7.
  Temporary breakpoint 1, leaf (x=0) at leafret.c:7
  #0  leaf (x=0) at leafret.c:7
  addr="ADDR",func="leaf",file="leafret.c",line="7"
  addr="ADDR",func="swap",file="swp.c",line="5"

The first line of a `do` body, to which the compiler gives the row of the loop's closing test as well, so that the
loop's way back is the line's own code, runs at each turn: at -O0, where the closing line loads the test's operands
between, its breakpoint is at the loop's head, not at the jump into the loop before it, and the `do` line before it
stops once each time control comes into the loop.

  $ cat > dobody.c <<'END'
  > int arr[10] = {5, 3, 8, 1, 9, 2, 7, 4, 6, 0};
  > static int step_of(int v) { return v & 1 ? 3 : 1; }
  > __attribute__((noinline)) int walk(int n)
  > {
  >   int i = 0;
  >   do
  >     i += step_of(arr[i]);
  >   while (i < n);
  >   return i;
  > }
  > int main(void)
  > {
  >   return walk(10) + walk(3) != 13;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 dobody.c -o dobody
  $ for where in 6 7 8 walk; do echo "$where $(hits dobody $where)"; done
  6 2
  7 5
  8 5
  walk 2

The lookup's loop at -Og has its first turn laid out before the loop, and its returns share the closing line, after
the last line's code on one way and after code of no line that branches there on the others. The loop's line stops
once a call, its body at each turn, and the closing line once a call after the lines before it: the stops come in
the order in which the lines run, at every level, also where the lookup is inlined: its closing line has no code
there, and stops where the copy is left on each way out, after the last line's code or at the branch of no line
that leaves it (each stop below is named by the line of its breakpoint).

  $ sed 's/__attribute__((noinline)) struct entry \*lookup/static inline struct entry *lookup/' setter.c > setin.c
  $ build_levels setin setin.c
  $ for prog in setter setin; do
  >   for o in -O0 -Og -O2 -Os; do
  >     echo $prog$o: $(sparc-qel-elf-vesk -nx -q -batch $prog$o -ex "target remote | leon3-monitor $prog$o" \
  >       -ex 'break 5' -ex 'break 6' -ex 'break 7' -ex 'break 8' $(printf -- '-ex continue %.0s' $(seq 30)) 2>&1 \
  >       | awk '/^Breakpoint [0-9]+, / { sub(",", "", $2); print $2 + 4 }')
  >   done
  > done
  setter-O0: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setter-Og: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setter-O2: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setter-Os: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setin-O0: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setin-Og: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setin-O2: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8
  setin-Os: 5 7 8 5 6 7 8 5 6 8 5 6 6 7 8 5 6 6 8 5 6 6 6 7 8

The copy of a loop entered by a branch to its test stops at that branch, and the stop is in the copy, at its first
line.

  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch mark$o -ex "target remote | leon3-monitor mark$o" -ex 'break mark_all' \
  >     -ex continue 2>&1 | sed -n "s/^Breakpoint 1, \(.*\) (g=.*) at /$o: \1 at /p"
  > done
  -Og: mark_all at mark.c:7
  -O2: mark_all at mark.c:7
  -Os: mark_all at mark.c:7

A breakpoint on the line of the call stops at the same branch, in the caller at the call's line, and the console and
the machine interface name the caller; `step` then enters the copy. At -O2 the branch's delay slot holds the copy's
first load, which made the stop show the copy.

  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch mark$o -ex "target remote | leon3-monitor mark$o" -ex 'break 13' \
  >     -ex continue -ex step 2>&1 | sed -n "s/^\(Breakpoint 1, \)\{0,1\}\([a-z_]*\) (g=.*) at /$o: \2 at /p"
  >   printf '%s\n' "-target-select remote | leon3-monitor mark$o" '-break-insert 13' -exec-continue -gdb-exit \
  >     | sparc-qel-elf-vesk -nx -q -i=mi mark$o | sed -n "s/^\*stopped,.*func=\"\([a-z_]*\)\".*line=\"\([0-9]*\)\".*/$o: \1 at \2/p"
  > done
  -Og: collect at mark.c:13
  -Og: mark_all at mark.c:7
  -Og: collect at 13
  -O2: collect at mark.c:13
  -O2: mark_all at mark.c:7
  -O2: collect at 13
  -Os: collect at mark.c:13
  -Os: mark_all at mark.c:7
  -Os: collect at 13

A condition on a breakpoint whose place is the caller's transfer into a copy is read in the copy, where the stop is:
the search's `while` line, with its argument.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch search2$o -ex "target remote | leon3-monitor search2$o" \
  >     -ex 'break util.h:4 if k == 9' -ex continue -ex 'print lo' 2>&1 \
  >     | sed -n "s/^Breakpoint 1, \(.*\) (.*, k=\(.*\)) at .*/$o: \1 k=\2/p; s/^[$]1 = /$o: lo = /p"
  > done
  -O0: bsearch_i k=9
  -O0: lo = 0
  -Og: bsearch_i k=9
  -Og: lo = 0
  -O2: bsearch_i k=9
  -O2: lo = 0
  -Os: bsearch_i k=9
  -Os: lo = 0

`advance` to the return of a function whose inlined clamps return early stops there, in the function.

  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch twoexit2$o -ex "target remote | leon3-monitor twoexit2$o" -ex 'break both' \
  >     -ex continue -ex 'advance 14' 2>&1 | sed -n "s/^both (.*) at /$o: both at /p"
  > done
  -O0: both at twoexit2.c:14
  -Og: both at twoexit2.c:14
  -O2: both at twoexit2.c:14
  -Os: both at twoexit2.c:14

The blank line before the line of the two copies stops before the first copy has run, as that line does.

  $ for o in -O0 -Og -O2 -Os; do
  >   for line in 11 12; do
  >     sparc-qel-elf-vesk -nx -q -batch pre$o -ex "target remote | leon3-monitor pre$o" -ex "break $line" -ex continue \
  >       -ex 'print sink' 2>&1 | sed -n "s/^[$]1 = /$o $line: sink = /p"
  >   done
  > done
  -O0 11: sink = 0
  -O0 12: sink = 0
  -Og 11: sink = 0
  -Og 12: sink = 0
  -O2 11: sink = 0
  -O2 12: sink = 0
  -Os 11: sink = 0
  -Os 12: sink = 0

So does a C++ declaration whose constructor left no code (`Pair p;`) before such a line: its breakpoint is in `main`,
where the first copy begins, and the stop shows `main` about to enter it, at the line of the copies' call.

  $ cat > pair.cc <<'END'
  > volatile int sink;
  > volatile int vin = 3;
  > struct Pair { int a, b; Pair() : a(0), b(0) {} };
  > static inline int sq(int x)
  > {
  >   sink += x;
  >   return x * x;
  > }
  > int main()
  > {
  >   int n = vin;
  >   Pair p;
  >   p.a = sq(n) + sq(n + 2);
  >   sink = p.a + p.b;
  >   return 0;
  > }
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk++ -specs=leon3.specs -g $o pair.cc -o pair$o
  >   sparc-qel-elf-vesk -nx -q -batch pair$o -ex "target remote | leon3-monitor pair$o" -ex 'break 12' \
  >     -ex 'info breakpoints' -ex continue -ex 'print sink' 2>&1 \
  >     | sed -n -E -e "s/^1 +breakpoint +keep y +0x[0-9a-f]+ (in .*)/$o: \1/p" -e "s/^Breakpoint 1, (.*)/$o: \1/p" \
  >       -e "s/^[$]1 = /$o: sink = /p"
  > done
  -O0: in main() at pair.cc:12
  -O0: main () at pair.cc:12
  -O0: sink = 0
  -Og: in main() at pair.cc:12
  -Og: main () at pair.cc:13
  -Og: sink = 0
  -O2: in main() at pair.cc:12
  -O2: main () at pair.cc:13
  -O2: sink = 0
  -Os: in main() at pair.cc:12
  -Os: main () at pair.cc:13
  -Os: sink = 0

Counters noted through an inlined helper in a loop of six that the compiler unrolled at -O2, each turn's call a piece
of one copy of several ranges, whose first line's load and add the compiler laid apart around the next lines' loads,
and whose later turns' first lines it merged into one add: where the loop's count, a constant in each turn, keeps its
value, the code that comes back to the copy's first line is the same call; where it takes a value no call before had,
the next call begins. Each call stops once with its own argument, and the call line at each turn's own row.

  $ cat > stat.c <<'END'
  > struct stat { unsigned count, max, total; };
  > static struct stat g_st[2];
  > volatile unsigned sink;
  > volatile unsigned lens[6] = {3, 9, 4, 12, 1, 7};
  > static inline void note(struct stat *s, unsigned len)
  > {
  >   s->count++;
  >   s->total += len;
  >   if (len > s->max)
  >     s->max = len;
  > }
  > int main(void)
  > {
  >   for (int i = 0; i < 6; i++)
  >     note(&g_st[i & 1], lens[i]);
  >   sink = g_st[0].max + g_st[1].total;
  >   return 0;
  > }
  > END
  $ cat > turns.cmd <<'END'
  > break note
  > commands 1
  > silent
  > print len
  > continue
  > end
  > break 15
  > commands 2
  > silent
  > info line *$pc
  > continue
  > end
  > continue
  > END
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o stat.c -o stat$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch stat$o -ex "target remote | leon3-monitor stat$o" -x turns.cmd 2>&1 \
  >     | sed -n 's/^[$][0-9]* = /len=/p; s/^Line \([0-9]*\) .*/line \1/p' | paste -sd' ')"
  > done
  -O0: line 15 len=3 line 15 len=9 line 15 len=4 line 15 len=12 line 15 len=1 line 15 len=7
  -Og: line 15 len=3 line 15 len=9 line 15 len=4 line 15 len=12 line 15 len=1 line 15 len=7
  -O2: line 15 len=3 line 15 len=9 line 15 len=4 line 15 len=12 line 15 len=1 line 15 len=7
  -Os: line 15 len=3 line 15 len=9 line 15 len=4 line 15 len=12 line 15 len=1 line 15 len=7

The closing brace of an inlined `dispatch` whose found path ends in a call through the table stops once a call on
each way out: where the copy's code runs again after that call, as in each turn of the loop the compiler unrolled at
-O2; where the call is the copy's last code, where the call returns, which the not-found path's `return -1;` joins
after its own stop, where it goes on without stopping again. With commands that are not found, the same count.

  $ cp "$TESTDIR/samples/tab.c" tab.c
  $ sed 's/"abcdabcd"/"abxdaycd"/' tab.c > tabmiss.c
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o tab.c -o tab$o
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o tabmiss.c -o tabmiss$o
  >   echo "tab$o: $(placed tab$o 17), $(placed tabmiss$o 17)"
  > done
  tab-O0: 8 stops, 8 stops
  tab-Og: 8 stops, 8 stops
  tab-O2: 8 stops, 8 stops
  tab-Os: 8 stops, 8 stops

The calls of `pick`, and of `clampv` inside it, in main's loop that the compiler unrolled at -O2: those of the last
two turns are one copy of each, in two pieces with the caller's sum of the first between them, and the second piece
begins a call anew where that code of the caller's gives the copy its constants. A copy that is all another copy's
code (`pick`, which only returns what it calls) has its calls where that one does. The calls of the first three
turns, folded away whole, left no code and no copy: the functions and their lines stop once for each call that kept
code.

  $ for o in -O0 -O2; do echo walks$o: $(for where in clampv 3 pick 4; do hits walks$o $where; done); done
  walks-O0: 10 10 8 8
  walks-O2: 9 9 5 5

The closing brace of an inlined `next` whose test at -Og the compiler merged with the test of the caller's `while`
around the call: on the first call, where the word is empty, the copy is left through the caller's branch, where no
code of the copy's runs only on that way, so at -Og the brace keeps no place rather than missing those calls.

  $ for o in -O0 -Og -O2 -Os; do echo "vowel$o: $(placed vowel$o 10)"; done
  vowel-O0: 11 stops
  vowel-Og: No line 10 in the current file.
  vowel-O2: 11 stops
  vowel-Os: 11 stops

The body of the caller's `if (is_vowel(c))`, `v++;`: optimised, the compiler made it branchless. The inlined
`is_vowel`'s branches for the vowels go back to the loop's head setting 1 in a register (in their delay slots, or
right before them), and the way past the last of them sets 0 in the same register on its jump there; the head adds it
on the next turn, so no code runs only for a vowel. The line has no place, rather than stopping for each consonant (as
many as the vowels in "banana" and "ab"). Where the way past the test does the body's own work on its jump to the join,
a ring buffer's `total += 1000;` under `if (!rb_put(...))` (46), it is the body's place. At -O2 the loops around it
are unrolled into one copy of `rb_put` for all 21 calls, and the line keeps no row: each turn's way past the full test
is a jump out of the call with the add in its slot, and the last turn of each burst goes straight on into the test of
the `while` after it, which only that way reaches (there the stop is at the full test, on its way on). The one full
buffer stops once, with the sum of the first two bursts in `total`, as -O0.

  $ for o in -O0 -Og -O2 -Os; do echo "vowel$o: $(placed vowel$o 18)  rb$o: $(placed rb$o 46)"; done
  vowel-O0: 4 stops  rb-O0: 1 stops
  vowel-Og: No line 18 in the current file.  rb-Og: 1 stops
  vowel-O2: No line 18 in the current file.  rb-O2: 1 stops
  vowel-Os: No line 18 in the current file.  rb-Os: 1 stops
  $ for o in -O0 -O2; do sparc-qel-elf-vesk -nx -q -batch rb$o -ex "target remote | leon3-monitor rb$o" -ex 'break 46' \
  >   -ex continue -ex 'print total' 2>&1 | grep -E '^Breakpoint 1,|^\$'; done
  Breakpoint 1, main () at rb.c:46
  $1 = 101
  Breakpoint 1, main () at rb.c:46
  $1 = 101

Lines without code of their own in an inlined copy whose statement is a jump, merged into the code before it: an inlined
queue's early `return 0;` on a full or an empty queue (msgq.c 20, 31), a template count's `return k;` after a `k++;`
made branchless (fvec.cc 47), and a decoder's `return 10;` that never runs (ops.c 31). The next line's code runs on
the other path of the `if` or after the other cases: each line stops on its own path as often as at -O0, or has no place
("none") where no place runs only there; so has a template member's `return 0;` on an empty average (sens.cc 38), which
never runs, though the member is only inlined. A member's one-line body kept in the caller's code (fvec.cc 8) and a
driver's last `return r;`, right before its closing brace (ops.c 57), go on to the next line's code as written.

  $ while read prog line; do
  >   echo "$prog $line: $(stops_at_levels $prog $line)"
  > done <<'END'
  > msgq 20
  > msgq 31
  > fvec 47
  > fvec 8
  > ops 31
  > ops 57
  > sens 38
  > END
  msgq 20: 1 1 1 1
  msgq 31: 4 none none none
  fvec 47: 3 3 3 3
  fvec 8: 39 39 39 39
  ops 31: 0 none none none
  ops 57: 6 6 6 6
  sens 38: 0 0 none none

A table's lookup `tab_get`, inlined with its slot search into `tab_getint` and `main`, whose `long long` key loses the
register of its low word before the copy's last test at -Og: a part of the value given up, not a new call. The closing
brace stops once a call on each way out, and the call line has one location for each of its three copies.

  $ for o in -O0 -Og -Os; do echo "tabget$o: $(hits tabget$o tab.c:26)"; done
  tabget-O0: 3
  tabget-Og: 3
  tabget-Os: 3
  $ sparc-qel-elf-vesk -nx -q -batch tabget-Og -ex 'break tab.c:43' 2>&1 | sed -n 's/.*(\([0-9]*\) locations)$/\1 locations/p'
  3 locations

The string copy's first loop, `while (*s1) s1++;`, whose body keeps no row at -Og, -O2 and -Os: the compiler put the
increment in the delay slot of the loop's branch back, under the `while` line's row; at -Og it put it between the
loop's test and that branch, with a `nop` in the slot. The body runs each time that branch goes round, and its
breakpoint stops there, on that way only, as often as at -O0, on the console and the machine interface.

  $ for o in -O0 -Og -O2 -Os; do echo "scat$o: $(hits scat$o 6)"; done
  scat-O0: 3
  scat-Og: 3
  scat-O2: 3
  scat-Os: 3
  $ console=$(sparc-qel-elf-vesk -nx -q -batch scat-O2 -ex 'break 6' 2>&1 | sed -n 's/^Breakpoint 1 at \(0x[0-9a-f]*\):.*/\1/p')
  $ printf '%s\n' '-break-insert scat.c:6' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi scat-O2 2>&1 \
  >   | sed -n 's/^\^done,bkpt=.*,addr="\(0x[0-9a-f]*\)",.*,line="\([0-9]*\)".*/\1 \2/p' | sed "s/^$console /console's /"
  console's 6

Statements that the compiler left without code, whose next line with code runs on another path: a decoder's `case`
bodies in a `switch` (the function inlined into its caller's loop), whose `reset(d); break;` and `d->len = c; d->st =
BODY; break;` lie before the next case's code, and two calls of an inlined helper on the two paths of an `if`, `x =
sel(a);` and `else` `x = sel(b);`, which the compiler merged into one copy of no call line that both paths run, before
the `return x;` where they join. So are the statements of an `if` body whose next line with code lies in the `else`
after it (a door controller's `motor_on(1); enter(OPENING);` and `motor_off();`, whose calls the compiler merged with
another state's), and a statement of a loop's body whose next line with code lies past the loop (a lexer's `src++;`
that never runs; a start-up count's `ok++;` under `if (dev_start(f) == 0)`, and a decoder's `d->st = LEN;` under
`if (is_start(c))` and `d->st = SUM;` under `if (d->got == d->len)`, stop where the test goes into them, as below,
where the compiler left the test its branch, and have no place where it made the test part of other code or unrolled
the loop with the body's code in the test's row), and a `default: x &= y; break;` without a row of its own (its code went
into a branch's delay slot), whose next line with code is the end of the `switch`, where every case joins: control goes
past the `else`, round the loop, or in by the one case. An `if` body's last statement whose code went into the jump of
the `} else {` line over the `else` stops there (a collector's sweep, a list's `freed++;`), where the `else`'s own code
runs on the other path ("none" at -Os, where the sweep has its next code in the `else`). A search's `return -1;`
after its loop, whose code the compiler hoisted into the loop's first test, stops only at the not-found path's way
out, never at the one the found path's `return` takes, and a lookup's `return 0;` after `if (e && e->used) return
&e->v;`, whose way out the compiler shares with that return, stops where the test's branch comes there, on the
not-found path alone, and where the search's copy that found nothing jumps there past the test (the interpreter's
table at -Os, which never misses: none); so does the caller's `return -1;` after `if (v && to_int(v, &i)) return i;`,
where the compiler set what the function returns to -1 before the search, and every way to the shared return that
keeps that value, out of the search or the number's tests, is that return's, and the others, which load `i`, the
other's. The statements of an `if` body that keep no code, and its closing brace, where the compiler folded the body
into the code after it (a number's `neg = 1;` into a register set on the way the test's branch takes, its `(*p)++;`
into the next load), stop where the test goes into the body, once each time it runs, not where the ways join, also
where the compiler unrolled the loop of calls around them, the test laid out again at each call. The closing brace of
a table's `if (!e->used) { ... t->count++; }`, whose statements keep code, stops once that code has run, as the body
runs, not at the store after it, where the found entry's way comes too; where the body ends with a jump to the join
(the number's `(*p)++;` at -Os), at that jump. So does the body without braces of an
ordered test (a packet decoder's `total += n;` under `if (n > 0)`, whose add the compiler put in the join's row at -Og,
and which has no place at -O2 and -Os, where the compiler kept no code of the test either; and a take's `s.len = sizeof stream - pos;` under `if (pos + n > sizeof stream)`, which never runs); the statement
after an `if` whose body is a jump (the `default`'s `break;` after `if (len > 8) goto resync;`) stops where the test
fails, at -Og, where the test keeps its compare, and at -O2 and -Os, which test a bit of a mask there, on the way of
that test's branch that goes on to the join and not to the jump's target (it stopped at the join, every case's); the
`return;` after `if (state_ != State::Idle) fail();` stops both where the test goes by the call and where the call's
own code goes on into the tail that the compiler merged with the reset's same call; and the `break;` after a state
machine's `byte(b);`, a call of the function itself that the compiler made a jump back to its start (-Og, -Os),
stops at the returns that the jump's pass may come to, the second time round, only for a pass that made the jump:
once, as at -O0 (it had no place: every other way out returns there too). At -O2, which keeps no code of the call and made it a jump
into the function's own first case, the call stops where the reset before it runs on into that case, once the reset
has run, and the `break;` at the same place, decided at the return that that case comes to, on either of its ways:
once, as at -O0 (both stopped at every return). The
`return;` after the handler's `byte(e.value);` and its closing brace stop at -O2 where that call returns, into the
loads of the drain's next `pop`, and where the other cases leave for the drain's test: once a call (they had no
place); at -Og the call returns to the drain's count, where two of the other cases' ways out join it: the brace
stops there where control took neither of those ways, whose own stops count them; the `return;` stops only in the
frame builder's copy, where the call returns to a jump of its own: in the drain's copies no stop of the line counts
those ways. Where the handler is not inlined (-Os), its `return;` after the call stops where the call returns, the
function's way out that the other cases' returns share, only for the passes that made the call: once a byte event (it
had no place). Where the lookup is inlined, the copy's `return &e->v;` lies right past the
copy's code, in its caller's, and computes what the caller tests next: at -Og it stops there, on the found path; at
-O2 and -Os the compiler folded it into the caller's loads and the search's own test, and it has no place there. A
blank line or comment between functions before an inlined helper that the compiler kept nothing of, neither code nor copies, its work merged into its callers' lines (the decoder's
`reset` and `add_sum`, the door controller's `motor_on` and `motor_off`, and its opening comment before `q_empty`, a
block check's `sum_add` at -O2 and -Os), goes on to that helper and has no place, never to the next function's code;
a helper that nothing calls, which no level makes, is passed over as at -O0. The lines before a class whose
constructor the compiler made for its members' defaults (the filter bank's `Meter`, a fixed vector's class template)
go on to that constructor, where it was inlined too, as `break Meter::Meter` does; those before the vector's `iter`,
whose own constructor the compiler kept nothing of, have no place. Each line stops on its own
path as often as at -O0, or has no place ("none"): never at the other path's code, which runs as often as the lines of
both. The closing brace of an inlined search whose found path returns the handler's value stops once a call:
where the not-found path's `return -1;` leaves and where the handler returns, that path's join with the other; also at
-O2, where the compiler made the search a tree of tests around one call, and two not-found ways join the handler's
return (it had no place).
A number's `s++; break;` after `case '+':`, which the `case '-':` before it falls into, keeping no code either (the
compiler folded the increment into the loop over the blanks): where the test for either sign goes into the cases,
once for each sign read ("none" at -O2, where the compiler kept none of the cases' tests).
The caller's `return i;` after `if (v && to_int(v, &i))`, which shares the way out with `return -1;`: where each way
that brings the number comes to it, the last load of the number's test running on into it or the float's conversion
jumping there, once a call (-Os). A `return` of a constant in an inlined function whose other returns give what it
computes (a lookup's `return -1;`, a search's), where a copy keeps none of its code: the compiler set the copy's
value to the constant before its tests, and the return stops on the ways out of the copy that leave that value in the
register the caller takes it from, once for each miss (a lookup inlined twice into one sum at
-Os, where the first copy's value goes on through a move; none at -O2, where each copy keeps a place of the line at
one of its tests, and misses the others; the sensor average's `return 0;`, asked of an empty average; none where a
way is the caller's code after the copy that an exit also leaves for elsewhere, where the stop would show the caller
at the copy's line). The closing brace of an `if` body that ends with a `return`, which nothing
runs on into, stops where the statement after it does (a decoder's length check, -O2 and -Os).

  $ while read prog line; do
  >   echo "$prog $line: $(stops_at_levels $prog $line)"
  > done <<'END'
  > decoder 37
  > decoder 42
  > decoder 44
  > decoder 45
  > decoder 47
  > decoder 52
  > decoder 53
  > mergesel 14
  > mergesel 15
  > mergesel 16
  > mergesel 17
  > sweep 22
  > ladder 54
  > vmloop lex.c:53
  > vmloop gc.c:45
  > vmloop vm.c:25
  > getint 8
  > decoder 19
  > decoder 26
  > fsm 15
  > fsm 35
  > fsm 41
  > crcblk 20
  > fbank 55
  > fbank 57
  > fvec 1
  > fvec 4
  > unused 1
  > sget 19
  > table 13
  > vmloop tab.c:25
  > tabget tab.c:24
  > vmloop tab.c:47
  > negnum 8
  > negnum 10
  > strnum 29
  > strnum 30
  > vmloop tab.c:46
  > vmloop tab.c:37
  > pkt 31
  > pkt 61
  > pkt 82
  > sm 77
  > sm 127
  > sm 128
  > uartcmd 121
  > sm 80
  > sm 82
  > tabint 36
  > midpt 13
  > sens2 38
  > slotend 12
  > maxof 9
  > END
  decoder 37: 4 4 none none
  decoder 42: 1 none 1 1
  decoder 44: 3 none 3 3
  decoder 45: 3 none 3 3
  decoder 47: 3 none none none
  decoder 52: 3 3 3 3
  decoder 53: 6 none none none
  mergesel 14: 2 none none none
  mergesel 15: 1 none none none
  mergesel 16: 1 none none none
  mergesel 17: 3 3 3 3
  sweep 22: 8 8 8 none
  ladder 54: 1 1 none 1
  vmloop lex.c:53: 0 none none none
  vmloop gc.c:45: 16 16 16 16
  vmloop vm.c:25: 1 1 none 1
  getint 8: 0 0 0 0
  decoder 19: 4 none none none
  decoder 26: 6 none none none
  fsm 15: 14 none none none
  fsm 35: 5 none none none
  fsm 41: 4 none none none
  crcblk 20: 72 72 none none
  fbank 55: 1 1 1 1
  fbank 57: 1 1 1 1
  fvec 1: 1 1 1 1
  fvec 4: 12 none none none
  unused 1: 1 1 1 1
  sget 19: 5 5 5 5
  table 13: 8 8 8 8
  vmloop tab.c:25: 0 0 0 0
  tabget tab.c:24: 2 2 0 0
  vmloop tab.c:47: 0 0 0 0
  negnum 8: 1 1 1 1
  negnum 10: 1 1 1 1
  strnum 29: 1 1 none 1
  strnum 30: 1 1 none 1
  vmloop tab.c:46: 2 2 2 2
  vmloop tab.c:37: 6 6 6 6
  pkt 31: 0 0 0 0
  pkt 61: 2 2 2 2
  pkt 82: 2 2 none none
  sm 77: 1 1 1 none
  sm 127: 1 1 1 1
  sm 128: 1 1 1 1
  uartcmd 121: 1 1 1 1
  sm 80: 24 24 24 24
  sm 82: 26 26 26 26
  tabint 36: 1 1 0 1
  midpt 13: 1 1 none 1
  sens2 38: 1 1 none none
  slotend 12: 5 5 5 5
  maxof 9: 1 2 2 1

The same maximum inlined into `main` (countpos.c's `max3`): `m = c;` is the compiler's move of `c`'s register into
`m`'s past the test, which its scope leaves outside the copy, in `main`; the stop is at the test on its way on, in the
copy. `m = b;` has no move: the compiler kept `m` in `b`'s register, and the move on the other way gives it `a`'s;
the line runs where the test's branch is taken, which it never is here. The copy's loop unrolled whole stops at each
of its eight turns, the last where its count is 0, given by the test's branch of that turn.

  $ for line in 25 27 35; do
  >   echo "countpos $line: $(stops_at_levels countpos $line)"
  > done
  countpos 25: 0 0 0 0
  countpos 27: 1 1 1 1
  countpos 35: 8 8 8 8
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch countpos$o -ex "target remote | leon3-monitor countpos$o" \
  >     -ex 'break 27' -ex 'break 35' -ex continue -ex 'print m' -ex 'print c' -ex 'delete 1' -ex 'ignore 2 7' \
  >     -ex continue -ex 'print n' 2>&1 | sed -n 's/^Breakpoint [0-9]*, \([a-z0-9_]*\) .*:\([0-9]*\)$/\1:\2/p; s/^\$[0-9]* = //p' |
  >     paste -sd' ')"
  > done
  -O0: max3:27 3 5 count_pos:35 0
  -Og: max3:27 3 5 count_pos:35 0
  -O2: max3:27 3 5 count_pos:35 0
  -Os: max3:27 3 5 count_pos:35 0

The handler's closing brace stops after each event's own stop, as at -O0: after the byte's call (79), after the
timeout's test (75), and after the reset, once each; at -Og, where the byte's call returns to the join of the other
cases' ways out, a pass that stopped at one of those ways does not stop at the join again. The last stops:

  $ for o in -O0 -Og; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:75' \
  >     -ex 'break sm.cc:79' -ex 'break sm.cc:82' $(for i in $(seq 60); do echo "-ex continue"; done) 2>&1 |
  >     sed -n 's/^Breakpoint [0-9]*, .*sm.cc:\([0-9]*\)$/\1/p' | tail -n 14 | paste -sd' ')"
  > done
  -O0: 82 75 82 79 82 79 82 79 82 79 82 79 82 82
  -Og: 82 75 82 79 82 79 82 79 82 79 82 79 82 82

The byte's `return;` after its call stops once the call has returned, only for the byte's events: at -Og no
instruction runs after the call on that way alone, and the return comes to the join of the other cases' ways out, where
the stop counts only for a pass that came through the call.

  $ for o in -O0 -Og; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:75' \
  >     -ex 'break sm.cc:79' -ex 'break sm.cc:80' $(for i in $(seq 60); do echo "-ex continue"; done) 2>&1 |
  >     sed -n 's/^Breakpoint [0-9]*, .*sm.cc:\([0-9]*\)$/\1/p' | tail -n 14 | paste -sd' ')"
  > done
  -O0: 80 79 80 75 79 80 79 80 79 80 79 80 79 80
  -Og: 80 79 80 75 79 80 79 80 79 80 79 80 79 80

Where the handler is not inlined (-Os), the byte's `return;` stops where the call returns, in the handler's own way
out that the other cases' returns share, for the byte's events only, and shows its line; a step from it comes to the
closing brace that begins there, and at -Og, where the stop shows the copy just left at the join, to the copy's brace
placed there, without running (it went on to the drain's count, past the brace). The state machine's `break;` after `byte(b);`, which the compiler made a jump back to
the start of `byte` (-Og, -Os), stops once, the second time round, at the return that the jump's pass comes to, in the
outer call's frame (its caller the handler's byte case), and a step from it comes to the closing brace:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:80' \
  >     -ex continue -ex next -ex continue -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^Breakpoint [0-9]*, \([A-Za-z:]*\) .*sm.cc:\([0-9]*\)$/\1:\2/p; s/^\([0-9][0-9]*\)\t.*/\1/p
  >       s/.*already hit \([0-9]*\) time.*/\1/p' | paste -sd' ')"
  > done
  -O0: Parser::handle:80 80 82 Parser::handle:80 80 2
  -Og: Parser::handle:80 80 82 Parser::handle:80 80 2
  -O2: Parser::handle:80 80 82 Parser::handle:80 80 2
  -Os: Parser::handle:80 80 82 Parser::handle:80 80 2
  $ for o in -O0 -Og -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:128' \
  >     -ex continue -ex 'bt 2' -ex next -ex continue -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^Breakpoint [0-9]*, \([A-Za-z:]*\) .*sm.cc:\([0-9]*\)$/\1:\2/p; s/^\([0-9][0-9]*\)\t.*/\1/p
  >       s/^#1 .* in \([A-Za-z:]*\) .*sm.cc:\([0-9]*\)$/\1:\2/p; s/.*exited.*/exited/p
  >       s/.*already hit \([0-9]*\) time.*/\1/p' | paste -sd' ')"
  > done
  -O0: Parser::byte:128 128 Parser::handle:79 130 exited 1
  -Og: Parser::byte:128 128 Parser::handle:79 130 exited 1
  -Os: Parser::byte:128 128 Parser::handle:79 130 exited 1

Two lines that unoptimised code stops at one after the other, where the compiler left them one place (the byte's
`return;` and the handler's closing brace where the call returns, the drain's count after them at -Og): each stops in
its turn, the next one where the thread stands, without running, on the next `continue`, `next`, `advance`, `until`,
`finish` or MI `-exec-continue`, and is counted when it stops; a condition is tested when its turn comes:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:80' \
  >     -ex 'break sm.cc:82' -ex continue -ex continue -ex continue -ex next -ex 'tbreak sm.cc:82' -ex continue \
  >     -ex continue -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^\(Temporary breakpoint\|Breakpoint\) \([0-9]*\), .*sm.cc:\([0-9]*\)$/\2:\3/p
  >       s/.*already hit \([0-9]*\) time.*/\1/p' | paste -sd' ')"
  > done
  -O0: 1:80 2:82 1:80 2:82 1:80 2:82 3 3
  -Og: 1:80 2:82 1:80 2:82 1:80 2:82 3 3
  -O2: 1:80 2:82 1:80 2:82 1:80 2:82 3 3
  -Os: 1:80 2:82 1:80 2:82 1:80 2:82 3 3
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(for cmd in 'advance 82' 'until 82' finish; do
  >     sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:80' \
  >       -ex 'break sm.cc:82' -ex continue -ex "$cmd" 2>&1 |
  >       sed -n 's/^Breakpoint \([0-9]*\), .*sm.cc:\([0-9]*\)$/\1:\2/p' | tail -1
  >   done | paste -sd' ')"
  > done
  -O0: 2:82 2:82 2:82
  -Og: 2:82 2:82 2:82
  -O2: 2:82 2:82 2:82
  -Os: 2:82 2:82 2:82
  $ for o in -O0 -Og; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:80' \
  >     -ex 'break sm.cc:82' -ex 'break sm.cc:41' -ex 'condition 2 0' -ex continue -ex continue -ex continue \
  >     -ex 'condition 2' -ex next -ex next -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^Breakpoint \([0-9]*\), .*sm.cc:\([0-9]*\)$/\1:\2/p; s/.*already hit \([0-9]*\) time.*/\1/p' |
  >     paste -sd' ')"
  > done
  -O0: 1:80 3:41 1:80 2:82 3:41 2 1 2
  -Og: 1:80 3:41 1:80 2:82 3:41 2 1 2
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $({ echo "-target-select remote | leon3-monitor sm$o"; printf '%s\n' '-break-insert sm.cc:80' \
  >     '-break-insert sm.cc:82' -exec-continue -exec-continue -exec-continue -exec-next -vesk-exit; } |
  >     sparc-qel-elf-vesk -nx -q -i=mi sm$o |
  >     sed -n 's/^\*stopped,reason="\([^"]*\)".*bkptno="\([0-9]*\)".*line="\([0-9]*\)".*/\1 \2:\3/p' | paste -sd' ')"
  > done
  -O0: breakpoint-hit 1:80 breakpoint-hit 2:82 breakpoint-hit 1:80 breakpoint-hit 2:82
  -Og: breakpoint-hit 1:80 breakpoint-hit 2:82 breakpoint-hit 1:80 breakpoint-hit 2:82
  -O2: breakpoint-hit 1:80 breakpoint-hit 2:82 breakpoint-hit 1:80 breakpoint-hit 2:82
  -Os: breakpoint-hit 1:80 breakpoint-hit 2:82 breakpoint-hit 1:80 breakpoint-hit 2:82

A declaration without a value has no code of its own where the code is not optimised: its breakpoint and the next
line's, at one place, are one stop:

  $ printf 'volatile int g;\nint main(void)\n{\n  int x;\n  g = 1;\n  x = g;\n  return x;\n}\n' > decl.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 decl.c -o decl
  $ sparc-qel-elf-vesk -nx -q -batch decl -ex 'target remote | leon3-monitor decl' -ex 'break 4' -ex 'break 5' \
  >   -ex continue -ex continue 2>&1 |
  >   sed -n 's/^Breakpoint \([0-9]*\), .*decl.c:\([0-9]*\)$/\1:\2/p; s/^\[Inferior 1 .*/exited/p'
  1:5
  exited

The state machine's `break;` whose places are the returns, and the closing brace there: the brace's stop of the same
pass follows, the state the pass left (at -Os the `retl` holds the last store in its delay slot):

  $ for o in -O0 -Og; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'set $go = 0' \
  >     -ex 'break sm.cc:128' -ex 'break sm.cc:130 if $go' -ex continue -ex 'set $go = 1' -ex continue -ex 'bt 2' \
  >     -ex 'p g_parser.state_' -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^Breakpoint \([0-9]*\), .*sm.cc:\([0-9]*\)$/\1:\2/p; s/^\$1 = //p
  >       s/^#1 .* in \([A-Za-z:]*\) .*sm.cc:\([0-9]*\)$/\1:\2/p; s/.*already hit \([0-9]*\) time.*/\1/p' |
  >     paste -sd' ')"
  > done
  -O0: 1:128 2:130 Parser::handle:79 State::Header 1 1
  -Og: 1:128 2:130 Parser::handle:79 State::Header 1 1

A step over the byte's call comes to the `return;` after it where the call returns, then to the handler's brace
there and on, as at -O0 (at -O2 and -Os the drain's count has no line); a step over the state machine's `byte(b);`,
whose work the compiler made the Idle case's own code (-O2), comes to the `break;` after it at the return:

  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines sm$o sm.cc:79 next 3)"; done
  -O0: 80 82 41
  -Og: 80 82 41
  -O2: 80 82 39
  -Os: 80 82 39
  $ for o in -O0 -Og -Os; do
  >   echo "$o: $(stops sm$o '-break-insert sm.cc:79' -exec-continue -exec-next -exec-next -exec-step)"
  > done
  -O0: Parser::handle:79 Parser::handle:80 Parser::handle:82 Queue<Event, 8u>::drain<main::$_0>:41
  -Og: Parser::handle:79 Parser::handle:80 Parser::handle:82 Queue<Event, 8u>::drain<main::$_0>:41
  -Os: Parser::handle:79 Parser::handle:80 Parser::handle:82 Queue<Event, 8u>::drain<main::$_0>:39
  $ for o in -O0 -O2; do echo "$o: $(lines sm$o sm.cc:127 next 3)"; done
  -O0: 128 130 80
  -O2: 128 130 80

Where the compiler kept that call as a jump back to the function's start (-Og, -Os), it is a new call all the same:
`next` comes to the `break;` after it where the function returns, not into the call's lines, and `step` enters the
call with its frame shown:

  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines sm$o sm.cc:127 next 2)"; done
  -O0: 128 130
  -Og: 128 130
  -O2: 128 130
  -Os: 128 130

A step out of the state machine returns where the handler's `return;` after the call, its brace and the drain's
count share one place, and comes to each in its turn there, as over the call:

  $ for o in -O0 -Og -O2 -Os; do echo "$o: $(lines sm$o sm.cc:130 next 3) | $(lines sm$o sm.cc:130 step 3)"; done
  -O0: 80 82 41 | 80 82 41
  -Og: 80 82 41 | 80 82 41
  -O2: 80 82 39 | 80 82 39
  -Os: 80 82 39 | 80 82 39
  $ for o in -O0 -Og -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:127' \
  >     -ex continue -ex delete -ex step 2>&1 | sed -n '/^Breakpoint 1,/,$s/^\(Parser::byte\) (.*b=\([0-9]*\).*sm.cc:\([0-9]*\)$/\1 \2 \3/p')"
  > done
  -O0: Parser::byte 126 98
  -Og: Parser::byte 126 98
  -Os: Parser::byte 126 98

The call's `byte(b);`, the `break;` after it and the closing brace, where the compiler made the call's work the Idle
case's own code (-O2): each stops in its turn, the `break;` once that work has run, where the function returns, and
the brace's stop there after it:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'set $go = 0' \
  >     -ex 'break sm.cc:127' -ex 'break sm.cc:128' -ex 'break sm.cc:130 if $go' -ex continue -ex continue \
  >     -ex 'set $go = 1' -ex continue -ex 'bt 2' -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^Breakpoint \([0-9]*\), .*sm.cc:\([0-9]*\)$/\1:\2/p; s/.*already hit \([0-9]*\) time.*/\1/p
  >       s/^#1 .* in \([A-Za-z:]*\) .*sm.cc:\([0-9]*\)$/\1:\2/p' | paste -sd' ')"
  > done
  -O0: 1:127 2:128 3:130 Parser::handle:79 1 1 1
  -Og: 1:127 2:128 3:130 Parser::handle:79 1 1 1
  -O2: 1:127 2:128 3:130 Parser::handle:79 1 1 1
  -Os: 1:127 2:128 3:130 Parser::handle:79 1 1 1

With a breakpoint on each line of that pass as well, each counts its own passes: the `break;` waits for the call's
work past the stops on the way (the switch, the Idle case's lines), once. Both calls leave by one return, whose brace
runs once for the two, and where the compiler made the call the Idle case's own code (-O2) the switch runs once for
them too, where unoptimised code runs each twice:

  $ { for l in 98 100 101 102 126 127 128 130; do echo "break sm.cc:$l"; done
  >   printf 'commands 1-8\nsilent\ncontinue\nend\ncontinue\ninfo breakpoints\n'; } > each.cmd
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -x each.cmd 2>&1 |
  >     sed -n 's/.*already hit \([0-9]*\) time.*/\1/p' | paste -sd' ')"
  > done
  -O0: 25 3 3 3 1 1 1 25
  -Og: 25 3 3 3 1 1 1 24
  -O2: 24 3 3 3 1 1 1 24
  -Os: 25 3 3 3 1 1 1 24

The switch's closing brace has no code of its own and stops where the function's brace does: after the `break;`,
also where that stop is decided at the return, the two braces stop there next, together:

  $ { for l in 130 128 129; do echo "break sm.cc:$l"; done
  >   printf 'commands 1-3\nsilent\ncontinue\nend\ncontinue\ninfo breakpoints\n'; } > braces.cmd
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -x braces.cmd 2>&1 |
  >     sed -n 's/.*already hit \([0-9]*\) time.*/\1/p' | paste -sd' ')"
  > done
  -O0: 25 1 25
  -Og: 24 1 24
  -O2: 24 1 24
  -Os: 24 1 24

With conditions on the two braces that the `break;`'s commands make true, both stop together at the pass's next stop,
and at each pass after it, reported as the breakpoints of one place are, also where the three lines share each place
(-Og, -Os):

  $ printf '%s\n' 'set $go = 0' 'break sm.cc:128' commands 'set $go = 1' end 'break sm.cc:129 if $go' \
  >   'break sm.cc:130 if $go' continue continue continue continue 'info breakpoints' > go.cmd
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -x go.cmd 2>&1 |
  >     sed -n 's/^Breakpoint \([0-9]*\), .*sm.cc:\([0-9]*\)$/\1:\2/p; s/.*already hit \([0-9]*\) time.*/\1/p' |
  >     paste -sd' ')"
  > done
  -O0: 1:128 2:130 2:130 2:130 1 3 3
  -Og: 1:128 2:130 2:130 2:130 1 3 3
  -O2: 1:128 2:130 2:130 2:130 1 3 3
  -Os: 1:128 2:130 2:130 2:130 1 3 3

From the call's stop, `advance 128`, `until 128`, a breakpoint made there on 128 and `next` with one set all come to
the `break;` where the call's work ends:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(for cmds in 'advance 128,echo' 'until 128,echo' 'break 128,continue' 'break 128,next'; do
  >     sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:127' \
  >       -ex continue -ex "${cmds%,*}" -ex "${cmds#*,}" 2>&1 |
  >       sed -n 's/^Breakpoint \([0-9]*\), .*sm.cc:\([0-9]*\)$/\1:\2/p; s/^\([0-9][0-9]*\)\t.*/\1/p' | sed -n '3p;4p' |
  >       paste -sd' '
  >   done | paste -sd'|')"
  > done
  -O0: 128|128|2:128 128|2:128 128
  -Og: 128|128|2:128 128|2:128 128
  -O2: 128|128|2:128 128|2:128 128
  -Os: 128|128|2:128 128|2:128 128

A breakpoint set on a later line of the shared place while the program stands there stops next, as it would have had
it been set before (the handler's brace after the byte's `return;`), console and MI:

  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $(for made in break tbreak; do
  >     sparc-qel-elf-vesk -nx -q -batch sm$o -ex "target remote | leon3-monitor sm$o" -ex 'break sm.cc:80' \
  >       -ex continue -ex "$made sm.cc:82" -ex continue -ex continue 2>&1 |
  >       sed -n 's/^\(Temporary breakpoint\|Breakpoint\) \([0-9]*\), .*sm.cc:\([0-9]*\)$/\2:\3/p' | paste -sd' '
  >   done | paste -sd'|')"
  > done
  -O0: 1:80 2:82 1:80|1:80 2:82 1:80
  -Og: 1:80 2:82 1:80|1:80 2:82 1:80
  -O2: 1:80 2:82 1:80|1:80 2:82 1:80
  -Os: 1:80 2:82 1:80|1:80 2:82 1:80
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o: $({ echo "-target-select remote | leon3-monitor sm$o"; printf '%s\n' '-break-insert sm.cc:80' \
  >     -exec-continue '-break-insert sm.cc:82' -exec-continue -exec-continue -vesk-exit; } |
  >     sparc-qel-elf-vesk -nx -q -i=mi sm$o |
  >     sed -n 's/^\*stopped,reason="\([^"]*\)".*bkptno="\([0-9]*\)".*line="\([0-9]*\)".*/\2:\3/p' | paste -sd' ')"
  > done
  -O0: 1:80 2:82 1:80
  -Og: 1:80 2:82 1:80
  -O2: 1:80 2:82 1:80
  -Os: 1:80 2:82 1:80

`next` from the first turn of the loop unrolled inside an inlined copy (sumcopy.c 12) stops at each turn's line, as
the line's breakpoint does (it ran the three other turns unseen and stopped in the caller, -O2); the loop's `for` line
has no code there:

  $ for o in -O0 -O2; do
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch sumcopy$o -ex "target remote | leon3-monitor sumcopy$o" \
  >     -ex 'break sumcopy.c:12' -ex continue -ex delete -ex next -ex next -ex next -ex next -ex next -ex next \
  >     -ex next 2>&1 | sed -n 's/^\([0-9][0-9]*\)\t.*/\1/p' | paste -sd' ')"
  > done
  -O0: 12 11 12 11 12 11 12 11
  -O2: 12 12 12 12 18 19
