#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Transient.h"
#include "engine/scene/Component.h"

#include <memory>
#include <unordered_map>

namespace tolvane {

/// Plays clips on the bones below its object, which it finds by name: the walking character, the seated driver.
///
/// Its states are tried in order and the first whose condition holds plays; a change of state cross-fades. A state
/// blends its motions by one float parameter, as a walk turns into a run with speed, and keeps them in step by their
/// share of the cycle. Parameters are floats and bools, named or by the id that `StringToHash` gives.
///
/// It runs after OnFrame and before OnLateFrame, and before the IK rigs, which bend what it has posed.
class Animator final : public Component {
public:
    struct Motion {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0.0f; // the blend parameter's value at which this motion plays alone
    };

    struct State {
        std::string name;
        std::vector<Motion> motions; // by rising threshold
        std::string blendParameter;  // a float; without it the first motion plays
        std::string conditionBool;   // plays while this bool equals `conditionValue`; without it, always
        bool conditionValue = true;
    };

    std::vector<State> states;
    float crossFadeSeconds = 0.2f;
    float speed = 1.0f;
    /// Plays on while the game is paused.
    bool unscaledTime = false;

    static int StringToHash(std::string_view name);

    void SetFloat(int id, float value) { _live.floats[id] = {value, 0.0f}; }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    /// Moves towards `value` as a critically damped spring that takes about `dampTime`; call it every frame.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    /// 0 for a parameter that was never set.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(int id, bool value) { _live.bools[id] = value; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    /// False for a parameter that was never set.
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    /// The name of the state that plays, or is fading in; empty before the first frame or without a state that holds.
    std::string_view CurrentState() const;

    /// Advances and poses the bones. The engine calls it every frame.
    void Evaluate(float deltaTime);

private:
    struct Parameter {
        float value = 0.0f;
        float velocity = 0.0f; // of the damping
    };

    struct Bone {
        std::string name;
        Ref<Transform> transform;
        Pose rest; // local, as found
    };

    struct Playing {
        int state = -1;
        float phase = 0.0f; // 0..1 of the cycle
    };

    struct Live {
        std::unordered_map<int, Parameter> floats;
        std::unordered_map<int, bool> bools;
        std::vector<Bone> bones;
        bool bound = false;
        Playing current;
        Playing previous;
        float fade = 1.0f; // 0..1 from previous to current
    };

    void OnEnable() override;
    void OnDisable() override;

    void Bind();
    int ChooseState() const;
    void Advance(Playing& playing, float deltaTime) const;
    /// The local pose of a bone in a state, and whether the state moves that bone at all.
    bool SampleBone(const Playing& playing, const Bone& bone, Pose& pose) const;

    Transient<Live> _live;
};

} // namespace tolvane
