#include "engine/render/Renderer.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/render/internal/CanvasPass.h"
#include "engine/render/internal/FrameUniforms.h"
#include "engine/render/internal/LampPass.h"
#include "engine/render/internal/SceneGatherer.h"
#include "engine/render/internal/Surroundings.h"
#include "engine/render/internal/WarmUp.h"

namespace tolvane {

namespace {

// Static shadows fade out 210 m from the camera (surface.glsl), and a map's tiles always reach 7.5 of their sides from
// its centre. The fine map spends 12.5 cm texels on the ground within 84 m, where a palm's or a lamp's shadow on the
// road shows; the coarse one 44 cm texels on the rest, a quarter of the memory that one fine map over it all took.
constexpr float NearShadowSpan = 224.0f;   // m, as in frame.glsl
constexpr float FarShadowSpan = 448.0f;    // m
constexpr int LargestNearShadowMap = 1792; // texels
constexpr int LargestFarShadowMap = 1024;  // texels
constexpr float MirrorScale = 0.4f;        // of the scene's size; the blur suits a polished floor
constexpr double TimeWrap = 3600.0;        // s; keeps the shaders' clock precise

Renderer* current = nullptr;

void ClearTo(const Color& color) {
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

class Renderer::Passes {
public:
    Passes()
        : _finishProgram(LoadSceneProgram("screen.vert", "finish.frag")),
          _stretchProgram(LoadSceneProgram("screen.vert", "stretch.frag")) {
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_DITHER);
    }

    /// The scene and the screen of this moment.
    void Draw() {
        stats = {};
        const Camera* camera = Camera::Main();
        if (camera) {
            DrawScene(*camera);
        }
        _sceneWaits = camera != nullptr;
        DrawScreen();
    }

    /// The screen with the scene drawn at the last call, and then this moment's scene, which the next call shows.
    /// The pixels that finish and stretch the last scene and paint the canvases are drawn while the driver sets up
    /// this scene's triangles, instead of after them. One target serves both: the driver draws in the order it is
    /// sent, so the scene is read for the screen before the next one clears it.
    void DrawAhead() {
        stats = {};
        DrawScreen();
        const Camera* camera = Camera::Main();
        if (camera) {
            DrawScene(*camera);
        }
        _sceneWaits = camera != nullptr;
    }

    bool WarmUpNextShader() {
        SendFrameUniforms();
        const ShadowSizes shadows = ShadowSizesOf(*RenderQuality::Current());
        return _warmUp.BuildNext(
            _programs, _lamps,
            {.nearShadows = shadows.near,
             .farShadows = shadows.far,
             .movingShadows = shadows.moving,
             .reflection = Surroundings::ReflectionSize(false)}); // the open air, where a stall is felt most
    }

    int ShadersLeftToWarmUp() const { return _warmUp.Left(); }
    SurfacePrograms& Programs() { return _programs; }

    DrawStats stats;
    bool measuringSeen = false;
    std::vector<SeenDraw> seen;

private:
    void DrawScene(const Camera& camera) {
        const Atmosphere& atmosphere = Environment::Current();
        const RenderQuality& quality = *RenderQuality::Current();
        const View view = camera.CurrentView();

        const float scale = math::Clamp(quality.renderScale, 0.1f, 2.0f);
        _scene.Resize(glm::round(Vec2(Screen::Size()) * scale), gl::Target::Planes::ColorAndDepth);
        _frame.time = static_cast<float>(std::fmod(Time::PreciseNow(), TimeWrap));
        _frame.SetAtmosphere(atmosphere, camera.farClip);
        _frame.SetView(view, _scene.Size());
        _gatherer.BeginFrame(camera, view, _frame);

        DrawMaps(view, atmosphere, quality);
        if (const std::optional<float> height = _gatherer.MirrorHeight()) {
            DrawMirror(view, *height, atmosphere);
        }

        _gatherer.Gather(view, {.staticShadows = !atmosphere.indoors, .hidden = measuringSeen ? &_hidden : nullptr},
                         _draws);
        DrawOpaque(_scene, atmosphere);
        _lamps.Draw(view, camera.layerMask, _scene, stats);
        _draws.DrawBlended(_programs, stats);
        _overlay->DrawInScene({view.ViewProjection(), view.Eye(), camera.layerMask, camera.farClip}, stats);
        if (std::exchange(_nearTilesAfterSurfaces, false)) {
            stats.nearShadowTiles += _staticShadows.Draw(_gatherer.StaticCasters(), _frame, stats);
        }
        if (std::exchange(_farTilesAfterSurfaces, false)) {
            stats.farShadowTiles += _farShadows.Draw(_gatherer.StaticCasters(), _frame, stats);
        }
        if (measuringSeen) {
            _scene.Bind();
            seen.clear();
            _draws.MeasureSeen(_programs, false, seen);
            _hidden.MeasureSeen(_programs, true, seen);
        }
    }

    /// Texels a side of each shadow map.
    struct ShadowSizes {
        int near;
        int far;
        int moving;
    };

    static ShadowSizes ShadowSizesOf(const RenderQuality& quality) {
        const int resolution =
            static_cast<int>(std::bit_floor(math::Clamp<unsigned>(quality.shadowResolution, 64, 4096)));
        return {std::min(resolution * 7 / 4, LargestNearShadowMap), std::min(resolution, LargestFarShadowMap),
                resolution};
    }

    /// Brings the sky, the reflections and the shadow maps up to date, and binds them.
    void DrawMaps(const View& view, const Atmosphere& atmosphere, const RenderQuality& quality) {
        const ShadowSizes sizes = ShadowSizesOf(quality);
        const int resolution = sizes.moving;
        const float sharpReach = std::max(quality.shadowDistance, 1.0f);
        const Vec3 focus = view.Eye() + view.EyePose().Forward() * (0.6f * sharpReach);
        const float reach = std::ldexp(sharpReach, math::Clamp(quality.shadowCascades, 1, 4));
        const Rect movingArea = _movingShadows.Plan(resolution, focus, reach, _frame);

        if (const std::pair casters(_gatherer.StaticCasterSignature(), _frame.toSun); casters != _staticCasters) {
            _staticCasters = casters;
            _staticShadows.Invalidate();
            _farShadows.Invalidate();
        }
        // A camera high in the air looks at the ground under it, not at where its own shadow falls.
        _frame.shadowCenter = _frame.ShadowPlace({_frame.eye.x, std::min(_frame.eye.y, 30.0f), _frame.eye.z});
        const bool nearTilesAreDue = !atmosphere.indoors && _staticShadows.Plan(sizes.near, _frame.shadowCenter);
        const bool farTilesAreDue = !atmosphere.indoors && _farShadows.Plan(sizes.far, _frame.shadowCenter);
        _frame.shadowTexel = _staticShadows.Texel();
        _frame.farShadowTexel = _farShadows.Texel();

        SendFrameUniforms();
        _surroundings.Update(atmosphere, _frame);
        // The tiles that come into reach as the camera travels lie at a map's edge, beyond where this frame reads it,
        // so they wait until this frame's surfaces have been sent: sent before them, they held the surfaces up, and a
        // frame that drew a tile took 12 to 15% longer than one that drew none. A whole map is drawn first.
        _nearTilesAfterSurfaces = nearTilesAreDue && !_staticShadows.PlansEverything();
        _farTilesAfterSurfaces = farTilesAreDue && !_farShadows.PlansEverything();
        if (nearTilesAreDue && !_nearTilesAfterSurfaces) {
            stats.nearShadowTiles += _staticShadows.Draw(_gatherer.StaticCasters(), _frame, stats);
        }
        if (farTilesAreDue && !_farTilesAfterSurfaces) {
            stats.farShadowTiles += _farShadows.Draw(_gatherer.StaticCasters(), _frame, stats);
        }
        if (const auto casters = _gatherer.MovingCasters(movingArea); !casters.empty()) {
            _movingShadows.Draw(casters, stats);
        }

        gl::BindTexture(TextureUnit::Reflection, _surroundings.ReflectionTexture());
        gl::BindTexture(TextureUnit::StaticShadow, _staticShadows.DepthTexture());
        gl::BindTexture(TextureUnit::FarShadow, _farShadows.DepthTexture());
        gl::BindTexture(TextureUnit::MovingShadow, _movingShadows.DepthTexture());
    }

    void DrawMirror(const View& view, float height, const Atmosphere& atmosphere) {
        const View mirrored = view.MirroredAt(height);
        _mirror.Resize(Vec2(_scene.Size()) * MirrorScale, gl::Target::Planes::ColorAndDepth);
        _frame.SetView(mirrored, _mirror.Size());
        SendFrameUniforms();

        _gatherer.Gather(mirrored, {.staticShadows = !atmosphere.indoors, .mirrorHeight = height}, _draws);
        DrawOpaque(_mirror, atmosphere);
        _draws.DrawBlended(_programs, stats);

        _frame.SetView(view, _scene.Size());
        SendFrameUniforms();
    }

    void DrawOpaque(const gl::Target& target, const Atmosphere& atmosphere) {
        target.Bind();
        ClearTo(atmosphere.fogColor);
        _draws.DrawOpaque(_programs, _mirror.ColorTexture(), stats);
        if (!atmosphere.indoors) {
            _surroundings.DrawSky(stats);
        }
    }

    void BindScreen() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::Width(), Screen::Height());
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }

    /// The scene that waits to be shown, finished, or black when there is none, and the canvases over it.
    void DrawScreen() {
        if (_sceneWaits) {
            FinishScene(_scene);
        } else {
            BindScreen();
            ClearTo(Color::Black);
        }
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        _overlay->DrawOnScreen(Screen::Size(), stats);
    }

    /// Smooths the scene's edges, and brings it to the screen's size. A smaller scene is smoothed at its own size and
    /// then stretched, which costs less than smoothing for every pixel of the screen and looks the same.
    void FinishScene(const gl::Target& scene) {
        const bool stretched = scene.Size() != Screen::Size();
        if (stretched) {
            _finished.Resize(scene.Size(), gl::Target::Planes::Color);
            _finished.Bind();
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
        } else {
            BindScreen();
        }
        DrawOverScreen(_finishProgram, scene.ColorTexture());
        if (stretched) {
            BindScreen();
            DrawOverScreen(_stretchProgram, _finished.ColorTexture());
        }
    }

    void DrawOverScreen(const gl::Program& program, GLuint texture) {
        program.Use();
        gl::BindTexture(TextureUnit::Base, texture);
        gl::DrawScreenTriangle();
        ++stats.draws;
    }

    void SendFrameUniforms() {
        glBindBufferBase(GL_UNIFORM_BUFFER, FrameUniforms::Binding, _frameBuffer.Name());
        glBufferData(GL_UNIFORM_BUFFER, sizeof(_frame), &_frame, GL_STREAM_DRAW);
    }

    FrameUniforms _frame;
    gl::Object _frameBuffer{gl::Kind::Buffer};
    gl::Target _scene;
    bool _sceneWaits = false; // to be shown by the next screen
    gl::Target _mirror;
    gl::Target _finished; // when the scene is smaller than the screen
    gl::Program _finishProgram;
    gl::Program _stretchProgram;
    SurfacePrograms _programs;
    WarmUp _warmUp;

    SceneGatherer _gatherer;
    SceneDraws _draws;
    SceneDraws _hidden; // what the occluders hide, kept only while measuring
    Surroundings _surroundings;
    // Each tile draws every static caster over it, some 5,000 triangles in town on the coarse map, on top of the frame.
    // A car at 300 km/h brings a row of 16 fine tiles into reach every 0.17 s, and a row of coarse ones every 0.34 s.
    StaticShadowMap _staticShadows{NearShadowSpan, 2};
    StaticShadowMap _farShadows{FarShadowSpan, 1};
    bool _nearTilesAfterSurfaces = false; // this frame's tiles, which it doesn't read
    bool _farTilesAfterSurfaces = false;
    std::pair<std::uint64_t, Vec3> _staticCasters; // and the sun, as that map shows them
    MovingShadowMap _movingShadows;
    LampPass _lamps;
    std::unique_ptr<OverlayPass> _overlay = std::make_unique<CanvasPass>();
};

Renderer::Renderer() : _passes(std::make_unique<Passes>()) {
    current = this;
}

Renderer::~Renderer() {
    current = nullptr;
    _passes.reset();
    gl::ForgetContext();
}

Renderer* Renderer::Current() {
    return current;
}

void Renderer::Draw() {
    _passes->Draw();
    glFlush(); // the driver's threads draw the last passes while the game runs on
}

void Renderer::DrawAhead() {
    _passes->DrawAhead();
    glFlush();
}

void Renderer::Finish() {
    glFinish();
}

Image Renderer::ReadScreen() const {
    Image image(Screen::Width(), Screen::Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0); // a frame drawn ahead ends bound to its scene
    glReadPixels(0, 0, image.Width(), image.Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    for (Color32& pixel : image.Pixels()) {
        pixel.a = 255;
    }
    return image;
}

const DrawStats& Renderer::Stats() const {
    return _passes->stats;
}

void Renderer::MeasureSeen(bool on) {
    _passes->measuringSeen = on;
}

const std::vector<Renderer::SeenDraw>& Renderer::LastSeen() const {
    return _passes->seen;
}

void Renderer::ReleaseSceneShaders() {
    _passes->Programs().ReleaseUnkept();
}

int Renderer::SceneShaderCount() const {
    return _passes->Programs().Count();
}

bool Renderer::WarmUpNextShader() {
    return _passes->WarmUpNextShader();
}

int Renderer::ShadersLeftToWarmUp() const {
    return _passes->ShadersLeftToWarmUp();
}

} // namespace tolvane
