/*
 * Draws the widget layer and loose screen text as textured or shaded quads in pixel coordinates.
 * Draw calls between Begin and End only append vertices to one shared array; Flush uploads and
 * draws them. Since the kind of quad travels with each vertex, boxes, lines and text can share a
 * batch, and only a change of image or clip rectangle forces an early flush. There is no depth
 * test, so quads cover each other in the order they were added. Init must have succeeded first,
 * with the OpenGL context current.
 */
#include "Engine/Window/UIRenderer.h"

#include "Engine/Render/ViewportState.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Window/GLFunctions.h"
#include "Engine/Window/GLMatrix.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/Texture.h"
#include "Engine/Window/TextureCache.h"
#include "Engine/Window/TrueTypeFontMeasure.h"

#include <algorithm>

namespace
{
// The sum of the attribute sizes in Init: 2 + 2 + 2 + 4 + 4 + 4 + 2. AddQuad writes its floats in
// that same order, so all three places must change together.
constexpr int32 FloatsPerVertex = 20;

const char* VertexShader = R"(#version 330 core
uniform mat4 uOrtho;
in vec2 aPos; in vec2 aLocal; in vec2 aSize; in vec4 aRadii; in vec4 aFill; in vec4 aOutline; in vec2 aParams;
out vec2 vLocal; out vec2 vSize; out vec4 vRadii; out vec4 vFill; out vec4 vOutline; out vec2 vParams;
void main() {
    vLocal = aLocal; vSize = aSize; vRadii = aRadii; vFill = aFill; vOutline = aOutline; vParams = aParams;
    gl_Position = uOrtho * vec4(aPos, 0.0, 1.0);
})";

// vParams.y picks the kind of quad: 3 image, 2 flat colour, 1 glyph, below that a box; the tests
// sit halfway between the values because it is a float. For a box, D is the distance in pixels to
// the rounded edge, negative inside, and coverage fades over one pixel around it. With an outline
// 2 wide, D = -1 gives Inside = 0 (outline colour) and D = -5 gives 1 (fill). The radii go top
// left, top right, bottom right, bottom left.
const char* FragmentShader = R"(#version 330 core
uniform sampler2D uAtlas; uniform sampler2D uImage;
in vec2 vLocal; in vec2 vSize; in vec4 vRadii; in vec4 vFill; in vec4 vOutline; in vec2 vParams;
out vec4 FragColor;
void main() {
    if (vParams.y > 2.5) { FragColor = vFill * texture(uImage, vLocal); return; }
    if (vParams.y > 1.5) { FragColor = vFill; return; }
    if (vParams.y > 0.5) { FragColor = vec4(vFill.rgb, vFill.a * texture(uAtlas, vLocal).r); return; }
    vec2 Half = vSize * 0.5;
    vec2 P = vLocal - Half;
    float R = P.y < 0.0 ? (P.x < 0.0 ? vRadii.x : vRadii.y) : (P.x < 0.0 ? vRadii.w : vRadii.z);
    R = min(R, min(Half.x, Half.y));
    vec2 Q = abs(P) - Half + vec2(R);
    float D = length(max(Q, 0.0)) + min(max(Q.x, Q.y), 0.0) - R;
    float Coverage = clamp(0.5 - D, 0.0, 1.0);
    float Inside = vParams.x > 0.0 ? clamp(0.5 - (D + vParams.x), 0.0, 1.0) : 1.0;
    vec4 C = mix(vOutline, vFill, Inside);
    FragColor = vec4(C.rgb, C.a * Coverage);
})";

double TransformScale(const FSlateRenderTransform& T)
{
    // The square root of the area factor, so rotation does not change it: scales of 4 and 1 give
    // 2. The lower bound keeps the result at 0.001 or more, and DrawText can divide by sizes made
    // from it.
    return std::sqrt(std::max(std::abs(T.M00 * T.M11 - T.M01 * T.M10), 1e-6));
}
} // namespace

bool FUIRenderer::Init(const FTrueTypeFontMeasure* InFonts)
{
    // Kept as a plain pointer and not owned, so the fonts must outlive their use here.
    Fonts = InFonts;
    if (!Program.Build(VertexShader, FragmentShader, {"aPos", "aLocal", "aSize", "aRadii", "aFill", "aOutline", "aParams"}))
        return false;
    if (!Atlas.Init()) return false;
    GL.GenVertexArrays(1, &Vao);
    GL.GenBuffers(1, &Vbo);
    GL.BindVertexArray(Vao);
    GL.BindBuffer(GL_ARRAY_BUFFER, Vbo);
    const int32 Counts[] = {2, 2, 2, 4, 4, 4, 2};
    int32 Offset = 0;
    for (int32 I = 0; I < 7; ++I)
    {
        GL.EnableVertexAttribArray(GLuint(I));
        // The vertex array records the buffer bound at this call, so Vbo has to be bound before
        // the loop. Offsets are in bytes: aSize, the third attribute, starts at 4 floats, or 16.
        GL.VertexAttribPointer(GLuint(I), Counts[I], GL_FLOAT, GL_FALSE, FloatsPerVertex * sizeof(float),
                               reinterpret_cast<const void*>(uintptr_t(Offset * sizeof(float))));
        Offset += Counts[I];
    }
    GL.BindVertexArray(0);
    return true;
}

void FUIRenderer::Release()
{
    if (Vbo && GL.DeleteBuffers) GL.DeleteBuffers(1, &Vbo);
    if (Vao && GL.DeleteVertexArrays) GL.DeleteVertexArrays(1, &Vao);
    // Zeroed so that a second Release does not delete these names again.
    Vbo = Vao = 0;
    Program.Release();
    Atlas.Release();
}

void FUIRenderer::Begin(int32 Width, int32 Height)
{
    ViewWidth = Width;
    ViewHeight = Height;
    Vertices.Reset();
    // Matches the scissor test switched off below; SetClip compares against this flag and would
    // otherwise skip a needed change.
    bClipOn = false;
    GL.Disable(GL_DEPTH_TEST);
    GL.Disable(GL_SCISSOR_TEST);
    GL.Enable(GL_BLEND);
    // Plain, not premultiplied, alpha: the shader leaves its colours unmultiplied to suit.
    GL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Program.Use();
    const FGLMatrix Ortho = FGLMatrix::PixelOrtho(Width, Height);
    GL.UniformMatrix4fv(Program.Uniform("uOrtho"), 1, GL_FALSE, Ortho.M);
    GL.Uniform1i(Program.Uniform("uAtlas"), 0);
    GL.Uniform1i(Program.Uniform("uImage"), 1);
    GL.ActiveTexture(GL_TEXTURE0);
    GL.BindTexture(GL_TEXTURE_2D, Atlas.GetTexture());
    // No image counts as bound yet, so the first one of the frame is bound whatever unit 1 still
    // holds.
    BoundImage = 0;
}

void FUIRenderer::End()
{
    Flush();
    GL.Disable(GL_SCISSOR_TEST);
    GL.Disable(GL_BLEND);
}

void FUIRenderer::Flush()
{
    if (Vertices.IsEmpty()) return;
    Program.Use();
    GL.BindVertexArray(Vao);
    GL.BindBuffer(GL_ARRAY_BUFFER, Vbo);
    GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(Vertices.Num() * sizeof(float)), Vertices.data(), GL_STREAM_DRAW);
    // A quad is 6 vertices or 120 floats, so 240 floats draw 12 vertices.
    GL.DrawArrays(GL_TRIANGLES, 0, GLsizei(Vertices.Num() / FloatsPerVertex));
    GL.BindVertexArray(0);
    Vertices.Reset();
}

void FUIRenderer::UseImage(unsigned Texture)
{
    if (Texture == BoundImage) return;
    // Waiting quads were added for the old image and must be drawn before unit 1 changes.
    Flush();
    GL.ActiveTexture(GL_TEXTURE1);
    GL.BindTexture(GL_TEXTURE_2D, Texture);
    GL.ActiveTexture(GL_TEXTURE0);
    BoundImage = Texture;
}

void FUIRenderer::SetClip(bool bClip, const FSlateRect& Rect)
{
    // With clipping off before and after, the rectangles do not matter and are not compared.
    const bool bSame = bClip == bClipOn && (!bClip || (Rect.Left == ClipRect.Left && Rect.Top == ClipRect.Top &&
                                                       Rect.Right == ClipRect.Right && Rect.Bottom == ClipRect.Bottom));
    if (bSame) return;
    // The scissor applies at draw time, so what was batched under the old rectangle has to go out
    // first.
    Flush();
    bClipOn = bClip;
    ClipRect = Rect;
    if (!bClip)
    {
        GL.Disable(GL_SCISSOR_TEST);
        return;
    }
    GL.Enable(GL_SCISSOR_TEST);
    // Edges are rounded outward so that partly covered pixels stay visible.
    const int32 X = int32(std::floor(Rect.Left)), Y = int32(std::floor(Rect.Top));
    const int32 W = std::max(0, int32(std::ceil(Rect.Right)) - X), H = std::max(0, int32(std::ceil(Rect.Bottom)) - Y);
    // OpenGL counts the scissor from the bottom. With ViewHeight = 600, Top = 100.5 and Bottom =
    // 200.2, Y is 100, H is 101 and the box starts at 600 - 201 = 399. A negative size would be an
    // OpenGL error, hence the clamp to 0 above.
    GL.Scissor(X, ViewHeight - (Y + H), W, H);
}

void FUIRenderer::AddQuad(const FVector2D Corners[4], const FVector2D& LocalSize, const FVector2D UV[4], const FQuadStyle& Style)
{
    // Two triangles over corners that run around the quad, sharing the diagonal from 0 to 2.
    static const int32 Order[6] = {0, 1, 2, 0, 2, 3};
    for (int32 I : Order)
    {
        const float V[FloatsPerVertex] = {float(Corners[I].X), float(Corners[I].Y), float(UV[I].X), float(UV[I].Y),
                                          float(LocalSize.X), float(LocalSize.Y), Style.Radii[0], Style.Radii[1],
                                          Style.Radii[2], Style.Radii[3], Style.Fill.R, Style.Fill.G,
                                          Style.Fill.B, Style.Fill.A, Style.Outline.R, Style.Outline.G,
                                          Style.Outline.B, Style.Outline.A, Style.OutlineWidth, Style.Mode};
        Vertices.insert(Vertices.end(), V, V + FloatsPerVertex);
    }
}

void FUIRenderer::DrawElements(const FSlateWindowElementList& List)
{
    // Paint order within a layer, lower layers first.
    TArray<int32> Order;
    Order.SetNum(List.Num());
    for (int32 I = 0; I < List.Num(); ++I) Order[I] = I;
    const TArray<FSlateDrawElement>& Elements = List.GetElements();
    // Indices are sorted, not the elements, and the sort must be stable: elements of one layer
    // keep their list order, which decides what covers what.
    std::stable_sort(Order.begin(), Order.end(), [&](int32 A, int32 B) { return Elements[A].Layer < Elements[B].Layer; });
    FSlateDrawElement Dimmed;
    for (int32 Index : Order)
    {
        const FSlateDrawElement* Element = &Elements[Index];
        // Nothing is lost by skipping here, as DrawBox multiplies the outline's alpha by the
        // tint's as well.
        if (Element->Tint.A <= 0.f) continue;
        // What is disabled reads as greyed out: darker and fainter than what can be used.
        if ((uint8(Element->Effects) & uint8(ESlateDrawEffect::DisabledEffect)) != 0)
        {
            // The list is const, so the change is made on a copy. A tint of (0.9, 0.6, 0.3, 1) has
            // the mean 0.6 and becomes (0.3, 0.3, 0.3, 0.7).
            Dimmed = *Element;
            const float Grey = (Dimmed.Tint.R + Dimmed.Tint.G + Dimmed.Tint.B) / 3.f;
            Dimmed.Tint = FLinearColor(Grey * 0.5f, Grey * 0.5f, Grey * 0.5f, Dimmed.Tint.A * 0.7f);
            Element = &Dimmed;
        }
        const FSlateDrawElement& E = *Element;
        SetClip(E.bClipped, E.ClipRect);
        switch (E.Type)
        {
        case ESlateDrawElementType::Box:
        case ESlateDrawElementType::Image: DrawBox(E); break;
        case ESlateDrawElementType::Lines: DrawLines(E); break;
        case ESlateDrawElementType::Text: DrawText(E); break;
        }
    }
    // Draws what the last clip still holds back and leaves clipping off for later DrawRect and
    // DrawScreenText calls, which set none themselves.
    SetClip(false, FSlateRect());
}

void FUIRenderer::DrawBox(const FSlateDrawElement& E)
{
    const FPaintGeometry& G = E.Geometry;
    const double Scale = TransformScale(G.Transform);
    const FVector2D L = G.GetLocalSize();
    const FVector2D Corners[4] = {G.LocalToAbsolute(FVector2D(0, 0)), G.LocalToAbsolute(FVector2D(L.X, 0)),
                                  G.LocalToAbsolute(FVector2D(L.X, L.Y)), G.LocalToAbsolute(FVector2D(0, L.Y))};
    const FVector2D Size = L * Scale;
    // For a box these are pixel positions inside it, not texture coordinates, because the shader
    // measures its edge distance in pixels. A 100 x 40 box at scale 2 runs from (0, 0) to (200,
    // 80).
    const FVector2D UV[4] = {FVector2D(0, 0), FVector2D(Size.X, 0), FVector2D(Size.X, Size.Y), FVector2D(0, Size.Y)};
    FQuadStyle Style;
    Style.Fill = E.Tint;
    // An image with pixels: the texture (or the brush's region of it) times the tint, square-cornered.
    if (E.Type == ESlateDrawElementType::Image)
    {
        const UTexture* Texture = Cast<UTexture>(E.Brush.GetResourceObject());
        // A brush may hold a material instead of a texture; its base colour texture then stands
        // in.
        if (!Texture)
            if (const UMaterialInterface* Material = Cast<UMaterialInterface>(E.Brush.GetResourceObject()))
            {
                UTexture* FromMaterial = nullptr;
                if (Material->GetTextureParameterValue(FName(TEXT("BaseColorTexture")), FromMaterial)) Texture = FromMaterial;
            }
        // With no texture to show, the code goes on below and the image is drawn as a box in its
        // tint.
        if (const unsigned Pixels = FTextureCache::Get().Find(Texture))
        {
            const FBox2D& R = E.Brush.GetUVRegion();
            const FVector2D A = R.bIsValid ? R.Min : FVector2D(0, 0), B = R.bIsValid ? R.Max : FVector2D(1, 1);
            const FVector2D ImageUV[4] = {FVector2D(A.X, A.Y), FVector2D(B.X, A.Y), FVector2D(B.X, B.Y), FVector2D(A.X, B.Y)};
            Style.Mode = 3.f;
            UseImage(Pixels);
            AddQuad(Corners, Size, ImageUV, Style);
            return;
        }
    }
    const FSlateBrushOutlineSettings& Outline = E.Brush.OutlineSettings;
    if (E.Brush.DrawAs == ESlateBrushDrawType::RoundedBox)
    {
        const bool bHalf = Outline.RoundingType == ESlateBrushRoundingType::HalfHeightRadius;
        const double R[4] = {Outline.CornerRadii.X, Outline.CornerRadii.Y, Outline.CornerRadii.Z, Outline.CornerRadii.W};
        // Half-height rounding takes half the shorter side, already in pixels: 40 for a 200 x 80
        // box. Explicit radii are in local units and need the scale. The shader also limits each
        // radius to half the shorter side.
        for (int32 I = 0; I < 4; ++I) Style.Radii[I] = float(bHalf ? std::min(Size.X, Size.Y) * 0.5 : R[I] * Scale);
    }
    if (Outline.Width > 0.f && (E.Brush.DrawAs == ESlateBrushDrawType::RoundedBox || E.Brush.DrawAs == ESlateBrushDrawType::Border))
    {
        Style.OutlineWidth = float(Outline.Width * Scale);
        Style.Outline = Outline.Color.GetSpecifiedColor();
        Style.Outline.A *= E.Tint.A;
    }
    AddQuad(Corners, Size, UV, Style);
}

void FUIRenderer::DrawLines(const FSlateDrawElement& E)
{
    const TArray<FVector2D> Points = E.GetAbsolutePoints();
    // At least half a pixel to each side, so thin lines do not drop below one pixel in width.
    const double HalfWidth = std::max(0.5, E.Thickness * TransformScale(E.Geometry.Transform) * 0.5);
    FQuadStyle Style;
    Style.Fill = E.Tint;
    Style.Mode = 2.f;
    const FVector2D UV[4] = {FVector2D(0, 0), FVector2D(0, 0), FVector2D(0, 0), FVector2D(0, 0)};
    for (int32 I = 0; I + 1 < Points.Num(); ++I)
    {
        const FVector2D A = Points[I], B = Points[I + 1];
        FVector2D Dir = B - A;
        const double Length = Dir.Size();
        // Points that coincide give no direction, and the division below would be by zero or
        // nearly so.
        if (Length < 1e-6) continue;
        Dir = Dir / Length;
        const FVector2D N(-Dir.Y * HalfWidth, Dir.X * HalfWidth);
        // The segment widened along its normal: from (0, 0) to (10, 0) with HalfWidth = 1, N is
        // (0, 1) and the corners are (0, 1), (10, 1), (10, -1), (0, -1).
        const FVector2D Corners[4] = {A + N, B + N, B - N, A - N};
        AddQuad(Corners, FVector2D(0, 0), UV, Style);
    }
}

void FUIRenderer::DrawText(const FSlateDrawElement& E)
{
    if (!Fonts || E.Text.IsEmpty()) return;
    const FTrueTypeFont& Font = Fonts->FontFor(E.Font);
    const FPaintGeometry& G = E.Geometry;
    const double Scale = TransformScale(G.Transform);
    const float EmLayout = FTrueTypeFont::EmPixels(E.Font.Size);
    const int32 EmPx = std::max(1, int32(std::lround(EmLayout * Scale)));
    // Glyphs come at whole pixel sizes: lay them out in pixels, then back to local units.
    const double ToLocal = double(EmLayout) / EmPx;
    const double Spacing = EmPx * E.Font.LetterSpacing / 1000.0;
    TArray<uint32> Codes;
    FTrueTypeFont::DecodeUtf8(E.Text, Codes);
    FQuadStyle Style;
    Style.Fill = E.Tint;
    Style.Mode = 1.f;
    double Pen = 0.0;
    // The local origin is the top of the line, so glyphs hang from a baseline one ascent below it.
    const double Baseline = Font.GetAscent(float(EmPx));
    for (int32 I = 0; I < Codes.Num(); ++I)
    {
        const FAtlasGlyph& Glyph = Atlas.Find(Font, EmPx, Codes[I]);
        // Blank glyphs add no quad but still move the pen below.
        if (Glyph.Width > 0)
        {
            const double X0 = (Pen + Glyph.OffsetX) * ToLocal, Y0 = (Baseline + Glyph.OffsetY) * ToLocal;
            const double X1 = X0 + Glyph.Width * ToLocal, Y1 = Y0 + Glyph.Height * ToLocal;
            const FVector2D Corners[4] = {G.LocalToAbsolute(FVector2D(X0, Y0)), G.LocalToAbsolute(FVector2D(X1, Y0)),
                                          G.LocalToAbsolute(FVector2D(X1, Y1)), G.LocalToAbsolute(FVector2D(X0, Y1))};
            const FVector2D UV[4] = {FVector2D(Glyph.U0, Glyph.V0), FVector2D(Glyph.U1, Glyph.V0), FVector2D(Glyph.U1, Glyph.V1),
                                     FVector2D(Glyph.U0, Glyph.V1)};
            AddQuad(Corners, FVector2D(0, 0), UV, Style);
        }
        // The same sum as MeasureWidth: advance, spacing after each character, kerning between
        // pairs. Change both together, or drawn text will no longer fit its measured width.
        Pen += Glyph.Advance + Spacing;
        if (I + 1 < Codes.Num()) Pen += Font.GetKerning(Codes[I], Codes[I + 1], float(EmPx));
    }
}

void FUIRenderer::DrawScreenText(const FVector2D& Position, const FString& Text, float FontSize, const FLinearColor& Color, uint8 Align,
                                 FDrawnWorldText* OutDrawn)
{
    if (!Fonts || Text.IsEmpty() || FontSize < 1.f) return;
    FSlateDrawElement E;
    E.Type = ESlateDrawElementType::Text;
    E.Text = Text;
    E.Font.Size = FontSize;
    E.Tint = Color;
    const FTrueTypeFont& Font = Fonts->FontFor(E.Font);
    const float Em = FTrueTypeFont::EmPixels(FontSize);
    const double Width = Font.MeasureWidth(Text, Em);
    // Align 1 centres on Position.X, 2 ends there, anything else starts there: for X = 200 and a
    // width of 80, Left is 160, 120 or 200.
    const double Left = Position.X - (Align == 1 ? Width * 0.5 : (Align == 2 ? Width : 0.0));
    // Position.Y is the baseline, while DrawText starts from the top of the line, so the ascent is
    // taken off here.
    E.Geometry.Transform = FSlateRenderTransform(FVector2D(Left, Position.Y - Font.GetAscent(Em)));
    E.Geometry.LocalSize = FVector2D(Width, Font.GetLineHeight(Em));
    if (OutDrawn)
    {
        OutDrawn->Text = Text;
        OutDrawn->Position = FVector2D(Left, Position.Y - Font.GetAscent(Em));
        OutDrawn->Size = E.Geometry.LocalSize;
    }
    DrawText(E);
}

void FUIRenderer::MeasureScreenText(const FVector2D& Position, const FString& Text, float FontSize, uint8 Align,
                                    FVector2D& OutTopLeft, FVector2D& OutSize) const
{
    // Set before the early return, so text that would not be drawn reports an empty box at
    // Position.
    OutTopLeft = Position;
    OutSize = FVector2D(0, 0);
    if (!Fonts || Text.IsEmpty() || FontSize < 1.f) return;
    FSlateFontInfo Info;
    Info.Size = FontSize;
    const FTrueTypeFont& Font = Fonts->FontFor(Info);
    const float Em = FTrueTypeFont::EmPixels(FontSize);
    const double Width = Font.MeasureWidth(Text, Em);
    // Must repeat the placement in DrawScreenText, or the measured box and the drawn text drift
    // apart.
    OutTopLeft = FVector2D(Position.X - (Align == 1 ? Width * 0.5 : (Align == 2 ? Width : 0.0)), Position.Y - Font.GetAscent(Em));
    OutSize = FVector2D(Width, Font.GetLineHeight(Em));
}

void FUIRenderer::DrawRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color)
{
    const FVector2D Corners[4] = {Position, Position + FVector2D(Size.X, 0), Position + Size, Position + FVector2D(0, Size.Y)};
    const FVector2D UV[4] = {FVector2D(0, 0), FVector2D(0, 0), FVector2D(0, 0), FVector2D(0, 0)};
    FQuadStyle Style;
    Style.Fill = Color;
    // Flat colour: the shader returns before it reads the size or radii, so the zero UVs do no
    // harm.
    Style.Mode = 2.f;
    AddQuad(Corners, Size, UV, Style);
}
