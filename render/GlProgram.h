#pragma once
#include "render/Gl.h"

#include <string>

#include <glm/glm.hpp>

namespace render {

// A linked vertex + fragment shader program.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure returns false and puts the driver's log in pError.
    bool Build(const char* pVertex, const char* pFragment, std::string& pError);
    void Use() const { glUseProgram(mId); }
    GLint Uniform(const char* pName) const { return glGetUniformLocation(mId, pName); }
    void Set(const char* pName, const glm::mat4& pValue) const;
    void Set(const char* pName, const glm::vec4& pValue) const;
    void Set(const char* pName, const glm::vec3& pValue) const;
    void Set(const char* pName, const glm::vec2& pValue) const;
    void Set(const char* pName, float pValue) const;
    void Set(const char* pName, int pValue) const;
    GLuint Id() const { return mId; }

private:
    GLuint mId = 0;
};

}  // namespace render
