// Compiling and linking GLSL programs, with the driver's log in the error.
#pragma once
#include <epoxy/gl.h>

namespace rf {

// Throws std::runtime_error naming the program and quoting the compiler's log.
GLuint build_program(const char* name, const char* vertex_source, const char* fragment_source);

}  // namespace rf
