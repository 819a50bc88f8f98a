/*
 * Turns the atmosphere, the global shader values and a view into the numbers that shaders read.
 * Exposure is multiplied into the sun, sky, ground and fill light here, so that shaders get
 * finished values. SetAtmosphere and SetView write separate fields and may run in either order.
 */
#include "engine/render/internal/FrameUniforms.h"

#include "engine/render/Atmosphere.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/View.h"
#include "engine/render/internal/Surface.h"

namespace tolvane {

namespace {

constexpr float BaseContrast = 0.3f;
constexpr float RoomParallax = 0.17f; // 1 over the distance to a room's lamps

} // namespace

void FrameUniforms::SetAtmosphere(const Atmosphere& atmosphere, float farClip) {
    static const PropertyId Exposure("_Exp");
    static const PropertyId Contrast("_Contrast");
    static const PropertyId Backface("_Backface");
    static const PropertyId UndersideShade("_TireAOIntensity");
    static const PropertyId Garage("_Garage");

    const PropertyBlock& globals = PropertyBlock::Globals();
    const float exposure = globals.GetFloat(Exposure).value_or(1.0f);
    contrast = math::Clamp(BaseContrast + globals.GetFloat(Contrast).value_or(0.0f), -1.0f, 1.0f);
    backface = globals.GetFloat(Backface).value_or(0.2f);
    undersideShade = math::Clamp01(globals.GetFloat(UndersideShade).value_or(0.5f));
    vignette = math::Lerp(0.25f, 0.8f, globals.GetFloat(Garage).value_or(0.0f));

    toSun = atmosphere.ToSun();
    sunHeading = math::Normalized(Vec2(toSun.x, toSun.z));
    // Ground offset for each metre of height: a sun direction of (0.6, 0.8, 0) gives 0.75, so a
    // point 2 m up at x = 5 has its shadow at 3.5.
    shadowShear = Vec2(toSun.x, toSun.z) / toSun.y;
    sunLight = ToLight(atmosphere.sunColor) * atmosphere.sunIntensity * exposure;
    skyLight = ToLight(atmosphere.skyLight) * exposure;
    groundLight = ToLight(atmosphere.groundLight) * exposure;
    fillLight = atmosphere.fillLight * exposure;
    zenith = ToLight(atmosphere.zenith) * exposure;
    horizon = ToLight(atmosphere.horizon) * exposure;

    // Fog colours skip both ToLight and the exposure.
    fogAway = atmosphere.fogColor.ToVec4();
    fogTowards = atmosphere.sunwardFogColor.ToVec4();
    fogStart = atmosphere.fogStart;
    // Fog ends by the far clip at the latest: from 50 to 500 with a far clip of 250 gives 1/200.
    // The floor of 1 m keeps the divisor above zero.
    fogRate = 1.0f / std::max(std::min(atmosphere.fogEnd, farClip) - fogStart, 1.0f);

    roomCenter = atmosphere.roomCenter;
    roomParallax = atmosphere.indoors ? RoomParallax : 0.0f;
}

void FrameUniforms::SetView(const View& view, IVec2 targetSize) {
    viewProjection = view.ViewProjection();
    // Inverted in double precision, since the matrix mixes very large and very small terms.
    inverseViewProjection = glm::inverse(glm::dmat4(viewProjection));
    eye = view.Eye();
    pixelSize = 1.0f / Vec2(targetSize);
}

} // namespace tolvane
