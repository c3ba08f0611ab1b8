#include "Engine/Window/FontAtlas.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Window/GLFunctions.h"

bool FFontAtlas::Init()
{
    Release();
    GL.GenTextures(1, &Texture);
    GL.BindTexture(GL_TEXTURE_2D, Texture);
    GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TArray<uint8> Zero;
    Zero.SetNum(size_t(Size) * size_t(Size));
    GL.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, Size, Size, 0, GL_RED, GL_UNSIGNED_BYTE, Zero.data());
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
    return Texture != 0;
}

void FFontAtlas::Release()
{
    if (Texture && GL.DeleteTextures) GL.DeleteTextures(1, &Texture);
    Texture = 0;
    Glyphs.Empty();
}

void FFontAtlas::Clear()
{
    Glyphs.Empty();
    PenX = PenY = 1;
    RowHeight = 0;
}

const FAtlasGlyph& FFontAtlas::Find(const FTrueTypeFont& Font, int32 EmPx, uint32 CodePoint)
{
    const FKey Key{&Font, EmPx, CodePoint};
    if (const FAtlasGlyph* Found = Glyphs.Find(Key)) return *Found;

    FGlyphBitmap Bitmap;
    Font.RasterizeGlyph(CodePoint, float(EmPx), Bitmap);
    FAtlasGlyph Glyph;
    Glyph.Width = FMath::Min(Bitmap.Width, Size - 2);
    Glyph.Height = FMath::Min(Bitmap.Height, Size - 2);
    Glyph.OffsetX = Bitmap.OffsetX;
    Glyph.OffsetY = Bitmap.OffsetY;
    Glyph.Advance = Bitmap.Advance;
    if (Glyph.Width > 0 && Glyph.Height > 0)
    {
        if (PenX + Glyph.Width + 1 > Size)
        {
            PenX = 1;
            PenY += RowHeight + 1;
            RowHeight = 0;
        }
        if (PenY + Glyph.Height + 1 > Size) Clear();
        GL.BindTexture(GL_TEXTURE_2D, Texture);
        GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GL.PixelStorei(GL_UNPACK_ROW_LENGTH, Bitmap.Width);
        GL.TexSubImage2D(GL_TEXTURE_2D, 0, PenX, PenY, Glyph.Width, Glyph.Height, GL_RED, GL_UNSIGNED_BYTE, Bitmap.Coverage.data());
        GL.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        Glyph.U0 = float(PenX) / Size;
        Glyph.V0 = float(PenY) / Size;
        Glyph.U1 = float(PenX + Glyph.Width) / Size;
        Glyph.V1 = float(PenY + Glyph.Height) / Size;
        PenX += Glyph.Width + 1;
        RowHeight = FMath::Max(RowHeight, Glyph.Height);
    }
    return Glyphs.Add(Key, Glyph);
}
