#pragma once
// Reading back the PNG files the game's screenshots write, for the window tests.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Decodes the PNG files the screenshot writer makes (8-bit RGBA, any row filter).
inline bool ReadWindowTestPng(const FString& Path, TArray<FColor>& Out, int32& Width, int32& Height)
{
    std::ifstream File(*Path, std::ios::binary);
    const std::vector<unsigned char> Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    if (Bytes.size() < 8) return false;
    auto Be32 = [&](size_t At) { return uint32(Bytes[At]) << 24 | uint32(Bytes[At + 1]) << 16 | uint32(Bytes[At + 2]) << 8 | Bytes[At + 3]; };
    std::vector<unsigned char> Compressed;
    for (size_t At = 8; At + 8 <= Bytes.size();)
    {
        const uint32 Length = Be32(At);
        const std::string Type(Bytes.begin() + At + 4, Bytes.begin() + At + 8);
        if (Type == "IHDR")
        {
            Width = int32(Be32(At + 8));
            Height = int32(Be32(At + 12));
            if (Bytes[At + 16] != 8 || Bytes[At + 17] != 6) return false;
        }
        if (Type == "IDAT") Compressed.insert(Compressed.end(), Bytes.begin() + At + 8, Bytes.begin() + At + 8 + Length);
        At += 12 + Length;
    }
    const size_t Stride = size_t(Width) * 4;
    std::vector<unsigned char> Raw((Stride + 1) * size_t(Height));
    uLongf RawSize = uLongf(Raw.size());
    if (uncompress(Raw.data(), &RawSize, Compressed.data(), uLong(Compressed.size())) != Z_OK) return false;
    std::vector<unsigned char> Prev(Stride, 0), Row(Stride);
    Out.SetNum(size_t(Width) * size_t(Height));
    for (int32 Y = 0; Y < Height; ++Y)
    {
        const unsigned char Filter = Raw[size_t(Y) * (Stride + 1)];
        const unsigned char* In = &Raw[size_t(Y) * (Stride + 1) + 1];
        for (size_t I = 0; I < Stride; ++I)
        {
            const int A = I >= 4 ? Row[I - 4] : 0, B = Prev[I], C = I >= 4 ? Prev[I - 4] : 0;
            const int P = A + B - C, Pa = std::abs(P - A), Pb = std::abs(P - B), Pc = std::abs(P - C);
            const int Predict = Filter == 1 ? A : Filter == 2 ? B : Filter == 3 ? (A + B) / 2
                              : Filter == 4 ? (Pa <= Pb && Pa <= Pc ? A : (Pb <= Pc ? B : C)) : 0;
            Row[I] = static_cast<unsigned char>(In[I] + Predict);
        }
        for (int32 X = 0; X < Width; ++X)
            Out[size_t(Y) * size_t(Width) + size_t(X)] = FColor(Row[X * 4], Row[X * 4 + 1], Row[X * 4 + 2], Row[X * 4 + 3]);
        Prev = Row;
    }
    return true;
}

// The text tesseract reads in a part of the screenshot (shares of its width and height), lower case: the
// part three times larger, each pixel the grey Ink gives it (dark print on light), written beside the
// screenshot as <Png>.<Name>.pgm; Options go to tesseract ("--psm 7": one line). Empty when it can't.
inline std::string ReadWindowTestPngInk(const std::string& Png, double Left, double Top, double Right, double Bottom,
                                        const std::string& Name, const std::function<unsigned char(const FColor&)>& Ink,
                                        const std::string& Options = std::string())
{
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    if (!ReadWindowTestPng(FString(Png.c_str()), Pixels, W, H)) return std::string();
    const int32 X0 = int32(Left * W), Y0 = int32(Top * H), X1 = int32(Right * W), Y1 = int32(Bottom * H), Scale = 3;
    const std::string Pgm = Png + "." + Name + ".pgm";
    std::ofstream Out(Pgm, std::ios::binary);
    Out << "P5\n" << (X1 - X0) * Scale << " " << (Y1 - Y0) * Scale << "\n255\n";
    std::string Row;
    for (int32 Y = Y0; Y < Y1; ++Y)
    {
        Row.clear();
        for (int32 X = X0; X < X1; ++X) Row.append(size_t(Scale), char(Ink(Pixels[size_t(Y) * size_t(W) + size_t(X)])));
        for (int32 Repeat = 0; Repeat < Scale; ++Repeat) Out.write(Row.data(), std::streamsize(Row.size()));
    }
    Out.close();
    const std::string Tail = Options.empty() ? std::string() : " " + Options;
    if (std::system(("OMP_THREAD_LIMIT=1 tesseract " + Pgm + " " + Pgm + Tail + " >/dev/null 2>&1").c_str()) != 0) return std::string();
    std::ifstream In(Pgm + ".txt");
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}

// The same as dark print on light: the part inverted, or with only the HUD's white letters kept when
// bWhiteOnly.
inline std::string ReadWindowTestPngText(const std::string& Png, double Left, double Top, double Right, double Bottom,
                                         const std::string& Name, bool bWhiteOnly)
{
    return ReadWindowTestPngInk(Png, Left, Top, Right, Bottom, Name, [bWhiteOnly](const FColor& C) {
        const int32 Luma = std::clamp(int32(0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B), 0, 255);
        return static_cast<unsigned char>(bWhiteOnly ? (std::min({C.R, C.G, C.B}) > 215 ? 0 : 255) : 255 - Luma);
    });
}
