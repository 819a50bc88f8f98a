/*
 * Paints the sky and the map that glossy surfaces mirror into textures, and repaints them only
 * when the atmosphere, the sky light or the contrast has changed. Update compares these with the
 * values it last painted from, then runs the same fragment shader for each map with different
 * defines. DrawSky only reads the finished sky texture, so an Update outdoors has to come first.
 */
#include "engine/render/internal/Surroundings.h"

#include "engine/render/internal/FrameUniforms.h"
#include "engine/render/internal/Programs.h"

namespace tolvane {

namespace {

constexpr int SkySize = 1024;
constexpr int OpenAirReflectionSize = 512;
constexpr int RoomReflectionSize = 1024;

// Packs each strip as three vectors: its start with half the width in w, its end, and its light.
// Positions are taken from the room's centre. Two strips make six vectors.
void SendStrips(const gl::Program& program, const Atmosphere& atmosphere) {
    std::vector<Vec4> values;
    for (const Atmosphere::LightStrip& strip : atmosphere.strips) {
        values.emplace_back(strip.from - atmosphere.roomCenter, strip.width * 0.5f);
        values.emplace_back(strip.to - atmosphere.roomCenter, 0.0f);
        values.emplace_back(ToLight(strip.color) * strip.intensity, 0.0f);
    }
    const int count = std::min(static_cast<int>(atmosphere.strips.size()), Atmosphere::MaxStrips);
    glUniform1i(program.Uniform("uStripCount"), count);
    // With no strips the vector is empty and has no first element to point to.
    if (count > 0) {
        glUniform4fv(program.Uniform("uStrips"), count * 3, &values[0].x);
    }
}

void Paint(const gl::Target& target, const Atmosphere& atmosphere, std::string_view defines) {
    const gl::Program program = LoadSceneProgram("screen.vert", "surroundings.frag", defines);
    glUniform1f(program.Uniform("uCloudCover"), atmosphere.cloudCover);
    SendStrips(program, atmosphere);
    target.Bind();
    glDisable(GL_BLEND);
    gl::DrawScreenTriangle();
}

} // namespace

void Surroundings::Update(const Atmosphere& atmosphere, const FrameUniforms& frame) {
    if (_painted && _painted->atmosphere == atmosphere && _painted->skyLight == frame.skyLight &&
        _painted->contrast == frame.contrast) {
        return;
    }
    _painted = Painted{atmosphere, frame.skyLight, frame.contrast};

    // Indoors the sky texture is left as it was.
    if (!atmosphere.indoors) {
        _sky.Resize(IVec2(SkySize), gl::Target::Planes::Color);
        Paint(_sky, atmosphere, "#define SKY_MAP\n");
    }
    _reflection.Resize(IVec2(ReflectionSize(atmosphere.indoors)), gl::Target::Planes::MipmappedColor);
    Paint(_reflection, atmosphere, atmosphere.indoors ? "#define INDOORS\n" : "");
    gl::BindTexture(TextureUnit::Reflection, ReflectionTexture());
    // Has to follow the painting, since the smaller levels are made from the one just painted.
    glGenerateMipmap(GL_TEXTURE_2D);
}

int Surroundings::ReflectionSize(bool indoors) {
    return indoors ? RoomReflectionSize : OpenAirReflectionSize;
}

void Surroundings::DrawSky(DrawStats& stats) {
    if (!_skyProgram) {
        _skyProgram = LoadSceneProgram("sky.vert", "sky.frag");
    }
    _skyProgram.Use();
    gl::BindTexture(TextureUnit::Base, _sky.ColorTexture());
    glDepthMask(GL_FALSE);
    gl::DrawScreenTriangle();
    ++stats.draws;
}

} // namespace tolvane
