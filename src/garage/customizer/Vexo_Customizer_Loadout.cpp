/*
 * Turns the state of the customizer's managers into one loadout, and that loadout into a JSON
 * document and back. A manager passes itself in as a plain component, and its real type decides
 * which fields are copied. One field description names the values of the document. Reading builds
 * a fresh loadout and hands it over only if the whole document could be read.
 */
#include "garage/customizer/Vexo_Customizer_Loadout.h"

#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer_DecalManager.h"
#include "garage/customizer/Vexo_Customizer_NeonManager.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SirenManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "garage/customizer/Vexo_Customizer_WheelManager.h"

namespace tolvane {

bool Vexo_Customizer_Loadout::SameColor(const Color& a, const Color& b) {
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    // Compares the squared distance over all four channels, alpha included, so a difference of
    // about 0.00001 is the limit. One channel off by 0.001 gives 0.000001 and counts as different.
    // Opaque white is therefore not the unpainted marker, whose alpha is 0.
    return r * r + g * g + bl * bl + al * al < 9.9999994e-11f;
}

void Vexo_Customizer_Loadout::UpdateLoadout(const Component* component) {
    // A cast that does not fit gives null and the next type is tried, so a null or unrelated
    // component falls through the whole chain.
    if (const auto* wheels = dynamic_cast<const Vexo_Customizer_WheelManager*>(component)) {
        wheel = wheels->wheelIndex;
    } else if (const auto* upgrades = dynamic_cast<const Vexo_Customizer_UpgradeManager*>(component)) {
        engineLevel = upgrades->EngineLevel();
        brakeLevel = upgrades->BrakeLevel();
        handlingLevel = upgrades->HandlingLevel();
        speedLevel = upgrades->SpeedLevel();
    } else if (const auto* painter = dynamic_cast<const Vexo_Customizer_PaintManager*>(component)) {
        paint = painter->color;
    } else if (const auto* spoilers = dynamic_cast<const Vexo_Customizer_SpoilerManager*>(component)) {
        spoiler = spoilers->spoilerIndex;
    } else if (const auto* sirens = dynamic_cast<const Vexo_Customizer_SirenManager*>(component)) {
        siren = sirens->sirenIndex;
    } else if (const auto* setup = dynamic_cast<const Vexo_Customizer_CustomizationManager*>(component)) {
        // Shares the manager's record instead of copying it, so its later changes appear here
        // without another update.
        customizationData = setup->customizationData;
    } else if (const auto* decals = dynamic_cast<const Vexo_Customizer_DecalManager*>(component)) {
        decalIndexFront = decals->index_decalFront;
        decalIndexBack = decals->index_decalBack;
        decalIndexLeft = decals->index_decalLeft;
        decalIndexRight = decals->index_decalRight;
    } else if (const auto* neons = dynamic_cast<const Vexo_Customizer_NeonManager*>(component)) {
        neonIndex = neons->index;
    }
}

// The strings are the names used in the stored document, so changing one separates the field from
// documents that are already stored.
void Vexo_Customizer_Loadout::Describe(Fields& field) {
    field("paint", paint);
    field("spoiler", spoiler);
    field("siren", siren);
    field("wheel", wheel);
    field("engineLevel", engineLevel);
    field("handlingLevel", handlingLevel);
    field("brakeLevel", brakeLevel);
    field("speedLevel", speedLevel);
    field("decalIndexFront", decalIndexFront);
    field("decalIndexBack", decalIndexBack);
    field("decalIndexLeft", decalIndexLeft);
    field("decalIndexRight", decalIndexRight);
    field("neonIndex", neonIndex);
    // The pointer is public and may be empty, but the field below needs an object to refer to.
    if (!customizationData) {
        customizationData = std::make_shared<Vexo_CustomizationData>();
    }
    field("customizationData", *customizationData);
}

std::string Vexo_Customizer_Loadout::ToDocument() const {
    return ToJson(*this);
}

std::optional<Vexo_Customizer_Loadout> Vexo_Customizer_Loadout::FromDocument(std::string_view document) {
    try {
        // Only an object is a loadout; a number or a list would leave every field at its default.
        const auto first = document.find_first_not_of(" \t\r\n");
        // The first test covers an empty or blank document and must come first, because there is
        // then no character to look at. A document such as 7 or [1] fails the second test, while
        // leading blanks before the brace are accepted.
        if (first == std::string_view::npos || document[first] != '{') {
            return std::nullopt;
        }
        // Reading goes into a new object, so an error halfway through discards it and no half-read
        // loadout gets out.
        Vexo_Customizer_Loadout loadout;
        FromJson(document, loadout);
        return loadout;
    } catch (const JsonError&) {
        // Only JSON errors become an empty result; other exceptions pass on to the caller.
        return std::nullopt;
    }
}

} // namespace tolvane
