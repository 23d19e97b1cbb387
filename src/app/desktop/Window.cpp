#include "app/desktop/Window.h"

#include "app/desktop/Gl.h"

#include <sched.h>

#include <cstdlib>
#include <cstring>

#include "app/desktop/NativeWindowSize.h"

namespace rubble::desktop {
namespace {

struct ContextKind {
  bool gles;
  int profile, major, minor;
};

constexpr ContextKind kContextKinds[] = {{false, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                         {true, SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};

/// Mesa's drivers can do their share of handing a frame over (the vertex work, and setting up and
/// sorting the triangles for the rasteriser) on a thread of their own, while the game's thread goes
/// on to the next frame. Under the software renderer that pays where cores are plenty, and costs
/// where the extra thread has to share a few with the game's and the rasteriser's.
constexpr int kDriverThreadCores = 8;

void AskForDriverThreadWhereCoresAllow() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < kDriverThreadCores) return;
  // Read when a context is made; a setting of the player's own stands.
  if (std::getenv("mesa_glthread")) return;
  setenv("mesa_glthread", "true", 0);
  // Mesa says on stderr that the setting came from the environment, unless told to keep quiet.
  setenv("MESA_DEBUG", "silent", 0);
}

}  // namespace

std::variant<std::unique_ptr<Window>, std::string> Window::Open(int width, int height, bool allowInvisible) {
  // Without a display server SDL would try each driver in turn, and some complain on stderr before
  // it settles on offscreen: go straight there, or not at all.
  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  };
  if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    if (!allowInvisible) return std::string("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  bool visible = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  if (!visible && !allowInvisible) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::string("no display (SDL video driver ") + (driver ? driver : "none") + ")";
  }

  std::unique_ptr<Window> w(new Window());
  w->visible_ = visible;
  std::string failure;
  AskForDriverThreadWhereCoresAllow();
  // Context attributes must be set before the window exists, so each kind gets a window of its own.
  for (const ContextKind& kind : kContextKinds) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ = SDL_CreateWindow("Rubble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
      failure = SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = kind.gles;
      break;
    }
    failure = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) return "no OpenGL 3.3 or GLES 3 context: " + failure;

  w->RefreshSize();
  // Some drivers refuse a swap interval yet pace the swap anyway; the frame pacer covers both.
  w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Handle(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.keysym.sym != SDLK_F11 || event.key.repeat) return;
  // The desktop's own size, not a mode change: quick to switch, and the screen keeps its layout.
  SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::RefreshSize() {
  int width = width_, height = height_;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // The display server's word wins over SDL's record (the same pixels where the screen has no
  // scaling, the only case X11 has).
  if (std::optional<PixelSize> native = NativeWindowSize(window_)) {
    width_ = native->width;
    height_ = native->height;
  }
  return width != width_ || height != height_;
}

bool Window::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string Window::Description() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return "Window " + std::to_string(width_) + "x" + std::to_string(height_) + " on " + (driver ? driver : "?") +
         (visible_ ? "" : " (invisible)") + ", " + (gles_ ? "GLES " : "OpenGL ") + (version ? version : "?") +
         ", vsync " + (vsync_ ? "on" : "off");
}

}  // namespace rubble::desktop
