/*
 * Builds a GL program from a vertex and a fragment source and sets its uniforms by name. Build
 * passes both sources through Compile, links the results and keeps only the program's id, which
 * the destructor deletes. A GL context must be current throughout, and the Set overloads write to
 * the bound program, so Use comes first.
 */
#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {
namespace {

GLuint Compile(GLenum pKind, const char* pSource, std::string& pError) {
    const GLuint s = glCreateShader(pKind);
    const char* parts[] = {SHADER_PREAMBLE, pSource};
    // Null lengths tell GL that both strings end in a zero byte.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        pError = log;
        glDeleteShader(s);
        // GL never names a shader 0, so Build can take it as failure.
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (mId) glDeleteProgram(mId);
}

bool GlProgram::Build(const char* pVertex, const char* pFragment, std::string& pError) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, pVertex, pError);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, pFragment, pError);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    mId = glCreateProgram();
    glAttachShader(mId, vs);
    glAttachShader(mId, fs);
    glLinkProgram(mId);
    // An attached shader is only marked here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(mId, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(mId, sizeof(log) - 1, nullptr, log);
        pError = log;
        glDeleteProgram(mId);
        mId = 0;
        return false;
    }
    return true;
}

// A name the linked program lacks gives location -1, which GL silently ignores.
void GlProgram::Set(const char* pName, const glm::mat4& pValue) const {
    glUniformMatrix4fv(Uniform(pName), 1, GL_FALSE, glm::value_ptr(pValue));
}
void GlProgram::Set(const char* pName, const glm::vec4& pValue) const { glUniform4fv(Uniform(pName), 1, &pValue.x); }
void GlProgram::Set(const char* pName, const glm::vec3& pValue) const { glUniform3fv(Uniform(pName), 1, &pValue.x); }
void GlProgram::Set(const char* pName, const glm::vec2& pValue) const { glUniform2fv(Uniform(pName), 1, &pValue.x); }
void GlProgram::Set(const char* pName, float pValue) const { glUniform1f(Uniform(pName), pValue); }
void GlProgram::Set(const char* pName, int pValue) const { glUniform1i(Uniform(pName), pValue); }

}  // namespace render
