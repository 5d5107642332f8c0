#pragma once

#include <epoxy/gl.h>

namespace engine {

// A program from GLSL bodies; each gets the version line (GL 3.3 core or GLES 3.0) put in front, then
// `defines` (lines such as "#define SHADOWS\n" that choose a variant). 0 when a stage does not compile
// or the program does not link, with the driver's reason logged.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* defines = "");

}  // namespace engine
