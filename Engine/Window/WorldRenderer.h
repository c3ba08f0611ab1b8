#pragma once
// Draws a gathered scene frame: the sky (fogged towards the horizon), the opaque meshes forward-shaded by
// the sun, ambient sky light and the nearest local lights, height fog, then the blended effect meshes
// back to front, and debug lines.
#include "Engine/Window/GLProgram.h"
#include "Engine/Window/SceneFrame.h"

class FWorldRenderer
{
public:
    static constexpr double NearPlane = 10.0;
    // World text below this font size (pixels) is not drawn: too small to read.
    static constexpr float MinWorldTextPixels = 4.f;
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
    void DrawSky(const FSceneFrame& Frame, double Aspect);

    FGLProgram LitProgram;
    FGLProgram LineProgram;
    FGLProgram SkyProgram;
    unsigned SkyVao = 0, SkyVbo = 0;
    // This frame's blended meshes: distance squared from the camera and index.
    TArray<TPair<double, int32>> Translucent;
    FShapeBuffer Shapes[int32(EBasicShape::Num)];
    unsigned LineVao = 0, LineVbo = 0;
    FGLMatrix ViewProjection;
};
