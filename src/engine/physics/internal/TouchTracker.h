#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/internal/ContactSolver.h"

#include <vector>

namespace tolvane::sim {

/// The start, course or end of a touch between two parties, waiting to be told to their components.
struct TouchEvent {
    enum class Phase { Enter, Stay, Exit };

    Phase phase = Phase::Enter;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;                       // the trigger, if it is one
    Vec3 relativeVelocity;                 // of b as a sees it
    Vec3 impulse;                          // on a
    std::array<ContactPoint, 16> contacts; // normals towards a
    std::size_t contactCount = 0;
};

/// Turns the overlaps and contacts of each step into one enter, stay and exit for each pair of parties, however many
/// fixtures they touch with. A touch between things that sleep is kept, at no cost, until one of them wakes.
class TouchTracker {
public:
    void NoteContact(const Patch& patch);
    void NoteOverlap(Fixture& visitor, Fixture& trigger);
    /// Ends the touches that were not noted in this step.
    void FinishStep();

    void Woke(const Body& body);
    /// Ends the touches of a fixture that leaves, or hands them to another fixture of its body.
    void Forget(const Fixture& fixture);

    /// The listener takes them away.
    std::vector<TouchEvent> events;

private:
    struct Touch {
        std::uint64_t key = 0;
        Fixture* a = nullptr;
        Fixture* b = nullptr;
        bool trigger = false;
        bool noted = false;
        std::size_t event = 0; // of this step, once noted
    };

    Touch* Find(std::uint64_t key);
    TouchEvent& Announce(const Touch& touch, TouchEvent::Phase phase);

    std::vector<Touch> _active;
    std::vector<Touch> _dormant;
};

} // namespace tolvane::sim
