#pragma once
// OpenGL 3.3 core entry points (the system library exports them) and small
// helpers for shaders and buffers. Shader sources are written once for both
// desktop GL 3.3 and GLES 3.0: buildProgram() puts the right header on top.
// OV_GLES switches to the GLES 3.0 header (the browser build's WebGL 2).
#if defined(OV_GLES)
#include <GLES3/gl3.h>
#include <GLES3/gl2ext.h>
// ES 3 sets draw buffers only as a list.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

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
