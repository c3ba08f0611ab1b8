#pragma once
// Draws a gathered scene frame: the sun's shadow map of the casters round the camera, the sky (fogged
// towards the horizon), the opaque meshes forward-shaded by the sun (shadowed), ambient sky light and the
// nearest local lights, textured, with height fog, then the blended effect meshes back to front, and
// debug lines. Meshes are culled to the view and drawn in instanced batches, one a geometry and texture,
// nearest first; the opaque ones lay down their depth before any is shaded, so each pixel is shaded once
// and the sky fills only what no mesh covers.
#include "Engine/Window/GLProgram.h"
#include "Engine/Window/SceneFrame.h"

class FWorldRenderer
{
public:
    static constexpr double NearPlane = 10.0;
    // World text below this font size (pixels) is not drawn: too small to read.
    static constexpr float MinWorldTextPixels = 4.f;
    // World text is not drawn nearer than this many times its own height.
    static constexpr float WorldTextNearHeights = 12.f;
    // World text is drawn no larger than this font size (pixels of a 1080-line view, scaled with the
    // window): a sign near the camera reads like a HUD label, not a banner across the view.
    static constexpr float MaxWorldTextPixels = 30.f;
    // How far a world label keeps from a HUD panel (pixels).
    static constexpr double WorldTextKeepOutGap = 6.0;
    static constexpr double FarPlane = 2000000.0;
    // The shadow map's texels, and the square round the camera it covers (half its side, cm).
    static constexpr int32 ShadowMapSize = 1024;
    static constexpr double ShadowHalfWidth = 5000.0;
    static constexpr double ShadowHalfDepth = 15000.0;

    ~FWorldRenderer() { Release(); }
    bool Init();
    void Release();
    void Draw(const FSceneFrame& Frame, int32 Width, int32 Height);
    // The clip-space transform of the last frame drawn.
    const FGLMatrix& GetViewProjection() const { return ViewProjection; }
    // Batches drawn in the last frame's main pass (instanced draw calls) and its shadow pass.
    int32 GetLastBatchCount() const { return OpaqueBatches.Num(); }
    int32 GetLastShadowBatchCount() const { return CasterBatches.Num(); }
    // The frame's local lights whose radius reaches the mesh's bounding sphere: how many, and their
    // indices packed three bits each, lowest first.
    static void ReachingLights(const FSceneFrame& Frame, const FSceneMeshDraw& Mesh, int32& OutCount, int32& OutList);

private:
    struct FShapeBuffer
    {
        unsigned Vao = 0, Vbo = 0;
        int32 NumVertices = 0;
    };
    static constexpr unsigned FirstInstanceAttribute = 3;
    struct FInstance
    {
        float V[24];
    };
    // A run of instances of one geometry with one texture: its first draw, where its instances start
    // in the frame's instance buffer, and how many.
    struct FBatch
    {
        const void* Geometry = nullptr;
        unsigned Texture = 0;
        int32 First = 0;
        int32 Start = 0;
        int32 Count = 0;
    };
    void EnableInstanceAttributes();
    unsigned GeometryVao(const FSceneMeshDraw& Mesh, int32& OutVertices);
    unsigned DrawTexture(const FSceneMeshDraw& Mesh);
    void AddInstance(const FSceneFrame& Frame, const FSceneMeshDraw& Mesh, float Opacity);
    void BuildBatches(const FSceneFrame& Frame, const TArray<int32>& Order, TArray<FBatch>& Out);
    void DrawBatches(const FSceneFrame& Frame, const TArray<FBatch>& Batches, int HasTextureLocation);
    void DrawLines(const FSceneFrame& Frame);
    void DrawSky(const FSceneFrame& Frame, double Aspect);

    FGLProgram LitProgram;
    FGLProgram DepthProgram;
    FGLProgram PrepassProgram;
    FGLProgram LineProgram;
    FGLProgram SkyProgram;
    unsigned SkyVao = 0, SkyVbo = 0;
    // This frame's blended meshes: distance squared from the camera and index.
    TArray<TPair<double, int32>> Translucent;
    TArray<int32> Opaque, Casters;
    TArray<unsigned> Keys;
    // How far the camera is from each seen opaque mesh's bounding sphere (0 inside it).
    TArray<float> Nearness;
    TArray<FInstance> InstanceData;
    TArray<FBatch> OpaqueBatches, CasterBatches, OneBatch;
    unsigned InstanceVbo = 0;
    unsigned ShadowTexture = 0, ShadowFramebuffer = 0;
    bool bShadowsWork = false;
    FGLMatrix ShadowMatrix;
    FShapeBuffer Shapes[int32(EBasicShape::Num)];
    unsigned LineVao = 0, LineVbo = 0;
    FGLMatrix ViewProjection;
};
