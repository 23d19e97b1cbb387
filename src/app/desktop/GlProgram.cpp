/*
 * Builds a GL program from source parts and keeps its uniforms in a sorted list. The constructor
 * compiles both stages, links them and then calls ListUniforms, so Uniform can search the list
 * without asking the driver. A failure throws with the driver's log, after the GL objects made so
 * far are deleted.
 */
#include "app/desktop/GlProgram.h"

#include <algorithm>
#include <stdexcept>

namespace rubble::desktop {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the closing NUL, so the string ends in one; without a log it is a
  // single NUL.
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log;
}

GLuint Compile(GLenum stage, bool gles, std::initializer_list<std::string_view> parts) {
  // GLSL wants the version line ahead of all other code, so the parts must not bring their own.
  std::string source = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  for (std::string_view part : parts)
    source += part;
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("shader did not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(bool gles, std::initializer_list<std::string_view> vertexParts,
                     std::initializer_list<std::string_view> fragmentParts) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, gles, vertexParts);
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, gles, fragmentParts);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so what exists by then
    // is deleted by hand.
    glDeleteShader(vertex);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // An attached shader is only marked here; GL frees it along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(id_, true);
    glDeleteProgram(id_);
    throw std::runtime_error("shader program did not link: " + log);
  }
  ListUniforms();
}

void GlProgram::ListUniforms() {
  GLint count = 0, longest = 0;
  glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(id_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::string name(static_cast<size_t>(std::max(longest, 1)), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id_, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                       name.data());
    // The buffer is reused and may hold the rest of a longer name, so the name is cut to its
    // reported length.
    std::string own(name.data(), static_cast<size_t>(length));
    const GLint location = glGetUniformLocation(id_, own.c_str());
    // Uniforms in a block have no location of their own.
    if (location < 0) continue;
    // An array reported as "lights[0]" is found as "lights" too. This copy has to come before the
    // name is moved away below.
    if (own.ends_with("[0]")) uniforms_.emplace_back(own.substr(0, own.size() - 3), location);
    uniforms_.emplace_back(std::move(own), location);
  }
  // Uniform's binary search depends on this order.
  std::sort(uniforms_.begin(), uniforms_.end());
}

GLint GlProgram::Uniform(std::string_view name) const {
  auto found = std::lower_bound(uniforms_.begin(), uniforms_.end(), name,
                                [](const std::pair<std::string, GLint>& u, std::string_view n) { return u.first < n; });
  return found != uniforms_.end() && found->first == name ? found->second : -1;
}

GlProgram::~GlProgram() {
  glDeleteProgram(id_);
}

}  // namespace rubble::desktop
