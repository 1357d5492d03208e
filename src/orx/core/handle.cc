/*
 * Keeps construction and destruction where `orx_stream` is complete, which deleting the owned
 * stream requires.
 */
#include "orx/core/handle.h"

#include "orx/core/library.h"
#include "orx/core/stream.h"

orx_storage::orx_storage() = default;
orx_storage::~orx_storage() = default;

orx::orx(orx_library &owner, std::string_view name, const orx_target &target)
    : library(owner), filename(name), xvec(&target), id(owner.take_handle_id()) {}

orx::~orx() = default;
