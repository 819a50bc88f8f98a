/*
 * Builds one coin from its template, lets the scene run, then checks the finished object as a
 * whole: its references are joined, its parts share one layer and its triangle count stays within
 * budget.
 */
#include "content/effects/CoinModel.h"
#include "content/GameLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "gameplay/gold/Gold.h"
#include "gameplay/scenery/ParticlesToCoin.h"
#include "gameplay/scenery/ShrinkOnTrigger.h"
#include "support/EngineTest.h"
#include "ui/widgets/TimerTextWidget.h"

namespace tolvane {
namespace {

using CoinModelTest = EngineTest;

TEST_F(CoinModelTest, TheCoinIsWiredWholeAndCulledByItsLayer) {
    GameLayers::Configure();
    const std::shared_ptr<ObjectTemplate> coin = CoinModel::Template();
    const Gold& gold = coin->Instantiate<Gold>();
    RunFrames();

    EXPECT_TRUE(gold.Object().GetComponent<Collider>()->IsTrigger());
    for (const bool wired :
         {bool(gold.activeVisual), bool(gold.passiveVisual), bool(gold.timerWidget), bool(gold.timerBG),
          bool(gold.timerCanvasGroup), bool(gold.collectVfx), bool(gold.glowObject), bool(gold.particleIdle)}) {
        EXPECT_TRUE(wired);
    }
    ASSERT_EQ(gold.coinRenderers.size(), 1u);
    EXPECT_TRUE(gold.collectVfx->particles);
    EXPECT_TRUE(gold.collectVfx->Object().GetComponent<ParticlesToCoin>());
    EXPECT_TRUE(gold.timerWidget->textLabel);

    // Hidden parts are visited too. One left on another layer would go unnoticed until it was
    // shown, and then would not be culled with the rest of the coin.
    gold.Object().Visit(Include::Inactive,
                        [](const SceneObject& part) { EXPECT_EQ(part.Layer(), GameLayers::Coin) << part.Name(); });
    int triangles = 0;
    for (const MeshRenderer* renderer : gold.Object().GetComponentsInChildren<MeshRenderer>()) {
        triangles += renderer->mesh->TriangleCount();
    }
    // At 1,999 triangles each, forty-eight coins come to 95,952, so whatever is added to this one
    // model is paid for forty-eight times.
    EXPECT_LT(triangles, 2000) << "Forty-eight of them stand in the city.";
}

} // namespace
} // namespace tolvane
