/*
 * Renders one frame of a scene with OpenGL, going from a list of meshes to instanced draw calls.
 * Init builds the programs, vertex arrays and shadow target that Draw relies on, so it must have
 * succeeded, with the same context current, before the first frame. Draw sorts the meshes into
 * opaque, shadow-casting and translucent lists, packs their instance records into one shared
 * buffer, then runs the passes in a fixed order: shadow map, depth pre-pass, sky, shading,
 * translucent, debug lines. Batches refer to the shared buffer by start index, so it is filled
 * completely before anything is drawn. Section geometry is uploaded the first time it is drawn,
 * while the basic shapes are uploaded by Init.
 */
#include "Engine/Window/WorldRenderer.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Window/GLFunctions.h"
#include "Engine/Window/MeshGeometryCache.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Window/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace
{
// Every mesh draws instanced: its vertices (position, normal, texture coordinates) and, per instance, its
// model matrix, colour (alpha: opacity), glow and the local lights that reach it (how many, and their
// indices three bits each, lowest first). The depth pre-pass runs the same vertex program, so its depths
// are the shading pass's to the bit.
const char* LitVertexShader = R"(#version 330 core
uniform mat4 uViewProj; uniform mat4 uShadowMatrix;
in vec3 aPos; in vec3 aNormal; in vec2 aUV;
in vec4 aModel0; in vec4 aModel1; in vec4 aModel2; in vec4 aModel3; in vec4 aColor; in vec4 aParams;
out vec3 vWorld; out vec3 vNormal; out vec2 vUV; out vec4 vColor; out float vEmissive; out vec3 vShadow;
flat out int vLightCount; flat out int vLightList;
invariant gl_Position;
void main() {
    mat4 Model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 World = Model * vec4(aPos, 1.0);
    vWorld = World.xyz;
    // The cofactor matrix turns normals as the inverse transpose does, up to a scale the fragment removes.
    vec3 X = Model[0].xyz, Y = Model[1].xyz, Z = Model[2].xyz;
    vNormal = mat3(cross(Y, Z), cross(Z, X), cross(X, Y)) * aNormal;
    // A shape with no texture coordinates of its own (the ground's plane) tiles its texture in world space.
    vUV = aParams.y > 0.0 ? World.xy / aParams.y : aUV; vColor = aColor; vEmissive = aParams.x;
    vShadow = (uShadowMatrix * World).xyz * 0.5 + 0.5;
    vLightCount = int(aParams.z + 0.5); vLightList = int(aParams.w + 0.5);
    gl_Position = uViewProj * World;
})";

const char* LitFragmentShader = R"(#version 330 core
uniform vec3 uCamera;
uniform vec3 uSunDir; uniform vec3 uSunColor; uniform vec3 uAmbient;
uniform vec3 uLightPos[8]; uniform vec3 uLightColor[8]; uniform vec4 uLightSpot[8];
uniform vec4 uLightParams[8];
uniform vec4 uFog; uniform vec4 uFogRange; uniform vec3 uFogColor;
uniform sampler2D uTexture; uniform int uHasTexture;
uniform sampler2DShadow uShadowMap; uniform int uShadowOn;
in vec3 vWorld; in vec3 vNormal; in vec2 vUV; in vec4 vColor; in float vEmissive; in vec3 vShadow;
flat in int vLightCount; flat in int vLightList;
out vec4 FragColor;
void main() {
    vec3 N = normalize(vNormal);
    // Both faces are lit alike: the world's handedness flips windings, and culling is off.
    if (dot(N, uCamera - vWorld) < 0.0) N = -N;
    float Sun = max(dot(N, uSunDir), 0.0);
    if (uShadowOn != 0 && Sun > 0.0 && all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        Sun *= 0.4 + 0.6 * texture(uShadowMap, vShadow);  // light from the sky and the ground still reaches a shadow
    vec3 Light = uAmbient * (0.75 + 0.25 * N.z) + uSunColor * Sun;
    // Local lights add light: candelas over the square of the distance in metres, windowed to the
    // attenuation radius, their sum eased so that a lamp brings a surface up to its own colour, never
    // past it to white. Only the lights whose reach touches the mesh are looked at: the others add nothing
    // (and the software rasterizer would work out every light for every pixel).
    vec3 Local = vec3(0.0);
    for (int K = 0; K < vLightCount; ++K) {
        int I = (vLightList >> (3 * K)) & 7;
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
    vec3 Base = vColor.rgb;
    if (uHasTexture != 0) Base *= texture(uTexture, vUV).rgb;
    vec3 Color = Base * (Light + vec3(vEmissive));
    if (uFog.x > 0.0) {
        float Dist = length(vWorld - uCamera);
        if (uFogRange.y <= 0.0 || Dist < uFogRange.y) {
            float Height = max(0.5 * (vWorld.z + uCamera.z) - uFog.z, 0.0);
            float Density = uFog.x * exp(-uFog.y * Height / 1000.0) / 1000.0;
            float Amount = 1.0 - exp(-Density * max(Dist - uFogRange.x, 0.0));
            Color = mix(Color, uFogColor, min(Amount, uFog.w));
        }
    }
    FragColor = vec4(Color, vColor.a);
})";

// The sun's depth picture of the shadow casters round the camera.
const char* DepthVertexShader = R"(#version 330 core
uniform mat4 uShadowMatrix;
in vec3 aPos; in vec3 aNormal; in vec2 aUV;
in vec4 aModel0; in vec4 aModel1; in vec4 aModel2; in vec4 aModel3;
void main() { gl_Position = uShadowMatrix * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0)); })";

// Writes depth only: the shadow map, and the view's depth pre-pass.
const char* DepthFragmentShader = R"(#version 330 core
void main() {})";

// The sky behind everything: its colour overhead, lighter towards the horizon by day, veiled by the
// height fog along each view ray (thicker the lower the ray), all of it following the sun.
const char* SkyVertexShader = R"(#version 330 core
in vec2 aPos;
out vec2 vNdc;
void main() { vNdc = aPos; gl_Position = vec4(aPos, 1.0, 1.0); })";

// The square root makes the colour leave the horizon quickly: a ray with Up = 0.25 is already
// halfway to the zenith colour. Looking straight up, the fog depth is Base / Falloff; lower rays
// divide by their slope, and the floor of 0.02 limits them to fifty times that, which also keeps
// level and downward rays from dividing by zero or less. The 1e-6 floor does the same job for a
// fog with no height falloff. uFog.w caps the veil as it does on meshes.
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

// Line vertices are already in world space, so there is no model matrix; their colour goes through
// without light or fog.
const char* LineVertexShader = R"(#version 330 core
uniform mat4 uViewProj;
in vec3 aPos; in vec4 aColor;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* LineFragmentShader = R"(#version 330 core
in vec4 vColor; out vec4 FragColor;
void main() { FragColor = vColor; })";

// Sets a uniform on whichever program is in use, because glUniform calls act on the current
// program and not on the one passed here. Call Program.Use() first.
void Vec3(FGLProgram& Program, const char* Name, const FVector& V)
{
    GL.Uniform3f(Program.Uniform(Name), float(V.X), float(V.Y), float(V.Z));
}

// As with Vec3, the program must be in use. Alpha is dropped, since the shaders take these colours
// as vec3.
void Color3(FGLProgram& Program, const char* Name, const FLinearColor& C)
{
    GL.Uniform3f(Program.Uniform(Name), C.R, C.G, C.B);
}
} // namespace

// Stops at the first program that fails to build and returns false, before any buffer or texture
// has been created. An incomplete shadow framebuffer does not count as failure: it only clears
// bShadowsWork.
bool FWorldRenderer::Init()
{
    // The three mesh programs share this list so that the same vertex arrays serve all of them.
    // The setup code addresses attributes by number, with position, normal and texture coordinates
    // as 0, 1 and 2 and the six per-instance vectors after them, so the order here must stay in
    // step with it.
    const TArray<const char*> Attributes = {"aPos", "aNormal", "aUV", "aModel0", "aModel1", "aModel2", "aModel3", "aColor", "aParams"};
    if (!LitProgram.Build(LitVertexShader, LitFragmentShader, Attributes)) return false;
    if (!DepthProgram.Build(DepthVertexShader, DepthFragmentShader, Attributes)) return false;
    if (!PrepassProgram.Build(LitVertexShader, DepthFragmentShader, Attributes)) return false;
    if (!LineProgram.Build(LineVertexShader, LineFragmentShader, {"aPos", "aColor"})) return false;
    if (!SkyProgram.Build(SkyVertexShader, SkyFragmentShader, {"aPos"})) return false;
    // One triangle larger than the screen covers it without a diagonal seam: its long edge runs
    // along x + y = 2 and just touches the corner (1, 1).
    const float SkyTriangle[6] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f};
    GL.GenVertexArrays(1, &SkyVao);
    GL.GenBuffers(1, &SkyVbo);
    GL.BindVertexArray(SkyVao);
    GL.BindBuffer(GL_ARRAY_BUFFER, SkyVbo);
    GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(SkyTriangle)), SkyTriangle, GL_STATIC_DRAW);
    GL.EnableVertexAttribArray(0);
    GL.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Only the name is made here; Draw refills the buffer with every frame's instances.
    GL.GenBuffers(1, &InstanceVbo);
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
        // Shapes carry six floats a vertex, position then normal. Attribute 2 is left disabled
        // because the instance record tells the shader to derive a shape's texture coordinates
        // from world position.
        GL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        GL.EnableVertexAttribArray(1);
        GL.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
        // Must run while this shape's vertex array is bound, since the enables and divisors are
        // stored in it.
        EnableInstanceAttributes();
        Buffer.NumVertices = Vertices.Num() / 6;
    }
    // Line vertices are seven floats: three of position and four of colour. The buffer stays empty
    // until DrawLines fills it.
    GL.GenVertexArrays(1, &LineVao);
    GL.GenBuffers(1, &LineVbo);
    GL.BindVertexArray(LineVao);
    GL.BindBuffer(GL_ARRAY_BUFFER, LineVbo);
    GL.EnableVertexAttribArray(0);
    GL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    GL.EnableVertexAttribArray(1);
    GL.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    GL.BindVertexArray(0);

    // The sun's shadow map: depth only, compared as it is sampled, lit outside its square.
    GL.GenTextures(1, &ShadowTexture);
    GL.BindTexture(GL_TEXTURE_2D, ShadowTexture);
    GL.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The lit shader reads this texture through a sampler2DShadow, which has defined results only
    // with comparison switched on. A lookup returns how far the point passes the test of being no
    // deeper than the stored depth, so 1 means lit.
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GL.GenFramebuffers(1, &ShadowFramebuffer);
    GL.BindFramebuffer(GL_FRAMEBUFFER, ShadowFramebuffer);
    GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
    // The framebuffer has no colour attachment, so its draw and read buffers are turned off;
    // otherwise it would not count as complete. The setting belongs to this framebuffer and leaves
    // the window's alone.
    GL.DrawBuffer(GL_NONE);
    GL.ReadBuffer(GL_NONE);
    // Draw checks this flag and goes without shadows if the driver refuses the depth-only target.
    bShadowsWork = GL.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GL.BindFramebuffer(GL_FRAMEBUFFER, 0);
    GL.BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Each delete is guarded by its handle and by its function pointer, so this can run when Init
// never got that far or the GL functions were never loaded. Handles are cleared afterwards, so a
// second call does not delete the same names again.
void FWorldRenderer::Release()
{
    for (FShapeBuffer& Buffer : Shapes)
    {
        if (Buffer.Vbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &Buffer.Vbo);
        if (Buffer.Vao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &Buffer.Vao);
        Buffer = FShapeBuffer();
    }
    // A loaded DeleteBuffers stands for a loaded GL here. The two caches are shared singletons, so
    // their GPU copies go for every user, not just this renderer.
    if (GL.DeleteBuffers)
    {
        FMeshGeometryCache::Get().ReleaseGpu();
        FTextureCache::Get().ReleaseGpu();
    }
    if (InstanceVbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &InstanceVbo);
    InstanceVbo = 0;
    if (ShadowFramebuffer && GL.DeleteFramebuffers) GL.DeleteFramebuffers(1, &ShadowFramebuffer);
    if (ShadowTexture && GL.DeleteTextures) GL.DeleteTextures(1, &ShadowTexture);
    ShadowFramebuffer = ShadowTexture = 0;
    if (LineVbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &LineVbo);
    if (LineVao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &LineVao);
    LineVbo = LineVao = 0;
    if (SkyVbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &SkyVbo);
    if (SkyVao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &SkyVao);
    SkyVbo = SkyVao = 0;
    LitProgram.Release();
    DepthProgram.Release();
    LineProgram.Release();
    SkyProgram.Release();
}

// Acts on the vertex array bound at the time. Only the enables and the divisor are set here; the
// pointers depend on where a batch starts, so DrawBatches sets them before each draw.
void FWorldRenderer::EnableInstanceAttributes()
{
    for (GLuint I = FirstInstanceAttribute; I < FirstInstanceAttribute + 6; ++I)
    {
        GL.EnableVertexAttribArray(I);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        GL.VertexAttribDivisor(I, 1);
    }
}

// Returns the vertex array to bind and the vertex count to draw. A mesh without a section uses one
// of the basic shapes.
unsigned FWorldRenderer::GeometryVao(const FSceneMeshDraw& Mesh, int32& OutVertices)
{
    if (!Mesh.Section)
    {
        const FShapeBuffer& Shape = Shapes[int32(Mesh.Shape)];
        OutVertices = Shape.NumVertices;
        return Shape.Vao;
    }
    const FMeshSection& Section = *Mesh.Section;
    OutVertices = Section.NumVertices();
    // A section is uploaded on first use and its handles are kept in the section itself, so later
    // frames skip this block. While Vao is set, changes to Section.Vertices do not reach the GPU.
    // The block leaves the section's own buffer bound to GL_ARRAY_BUFFER, so callers must bind
    // theirs afterwards.
    if (!Section.Vao)
    {
        GL.GenVertexArrays(1, &Section.Vao);
        GL.GenBuffers(1, &Section.Vbo);
        GL.BindVertexArray(Section.Vao);
        GL.BindBuffer(GL_ARRAY_BUFFER, Section.Vbo);
        GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(Section.Vertices.Num() * sizeof(float)), Section.Vertices.data(), GL_STATIC_DRAW);
        // Section vertices are interleaved: position at float 0, normal at 3, texture coordinates
        // at 6.
        const GLsizei Stride = FMeshGeometry::FloatsPerVertex * sizeof(float);
        GL.EnableVertexAttribArray(0);
        GL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, nullptr);
        GL.EnableVertexAttribArray(1);
        GL.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        GL.EnableVertexAttribArray(2);
        GL.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        EnableInstanceAttributes();
    }
    return Section.Vao;
}

// Looks up the texture a mesh is drawn with and draws nothing itself. The mesh's own texture wins
// over the file named by its section; 0 means untextured, which turns off uHasTexture.
unsigned FWorldRenderer::DrawTexture(const FSceneMeshDraw& Mesh)
{
    if (Mesh.Texture) return FTextureCache::Get().Find(Mesh.Texture);
    return Mesh.Section && !Mesh.Section->TextureFile.IsEmpty() ? FTextureCache::Get().Find(Mesh.Section->TextureFile) : 0;
}

// Appends one record of 24 floats, laid out as the six vec4 attributes from aModel0 to aParams.
// Opacity is passed in rather than read from the mesh, so the opaque and caster lists can write 1.
void FWorldRenderer::AddInstance(const FSceneFrame& Frame, const FSceneMeshDraw& Mesh, float Opacity)
{
    // V points into the array's storage, so nothing may add to InstanceData until the record is
    // filled.
    float* V = &InstanceData.AddDefaulted_GetRef().V[0];
    for (int32 I = 0; I < 16; ++I) V[I] = Mesh.Model.M[I];
    V[16] = Mesh.Color.R, V[17] = Mesh.Color.G, V[18] = Mesh.Color.B, V[19] = Opacity;
    // For basic shapes, one texture repeat spans 800 world units: a point at X = 1600 gets U = 2.
    // Zero makes the shader use the section's own coordinates.
    V[20] = Mesh.Emissive, V[21] = Mesh.Section ? 0.f : 800.f;
    int32 Count = 0, List = 0;
    ReachingLights(Frame, Mesh, Count, List);
    // Eight lights at three bits each need 24 bits, which a float still holds exactly, so the
    // shader recovers the list without loss.
    V[22] = float(Count), V[23] = float(List);
}

// Tests each light's sphere against the mesh's bounding sphere. With a light radius of 500 and
// bounds of 100, Reach is 601, so a mesh centred 600 away is lit and one at 601 is not. If lights
// 1 and 4 pass, the list becomes 1 | (4 << 3) = 33 with a count of 2. The count is needed because
// light 0 adds no bits to the list.
void FWorldRenderer::ReachingLights(const FSceneFrame& Frame, const FSceneMeshDraw& Mesh, int32& OutCount, int32& OutList)
{
    OutCount = OutList = 0;
    const int32 NumLights = FMath::Min(Frame.LocalLights.Num(), FSceneFrame::MaxLocalLights);
    for (int32 I = 0; I < NumLights; ++I)
    {
        // A light lights nothing at or past its radius; a centimetre to spare for rounding.
        const FSceneLocalLight& Light = Frame.LocalLights[I];
        const double Reach = double(Light.Radius) + Mesh.BoundsRadius + 1.0;
        if (FVector::DistSquared(Light.Position, Mesh.BoundsCenter) >= Reach * Reach) continue;
        OutList |= I << (3 * OutCount);
        ++OutCount;
    }
}

// Merges only neighbours, so Order must already have equal geometry and texture side by side. Out
// is emptied but InstanceData is not, which lets several batch lists share one buffer. Starting
// with an empty buffer, two meshes of one kind followed by one of another give a batch with start
// 0 and count 2, then one with start 2 and count 1.
void FWorldRenderer::BuildBatches(const FSceneFrame& Frame, const TArray<int32>& Order, TArray<FBatch>& Out)
{
    Out.Reset();
    for (int32 Index : Order)
    {
        const FSceneMeshDraw& Mesh = Frame.Meshes[Index];
        // The address of the section or of the shape's buffer serves purely as an identity to
        // compare; it is not read through.
        const void* Geometry = Mesh.Section ? static_cast<const void*>(Mesh.Section) : static_cast<const void*>(&Shapes[int32(Mesh.Shape)]);
        const unsigned Texture = Keys[Index];
        if (Out.IsEmpty() || Out.Last().Geometry != Geometry || Out.Last().Texture != Texture)
            Out.Add(FBatch{Geometry, Texture, Index, InstanceData.Num(), 0});
        AddInstance(Frame, Mesh, 1.f);
        ++Out.Last().Count;
    }
}

// Draws with whichever program is in use. Depth-only passes give -1 as the location, which skips
// all texture work; the lit pass gives its uHasTexture location.
void FWorldRenderer::DrawBatches(const FSceneFrame& Frame, const TArray<FBatch>& Batches, int HasTextureLocation)
{
    // No texture is known to be bound yet. Starting from a value other than 0 makes an untextured
    // first batch set uHasTexture to 0 instead of inheriting the last value.
    unsigned BoundTexture = ~0u;
    for (const FBatch& Batch : Batches)
    {
        int32 NumVertices = 0;
        // GeometryVao may upload a section and leave that section's buffer bound, so InstanceVbo
        // has to be bound after it. The pointers below take whatever buffer is bound at that
        // moment.
        GL.BindVertexArray(GeometryVao(Frame.Meshes[Batch.First], NumVertices));
        GL.BindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
        const GLsizei Stride = sizeof(FInstance);
        // Each batch points the instance attributes at its own first record, since a plain
        // instanced draw counts instances from zero. With 96-byte records, a batch starting at 2
        // reads its second vector from byte 2 * 96 + 16 = 208.
        for (GLuint I = 0; I < 6; ++I)
            GL.VertexAttribPointer(FirstInstanceAttribute + I, 4, GL_FLOAT, GL_FALSE, Stride,
                                   reinterpret_cast<const void*>(size_t(Batch.Start) * sizeof(FInstance) + I * 4 * sizeof(float)));
        if (HasTextureLocation >= 0 && Batch.Texture != BoundTexture)
        {
            GL.ActiveTexture(GL_TEXTURE0);
            GL.BindTexture(GL_TEXTURE_2D, Batch.Texture);
            GL.Uniform1i(HasTextureLocation, Batch.Texture ? 1 : 0);
            BoundTexture = Batch.Texture;
        }
        GL.DrawArraysInstanced(GL_TRIANGLES, 0, NumVertices, Batch.Count);
    }
}

void FWorldRenderer::Draw(const FSceneFrame& Frame, int32 Width, int32 Height)
{
    // A window of zero height gets a square aspect instead of a division by zero.
    const double Aspect = Height > 0 ? double(Width) / Height : 1.0;
    ViewProjection = FGLMatrix::ViewProjection(Frame.View, Aspect, NearPlane, FarPlane);

    // What the camera sees (a sphere round each mesh against the view's cone), what it sees through
    // (blended, farthest first), and what casts a shadow into the square round the camera.
    const FVector Camera = Frame.View.Location;
    const FVector Forward = Frame.View.Rotation.RotateVector(FVector(1, 0, 0));
    const FVector Right = Frame.View.Rotation.RotateVector(FVector(0, 1, 0));
    const FVector Up = Frame.View.Rotation.RotateVector(FVector(0, 0, 1));
    // The field of view spans the width, so the vertical tangent follows from the aspect: 90
    // degrees at 16:9 gives TanX = 1 and TanY = 0.5625. The clamp keeps the tangent finite and
    // above zero.
    const double TanX = std::tan(FMath::DegreesToRadians(FMath::Clamp(double(Frame.View.FOV), 1.0, 179.0)) * 0.5);
    const double TanY = TanX / FMath::Max(Aspect, 1e-3);
    // A sphere touches a slanted view plane sooner than its radius measured sideways suggests; the
    // factor 1 / cos, written as sqrt(1 + tan * tan), corrects for that.
    const double SecX = std::sqrt(1.0 + TanX * TanX), SecY = std::sqrt(1.0 + TanY * TanY);
    // For a unit direction, 0.05 is a sun about three degrees above the horizon; below that no
    // shadows are drawn.
    const bool bShadows = bShadowsWork && Frame.bHasSun && Frame.bSunShadows && Frame.SunDirection.Z > 0.05;
    FVector FlatForward(Forward.X, Forward.Y, 0.0);
    // A camera looking straight up or down has no heading on the ground, so world X stands in for
    // it.
    FlatForward = FlatForward.IsNearlyZero() ? FVector(1, 0, 0) : FlatForward.GetSafeNormal();
    // Shifting the square ahead by 0.6 of its half width spends more of the map on what lies in
    // front of the camera than behind it. The centre also drops by half the camera's height above
    // zero: a camera at Z = 1000 lowers it by 500.
    const FVector ShadowCenter = Camera + FlatForward * (ShadowHalfWidth * 0.6) - FVector(0, 0, FMath::Max(Camera.Z, 0.0) * 0.5);
    const FVector SunForward = -Frame.SunDirection.GetSafeNormal();
    // The last argument is the width of one shadow texel in world units.
    ShadowMatrix = FGLMatrix::Orthographic(SunForward, ShadowCenter, ShadowHalfWidth, ShadowHalfDepth, 2.0 * ShadowHalfWidth / ShadowMapSize);

    Opaque.Reset();
    Casters.Reset();
    Translucent.Reset();
    Keys.SetNum(Frame.Meshes.Num());
    // Both arrays are indexed like Frame.Meshes. Nearness is written only for opaque meshes in
    // view, so other entries may hold an earlier frame's value; only the sorting of Opaque and its
    // batches may read it.
    Nearness.SetNum(Frame.Meshes.Num());
    for (int32 I = 0; I < Frame.Meshes.Num(); ++I)
    {
        const FSceneMeshDraw& Mesh = Frame.Meshes[I];
        const FVector To = Mesh.BoundsCenter - Camera;
        const double R = Mesh.BoundsRadius;
        const double Depth = FVector::DotProduct(To, Forward);
        // Errs on the side of keeping a mesh. With TanX = 1, a sphere of radius 100 at depth 500
        // counts as seen up to 500 + 141 = 641 units to the side.
        const bool bSeen = Depth > -R && std::abs(FVector::DotProduct(To, Right)) <= Depth * TanX + R * SecX &&
                           std::abs(FVector::DotProduct(To, Up)) <= Depth * TanY + R * SecY;
        // Textures are looked up only for meshes that may be drawn in some pass. The key of any
        // other mesh is 0 and goes unread.
        Keys[I] = bSeen || (bShadows && Mesh.bCastShadow && Mesh.Opacity >= 1.f) ? DrawTexture(Mesh) : 0u;
        if (Mesh.Opacity < 1.f)
        {
            // Squared distance sorts the same as distance and saves a square root. Translucent
            // meshes leave the loop here, so they cast no shadow.
            if (bSeen) Translucent.Add(TPair<double, int32>{FVector::DistSquared(Mesh.BoundsCenter, Camera), I});
            continue;
        }
        if (bSeen)
        {
            Opaque.Add(I);
            // Distance to the near side of the bounds, or 0 when the camera is inside them.
            Nearness[I] = float(FMath::Max(To.Size() - R, 0.0));
        }
        // The ground, the backdrop and long road pieces are wider than the shadow square: flat under the
        // sun, they cast nothing the square would show.
        if (bShadows && Mesh.bCastShadow && R < ShadowHalfWidth)
        {
            // In the shadow matrix's space the square runs from -1 to 1, so the radius is scaled
            // by the half width: a mesh a quarter of that wide may be centred as far out as 1.25
            // and still reach in.
            const FVector L = ShadowMatrix.TransformPoint(Mesh.BoundsCenter);
            const double Margin = R / ShadowHalfWidth;
            if (std::abs(L.X) <= 1.0 + Margin && std::abs(L.Y) <= 1.0 + Margin) Casters.Add(I);
        }
    }
    // Which of two meshes a batch draws first: by the batch (section or shape, then material key), -1, 0 or 1.
    auto BatchOrder = [this, &Frame](int32 A, int32 B)
    {
        const FSceneMeshDraw& MA = Frame.Meshes[A];
        const FSceneMeshDraw& MB = Frame.Meshes[B];
        // Sections compare by address and shapes by their small number plus one. The order this
        // gives has no meaning beyond bringing equal geometry together.
        const uintptr_t GA = MA.Section ? uintptr_t(MA.Section) : uintptr_t(MA.Shape) + 1;
        const uintptr_t GB = MB.Section ? uintptr_t(MB.Section) : uintptr_t(MB.Shape) + 1;
        if (GA != GB) return GA < GB ? -1 : 1;
        if (Keys[A] != Keys[B]) return Keys[A] < Keys[B] ? -1 : 1;
        return 0;
    };
    auto ByBatch = [&BatchOrder](int32 A, int32 B)
    {
        const int Order = BatchOrder(A, B);
        // The index settles ties, so casters of one batch keep the frame's order.
        return Order != 0 ? Order < 0 : A < B;
    };
    // The view's meshes nearest first within each batch, and the batches by their nearest mesh: what is
    // drawn first hides what lies behind it from the depth test.
    auto ByBatchNearestFirst = [this, &BatchOrder](int32 A, int32 B)
    {
        const int Order = BatchOrder(A, B);
        if (Order != 0) return Order < 0;
        if (Nearness[A] != Nearness[B]) return Nearness[A] < Nearness[B];
        return A < B;
    };
    std::sort(Opaque.begin(), Opaque.end(), ByBatchNearestFirst);
    std::sort(Casters.begin(), Casters.end(), ByBatch);
    // Blending depends on order: what lies behind must already be in the picture when a nearer
    // surface is laid over it.
    Translucent.Sort([](const TPair<double, int32>& A, const TPair<double, int32>& B) { return A.Key > B.Key; });

    // From here the buffer fills in three runs: opaque, casters, translucent. A mesh that is both
    // seen and casting gets a record in each of the first two.
    InstanceData.Reset();
    BuildBatches(Frame, Opaque, OpaqueBatches);
    // Meshes were sorted nearest first within a batch, so First is the batch's nearest. Only the
    // batch entries move; their instance records stay put and are still found through Start.
    std::stable_sort(OpaqueBatches.begin(), OpaqueBatches.end(),
                     [this](const FBatch& A, const FBatch& B) { return Nearness[A.First] < Nearness[B.First]; });
    BuildBatches(Frame, Casters, CasterBatches);
    // Translucent entry K has its record at TranslucentStart + K, which the blended pass below
    // counts on.
    const int32 TranslucentStart = InstanceData.Num();
    for (const TPair<double, int32>& Entry : Translucent) AddInstance(Frame, Frame.Meshes[Entry.Value], Frame.Meshes[Entry.Value].Opacity);
    GL.BindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(InstanceData.Num() * sizeof(FInstance)), InstanceData.data(), GL_STREAM_DRAW);

    GL.Disable(GL_CULL_FACE);
    GL.Disable(GL_BLEND);
    if (bShadows && !CasterBatches.IsEmpty())
    {
        GL.BindFramebuffer(GL_FRAMEBUFFER, ShadowFramebuffer);
        GL.Viewport(0, 0, ShadowMapSize, ShadowMapSize);
        // Clearing depth obeys the depth mask, so writes must be on before the clear.
        GL.DepthMask(GL_TRUE);
        GL.Enable(GL_DEPTH_TEST);
        GL.DepthFunc(GL_LEQUAL);
        GL.Clear(GL_DEPTH_BUFFER_BIT);
        GL.Enable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the sun, so that rounding does not make lit
        // surfaces shadow themselves. It is switched off again before the view's own passes, whose
        // depths must match exactly.
        GL.PolygonOffset(2.f, 4.f);
        DepthProgram.Use();
        GL.UniformMatrix4fv(DepthProgram.Uniform("uShadowMatrix"), 1, GL_FALSE, ShadowMatrix.M);
        DrawBatches(Frame, CasterBatches, -1);
        GL.Disable(GL_POLYGON_OFFSET_FILL);
        GL.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GL.Viewport(0, 0, Width, Height);
    GL.ClearColor(Frame.SkyColor.R, Frame.SkyColor.G, Frame.SkyColor.B, 1.f);
    GL.DepthMask(GL_TRUE);
    GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL.Enable(GL_DEPTH_TEST);
    // Less-or-equal is essential, not just less: the shading pass draws at the very depths the
    // pre-pass stored, and the sky sits at depth 1, the value the buffer was just cleared to.
    GL.DepthFunc(GL_LEQUAL);
    FGLProgram& P = LitProgram;
    P.Use();
    GL.UniformMatrix4fv(P.Uniform("uViewProj"), 1, GL_FALSE, ViewProjection.M);
    GL.UniformMatrix4fv(P.Uniform("uShadowMatrix"), 1, GL_FALSE, ShadowMatrix.M);
    // With no casters the shadow pass is skipped and the map keeps what an earlier frame left in
    // it, so the shader is told not to look.
    GL.Uniform1i(P.Uniform("uShadowOn"), bShadows && !CasterBatches.IsEmpty() ? 1 : 0);
    GL.Uniform1i(P.Uniform("uTexture"), 0);
    // The colour texture and the shadow map need separate units, because samplers of different
    // types may not share one in a draw.
    GL.Uniform1i(P.Uniform("uShadowMap"), 1);
    GL.ActiveTexture(GL_TEXTURE1);
    GL.BindTexture(GL_TEXTURE_2D, ShadowTexture);
    GL.ActiveTexture(GL_TEXTURE0);
    Vec3(P, "uCamera", Frame.View.Location);
    Vec3(P, "uSunDir", Frame.SunDirection.GetSafeNormal());
    // Without a sun its colour is black, which removes the sun term without a separate shader
    // switch.
    Color3(P, "uSunColor", Frame.bHasSun ? Frame.SunColor : FLinearColor(0.f, 0.f, 0.f, 1.f));
    Color3(P, "uAmbient", Frame.Ambient);
    // The same limit and order as in ReachingLights, so the indices packed into each instance
    // match these uniform arrays.
    const int32 NumLights = FMath::Min(Frame.LocalLights.Num(), FSceneFrame::MaxLocalLights);
    static_assert(FSceneFrame::MaxLocalLights == 8, "the lit shader's light arrays and each instance's light list hold eight");
    // Whole arrays are uploaded with unused slots at zero; no instance's list names a slot at or
    // past NumLights.
    float Pos[3 * FSceneFrame::MaxLocalLights] = {}, Col[3 * FSceneFrame::MaxLocalLights] = {};
    float Spot[4 * FSceneFrame::MaxLocalLights] = {}, Params[4 * FSceneFrame::MaxLocalLights] = {};
    for (int32 I = 0; I < NumLights; ++I)
    {
        const FSceneLocalLight& L = Frame.LocalLights[I];
        Pos[I * 3] = float(L.Position.X), Pos[I * 3 + 1] = float(L.Position.Y), Pos[I * 3 + 2] = float(L.Position.Z);
        Col[I * 3] = L.Color.R, Col[I * 3 + 1] = L.Color.G, Col[I * 3 + 2] = L.Color.B;
        Spot[I * 4] = float(L.Direction.X), Spot[I * 4 + 1] = float(L.Direction.Y), Spot[I * 4 + 2] = float(L.Direction.Z);
        // These become x, y and z of uLightParams; the fourth component stays zero and the shader
        // does not read it.
        Params[I * 4] = L.Radius, Params[I * 4 + 1] = L.CosInner, Params[I * 4 + 2] = L.CosOuter;
    }
    GL.Uniform3fv(P.Uniform("uLightPos"), FSceneFrame::MaxLocalLights, Pos);
    GL.Uniform3fv(P.Uniform("uLightColor"), FSceneFrame::MaxLocalLights, Col);
    GL.Uniform4fv(P.Uniform("uLightSpot"), FSceneFrame::MaxLocalLights, Spot);
    GL.Uniform4fv(P.Uniform("uLightParams"), FSceneFrame::MaxLocalLights, Params);
    GL.Uniform4f(P.Uniform("uFog"), Frame.FogDensity, Frame.FogHeightFalloff, Frame.FogHeight, Frame.FogMaxOpacity);
    GL.Uniform4f(P.Uniform("uFogRange"), Frame.FogStartDistance, Frame.FogCutoffDistance, 0.f, 0.f);
    Color3(P, "uFogColor", Frame.FogColor);
    const int HasTexture = P.Uniform("uHasTexture");
    // Depth first, then colour. The lit vertex program with a fragment program that does nothing writes
    // the nearest depth of every pixel with its colour masked (the software rasterizer would otherwise
    // run the whole lighting for each fragment it tests); the sky then fills only the pixels nothing
    // covers, and the shading pass lights each pixel once, for the surface seen there, instead of once
    // for every surface drawn over another. The picture is the one a single pass draws.
    GL.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    PrepassProgram.Use();
    GL.UniformMatrix4fv(PrepassProgram.Uniform("uViewProj"), 1, GL_FALSE, ViewProjection.M);
    // Uses the same batches and instance records as the shading pass, so both cover the same
    // surfaces.
    DrawBatches(Frame, OpaqueBatches, -1);
    GL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DrawSky(Frame, Aspect);
    // DrawSky put its own program in use. The uniforms set above belong to LitProgram and survive
    // the switch.
    P.Use();
    // The depths are final after the pre-pass, so shading only tests against them.
    GL.DepthMask(GL_FALSE);
    DrawBatches(Frame, OpaqueBatches, HasTexture);
    GL.DepthMask(GL_TRUE);

    // Effects over the opaque world, farthest first, blended and leaving the depth as it is; smoke,
    // steam and rain take no shadow (a puff behind a van stays a light grey).
    if (!Translucent.IsEmpty())
    {
        // LitProgram is still in use here, so this reaches the right program. The value is set
        // afresh each frame before the opaque pass.
        GL.Uniform1i(P.Uniform("uShadowOn"), 0);
        GL.Enable(GL_BLEND);
        GL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GL.DepthMask(GL_FALSE);
        OneBatch.SetNum(1);
        for (int32 K = 0; K < Translucent.Num(); ++K)
        {
            const int32 Index = Translucent[K].Value;
            // One batch per mesh keeps the far-to-near order, even where neighbours could have
            // been merged. The geometry pointer may be null because DrawBatches finds the geometry
            // through First.
            OneBatch[0] = FBatch{nullptr, Keys[Index], Index, TranslucentStart + K, 1};
            DrawBatches(Frame, OneBatch, HasTexture);
        }
        GL.DepthMask(GL_TRUE);
        GL.Disable(GL_BLEND);
    }
    GL.BindVertexArray(0);
    // Depth testing is still on, so the opaque world hides lines behind it. Blending is not, so a
    // line's alpha does not make it see-through.
    DrawLines(Frame);
}

// Runs after the pre-pass so that covered pixels fail the depth test and cost no sky shading. It
// leaves SkyProgram in use and depth writes on.
void FWorldRenderer::DrawSky(const FSceneFrame& Frame, double Aspect)
{
    const FVector Forward = Frame.View.Rotation.RotateVector(FVector(1, 0, 0));
    const FVector Right = Frame.View.Rotation.RotateVector(FVector(0, 1, 0));
    const FVector Up = Frame.View.Rotation.RotateVector(FVector(0, 0, 1));
    const double TanHalf = std::tan(FMath::DegreesToRadians(FMath::Clamp(double(Frame.View.FOV), 1.0, 179.0)) * 0.5);
    // By day the horizon is paler than the sky overhead; at night the two are one dark colour.
    const float Day = FSceneCollector::DaylightForSun(Frame.SunElevation);
    const FLinearColor& Zenith = Frame.SkyColor;
    // Each channel moves part of the way towards a paler target, scaled by Day. With Day at 1, a
    // zenith of (0.2, 0.5, 0.8) gives a horizon of about (0.39, 0.65, 0.85); with Day at 0 it
    // equals the zenith.
    FLinearColor Horizon(Zenith.R + (0.85f * Zenith.G + 0.2f - Zenith.R) * 0.45f * Day, Zenith.G + (0.92f - Zenith.G) * 0.35f * Day,
                         Zenith.B + (0.95f - Zenith.B) * 0.3f * Day, 1.f);
    // At the far plane, behind whatever the depth buffer already holds, and leaving it as it is.
    GL.DepthMask(GL_FALSE);
    FGLProgram& P = SkyProgram;
    P.Use();
    // The horizontal field of view spans the width (the projection's convention).
    Vec3(P, "uForward", Forward);
    Vec3(P, "uRight", Right);
    Vec3(P, "uUp", Up);
    // These scale the screen position into a view ray and must agree with the projection, or the
    // sky would slide against the world. At 90 degrees and an aspect of 2 they are 1 and 0.5.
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
}

// Uses the ViewProjection stored by Draw, so it has to run after that is set for the frame.
void FWorldRenderer::DrawLines(const FSceneFrame& Frame)
{
    if (Frame.Lines.IsEmpty()) return;
    TArray<float> Data;
    // Two ends of seven floats each make 14 per line.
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
    // Seven floats make a vertex: three lines fill 42 floats and draw as 6 vertices.
    GL.DrawArrays(GL_LINES, 0, GLsizei(Data.Num() / 7));
    GL.BindVertexArray(0);
}
