#pragma once

#include "engine/canvas/CanvasMesh.h"

#include <span>

namespace tolvane {

class Canvas;
class CanvasRect;
class GlyphAtlas;

/// All enabled canvases taken together: their layout, their order and their triangles. None of it needs GL.
namespace CanvasTree {

/// An active rectangle, with what it inherits from those above it.
struct Item {
    CanvasRect* rect = nullptr;
    int sortOrder = 0;
    int sequence = 0; // in the walk; settles the order where `sortOrder` is equal
    float alpha = 1.0f;
    bool catchesPointer = true;
    CanvasMesh::Clip clip;
    float zoom = 1.0f; // the swell or squeeze of the controls above, applied in world space
    Vec3 zoomOffset{0.0f};
};

/// For `Canvas`.
void Add(Canvas& canvas);
void Remove(Canvas& canvas);

/// Fits the screen canvases to the screen and makes the layouts that are out of date. The frame loop calls it after the
/// late-frame hooks; call it to have all in place sooner. It walks only the branches where something changed.
void Update();
/// How many rectangles `Update` has visited: for tests and benchmarks of what it costs.
std::uint64_t LayoutVisits();

/// Fades the outermost world canvases that the main camera sees under what the screen's canvases paint, and back in
/// where they come clear (`Canvas::clearOfScreen`). The frame loop calls it after `Update`.
void GiveWayToScreen();

/// Bottom to top. Branches that can be neither seen nor hit are left out. Valid until the next call into the tree or
/// change of the scene.
std::span<const Item> Collect(bool onScreen);
/// How many times `Collect` has walked the canvases: for tests and benchmarks of what asks it.
std::uint64_t Collections();

/// The topmost of those items that catches a pointer there, or null.
CanvasRect* HitTest(std::span<const Item> items, Vec2 screenPoint);

void PaintScreen(CanvasMesh& mesh, GlyphAtlas& atlas);
/// Far to near.
void PaintWorld(CanvasMesh& mesh, GlyphAtlas& atlas, const Vec3& eye, float farClip, std::uint32_t layerMask);

} // namespace CanvasTree
} // namespace tolvane
