// A type in C's notation, while it is being put together.
#pragma once

#include <string>
#include <string_view>

namespace corvel {

/// C wraps a type around the name that it declares, so the text may have a hole where the declarator goes. The hole is
/// kept as a position, since `operator|` is a name like any other.
class type_text {
public:
  explicit type_text(std::string text = {}) : text_(std::move(text)) {}
  /// `text` with a hole right behind it.
  static type_text before_hole(std::string text);

  void prepend(std::string_view text);
  void append(std::string_view text) { text_ += text; }
  /// Puts `before`, a new hole and `after` where the declarator goes.
  void derive(std::string_view before, std::string_view after = {});
  /// Puts `name` where the declarator goes, which leaves no hole.
  void substitute(std::string_view name);
  bool hole_precedes(char c) const { return has_hole() && std::string_view(text_).substr(hole_).starts_with(c); }

  /// The declaration of `name`; without one, the type by itself.
  std::string declare(std::string_view name = {}) &&;
  /// The text with '|' for its hole.
  std::string shown() &&;

private:
  bool has_hole() const { return hole_ != std::string::npos; }

  std::string text_;
  size_t hole_ = std::string::npos;
};

} // namespace corvel
