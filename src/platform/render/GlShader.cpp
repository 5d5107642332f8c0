/*
 * Builds a GL program from vertex and fragment source, with a version preamble and the caller's
 * defines ahead of each; a failure is logged and yields program 0.
 */
#include "platform/render/GlShader.hpp"

#include <string>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

#ifdef REDLINE_GLES
constexpr const char* kPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
constexpr const char* kPreamble = "#version 330 core\n";
#endif

GLuint compile(GLenum kind, const char* source, const char* defines) {
    GLuint shader = glCreateShader(kind);
    // GLSL accepts only comments and white space before #version, so the preamble comes first, and
    // the defines next so that they cover the whole source.
    const char* parts[3] = {kPreamble, defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log::error(std::string("renderer: a shader does not compile: ") + text);
    }
    // Returned even after a failed compile: linking it then fails too, which is how linkProgram
    // finds out.
    return shader;
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* defines) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, defines);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Only marks the shaders for deletion while they are attached; GL frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    log::error(std::string("renderer: the shaders do not link: ") + text);
    // Lets go of the attached shaders as well, so a failed link leaves nothing behind.
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine
