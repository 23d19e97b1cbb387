#pragma once

// The renderer's GL calls: through epoxy on the desktop (OpenGL 3.3 or GLES 3), straight to
// WebGL 2's GLES 3.0 in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
