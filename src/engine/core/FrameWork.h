#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace tolvane {

/// What a frame spent its time on besides its usual work: compiling shaders, uploading to the driver, drawing static
/// shadows, waiting for the driver, laying out the canvas, sending out traffic, saving.
/// Each such piece of work reports itself here, and whoever measures frames takes the sums at the end of each, so that
/// a long frame can be told apart from a busy machine. Main thread only; it costs two clock reads a piece.
class FrameWork {
public:
    enum class Kind {
        ShaderCompile,
        SlowDraw,
        TextureUpload,
        MeshUpload,    // a mesh's first, as when a cell of scenery first comes into view
        MeshRefill,    // of a mesh already uploaded, as a skin is each frame its bones move
        StaticShadows, // one map's tiles that came into reach
        DriverWait,    // for the driver to finish what was sent, before showing it
        LayoutMade,
        TrafficSent,
        SoundMade,
        SaveWritten,
        Count
    };
    /// A draw that holds the main thread longer than this counts as SlowDraw: the driver built code for it.
    static constexpr double SlowDrawMs = 4.0;

    struct Sum {
        int count = 0;
        double ms = 0.0;
        std::size_t bytes = 0;
    };
    using Sums = std::array<Sum, static_cast<std::size_t>(Kind::Count)>;

    /// Adds the time from its making to its end to that kind of work.
    class [[nodiscard]] Timed {
    public:
        explicit Timed(Kind kind, std::size_t bytes = 0)
            : _kind(kind), _bytes(bytes), _start(std::chrono::steady_clock::now()) {}
        ~Timed();
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        Kind _kind;
        std::size_t _bytes;
        std::chrono::steady_clock::time_point _start;
    };

    static void Add(Kind kind, double ms, std::size_t bytes = 0);
    /// The sums since the last call, which starts them anew.
    static Sums Take();
    /// "3 shader compiles 70 ms, 12 mesh uploads 4.1 MB 9 ms", the largest first; "" when there was none.
    static std::string Describe(const Sums& sums);
    static const char* NameOf(Kind kind);
};

} // namespace tolvane
