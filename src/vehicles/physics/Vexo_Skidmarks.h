#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class Mesh;

/// The skid marks of all cars on one surface: a ring of sections, drawn as one mesh by the object's `MeshRenderer`.
/// The vertices are black, and their alpha is the strength of the mark.
class Vexo_Skidmarks final : public Component {
public:
    int maxMarks = 1024;        // sections; the oldest are overwritten
    float groundOffset = 0.02f; // m
    float minDistance = 0.1f;   // m^2 between a section and the one it continues

    /// Continues the strip that ends in section `lastIndex`, or starts one for -1. Answers what to pass next time.
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex);
    void Clean();

private:
    struct MarkSection {
        Vec3 pos;
        Vec3 normal;
        Vec3 posl;
        Vec3 posr;
        float intensity = 0.0f;
        int lastIndex = 0;
    };

    void OnCreate() override;
    void OnLateFrame() override;

    MarkSection& Section(int number) { return _sections[static_cast<size_t>(number) % _sections.size()]; }
    void AddQuad(const MarkSection& from, const MarkSection& to);

    std::vector<MarkSection> _sections;
    std::shared_ptr<Mesh> _mesh;
    int _numMarks = 0;
    bool _updated = false;
};

} // namespace tolvane
