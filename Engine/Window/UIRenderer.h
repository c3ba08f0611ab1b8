#pragma once
// Draws the widget layer's draw list over the world, in pixels: boxes (tint, rounded corners,
// outline), lines with thickness, text in the real fonts and images (their texture's pixels, or the part
// the brush's UV region names, times the tint; a texture with no pixels draws as its tinted box), honouring each element's render transform and clipping. The same pass
// draws world text and debug strings placed on the screen, and the camera fade.
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/Window/FontAtlas.h"
#include "Engine/Window/GLProgram.h"

class FTrueTypeFontMeasure;

class FUIRenderer
{
public:
    ~FUIRenderer() { Release(); }
    bool Init(const FTrueTypeFontMeasure* InFonts);
    void Release();

    void Begin(int32 Width, int32 Height);
    void DrawElements(const FSlateWindowElementList& Elements);
    // Text at a pixel position (its baseline's left, centre or right end: Align 0, 1, 2); with OutDrawn,
    // where it went on the screen.
    void DrawScreenText(const FVector2D& Position, const FString& Text, float FontSize, const FLinearColor& Color, uint8 Align,
                        struct FDrawnWorldText* OutDrawn = nullptr);
    // Where DrawScreenText would put that text: its top left and size (zero size without fonts).
    void MeasureScreenText(const FVector2D& Position, const FString& Text, float FontSize, uint8 Align, FVector2D& OutTopLeft,
                           FVector2D& OutSize) const;
    void DrawRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color);
    void End();

private:
    struct FQuadStyle
    {
        FLinearColor Fill;
        FLinearColor Outline = FLinearColor(0.f, 0.f, 0.f, 0.f);
        float OutlineWidth = 0.f;
        // Top left, top right, bottom right, bottom left.
        float Radii[4] = {0, 0, 0, 0};
        // 0 box, 1 glyph, 2 flat, 3 image.
        float Mode = 0.f;
    };
    // A quad given by its four corners in pixels (clockwise from the top-left), its local size (for
    // the rounded-box shape) or glyph texture coordinates.
    void AddQuad(const FVector2D Corners[4], const FVector2D& LocalSize, const FVector2D UV[4], const FQuadStyle& Style);
    void DrawBox(const FSlateDrawElement& Element);
    void DrawLines(const FSlateDrawElement& Element);
    void DrawText(const FSlateDrawElement& Element);
    void SetClip(bool bClip, const FSlateRect& Rect);
    void Flush();
    // The texture the image quads of the current batch sample (a change flushes the batch).
    void UseImage(unsigned Texture);

    const FTrueTypeFontMeasure* Fonts = nullptr;
    FFontAtlas Atlas;
    FGLProgram Program;
    unsigned Vao = 0, Vbo = 0;
    TArray<float> Vertices;
    int32 ViewWidth = 0, ViewHeight = 0;
    unsigned BoundImage = 0;
    bool bClipOn = false;
    FSlateRect ClipRect;
};
