#include "Engine/Window/WorldRenderer.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Window/GLFunctions.h"
#include "Engine/Window/SceneCollector.h"

#include <cmath>

namespace
{
const char* LitVertexShader = R"(#version 330 core
uniform mat4 uViewProj; uniform mat4 uModel;
in vec3 aPos; in vec3 aNormal;
out vec3 vWorld; out vec3 vNormal;
void main() {
    vec4 World = uModel * vec4(aPos, 1.0);
    vWorld = World.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    gl_Position = uViewProj * World;
})";

const char* LitFragmentShader = R"(#version 330 core
uniform vec4 uColor; uniform vec3 uCamera;
uniform vec3 uSunDir; uniform vec3 uSunColor; uniform vec3 uAmbient;
uniform int uNumLights; uniform vec3 uLightPos[8]; uniform vec3 uLightColor[8]; uniform vec4 uLightSpot[8];
uniform vec4 uLightParams[8];
uniform vec4 uFog; uniform vec4 uFogRange; uniform vec3 uFogColor;
uniform float uEmissive;
in vec3 vWorld; in vec3 vNormal;
out vec4 FragColor;
void main() {
    vec3 N = normalize(vNormal);
    // Both faces are lit alike: the world's handedness flips windings, and culling is off.
    if (dot(N, uCamera - vWorld) < 0.0) N = -N;
    vec3 Light = uAmbient * (0.75 + 0.25 * N.z) + uSunColor * max(dot(N, uSunDir), 0.0);
    // Local lights add light: candelas over the square of the distance in metres, windowed to the
    // attenuation radius, their sum eased so that a lamp brings a surface up to its own colour, never
    // past it to white.
    vec3 Local = vec3(0.0);
    for (int I = 0; I < uNumLights; ++I) {
        vec3 ToLight = uLightPos[I] - vWorld;
        float Dist = length(ToLight);
        vec3 L = ToLight / max(Dist, 0.001);
        float Window = clamp(1.0 - pow(Dist / uLightParams[I].x, 2.0), 0.0, 1.0);
        float Falloff = Window * Window / max(Dist * Dist / 10000.0, 1.0);
        float Cone = 1.0;
        if (uLightParams[I].z > -1.5) {
            float C = dot(-L, uLightSpot[I].xyz);
            Cone = clamp((C - uLightParams[I].z) / max(uLightParams[I].y - uLightParams[I].z, 0.0001), 0.0, 1.0);
        }
        Local += uLightColor[I] * max(dot(N, L), 0.0) * Falloff * Cone;
    }
    Light += vec3(1.0) - exp(-Local);
    vec3 Color = uColor.rgb * (Light + vec3(uEmissive));
    if (uFog.x > 0.0) {
        float Dist = length(vWorld - uCamera);
        if (uFogRange.y <= 0.0 || Dist < uFogRange.y) {
            float Height = max(0.5 * (vWorld.z + uCamera.z) - uFog.z, 0.0);
            float Density = uFog.x * exp(-uFog.y * Height / 1000.0) / 1000.0;
            float Amount = 1.0 - exp(-Density * max(Dist - uFogRange.x, 0.0));
            Color = mix(Color, uFogColor, min(Amount, uFog.w));
        }
    }
    FragColor = vec4(Color, uColor.a);
})";

// The sky behind everything: its colour overhead, lighter towards the horizon by day, veiled by the
// height fog along each view ray (thicker the lower the ray), all of it following the sun.
const char* SkyVertexShader = R"(#version 330 core
in vec2 aPos;
out vec2 vNdc;
void main() { vNdc = aPos; gl_Position = vec4(aPos, 0.0, 1.0); })";

const char* SkyFragmentShader = R"(#version 330 core
uniform vec3 uForward; uniform vec3 uRight; uniform vec3 uUp; uniform vec2 uTanHalf;
uniform vec3 uZenith; uniform vec3 uHorizon;
uniform vec4 uFog; uniform vec3 uFogColor; uniform float uCameraZ;
in vec2 vNdc;
out vec4 FragColor;
void main() {
    vec3 Ray = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
    float Up = Ray.z;
    vec3 Color = mix(uHorizon, uZenith, sqrt(clamp(Up, 0.0, 1.0)));
    if (Up < 0.0) Color = uHorizon;
    if (uFog.x > 0.0) {
        // Optical depth of an exponential height fog along a ray leaving the camera at this slope.
        float Falloff = max(uFog.y / 1000.0, 1e-6);
        float Base = uFog.x / 1000.0 * exp(-Falloff * max(uCameraZ - uFog.z, 0.0));
        float Depth = Base / (Falloff * max(Up, 0.02));
        Color = mix(Color, uFogColor, min(1.0 - exp(-Depth), uFog.w));
    }
    FragColor = vec4(Color, 1.0);
})";

const char* LineVertexShader = R"(#version 330 core
uniform mat4 uViewProj;
in vec3 aPos; in vec4 aColor;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* LineFragmentShader = R"(#version 330 core
in vec4 vColor; out vec4 FragColor;
void main() { FragColor = vColor; })";

void Vec3(FGLProgram& Program, const char* Name, const FVector& V)
{
    GL.Uniform3f(Program.Uniform(Name), float(V.X), float(V.Y), float(V.Z));
}

void Color3(FGLProgram& Program, const char* Name, const FLinearColor& C)
{
    GL.Uniform3f(Program.Uniform(Name), C.R, C.G, C.B);
}
} // namespace

bool FWorldRenderer::Init()
{
    if (!LitProgram.Build(LitVertexShader, LitFragmentShader, {"aPos", "aNormal"})) return false;
    if (!LineProgram.Build(LineVertexShader, LineFragmentShader, {"aPos", "aColor"})) return false;
    if (!SkyProgram.Build(SkyVertexShader, SkyFragmentShader, {"aPos"})) return false;
    const float SkyTriangle[6] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f};
    GL.GenVertexArrays(1, &SkyVao);
    GL.GenBuffers(1, &SkyVbo);
    GL.BindVertexArray(SkyVao);
    GL.BindBuffer(GL_ARRAY_BUFFER, SkyVbo);
    GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(SkyTriangle)), SkyTriangle, GL_STATIC_DRAW);
    GL.EnableVertexAttribArray(0);
    GL.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    TArray<float> Vertices;
    for (int32 I = 0; I < int32(EBasicShape::Num); ++I)
    {
        FShapeMesh::Build(EBasicShape(I), Vertices);
        FShapeBuffer& Buffer = Shapes[I];
        GL.GenVertexArrays(1, &Buffer.Vao);
        GL.GenBuffers(1, &Buffer.Vbo);
        GL.BindVertexArray(Buffer.Vao);
        GL.BindBuffer(GL_ARRAY_BUFFER, Buffer.Vbo);
        GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(Vertices.Num() * sizeof(float)), Vertices.data(), GL_STATIC_DRAW);
        GL.EnableVertexAttribArray(0);
        GL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        GL.EnableVertexAttribArray(1);
        GL.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
        Buffer.NumVertices = Vertices.Num() / 6;
    }
    GL.GenVertexArrays(1, &LineVao);
    GL.GenBuffers(1, &LineVbo);
    GL.BindVertexArray(LineVao);
    GL.BindBuffer(GL_ARRAY_BUFFER, LineVbo);
    GL.EnableVertexAttribArray(0);
    GL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    GL.EnableVertexAttribArray(1);
    GL.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    GL.BindVertexArray(0);
    return true;
}

void FWorldRenderer::Release()
{
    for (FShapeBuffer& Buffer : Shapes)
    {
        if (Buffer.Vbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &Buffer.Vbo);
        if (Buffer.Vao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &Buffer.Vao);
        Buffer = FShapeBuffer();
    }
    if (LineVbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &LineVbo);
    if (LineVao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &LineVao);
    LineVbo = LineVao = 0;
    if (SkyVbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &SkyVbo);
    if (SkyVao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &SkyVao);
    SkyVbo = SkyVao = 0;
    LitProgram.Release();
    LineProgram.Release();
    SkyProgram.Release();
}

void FWorldRenderer::Draw(const FSceneFrame& Frame, int32 Width, int32 Height)
{
    GL.Viewport(0, 0, Width, Height);
    GL.ClearColor(Frame.SkyColor.R, Frame.SkyColor.G, Frame.SkyColor.B, 1.f);
    GL.DepthMask(GL_TRUE);
    GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.Enable(GL_DEPTH_TEST);
    GL.DepthFunc(GL_LEQUAL);
    GL.Disable(GL_CULL_FACE);
    GL.Disable(GL_BLEND);

    const double Aspect = Height > 0 ? double(Width) / Height : 1.0;
    ViewProjection = FGLMatrix::ViewProjection(Frame.View, Aspect, NearPlane, FarPlane);
    DrawSky(Frame, Aspect);
    FGLProgram& P = LitProgram;
    P.Use();
    GL.UniformMatrix4fv(P.Uniform("uViewProj"), 1, GL_FALSE, ViewProjection.M);
    Vec3(P, "uCamera", Frame.View.Location);
    Vec3(P, "uSunDir", Frame.SunDirection.GetSafeNormal());
    Color3(P, "uSunColor", Frame.bHasSun ? Frame.SunColor : FLinearColor(0.f, 0.f, 0.f, 1.f));
    Color3(P, "uAmbient", Frame.Ambient);
    const int32 NumLights = FMath::Min(Frame.LocalLights.Num(), FSceneFrame::MaxLocalLights);
    GL.Uniform1i(P.Uniform("uNumLights"), NumLights);
    static_assert(FSceneFrame::MaxLocalLights == 8, "the lit shader's light arrays hold eight");
    float Pos[3 * FSceneFrame::MaxLocalLights] = {}, Col[3 * FSceneFrame::MaxLocalLights] = {};
    float Spot[4 * FSceneFrame::MaxLocalLights] = {}, Params[4 * FSceneFrame::MaxLocalLights] = {};
    for (int32 I = 0; I < NumLights; ++I)
    {
        const FSceneLocalLight& L = Frame.LocalLights[I];
        Pos[I * 3] = float(L.Position.X), Pos[I * 3 + 1] = float(L.Position.Y), Pos[I * 3 + 2] = float(L.Position.Z);
        Col[I * 3] = L.Color.R, Col[I * 3 + 1] = L.Color.G, Col[I * 3 + 2] = L.Color.B;
        Spot[I * 4] = float(L.Direction.X), Spot[I * 4 + 1] = float(L.Direction.Y), Spot[I * 4 + 2] = float(L.Direction.Z);
        Params[I * 4] = L.Radius, Params[I * 4 + 1] = L.CosInner, Params[I * 4 + 2] = L.CosOuter;
    }
    GL.Uniform3fv(P.Uniform("uLightPos"), FSceneFrame::MaxLocalLights, Pos);
    GL.Uniform3fv(P.Uniform("uLightColor"), FSceneFrame::MaxLocalLights, Col);
    GL.Uniform4fv(P.Uniform("uLightSpot"), FSceneFrame::MaxLocalLights, Spot);
    GL.Uniform4fv(P.Uniform("uLightParams"), FSceneFrame::MaxLocalLights, Params);
    GL.Uniform4f(P.Uniform("uFog"), Frame.FogDensity, Frame.FogHeightFalloff, Frame.FogHeight, Frame.FogMaxOpacity);
    GL.Uniform4f(P.Uniform("uFogRange"), Frame.FogStartDistance, Frame.FogCutoffDistance, 0.f, 0.f);
    Color3(P, "uFogColor", Frame.FogColor);

    const int ModelLocation = P.Uniform("uModel");
    const int ColorLocation = P.Uniform("uColor");
    const int EmissiveLocation = P.Uniform("uEmissive");
    int32 Bound = -1;
    float BoundEmissive = -1.f;
    auto DrawMesh = [&](const FSceneMeshDraw& Mesh, float Opacity)
    {
        const int32 Shape = int32(Mesh.Shape);
        if (Shape != Bound)
        {
            GL.BindVertexArray(Shapes[Shape].Vao);
            Bound = Shape;
        }
        if (Mesh.Emissive != BoundEmissive)
        {
            GL.Uniform1f(EmissiveLocation, Mesh.Emissive);
            BoundEmissive = Mesh.Emissive;
        }
        GL.UniformMatrix4fv(ModelLocation, 1, GL_FALSE, Mesh.Model.M);
        GL.Uniform4f(ColorLocation, Mesh.Color.R, Mesh.Color.G, Mesh.Color.B, Opacity);
        GL.DrawArrays(GL_TRIANGLES, 0, Shapes[Shape].NumVertices);
    };
    Translucent.Reset();
    for (int32 I = 0; I < Frame.Meshes.Num(); ++I)
    {
        const FSceneMeshDraw& Mesh = Frame.Meshes[I];
        if (Mesh.Opacity < 1.f)
        {
            const FVector At(Mesh.Model.M[12], Mesh.Model.M[13], Mesh.Model.M[14]);
            Translucent.Add(TPair<double, int32>{FVector::DistSquared(At, Frame.View.Location), I});
            continue;
        }
        DrawMesh(Mesh, 1.f);
    }
    // Effects over the opaque world, farthest first, blended and leaving the depth as it is.
    if (!Translucent.IsEmpty())
    {
        Translucent.Sort([](const TPair<double, int32>& A, const TPair<double, int32>& B) { return A.Key > B.Key; });
        GL.Enable(GL_BLEND);
        GL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GL.DepthMask(GL_FALSE);
        for (const TPair<double, int32>& Entry : Translucent) DrawMesh(Frame.Meshes[Entry.Value], Frame.Meshes[Entry.Value].Opacity);
        GL.DepthMask(GL_TRUE);
        GL.Disable(GL_BLEND);
    }
    GL.BindVertexArray(0);
    DrawLines(Frame);
}

void FWorldRenderer::DrawSky(const FSceneFrame& Frame, double Aspect)
{
    const FVector Forward = Frame.View.Rotation.RotateVector(FVector(1, 0, 0));
    const FVector Right = Frame.View.Rotation.RotateVector(FVector(0, 1, 0));
    const FVector Up = Frame.View.Rotation.RotateVector(FVector(0, 0, 1));
    const double TanHalf = std::tan(FMath::DegreesToRadians(FMath::Clamp(double(Frame.View.FOV), 1.0, 179.0)) * 0.5);
    // By day the horizon is paler than the sky overhead; at night the two are one dark colour.
    const float Day = FSceneCollector::DaylightForSun(Frame.SunElevation);
    const FLinearColor& Zenith = Frame.SkyColor;
    FLinearColor Horizon(Zenith.R + (0.85f * Zenith.G + 0.2f - Zenith.R) * 0.45f * Day, Zenith.G + (0.92f - Zenith.G) * 0.35f * Day,
                         Zenith.B + (0.95f - Zenith.B) * 0.3f * Day, 1.f);
    GL.Disable(GL_DEPTH_TEST);
    GL.DepthMask(GL_FALSE);
    FGLProgram& P = SkyProgram;
    P.Use();
    // The horizontal field of view spans the width (the projection's convention).
    Vec3(P, "uForward", Forward);
    Vec3(P, "uRight", Right);
    Vec3(P, "uUp", Up);
    GL.Uniform2f(P.Uniform("uTanHalf"), float(TanHalf), float(TanHalf / FMath::Max(Aspect, 1e-3)));
    Color3(P, "uZenith", Zenith);
    Color3(P, "uHorizon", Horizon);
    GL.Uniform4f(P.Uniform("uFog"), Frame.FogDensity, Frame.FogHeightFalloff, Frame.FogHeight, Frame.FogMaxOpacity);
    Color3(P, "uFogColor", Frame.FogColor);
    GL.Uniform1f(P.Uniform("uCameraZ"), float(Frame.View.Location.Z));
    GL.BindVertexArray(SkyVao);
    GL.DrawArrays(GL_TRIANGLES, 0, 3);
    GL.BindVertexArray(0);
    GL.DepthMask(GL_TRUE);
    GL.Enable(GL_DEPTH_TEST);
}

void FWorldRenderer::DrawLines(const FSceneFrame& Frame)
{
    if (Frame.Lines.IsEmpty()) return;
    TArray<float> Data;
    Data.Reserve(Frame.Lines.Num() * 14);
    for (const FSceneLine& Line : Frame.Lines)
        for (const FVector& P : {Line.A, Line.B})
        {
            const float V[7] = {float(P.X), float(P.Y), float(P.Z), Line.Color.R, Line.Color.G, Line.Color.B, Line.Color.A};
            Data.insert(Data.end(), V, V + 7);
        }
    LineProgram.Use();
    GL.UniformMatrix4fv(LineProgram.Uniform("uViewProj"), 1, GL_FALSE, ViewProjection.M);
    GL.BindVertexArray(LineVao);
    GL.BindBuffer(GL_ARRAY_BUFFER, LineVbo);
    GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(Data.Num() * sizeof(float)), Data.data(), GL_STREAM_DRAW);
    GL.DrawArrays(GL_LINES, 0, GLsizei(Data.Num() / 7));
    GL.BindVertexArray(0);
}
