// Numbered labels, which may be defined again and again: "1:" with "1b" and "1f", and "1$:" with "1$".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace sorna {

/// Gives each instance of a numbered label a symbol name of its own.
class local_labels {
public:
  enum instance { latest, next };

  void fb_label_instance_inc(uint64_t number) { ++fb_instances_[number]; }
  std::string fb_label_name(uint64_t number, instance which) const;

  bool dollar_label_defined(uint64_t number) const;
  void define_dollar_label(uint64_t number);
  std::string dollar_label_name(uint64_t number, instance which) const;
  /// Ends the scope of all dollar labels, as an ordinary label does.
  void dollar_label_clear() { ++scope_; }

private:
  struct dollar_label {
    uint64_t instances = 0;
    uint64_t scope = 0;
  };

  std::unordered_map<uint64_t, uint64_t> fb_instances_;
  std::unordered_map<uint64_t, dollar_label> dollar_labels_;
  uint64_t scope_ = 0;
};

/// How a message is to describe the label behind such a name; nothing for any other name.
std::optional<std::string> decode_local_label_name(std::string_view name);

} // namespace sorna
