#include "vesk/support/charset.h"

#include "libquarn/pipeline.h"
#include "vesk/support/environment.h"
#include "vesk/support/errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace vesk {

const char auto_charset_name[] = "auto";

namespace {

constexpr const char *builtin_charset_names[] = {
    auto_charset_name,
#define CHARSET(name) name,
#include "vesk/support/charset_names.def"
#undef CHARSET
    nullptr,
};

/// An open converter, closed with its scope.
class converter {
public:
  converter(std::string_view to, std::string_view from)
      : desc_(::iconv_open(std::string(to).c_str(), std::string(from).c_str())) {}
  ~converter() {
    if (ok()) ::iconv_close(desc_);
  }
  converter(const converter &) = delete;
  converter &operator=(const converter &) = delete;
  bool ok() const { return desc_ != iconv_t(-1); }
  iconv_t get() const { return desc_; }

private:
  iconv_t desc_;
};

bool can_convert(std::string_view to, std::string_view from) { return converter(to, from).ok(); }

/// Whether a text of bytes below 0x80 alone reads the same in the character set as in ASCII, so that converting it
/// to another such set changes nothing.
bool same_for_ascii(std::string_view name) {
  return name == "ASCII" || name == "ANSI_X3.4-1968" || name == "US-ASCII" || name == "UTF-8";
}

bool is_ascii(byte_view bytes) {
  // Eight bytes at a time: each byte of ASCII has its top bit clear, and so has their union.
  const uint8_t *at = bytes.data(), *const end = at + bytes.size();
  uint64_t seen = 0;
  for (; end - at >= 8; at += 8) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    seen |= word;
  }
  for (; at != end; ++at) seen |= *at;
  return (seen & 0x8080808080808080) == 0;
}

/// The converter between two character sets, reset to its initial state; null when there is none. The last few
/// opened are kept for the next conversions between the same sets, as opening one costs far more than most of the
/// conversions it makes (a command's output handed to a script, a string printed), and a command often converts
/// both ways. Only converters that read one of the ASCII sets are kept: one that reads UTF-16 or UTF-32 learns the
/// byte order from a text's mark and keeps it through a reset, so the next text without a mark would be read in
/// that order rather than the set's own.
converter *kept_converter(std::string_view to, std::string_view from) {
  struct kept {
    std::string to, from;
    std::unique_ptr<converter> desc;
  };
  constexpr size_t most_kept = 4;
  static std::vector<kept> recent;
  auto found = std::ranges::find_if(recent, [&](const kept &k) { return k.to == to && k.from == from; });
  if (found == recent.end()) {
    auto opened = std::make_unique<converter>(to, from);
    if (!opened->ok()) return nullptr;
    if (recent.size() == most_kept) recent.pop_back();
    recent.insert(recent.begin(), {std::string(to), std::string(from), std::move(opened)});
    found = recent.begin();
  } else if (found != recent.begin()) {
    // The most recent first, so that the one used longest ago is the one to go.
    std::rotate(recent.begin(), found, found + 1);
    found = recent.begin();
  }
  ::iconv(found->desc->get(), nullptr, nullptr, nullptr, nullptr);
  return found->desc.get();
}

std::string read_all(int fd) {
  std::string text;
  char block[4096];
  for (ssize_t count; (count = ::read(fd, block, sizeof block)) != 0;) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(block, size_t(count));
  }
  return text;
}

/// Runs the platform's `iconv -l` in the C locale; nothing when it cannot be run or does not end well.
std::optional<std::vector<std::string>> find_charset_names() {
  vesk_environ environment;
  environment.init_environ();
  environment.set_in_environ("LANGUAGE", "C");
  environment.set_in_environ("LC_ALL", "C");
  pex_obj child(PEX_USE_PIPES, "iconv");
  const std::string arguments[] = {"iconv", "-l"};
  if (child.run_in_environment(PEX_SEARCH | PEX_STDERR_TO_STDOUT, "iconv", arguments, environment.entries()))
    return std::nullopt;
  file_descriptor output = child.read_output();
  if (!output) return std::nullopt;
  const std::string text = read_all(output.get());
  const auto status = child.get_status(1);
  if (!status || (*status)[0] != 0) return std::nullopt;
  return parse_charset_listing(text);
}

} // namespace

charset_state &charsets() {
  static charset_state state{.host_charset_name = auto_charset_name,
                             .target_charset_name = auto_charset_name,
                             .target_wide_charset_name = auto_charset_name};
  return state;
}

std::vector<std::string> parse_charset_listing(std::string_view output) {
  std::vector<std::string> names;
  while (!output.empty()) {
    const size_t end = output.find('\n');
    std::string_view line = output.substr(0, end == std::string_view::npos ? output.size() : end + 1);
    output.remove_prefix(line.size());
    if (line.size() <= 3) continue;
    if (line.find("The following") != line.npos || line.find("not necessarily") != line.npos ||
        line.find("the FROM and TO") != line.npos || line.find("listed with several") != line.npos)
      continue;
    line.remove_suffix(1);
    for (int i = 0; i < 2 && line.ends_with('/'); ++i) line.remove_suffix(1);
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != ',') ++i;
      if (i == start) break;
      names.emplace_back(line.substr(start, i - start));
      if (i < line.size() && line[i] == ',') ++i;
    }
  }
  return names;
}

void learn_charset_names() {
  charset_state &s = charsets();
  if (s.names_learnt) return;
  s.names_learnt = true;
  if (auto found = find_charset_names(); found && !found->empty()) {
    s.learnt = std::move(*found);
    s.charset_enum.assign(1, auto_charset_name);
    for (const std::string &name : s.learnt) s.charset_enum.push_back(name.c_str());
    s.charset_enum.push_back(nullptr);
  }
}

void initialize_charsets() {
  charset_state &s = charsets();
  s.charset_enum.assign(std::begin(builtin_charset_names), std::end(builtin_charset_names));
  std::string codeset = ::nl_langinfo(CODESET);
  if (codeset.empty() || codeset == "646") codeset = "ASCII";
  s.auto_host_charset_name = codeset;
  s.auto_target_charset_name = codeset;
}

std::string host_charset() {
  const charset_state &s = charsets();
  return s.host_charset_name == auto_charset_name ? s.auto_host_charset_name : s.host_charset_name;
}

const char *default_auto_charset() { return charsets().auto_target_charset_name.c_str(); }
const char *default_auto_wide_charset() { return "UTF-32"; }

std::string target_charset(bool /*big_endian*/) {
  const charset_state &s = charsets();
  return s.target_charset_name == auto_charset_name ? default_auto_charset() : s.target_charset_name;
}

std::string target_wide_charset(bool big_endian) {
  const charset_state &s = charsets();
  const std::string wide =
      s.target_wide_charset_name == auto_charset_name ? default_auto_wide_charset() : s.target_wide_charset_name;
  // The variant for the byte order, when the list names one: the name followed by exactly "BE" or "LE".
  std::string variant;
  for (const char *name : s.charset_enum) {
    if (name == nullptr) break;
    const std::string_view n(name);
    if (n.size() == wide.size() + 2 && n.starts_with(wide) && n.ends_with(big_endian ? "BE" : "LE")) variant = n;
  }
  return variant.empty() ? wide : variant;
}

const std::string &intermediate_encoding() {
  std::string &chosen = charsets().intermediate;
  if (!chosen.empty()) return chosen;
  const char *order = std::endian::native == std::endian::little ? "LE" : "BE";
  for (const std::string &candidate : {::format("UTF-%d%s", 32, order), ::format("UCS-%d%s", 4, order)})
    if (can_convert(candidate, host_charset())) return chosen = candidate;
  error("Unable to find a vaild charset for string conversions");
}

void check_host_charset_conversions(bool big_endian) {
  const std::string host = host_charset();
  for (const std::string &other : {target_wide_charset(big_endian), target_charset(big_endian)})
    if (!can_convert(other, host)) error("Cannot convert between character sets `%s' and `%s'", other, host);
}

void convert_between_encodings(std::string_view from, std::string_view to, byte_view bytes, int width, std::string &out,
                               transliterations transliteration) {
  if (from == to || (same_for_ascii(from) && same_for_ascii(to) && is_ascii(bytes))) {
    out += as_text(bytes);
    return;
  }
  std::optional<converter> fresh;
  converter *desc = nullptr;
  if (same_for_ascii(from)) {
    desc = kept_converter(to, from);
  } else if (fresh.emplace(to, from); fresh->ok()) {
    desc = &*fresh;
  }
  if (desc == nullptr) perror_with_name("Converting character sets");
  char *input = const_cast<char *>(reinterpret_cast<const char *>(bytes.data()));
  size_t left = bytes.size();
  size_t chunk = std::max<size_t>(bytes.size(), 1);
  while (left > 0) {
    const size_t old_size = out.size();
    out.resize(old_size + chunk);
    char *output = out.data() + old_size;
    size_t room = chunk;
    const size_t result = ::iconv(desc->get(), &input, &left, &output, &room);
    out.resize(out.size() - room);
    if (result != size_t(-1)) continue;
    switch (errno) {
    case EILSEQ:
      if (transliteration == translit_none) error("Could not convert character to `%s' character set", to);
      for (int i = 0; i < width && left > 0; ++i, ++input, --left)
        out += ::format("\\%.3o", unsigned(static_cast<unsigned char>(*input)));
      break;
    case E2BIG: chunk *= 2; break;
    case EINVAL: left = 0; break;
    default: perror_with_name("Internal error while converting character sets");
    }
  }
}

wchar_iterator::wchar_iterator(byte_view bytes, std::string_view charset, int width)
    : desc_(::iconv_open(intermediate_encoding().c_str(), std::string(charset).c_str())), input_(bytes.data()),
      bytes_(bytes.size()), width_(width), out_(1) {
  if (desc_ == iconv_t(-1)) perror_with_name("Converting character sets");
}

wchar_iterator::~wchar_iterator() { ::iconv_close(desc_); }

wchar_iterator::step wchar_iterator::wchar_iterate() {
  for (size_t wanted = 1;;) {
    if (bytes_ == 0) return {wchar_iterate_eof, {}, input_, 0};
    if (wanted > out_.size()) out_.resize(wanted);
    const uint8_t *start = input_;
    char *input = const_cast<char *>(reinterpret_cast<const char *>(input_));
    char *output = reinterpret_cast<char *>(out_.data());
    size_t room = wanted * sizeof(vesk_wchar_t);
    const size_t result = ::iconv(desc_, &input, &bytes_, &output, &room);
    input_ = reinterpret_cast<const uint8_t *>(input);
    const size_t made = wanted - room / sizeof(vesk_wchar_t);
    // What was made is reported first; a condition after it comes with the next step.
    if (result != size_t(-1) || made > 0) return {wchar_iterate_ok, {out_.data(), made}, start, size_t(input_ - start)};
    switch (errno) {
    case EILSEQ: {
      const size_t skipped = std::min(bytes_, size_t(width_));
      input_ += skipped;
      bytes_ -= skipped;
      return {wchar_iterate_invalid, {}, start, size_t(width_)};
    }
    case EINVAL: {
      const size_t rest = bytes_;
      input_ += rest;
      bytes_ = 0;
      return {wchar_iterate_incomplete, {}, start, rest};
    }
    case E2BIG: ++wanted; break;
    default: perror_with_name("Internal error while converting character sets");
    }
  }
}

void wchar_iterator::skip(size_t count) {
  count = std::min(count, bytes_);
  input_ += count;
  bytes_ -= count;
}

int host_letter_to_control_character(int c) { return c == '?' ? 127 : c & ~0x60; }

int host_hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  vesk_assert(c >= 'A' && c <= 'F');
  return c - 'A' + 10;
}

} // namespace vesk
