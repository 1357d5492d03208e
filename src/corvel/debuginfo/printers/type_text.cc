/*
 * Keeps a type's text and the position of its hole in step, so that modifiers go in at the
 * declarator and the name fills it last.
 */
#include "corvel/debuginfo/printers/type_text.h"

namespace corvel {

type_text type_text::before_hole(std::string text) {
  type_text result(std::move(text));
  result.hole_ = result.text_.size();
  return result;
}

void type_text::prepend(std::string_view text) {
  text_.insert(0, text);
  if (has_hole()) hole_ += text.size();
}

void type_text::derive(std::string_view before, std::string_view after) {
  if (!has_hole()) {
    if (text_.find_first_of("{(") != std::string::npos) text_ = '(' + text_ + ')';
    text_ += ' ';
    hole_ = text_.size();
  }
  // `after` goes in first, so that inserting `before` at the same position puts it in front; the
  // new hole then lies between them.
  text_.insert(hole_, after).insert(hole_, before);
  hole_ += before.size();
}

void type_text::substitute(std::string_view name) {
  if (has_hole())
    text_.insert(hole_, name);
  else if (!name.empty())
    text_.append(" ").append(name);
  hole_ = std::string::npos;
}

std::string type_text::declare(std::string_view name) && {
  substitute(name);
  return std::move(text_);
}

std::string type_text::shown() && { return std::move(*this).declare(has_hole() ? "|" : ""); }

} // namespace corvel
