/*
 * Caches rasterised glyphs in one texture, packed left to right in rows. Find is the way in: a hit
 * returns the stored entry, while a miss rasterises the glyph, uploads its pixels at the pen
 * position and stores the texture coordinates. Init must have run first, with a GL context current
 * and the function table loaded.
 */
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
    // The destructor comes here too, perhaps before GL was loaded, when the pointer is still null.
    if (Texture && GL.DeleteTextures) GL.DeleteTextures(1, &Texture);
    Texture = 0;
    Glyphs.Empty();
}

void FFontAtlas::Clear()
{
    Glyphs.Empty();
    PenX = PenY = 0;
    RowHeight = 0;
}

const FAtlasGlyph& FFontAtlas::Find(const FTrueTypeFont& Font, int32 EmPx, uint32 CodePoint)
{
    const FKey Key{&Font, EmPx, CodePoint};
    if (const FAtlasGlyph* Found = Glyphs.Find(Key)) return *Found;

    FGlyphBitmap Bitmap;
    Font.RasterizeGlyph(CodePoint, float(EmPx), Bitmap);
    FAtlasGlyph Glyph;
    Glyph.Width = FMath::Min(Bitmap.Width, Size - 2 * Padding);
    Glyph.Height = FMath::Min(Bitmap.Height, Size - 2 * Padding);
    Glyph.OffsetX = Bitmap.OffsetX;
    Glyph.OffsetY = Bitmap.OffsetY;
    Glyph.Advance = Bitmap.Advance;
    // A glyph with no pixels, such as a space, takes no cell but is still cached for its advance.
    if (Glyph.Width > 0 && Glyph.Height > 0)
    {
        // Each glyph sits in a cell of blank texels Padding wide on every side, written with it (so a
        // cell reused after the atlas starts over holds nothing of the glyph before): filtering at the
        // glyph's edge reads blank, never a neighbour.
        const int32 CellW = Glyph.Width + 2 * Padding, CellH = Glyph.Height + 2 * Padding;
        if (PenX + CellW > Size)
        {
            PenX = 0;
            PenY += RowHeight;
            RowHeight = 0;
        }
        // Clear also puts the pen back to 0, so the cell below goes to the top-left corner.
        if (PenY + CellH > Size) Clear();
        Cell.Init(0, CellW * CellH);
        // Bitmap.Width is the source stride, so a glyph cut to fit still reads the right rows.
        for (int32 Y = 0; Y < Glyph.Height; ++Y)
            for (int32 X = 0; X < Glyph.Width; ++X)
                Cell[(Y + Padding) * CellW + X + Padding] = Bitmap.Coverage[size_t(Y) * size_t(Bitmap.Width) + size_t(X)];
        GL.BindTexture(GL_TEXTURE_2D, Texture);
        // Rows are tightly packed bytes; the default alignment of 4 would step through 13-byte
        // rows as if they were 16.
        GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GL.TexSubImage2D(GL_TEXTURE_2D, 0, PenX, PenY, CellW, CellH, GL_RED, GL_UNSIGNED_BYTE, Cell.data());
        Glyph.U0 = float(PenX + Padding) / Size;
        Glyph.V0 = float(PenY + Padding) / Size;
        Glyph.U1 = float(PenX + Padding + Glyph.Width) / Size;
        Glyph.V1 = float(PenY + Padding + Glyph.Height) / Size;
        PenX += CellW;
        RowHeight = FMath::Max(RowHeight, CellH);
    }
    return Glyphs.Add(Key, Glyph);
}
