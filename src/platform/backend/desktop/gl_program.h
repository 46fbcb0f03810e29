// Compiling and linking GLSL programs, with the driver's log in the error.
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace rf {

// The text compiled for a shader body: the version line and precisions of desktop GLSL 3.30 core or of
// GLSL ES 3.00, then the body (whose own version line, if any, is dropped).
std::string shader_source(std::string_view body, bool desktop);

// Builds for the current context's kind (desktop or ES). Throws std::runtime_error naming the program and
// quoting the compiler's log.
GLuint build_program(const char* name, const char* vertex_source, const char* fragment_source);

}  // namespace rf
