#pragma once
// Rasterised glyphs of the UI fonts packed into one single-channel texture, added as text needs them.
#include "Engine/Core/Map.h"
#include "Engine/Window/TrueTypeFont.h"

struct FAtlasGlyph
{
    float U0 = 0.f, V0 = 0.f, U1 = 0.f, V1 = 0.f;
    int32 Width = 0, Height = 0;
    int32 OffsetX = 0, OffsetY = 0;
    float Advance = 0.f;
};

class FFontAtlas
{
public:
    static constexpr int32 Size = 2048;
    // Blank texels round each glyph.
    static constexpr int32 Padding = 2;

    ~FFontAtlas() { Release(); }
    bool Init();
    void Release();
    unsigned GetTexture() const { return Texture; }

    // The glyph at this pixel size, rasterised into the atlas on first use. When the atlas is full it
    // starts over (the glyphs of the current frame come back as they are drawn).
    const FAtlasGlyph& Find(const FTrueTypeFont& Font, int32 EmPx, uint32 CodePoint);

private:
    struct FKey
    {
        const FTrueTypeFont* Font;
        int32 EmPx;
        uint32 CodePoint;
        bool operator==(const FKey& O) const { return Font == O.Font && EmPx == O.EmPx && CodePoint == O.CodePoint; }
    };
    friend uint32 GetTypeHash(const FKey& Key)
    {
        return HashCombine(HashCombine(GetTypeHash(uint64(reinterpret_cast<uintptr_t>(Key.Font))), GetTypeHash(Key.EmPx)),
                           GetTypeHash(Key.CodePoint));
    }
    void Clear();

    unsigned Texture = 0;
    TMap<FKey, FAtlasGlyph> Glyphs;
    int32 PenX = 0, PenY = 0, RowHeight = 0;
    TArray<uint8> Cell;
};
