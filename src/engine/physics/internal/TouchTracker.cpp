/*
 * Turns the contacts and overlaps of each step into events for touches that begin, last or end.
 * Notes mark the touches that still hold, and FinishStep then deals with the unmarked ones: they
 * end if a body that could have renewed them is awake, and otherwise lie dormant until Woke brings
 * them back. Keys name the two parties, so several patches can feed one touch.
 */
#include "engine/physics/internal/TouchTracker.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace tolvane::sim {

namespace {

constexpr float TouchDistance = 0.002f; // m

// The smaller id goes into the upper half, so 7 with 3 and 3 with 7 give the same key.
std::uint64_t PairKey(std::uint32_t first, std::uint32_t second) {
    return std::uint64_t{std::min(first, second)} << 32 | std::max(first, second);
}

bool IsAwake(const Fixture& fixture) {
    return fixture.body && fixture.body->awake;
}

Fixture* SolidSibling(const Fixture& fixture) {
    if (!fixture.body || fixture.trigger) {
        return nullptr;
    }
    const auto& fixtures = fixture.body->fixtures;
    const auto found =
        std::ranges::find_if(fixtures, [&](auto* other) { return other != &fixture && !other->trigger; });
    return found != fixtures.end() ? *found : nullptr;
}

} // namespace

void TouchTracker::NoteContact(const Patch& patch) {
    const std::uint64_t key = PairKey(patch.a->Party(), patch.b->Party());
    Touch* touch = Find(key);
    const bool isNew = !touch;
    if (isNew) {
        // A touch begins when the two meet and lasts while they stay near, so that a resting body does not flicker.
        const auto meets = [](const auto& point) {
            return point.impulse > 0 || point.contact.distance < TouchDistance;
        };
        if (std::ranges::none_of(patch.Points(), meets)) {
            return;
        }
        touch = &_active.emplace_back(Touch{.key = key});
    }
    // Only the first patch of a step opens an event; later ones for the same pair add to it. The
    // event is kept as an index, since a pointer would not survive the growth of `events`.
    if (!std::exchange(touch->noted, true)) {
        touch->a = patch.a;
        touch->b = patch.b;
        touch->event = events.size();
        Announce(*touch, isNew ? TouchEvent::Phase::Enter : TouchEvent::Phase::Stay).relativeVelocity =
            patch.relativeVelocity;
    }

    TouchEvent& event = events[touch->event];
    // A later patch may name the two parties the other way round. Its normals are then flipped to
    // match the sides of the event.
    const float side = patch.a->Party() == touch->a->Party() ? 1.0f : -1.0f;
    for (const auto& [contact, onA, impulse] : patch.Points()) {
        // Every point adds its impulse, even when the event has no room left for its contact.
        event.impulse += contact.normal * (impulse * side);
        if (event.contactCount < event.contacts.size()) {
            event.contacts[event.contactCount++] = {contact.point, contact.normal * side};
        }
    }
}

void TouchTracker::NoteOverlap(Fixture& visitor, Fixture& trigger) {
    const std::uint64_t key = PairKey(visitor.Party(), trigger.id);
    if (Touch* touch = Find(key)) {
        // A lasting overlap is only marked; unlike contacts, triggers report no Stay.
        touch->noted = true;
    } else {
        Announce(_active.emplace_back(Touch{key, &visitor, &trigger, true, true}), TouchEvent::Phase::Enter);
    }
}

void TouchTracker::FinishStep() {
    for (const Touch& touch : _active) {
        if (touch.noted) {
            continue;
        }
        // Overlaps are noted from the visitor's side alone, so a trigger's own body has no say in
        // whether one has ended.
        if (IsAwake(*touch.a) || (!touch.trigger && IsAwake(*touch.b))) {
            Announce(touch, TouchEvent::Phase::Exit);
        } else {
            _dormant.push_back(touch);
        }
    }
    std::erase_if(_active, [](const Touch& touch) { return !touch.noted; });
    for (Touch& touch : _active) {
        touch.noted = false;
    }
}

// Without this, a sleeper that wakes in an unchanged contact would report a second Enter. If the
// touch isn't noted by the end of the step, it ends with an Exit.
void TouchTracker::Woke(const Body& body) {
    const auto concerns = [&](const Touch& touch) { return touch.a->body == &body || touch.b->body == &body; };
    std::ranges::copy_if(_dormant, std::back_inserter(_active), concerns);
    std::erase_if(_dormant, concerns);
}

// If the body has another solid fixture, that one inherits the touches and no Exit is sent. A
// trigger has no heir, so its touches end here.
void TouchTracker::Forget(const Fixture& fixture) {
    Fixture* const heir = SolidSibling(fixture);
    const auto concerns = [&](const Touch& touch) { return touch.a == &fixture || touch.b == &fixture; };
    for (std::vector<Touch>* touches : {&_active, &_dormant}) {
        for (Touch& touch : *touches) {
            if (concerns(touch) && heir) {
                (touch.a == &fixture ? touch.a : touch.b) = heir;
            } else if (concerns(touch)) {
                Announce(touch, TouchEvent::Phase::Exit);
            }
        }
        // Touches that were handed on no longer name the fixture, so this removes only those that
        // have just ended.
        std::erase_if(*touches, concerns);
    }
}

TouchTracker::Touch* TouchTracker::Find(std::uint64_t key) {
    const auto found = std::ranges::find(_active, key, &Touch::key);
    return found != _active.end() ? &*found : nullptr;
}

// The reference holds only until the next event is added.
TouchEvent& TouchTracker::Announce(const Touch& touch, TouchEvent::Phase phase) {
    return events.emplace_back(TouchEvent{phase, touch.trigger, touch.a->owner, touch.b->owner});
}

} // namespace tolvane::sim
