// Link-once sections: only the first of each name is kept.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "orx/core/section.h"

struct orx_link_info;

/// The sections kept so far under each section name or group signature, oldest first.
using orx_section_already_linked_table = std::unordered_map<std::string_view, std::vector<asection *>>;

/// Discards `section` as a duplicate of `kept`, with the warning that its duplicate mode asks for. False when it is a
/// plug-in's output and takes the place of `kept` instead.
bool orx_handle_already_linked(asection &section, asection *&kept, orx_link_info &info);

/// The link-once rule of formats without section groups. True when `section` was discarded.
bool orx_generic_section_already_linked(asection &section, orx_link_info &info);
