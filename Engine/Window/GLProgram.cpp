/*
 * Compiles a vertex and a fragment stage, links them into one program and remembers its uniform
 * locations. Build drops the previous program first and leaves the handle at 0 on failure. Use
 * must come before setting uniforms, and the calls need a current GL context.
 */
#include "Engine/Window/GLProgram.h"

#include "Engine/Core/Logging.h"
#include "Engine/Window/GLFunctions.h"

DEFINE_LOG_CATEGORY_STATIC(LogWindowGL, Log, All);

static GLuint CompileStage(GLenum Stage, const char* Source)
{
    const GLuint Shader = GL.CreateShader(Stage);
    GL.ShaderSource(Shader, 1, &Source, nullptr);
    GL.CompileShader(Shader);
    GLint Ok = 0;
    GL.GetShaderiv(Shader, GL_COMPILE_STATUS, &Ok);
    if (!Ok)
    {
        char Log[2048] = {};
        GL.GetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
        UE_LOG(LogWindowGL, Error, TEXT("Shader did not compile: %s"), Log);
        GL.DeleteShader(Shader);
        return 0;
    }
    return Shader;
}

bool FGLProgram::Build(const char* VertexSource, const char* FragmentSource, const TArray<const char*>& Attributes)
{
    Release();
    const GLuint Vs = CompileStage(GL_VERTEX_SHADER, VertexSource);
    const GLuint Fs = CompileStage(GL_FRAGMENT_SHADER, FragmentSource);
    // Both stages are compiled before this test, so one attempt logs the errors of both.
    if (!Vs || !Fs)
    {
        if (Vs) GL.DeleteShader(Vs);
        if (Fs) GL.DeleteShader(Fs);
        return false;
    }
    Program = GL.CreateProgram();
    GL.AttachShader(Program, Vs);
    GL.AttachShader(Program, Fs);
    // Attribute locations take effect only at link time, so they must be bound before LinkProgram.
    for (int32 I = 0; I < Attributes.Num(); ++I) GL.BindAttribLocation(Program, GLuint(I), Attributes[I]);
    GL.LinkProgram(Program);
    // Attached shaders are only marked here; GL frees them along with the program.
    GL.DeleteShader(Vs);
    GL.DeleteShader(Fs);
    GLint Ok = 0;
    GL.GetProgramiv(Program, GL_LINK_STATUS, &Ok);
    if (!Ok)
    {
        char Log[2048] = {};
        GL.GetProgramInfoLog(Program, sizeof(Log), nullptr, Log);
        UE_LOG(LogWindowGL, Error, TEXT("Shader program did not link: %s"), Log);
        Release();
        return false;
    }
    return true;
}

void FGLProgram::Release()
{
    if (Program && GL.DeleteProgram) GL.DeleteProgram(Program);
    Program = 0;
    // Locations belong to one linked program and would be stale after a rebuild.
    Locations.Empty();
}

void FGLProgram::Use() const
{
    GL.UseProgram(Program);
}

int FGLProgram::Uniform(const char* Name)
{
    const FString Key(Name);
    if (const int* Found = Locations.Find(Key)) return *Found;
    const int Location = GL.GetUniformLocation(Program, Name);
    // A name that is not found is cached too, as -1, which GL ignores when a uniform is set.
    Locations.Add(Key, Location);
    return Location;
}
