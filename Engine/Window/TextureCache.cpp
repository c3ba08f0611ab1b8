/*
 * Turns PNG files into OpenGL textures and remembers each result by file name. A first lookup
 * decodes the file into memory, uploads it and stores the texture name; later ones only read the
 * map. Lookups and ReleaseGpu call OpenGL, so they need its context current, while DecodePng does
 * not.
 */
#include "Engine/Window/TextureCache.h"

#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Window/GLFunctions.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_FAILURE_STRINGS
#include <stb/stb_image.h>

#include <cstring>

FTextureCache& FTextureCache::Get()
{
    // Allocated once and never deleted, so no destructor runs at exit; ReleaseGpu is what frees
    // the textures.
    static auto* Cache = new FTextureCache();
    return *Cache;
}

bool FTextureCache::DecodePng(const FString& File, int32& OutWidth, int32& OutHeight, TArray<uint8>& OutPixels)
{
    int W = 0, H = 0, Channels = 0;
    // The final 4 makes stb_image expand grey or RGB files to RGBA, whatever Channels reports.
    stbi_uc* Data = stbi_load(File.Std().c_str(), &W, &H, &Channels, 4);
    if (!Data || W <= 0 || H <= 0)
    {
        if (Data) stbi_image_free(Data);
        return false;
    }
    OutWidth = W;
    OutHeight = H;
    OutPixels.SetNum(size_t(W) * size_t(H) * 4);
    std::memcpy(OutPixels.data(), Data, OutPixels.Num());
    stbi_image_free(Data);
    return true;
}

unsigned FTextureCache::Find(const FString& File)
{
    if (File.IsEmpty()) return 0;
    if (const unsigned* Found = ByFile.Find(File)) return *Found;
    unsigned Texture = 0;
    int32 W = 0, H = 0;
    TArray<uint8> Pixels;
    if (DecodePng(File, W, H, Pixels))
    {
        GL.GenTextures(1, &Texture);
        GL.BindTexture(GL_TEXTURE_2D, Texture);
        GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
        GL.GenerateMipmap(GL_TEXTURE_2D);
        // This filter reads mipmaps, so the texture would be incomplete without the GenerateMipmap
        // call above.
        GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    else
        FContentLoaders::NoteMissingFile(File, "texture");
    // A failure is stored too, as 0, so the file is not read or reported again until ReleaseGpu
    // empties the map.
    ByFile.Add(File, Texture);
    return Texture;
}

unsigned FTextureCache::Find(const UTexture* Texture)
{
    const UTexture2D* Texture2D = Cast<UTexture2D>(Texture);
    return Texture2D ? Find(Texture2D->SourceFile) : 0;
}

void FTextureCache::ReleaseGpu()
{
    for (auto& Pair : ByFile)
        if (Pair.Value && GL.DeleteTextures) GL.DeleteTextures(1, &Pair.Value);
    ByFile.Empty();
}
