#pragma once
// OpenGL 3.3 core entry points (the system library exports them) and small
// helpers for shaders and buffers. Shader sources are written once for both
// desktop GL 3.3 and GLES 3.0: shaderSource() puts the right header on top.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

namespace ov::app::gl {

// A compiled and linked program; throws std::runtime_error with the driver's
// log when compiling or linking fails.
GLuint buildProgram(const std::string& vertexBody, const std::string& fragmentBody, const char* label);
// A uniform's location, asked of the driver once per program and name (the
// driver's lookup compares names under a lock, on every call).
GLint uniform(GLuint program, const char* name);
// Deletes a program and forgets its uniform locations.
void deleteProgram(GLuint program);

}  // namespace ov::app::gl
