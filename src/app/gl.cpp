/*
 * Builds shader programs from header-less sources and remembers where their uniforms are.
 * buildProgram() compiles both stages, links them and hands the caller a program to release
 * through deleteProgram(), which also drops the locations that uniform() has cached for it. The
 * calls need a current GL context.
 */
#include "app/gl.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace ov::app::gl {

namespace {

// Desktop GL 3.3; the bodies stay inside what GLSL ES 3.00 also accepts, so
// the GLES build only swaps this header.
constexpr const char* kHeader =
#if defined(OV_GLES)
    "#version 300 es\n"
#else
    "#version 330 core\n"
#endif
    "precision highp float;\n";

GLuint compile(GLenum type, const std::string& body, const char* label) {
  GLuint s = glCreateShader(type);
  // GLSL wants #version ahead of everything but whitespace and comments, so the body must not
  // bring its own.
  std::string source = std::string(kHeader) + body;
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One byte more than reported, so data() is a zero-terminated string even when the length is
    // 0.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader '") + label + "' does not compile: " + log.data());
  }
  return s;
}

}  // namespace

GLuint buildProgram(const std::string& vertexBody, const std::string& fragmentBody, const char* label) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, label);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, label);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    glDeleteProgram(p);
    throw std::runtime_error(std::string("shader '") + label + "' does not link: " + log.data());
  }
  return p;
}

namespace {
// Locations by program and name; programs are used on the rendering thread only.
std::unordered_map<GLuint, std::unordered_map<std::string, GLint>>& uniformCache() {
  static std::unordered_map<GLuint, std::unordered_map<std::string, GLint>> cache;
  return cache;
}
}  // namespace

GLint uniform(GLuint program, const char* name) {
  auto& locations = uniformCache()[program];
  auto it = locations.find(name);
  // A name the program lacks gives -1, which is cached too; glUniform calls ignore that location.
  if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(program, name)).first;
  return it->second;
}

void deleteProgram(GLuint program) {
  // GL may hand the same number to a later program, which must not inherit these locations.
  uniformCache().erase(program);
  glDeleteProgram(program);
}

}  // namespace ov::app::gl
