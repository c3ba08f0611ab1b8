#pragma once
// Draws a gathered scene frame: sky colour, the meshes forward-shaded by the sun, ambient sky light and
// the nearest local lights, height fog, and debug lines.
#include "Engine/Window/GLProgram.h"
#include "Engine/Window/SceneFrame.h"

class FWorldRenderer
{
public:
    static constexpr double NearPlane = 10.0;
    static constexpr double FarPlane = 2000000.0;

    ~FWorldRenderer() { Release(); }
    bool Init();
    void Release();
    void Draw(const FSceneFrame& Frame, int32 Width, int32 Height);
    // The clip-space transform of the last frame drawn.
    const FGLMatrix& GetViewProjection() const { return ViewProjection; }

private:
    struct FShapeBuffer
    {
        unsigned Vao = 0, Vbo = 0;
        int32 NumVertices = 0;
    };
    void DrawLines(const FSceneFrame& Frame);

    FGLProgram LitProgram;
    FGLProgram LineProgram;
    FShapeBuffer Shapes[int32(EBasicShape::Num)];
    unsigned LineVao = 0, LineVbo = 0;
    FGLMatrix ViewProjection;
};
