#include "engine/host/Host.h"

#include "engine/animation/SkinnedMesh.h"
#include "engine/core/FrameWork.h"
#include "engine/core/Time.h"
#include "engine/host/internal/DeviceEvents.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <thread>

namespace tolvane {

namespace {

constexpr IVec2 SmallestWindow{640, 360};

/// What the host asks of the GL driver through the environment, which it reads when it starts: a software driver can
/// run the GL calls on a thread of its own, which then transforms the vertices and sorts the triangles while this one
/// goes on with the game. That thread holds up every frame, so the driver's pixel threads leave a processor to it and
/// one to the game, instead of taking one each and making both stand in line behind them. A choice that the player
/// made stands. The driver announces on standard error each choice that it takes from there, which is not for the
/// player, so it is quiet until the context is made.
class DriverChoices {
public:
    DriverChoices() : _quieted(std::getenv("MESA_DEBUG") == nullptr) {
        if (_quieted) {
            setenv("MESA_DEBUG", "silent", 1);
        }
        setenv("mesa_glthread", "true", 0);
        setenv("LP_NUM_THREADS", std::to_string(Host::PixelThreads()).c_str(), 0);
    }
    DriverChoices(const DriverChoices&) = delete;
    ~DriverChoices() { Started(); }

    void Started() {
        if (std::exchange(_quieted, false)) {
            unsetenv("MESA_DEBUG");
        }
    }

private:
    bool _quieted;
};

/// SDL itself, from its start to its end. It also turns SIGINT and SIGTERM into a quit event.
class Library {
public:
    explicit Library(bool offscreen) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : DisplayDrivers(),
                                offscreen ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            SDL_Quit();
            throw HostError(offscreen ? "SDL has no offscreen video driver."
                                      : "No display was found: set DISPLAY or WAYLAND_DISPLAY.");
        }
        if (!offscreen) {
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // the game does without, if that fails
        }
    }
    Library(const Library&) = delete;
    ~Library() { SDL_Quit(); }

private:
    /// Left to itself, SDL would fall back to drawing offscreen, and the game would run where nobody sees it.
    static const char* DisplayDrivers() {
        if (std::getenv("WAYLAND_DISPLAY")) {
            return "x11,wayland";
        }
        return std::getenv("DISPLAY") ? "x11" : "kmsdrm";
    }
};

/// SDL unloads the GL driver with the last window and loads it afresh for the next one, which leaves the driver's own
/// allocations without a module name for the leak checker to recognise. Once a driver is in, it stays for the life of
/// the process.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void*) {
            if (std::string_view(module->dlpi_name).find("_dri.so") != std::string_view::npos) {
                dlopen(module->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

/// Whether any of the pages from `start` to `end`, every `stride`th, is in this process's memory.
bool AnyPageIn(std::uintptr_t start, std::uintptr_t end, std::uintptr_t page, std::uintptr_t stride) {
    static const int pageMap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pageMap < 0) {
        return true;
    }
    constexpr std::uint64_t Present = std::uint64_t{1} << 63;
    std::vector<std::uint64_t> entries((end - start) / page);
    const ssize_t read = pread(pageMap, entries.data(), entries.size() * sizeof(std::uint64_t),
                               static_cast<off_t>(start / page * sizeof(std::uint64_t)));
    if (read < 0) {
        return true;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(read) / sizeof(std::uint64_t); i += stride) {
        if (entries[i] & Present) {
            return true;
        }
    }
    return false;
}

/// A software GL driver builds the machine code of each shader with a compiler library of some 60 MB of code, of
/// which a compile touches most; the pages it touched stay in the game's memory although nothing runs them until the
/// next compile, and what the compile freed stays with the allocator. Once the compiler has run, this hands both back
/// to the system. The compiler's unwritable pages are the library file's own, so the next compile reads them in
/// again, from the file cache, in a millisecond or two. Returns whether the compiler had run.
bool LetCompilerMemoryGo() {
    bool ran = false;
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* ran) {
            if (std::string_view(module->dlpi_name).find("/libLLVM") == std::string_view::npos) {
                return 0;
            }
            const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            for (int i = 0; i < module->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = module->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) {
                    continue; // written pages would lose what was written
                }
                const std::uintptr_t start = (module->dlpi_addr + segment.p_vaddr) & ~(page - 1);
                const std::uintptr_t end = (module->dlpi_addr + segment.p_vaddr + segment.p_filesz) & ~(page - 1);
                // A compile reads pages all over the code, and faults them in sixteen at a time.
                if (end > start && AnyPageIn(start, end, page, 16)) {
                    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
                    *static_cast<bool*>(ran) = true;
                }
            }
            return 0;
        },
        &ran);
    if (ran) {
        malloc_trim(0);
    }
    return ran;
}

[[noreturn]] void FailWithoutGl() {
    throw HostError(fmt::format("OpenGL ES 3 is not available: {}", SDL_GetError()));
}

} // namespace

struct Host::Window {
    explicit Window(const Options& options) : library(options.offscreen), offscreen(options.offscreen) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
            SDL_GL_SetAttribute(channel, 8);
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the scene has a target of its own

        handle.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.size.x, options.size.y,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!handle) {
            FailWithoutGl();
        }
        context.reset(SDL_GL_CreateContext(handle.get()));
        if (!context) {
            FailWithoutGl();
        }
        KeepGlDriverLoaded();
        const IVec2 smallest = glm::min(SmallestWindow, options.size);
        SDL_SetWindowMinimumSize(handle.get(), smallest.x, smallest.y);
        SDL_GL_SetSwapInterval(options.verticalSync && !offscreen ? 1 : 0);
        choices.Started();
    }

    IVec2 SizeInPixels() const {
        IVec2 size;
        SDL_GL_GetDrawableSize(handle.get(), &size.x, &size.y);
        return size;
    }

    Vec2 PixelsPerPoint() const {
        IVec2 points;
        SDL_GetWindowSize(handle.get(), &points.x, &points.y);
        return Vec2(SizeInPixels()) / Vec2(glm::max(points, 1));
    }

    DriverChoices choices;
    Library library;
    bool offscreen;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> handle{nullptr, &SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, &SDL_GL_DeleteContext};
    DeviceEvents devices;
};

int Host::PixelThreads() {
    cpu_set_t usable;
    const int processors = sched_getaffinity(0, sizeof(usable), &usable) == 0
                               ? CPU_COUNT(&usable)
                               : static_cast<int>(std::thread::hardware_concurrency());
    return std::max(processors - 2, 1);
}

Host::Host(const Options& options) : _window(std::make_unique<Window>(options)) {
    Screen::SetSize(_window->SizeInPixels());
    _renderer = std::make_unique<Renderer>();
}

Host::~Host() = default;

const Host::Status& Host::Poll() {
    const Vec2 pixelsPerPoint = _window->PixelsPerPoint();
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) {
            _status.quitRequested = true;
        } else if (event.type == SDL_WINDOWEVENT && !_window->offscreen) {
            HandleWindowEvent(event.window.event);
        } else {
            _window->devices.Handle(event, pixelsPerPoint);
        }
    }
    Screen::SetSize(_window->SizeInPixels());
    SDL_SetRelativeMouseMode(Screen::IsCursorLocked() && !_window->offscreen ? SDL_TRUE : SDL_FALSE);
    return _status;
}

void Host::HandleWindowEvent(int kind) {
    switch (kind) {
    case SDL_WINDOWEVENT_MINIMIZED:
        _status.minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        _status.minimized = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        _status.focused = true;
        _window->devices.FeedPads();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        _status.focused = false;
        InputFeed::ReleaseAll();
        break;
    default:
        break;
    }
}

void Host::Present() {
    if (!std::exchange(_drawn, false)) {
        return;
    }
    {
        const FrameWork::Timed waiting(FrameWork::Kind::DriverWait);
        if (_window->offscreen) {
            _renderer->Finish();
        } else {
            SDL_GL_SwapWindow(_window->handle.get());
        }
    }
    if (!_window->offscreen) {
        KeepToTargetFrameRate();
    }
}

void Host::KeepToTargetFrameRate() {
    if (const int rate = Screen::TargetFrameRate(); rate > 0) {
        _nextFrame =
            std::max(_nextFrame + std::chrono::nanoseconds(1'000'000'000 / rate), std::chrono::steady_clock::now());
        std::this_thread::sleep_until(_nextFrame);
    }
}

void Host::Draw() {
    Send(false);
}

void Host::DrawAhead() {
    Send(true);
}

void Host::Send(bool ahead) {
    SkinnedMesh::SkinForDrawing();
    ahead ? _renderer->DrawAhead() : _renderer->Draw();
    _drawn = true;
    LetCompilerMemoryGoNowAndThen();
}

void Host::LetCompilerMemoryGoNowAndThen() {
    // The driver compiles at the draw that first needs a shader, which nothing here sees, so this looks every two
    // seconds whether it has: in a tenth of a millisecond, and a few more when it has.
    constexpr std::int64_t Frames = 120;
    if (Time::FrameCount() - _compilerLookedAt >= Frames || Time::FrameCount() < _compilerLookedAt) {
        LetCompilerMemoryGo();
        _compilerLookedAt = Time::FrameCount();
    }
}

void Host::Screenshot(const std::filesystem::path& file) {
    Draw();
    _renderer->ReadScreen().SavePng(file);
}

std::string Host::ClipboardText() const {
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Host::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

bool Host::IsKeyName(std::string_view name) {
    return !name.empty() && SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
}

void Host::FeedGamepadAxis(GamepadAxis axis, float position) {
    constexpr SDL_GameControllerAxis Axes[] = {SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
                                               SDL_CONTROLLER_AXIS_RIGHTX,      SDL_CONTROLLER_AXIS_RIGHTY,
                                               SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    const float steps = std::round(std::clamp(std::isfinite(position) ? position : 0.0f, -1.0f, 1.0f) *
                                   static_cast<float>(SDL_JOYSTICK_AXIS_MAX));
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(Axes[static_cast<std::size_t>(axis)]);
    event.caxis.value = static_cast<Sint16>(std::max(steps, static_cast<float>(SDL_JOYSTICK_AXIS_MIN)));
    DeviceEvents().Handle(event, Vec2(1.0f));
}

} // namespace tolvane
