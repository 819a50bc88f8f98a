/*
 * Keeps a row of cards in step with the slots of one goal manager at a time. Enabling subscribes
 * to changes of the current manager and runs Follow, which drops the old binding, binds the new
 * manager's events and redraws the cards from its state. After that an event updates just the card
 * of its slot, while clicks go the other way, from a card to the manager. Disabling ends both the
 * binding and the subscription.
 */
#include "gameplay/goals/MicroGoalPanelWidget.h"

#include "gameplay/goals/MicroGoalCardWidget.h"
#include "gameplay/goals/MicroGoalManager.h"

namespace tolvane {

void MicroGoalPanelWidget::OnCreate() {
    for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
        if (const Ref<MicroGoalCardWidget>& card = cards[index]) {
            // The handler reads _bound when the click comes, so one subscription serves whichever
            // manager is bound by then and does nothing without one.
            card->WatchClicked.Add(this, [this, index] {
                if (_bound) {
                    _bound->RequestAdComplete(index);
                }
            });
        }
    }
}

void MicroGoalPanelWidget::OnEnable() {
    // Removing first keeps this to one subscription, even if enabling runs twice in a row.
    MicroGoalManager::CurrentChanged.Remove(this);
    MicroGoalManager::CurrentChanged.Add(this, &MicroGoalPanelWidget::Follow);
    Follow();
    if (!_bound) {
        Log::Error("[MicroGoalPanelWidget] No MicroGoalManager wired; micro-goal cards disabled. ({})",
                   Object().Name());
    }
}

void MicroGoalPanelWidget::OnDisable() {
    MicroGoalManager::CurrentChanged.Remove(this);
    Unbind();
}

void MicroGoalPanelWidget::Follow() {
    const Ref<MicroGoalManager> target = manager ? manager : MicroGoalManager::Current();
    // An unchanged manager keeps its binding and its cards are not redrawn. A null target goes on,
    // even when nothing was bound, so that Synchronise hides the cards.
    if (target && target == _bound) {
        return;
    }
    // Must come before the assignment, because Unbind removes the handlers from the manager still
    // held in _bound.
    Unbind();
    _bound = target;
    if (_bound) {
        Bind();
    }
    Synchronise(); // a city left behind takes its goals with it
}

void MicroGoalPanelWidget::Bind() {
    _bound->GoalActivated.Add(this, [this](int slot, const MicroGoalPtr& goal) {
        if (MicroGoalCardWidget* card = Card(slot)) {
            card->ShowGoal(goal);
        }
    });
    _bound->GoalProgressChanged.Add(this, [this](int slot, float progress) {
        if (MicroGoalCardWidget* card = Card(slot)) {
            card->SetProgress(progress, false);
        }
    });
    _bound->GoalTimeRemainingChanged.Add(this, [this](int slot, int seconds) {
        if (MicroGoalCardWidget* card = Card(slot)) {
            card->SetRemainingSeconds(seconds);
        }
    });
    _bound->GoalCompleted.Add(this, [this](int slot, const MicroGoalPtr&, int) {
        if (MicroGoalCardWidget* card = Card(slot)) {
            card->PlayCompleted();
        }
    });
    _bound->GoalExpired.Add(this, [this](int slot, const MicroGoalPtr&) {
        if (MicroGoalCardWidget* card = Card(slot)) {
            card->PlayExpired();
        }
    });
}

void MicroGoalPanelWidget::Unbind() {
    if (_bound) {
        _bound->GoalActivated.Remove(this);
        _bound->GoalProgressChanged.Remove(this);
        _bound->GoalTimeRemainingChanged.Remove(this);
        _bound->GoalCompleted.Remove(this);
        _bound->GoalExpired.Remove(this);
    }
    _bound = nullptr;
}

// Null for a slot beyond the row or an empty entry, so events for a slot without a card are
// dropped.
MicroGoalCardWidget* MicroGoalPanelWidget::Card(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(cards.size())) {
        return nullptr;
    }
    return cards[slot].Get();
}

void MicroGoalPanelWidget::Synchronise() {
    for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
        MicroGoalCardWidget* const card = Card(index);
        if (!card) {
            continue;
        }
        MicroGoalPtr goal;
        float progress = 0.0f;
        int seconds = 0;
        // With three cards and a SlotCount of 2, card 2 is hidden without asking the manager for
        // its goal.
        if (_bound && index < _bound->SlotCount() && _bound->TryGetActiveGoal(index, goal, progress, seconds)) {
            card->ShowImmediate(goal, progress, seconds);
        } else {
            card->HideImmediate();
        }
    }
}

} // namespace tolvane
