#include "orx/elf/read/memory_image.h"

#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/elf/backend.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

uint64_t file_end(const elf_internal_phdr &segment) { return segment.p_offset + segment.p_filesz; }

uint64_t rounded_down(uint64_t value, const elf_internal_phdr &segment) {
  return segment.p_align > 1 ? value & -segment.p_align : value;
}

uint64_t section_headers_end(const elf_internal_ehdr &header) {
  const uint64_t size = uint64_t{header.e_shnum} * header.e_shentsize;
  return header.e_shoff == 0 || size == 0 ? 0 : header.e_shoff + size;
}

class image_reader {
public:
  image_reader(const orx &model, orx_vma header_address, const orx_read_memory_function &read_memory)
      : model_(model), header_address_(header_address), read_memory_(read_memory) {}

  std::optional<orx_remote_image> run(orx_size_type size_estimate);

private:
  bool read(orx_vma address, byte_span buffer) const;
  bool read_into_image(orx_vma address, uint64_t start, uint64_t end);
  bool read_headers();
  uint64_t image_size(const elf_internal_phdr &last, orx_size_type estimate) const;
  orx_remote_image open_image(orx_vma load_base);

  const orx &model_;
  orx_vma header_address_;
  const orx_read_memory_function &read_memory_;
  elf_internal_ehdr header_;
  std::vector<elf_internal_phdr> loads_;
  byte_vector image_;
};

bool image_reader::read(orx_vma address, byte_span buffer) const {
  const int error = read_memory_(address, buffer);
  if (error == 0) return true;
  errno = error;
  return orx_fail(orx_error_system_call);
}

/// The image grows only as memory proves to be there, so that a damaged header cannot claim much.
bool image_reader::read_into_image(orx_vma address, uint64_t start, uint64_t end) {
  constexpr uint64_t chunk_size = 1 << 20;
  byte_vector chunk;
  for (uint64_t position = start; position < end; position += chunk.size()) {
    chunk.resize(std::min(chunk_size, end - position));
    if (!read(address + (position - start), chunk)) return false;
    image_.resize(std::max<size_t>(image_.size(), position + chunk.size()));
    std::ranges::copy(chunk, image_.data() + position);
  }
  return true;
}

bool image_reader::read_headers() {
  byte_vector bytes(elf_internal_ehdr::file_size);
  if (!read(header_address_, bytes)) return false;
  byte_reader in(bytes, model_.order());
  header_ = elf_internal_ehdr::decode(in);
  if (!header_.is_elf32(model_.order()) || header_.e_ident[EI_VERSION] != EV_CURRENT ||
      header_.e_phentsize != elf_internal_phdr::file_size || header_.e_phnum == 0)
    return orx_fail(orx_error_wrong_format);

  bytes.resize(header_.e_phnum * elf_internal_phdr::file_size);
  if (!read(header_address_ + header_.e_phoff, bytes)) return false;
  for (in = byte_reader(bytes, model_.order()); !in.at_end();)
    if (const auto segment = elf_internal_phdr::decode(in); segment.p_type == PT_LOAD) loads_.push_back(segment);
  return true;
}

/// The section headers are in no segment, but may have come along behind the last one.
uint64_t image_reader::image_size(const elf_internal_phdr &last, orx_size_type estimate) const {
  const uint64_t end = file_end(last), wanted = section_headers_end(header_);
  // Zero fill has wiped out whatever followed the segment.
  if (wanted == 0 || last.p_filesz != last.p_memsz) return end;
  if (estimate >= wanted) return std::max(estimate, end);
  return wanted > end && align_up(end, get_elf_backend_data(model_).minpagesize) >= wanted ? wanted : end;
}

std::optional<orx_remote_image> image_reader::run(orx_size_type size_estimate) {
  if (!read_headers()) return std::nullopt;
  const auto last = std::ranges::max_element(loads_, {}, file_end);
  if (last == loads_.end() || file_end(*last) == 0) return orx_fail(orx_error_wrong_format);
  const auto first =
      std::ranges::find_if(loads_, [](const auto &load) { return rounded_down(load.p_offset, load) == 0; });
  const orx_vma load_base = first == loads_.end() ? 0 : header_address_ - rounded_down(first->p_vaddr, *first);

  const uint64_t size = image_size(*last, size_estimate);
  for (auto load = loads_.begin(); load != loads_.end(); ++load) {
    // The page that the first segment begins in also holds the headers.
    const uint64_t start = load == first ? 0 : load->p_offset;
    const orx_vma address = load_base + load->p_vaddr - (load->p_offset - start);
    if (!read_into_image(address, start, load == last ? size : file_end(*load))) return std::nullopt;
  }
  return open_image(load_base);
}

orx_remote_image image_reader::open_image(orx_vma load_base) {
  if (image_.size() < section_headers_end(header_)) header_.e_shoff = header_.e_shnum = header_.e_shstrndx = 0;
  image_.resize(std::max(image_.size(), elf_internal_ehdr::file_size));
  header_.encode(image_, model_.order());
  auto file = orx_openr_memory(model_.library, "<in-memory>", std::move(image_), model_.xvec->name);
  file->mtime = std::time(nullptr);
  return {std::move(file), load_base};
}

} // namespace

std::optional<orx_remote_image> orx_elf_orx_from_remote_memory(const orx &model, orx_vma header_address,
                                                               orx_size_type size,
                                                               const orx_read_memory_function &read_memory) {
  if (!orx_is_elf(model)) return orx_fail(orx_error_wrong_format);
  return image_reader(model, header_address, read_memory).run(size);
}
