// Dependency rules for `make`.
#include "preproc/dependencies.h"

#include "libquarn/byte_reader.h"
#include "libquarn/file_name.h"
#include "libquarn/output_stream.h"

#include <cstring>

namespace {

/// Drops the first directory prefix that the name starts with, then any leading "./".
std::string_view munge_prefixes(const deps &d, std::string_view name) {
  for (const std::string &prefix : d.vpathv) {
    if (name.size() > prefix.size() && filename_ncmp(name, prefix, prefix.size()) == 0 && name[prefix.size()] == '/' &&
        name.substr(prefix.size() + 1, 3) != "../") {
      name.remove_prefix(prefix.size() + 1);
      break;
    }
  }
  while (name.starts_with("./")) {
    name.remove_prefix(2);
    while (name.starts_with('/')) name.remove_prefix(1);
  }
  return name;
}

/// Quoted for `make`: blanks and tabs escaped (with the backslashes before them doubled), "$" doubled, "#" escaped.
std::string munge(std::string_view name) {
  std::string out;
  out.reserve(name.size() * 2);
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == ' ' || c == '\t') {
      for (size_t b = i; b > 0 && name[b - 1] == '\\'; --b) out += '\\';
      out += '\\';
    } else if (c == '$') {
      out += '$';
    } else if (c == '#') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

template <class T> void grow(std::vector<T> &v, size_t extra) {
  if (v.size() == v.capacity()) v.reserve(v.size() * 2 + extra);
}

} // namespace

std::unique_ptr<deps> deps_init() { return std::make_unique<deps>(); }

void deps_add_target(deps &d, std::string_view text, bool quote) {
  grow(d.targetv, 4);
  const std::string_view name = munge_prefixes(d, text);
  d.targetv.push_back(quote ? munge(name) : std::string(name));
}

void deps_add_default_target(deps &d, std::string_view source) {
  if (!d.targetv.empty()) return;
  if (source.empty()) {
    deps_add_target(d, "-", true);
    return;
  }
  std::string target(lbasename(source));
  const size_t dot = target.rfind('.');
  if (dot != std::string::npos) target.erase(dot);
  target += ".o";
  deps_add_target(d, target, true);
}

void deps_add_dep(deps &d, std::string_view name) {
  grow(d.depv, 8);
  d.depv.push_back(munge(munge_prefixes(d, name)));
}

void deps_add_vpath(deps &d, std::string_view text) {
  while (true) {
    const size_t colon = text.find(':');
    const std::string_view piece = text.substr(0, colon);
    // An empty prefix would make every absolute name relative.
    if (!piece.empty()) {
      grow(d.vpathv, 8);
      d.vpathv.emplace_back(piece);
    }
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
}

void deps_write(const deps &d, output_stream &out, unsigned width) {
  if (width > 0 && width < 34) width = 34;
  size_t column = 0;
  const auto write_name = [&](const std::string &name, bool separated) {
    column += name.size();
    if (separated) {
      if (width && column > width) {
        out.write(" \\\n ");
        column = name.size() + 1;
      } else {
        out.put(' ');
        ++column;
      }
    }
    out.write(name);
  };
  for (size_t i = 0; i < d.targetv.size(); ++i) write_name(d.targetv[i], i > 0);
  out.put(':');
  ++column;
  for (const std::string &dep : d.depv) write_name(dep, true);
  out.put('\n');
}

void deps_phony_targets(const deps &d, output_stream &out) {
  for (size_t i = 1; i < d.depv.size(); ++i) {
    out.put('\n');
    out.write(d.depv[i]);
    out.put(':');
    out.put('\n');
  }
}

int deps_save(const deps &d, output_stream &out) {
  const auto count = static_cast<uint32_t>(d.depv.size());
  out.write(std::string_view(reinterpret_cast<const char *>(&count), sizeof count));
  for (const std::string &dep : d.depv) {
    const uint64_t length = dep.size();
    out.write(std::string_view(reinterpret_cast<const char *>(&length), sizeof length));
    out.write(dep);
  }
  return out.flush() ? 0 : -1;
}

int deps_restore(deps *d, byte_view &bytes, const char *self) {
  byte_reader in(bytes, byte_order::little);
  if constexpr (std::endian::native == std::endian::big) in = byte_reader(bytes, byte_order::big);
  const uint32_t count = in.u32();
  if (!in.ok()) return -1;
  // Each entry needs at least its length.
  if (count > in.remaining() / sizeof(uint64_t)) return -1;
  const std::string quoted_self = self ? munge(self) : std::string();
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t length = in.u64();
    if (!in.ok() || length > in.remaining()) return -1;
    const byte_view stored = in.bytes(length);
    const std::string_view name(reinterpret_cast<const char *>(stored.data()), stored.size());
    // The names were stored quoted; they come back as they were.
    if (d && (!self || !filename_eq(name, quoted_self))) {
      grow(d->depv, 8);
      d->depv.emplace_back(name);
    }
  }
  bytes = bytes.subspan(in.offset());
  return 0;
}
