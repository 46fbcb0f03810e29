// GLSL program building.
#include "platform/backend/desktop/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace rf {
namespace {
// Turns GLSL bodies into linked programs for whichever GL context is current. build_program
// compiles the vertex stage, then the fragment stage, and links the two; compile first passes each
// body through shader_source, which puts the version line for desktop or ES in front. A failure
// leaves as an exception that quotes the driver's text fetched by info_log, after the GL objects
// made so far are deleted.
std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    is_program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
               : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null and is 0 when there is no log, so one byte is kept at
    // least; returning through c_str() cuts the text at that null.
    std::string text(size_t(std::max(length, 1)), '\0');
    is_program ? glGetProgramInfoLog(object, length, nullptr, text.data())
               : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// What differs between GLSL 3.30 core and GLSL ES 3.00 for our shaders: the version line and, on
// ES, the default precisions (fragment shaders have none for floats).
constexpr const char* k_desktop_prelude = "#version 330 core\n";
constexpr const char* k_es_prelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

GLuint compile(const char* name, GLenum stage, const char* body) {
    const std::string source = shader_source(body, epoxy_is_desktop_gl());
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader object, so it is read before the delete.
        std::string log = info_log(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(str("renderer: ", name, " ",
                                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                     " shader does not compile: ", log));
    }
    return shader;
}
}  // namespace

std::string shader_source(std::string_view body, bool desktop) {
    // A version line of the body's own gives way to the context's.
    if (body.starts_with("#version")) {
        // Only the first line goes: "#version 330 core\n#define FILL 1\n..." keeps its define. A
        // body that is one line without a newline ends up empty.
        const size_t end = body.find('\n');
        body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    }
    return std::string(desktop ? k_desktop_prelude : k_es_prelude) + std::string(body);
}

GLuint build_program(const char* name, const char* vertex_source, const char* fragment_source) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked by the delete and goes when the program does, so both
    // link results free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = info_log(program, true);
        glDeleteProgram(program);
        throw std::runtime_error(str("renderer: ", name, " program does not link: ", log));
    }
    return program;
}

}  // namespace rf
