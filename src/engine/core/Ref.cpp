/*
 * Gives every new EngineObject an anchor, numbered from one rising counter, and points the anchor
 * back at the object.
 */
#include "engine/core/Ref.h"

#include "engine/core/GameStatic.h"
#include "engine/core/TypeName.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

GameStatic<std::uint64_t> lastId;

} // namespace

MissingReferenceError::MissingReferenceError(const std::type_info& wanted)
    : std::runtime_error(fmt::format("The {} is not set, or has been destroyed.", TypeName(wanted))) {}

void detail::ThrowMissing(const std::type_info& wanted) {
    throw MissingReferenceError(wanted);
}

detail::Link detail::Link::Make() {
    Link link;
    link._anchor = new Anchor{.id = ++*lastId, .users = 1};
    return link;
}

detail::Anchor* detail::Link::Redirect(Anchor* anchor) {
    // Called only while redirections is set. An anchor outside the map stays as it is, so
    // references to objects that aren't being copied keep their target.
    const auto found = redirections->find(anchor);
    return found != redirections->end() ? found->second._anchor : anchor;
}

EngineObject::EngineObject() : _link(detail::Link::Make()) {
    _link.Get()->target = this;
}

EngineObject::EngineObject(const EngineObject& original) : enable_shared_from_this(), _link(original._link) {
    // No redirection applied, so the copy needs its own anchor; sharing one would turn the
    // original's references to the copy.
    if (_link.Get() == original._link.Get()) {
        _link = detail::Link::Make();
    }
    _link.Get()->target = this;
}

} // namespace tolvane
