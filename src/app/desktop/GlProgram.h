#pragma once

#include "app/desktop/Gl.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rubble::desktop {

/// A linked GL shader program; deleted with the object. Needs a current context throughout.
class GlProgram {
 public:
  /// Compiles both stages under the header for the context (desktop core or ES); throws
  /// std::runtime_error with the driver's log when a stage or the link fails.
  GlProgram(bool gles, std::string_view vertexSource, std::string_view fragmentSource)
      : GlProgram(gles, {vertexSource}, fragmentSource) {}
  /// The same with the vertex stage's source in parts, joined in order: shared code ahead of a main.
  GlProgram(bool gles, std::initializer_list<std::string_view> vertexParts, std::string_view fragmentSource)
      : GlProgram(gles, vertexParts, {fragmentSource}) {}
  /// The same with both stages in parts.
  GlProgram(bool gles, std::initializer_list<std::string_view> vertexParts,
            std::initializer_list<std::string_view> fragmentParts);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  /// The location of a uniform, or -1 when the driver optimised it away (setting -1 is a no-op).
  /// Looked up in the program's own list, made at link: asked every draw, the GL looks the name up
  /// again, and a driver that works on a thread of its own stops to answer.
  GLint Uniform(std::string_view name) const;

 private:
  void ListUniforms();

  GLuint id_ = 0;
  /// Every active uniform's name (an array's without "[0]" too) and location, sorted by name.
  std::vector<std::pair<std::string, GLint>> uniforms_;
};

}  // namespace rubble::desktop
