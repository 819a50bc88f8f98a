#include "engine/physics/internal/Broadphase.h"

namespace tolvane::sim {

void Broadphase::Insert(Fixture& fixture) {
    fixture.leaf = _tree.insert(VolumeOf(fixture.bounds.Expanded(0.01f)), &fixture);
    ++_insertedSinceBalance;
}

void Broadphase::Remove(Fixture& fixture) {
    _tree.remove(std::exchange(fixture.leaf, nullptr));
}

void Broadphase::Update(Fixture& fixture) {
    constexpr float Slack = 1.0f; // m that a fixture can move before the tree has to change
    btDbvtVolume volume = VolumeOf(fixture.bounds);
    _tree.update(fixture.leaf, volume, Slack);
}

void Broadphase::Balance() {
    if (_insertedSinceBalance > 64 + _tree.m_leaves / 2) {
        _tree.optimizeTopDown(8);
        _insertedSinceBalance = 0;
    }
}

} // namespace tolvane::sim
