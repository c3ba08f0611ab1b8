// The minimap in the game's window on a new game, at 1920 x 1080 and 1280 x 720: the disc in the top-right
// corner with the town's roads and buildings and the van at its centre, the pills "N  ·  Map Filters", the
// day "MON" with the clock from 08:00 and the area status "·  150 m", read back from the screenshot too;
// its texts whole and clear of the other HUD panels; "Minimap.TestPing" drawing its three pings; and the
// Options screen's bottom-left corner moving it there at once.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Engine/Render/PngWriter.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>

namespace
{
struct FFound
{
    bool bFound = false;
    double X = 0.0, Y = 0.0, W = 0.0, H = 0.0;
    double CentreX() const { return X + W / 2.0; }
    double CentreY() const { return Y + H / 2.0; }
};

// Where the script's "find" saw a text (a regular expression of the drawn text), the n-th time in the log.
FFound FindLogged(const std::string& Output, const std::string& Drawn, int32 Occurrence = 0)
{
    const std::regex Line("\"" + Drawn + "\" at (-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+)");
    FFound Found;
    int32 Seen = 0;
    for (std::sregex_iterator It(Output.begin(), Output.end(), Line), End; It != End; ++It, ++Seen)
        if (Seen == Occurrence)
        {
            Found.bFound = true;
            Found.X = std::stod((*It)[1]);
            Found.Y = std::stod((*It)[2]);
            Found.W = std::stod((*It)[3]);
            Found.H = std::stod((*It)[4]);
        }
    return Found;
}

struct FMinimapShot
{
    TArray<FColor> Pixels;
    int32 Width = 0, Height = 0;
    bool Load(const FString& Path) { return ReadWindowTestPng(Path, Pixels, Width, Height); }
    // What tesseract reads in one line of text on screen (its rectangle and 2 px round it), drawn Scale times
    // as large (bilinear), dark on white with its contrast stretched, in a white margin: the pills' light
    // letters on their dark backing.
    std::string Read(const FString& Path, const FFound& Text, int32 Scale) const
    {
        const int32 X0 = int32(Text.X) - 2, Y0 = int32(Text.Y) - 2, X1 = int32(Text.X + Text.W) + 3, Y1 = int32(Text.Y + Text.H) + 3;
        constexpr int32 Pad = 12;
        auto Bright = [&](int32 X, int32 Y) {
            const FColor& P = Pixels[std::clamp(Y, 0, Height - 1) * Width + std::clamp(X, 0, Width - 1)];
            return double(std::max({P.R, P.G, P.B}));
        };
        const int32 W = (X1 - X0) * Scale + 2 * Pad, H = (Y1 - Y0) * Scale + 2 * Pad;
        TArray<FColor> Out;
        Out.Init(FColor(255, 255, 255, 255), W * H);
        for (int32 OY = 0; OY < (Y1 - Y0) * Scale; ++OY)
            for (int32 OX = 0; OX < (X1 - X0) * Scale; ++OX)
            {
                const double FX = X0 + (OX + 0.5) / Scale - 0.5, FY = Y0 + (OY + 0.5) / Scale - 0.5;
                const int32 IX = int32(std::floor(FX)), IY = int32(std::floor(FY));
                const double AX = FX - IX, AY = FY - IY;
                const double V = Bright(IX, IY) * (1 - AX) * (1 - AY) + Bright(IX + 1, IY) * AX * (1 - AY) + Bright(IX, IY + 1) * (1 - AX) * AY +
                                 Bright(IX + 1, IY + 1) * AX * AY;
                const uint8 Ink = uint8(255.0 - std::clamp((V - 20.0) * 255.0 / 160.0, 0.0, 255.0));
                Out[(OY + Pad) * W + OX + Pad] = FColor(Ink, Ink, Ink, 255);
            }
        if (!FPngWriter::WriteFile(Path, W, H, Out)) return std::string();
        return ReadScreenshotText(std::string(*Path), "--psm 7");
    }
    // Pixels within Radius of a point whose colour is within 40 of the linear colour's bytes.
    int32 Count(double CX, double CY, double Radius, const FLinearColor& Color, int32 Tolerance = 40) const
    {
        const int32 R = int32(std::lround(Color.R * 255.f)), G = int32(std::lround(Color.G * 255.f)), B = int32(std::lround(Color.B * 255.f));
        int32 Hits = 0;
        for (int32 Y = std::max(0, int32(CY - Radius)); Y < std::min(Height, int32(CY + Radius) + 1); ++Y)
            for (int32 X = std::max(0, int32(CX - Radius)); X < std::min(Width, int32(CX + Radius) + 1); ++X)
            {
                if ((X - CX) * (X - CX) + (Y - CY) * (Y - CY) > Radius * Radius) continue;
                const FColor& P = Pixels[Y * Width + X];
                Hits += std::abs(P.R - R) <= Tolerance && std::abs(P.G - G) <= Tolerance && std::abs(P.B - B) <= Tolerance;
            }
        return Hits;
    }
};
} // namespace

TEST(MinimapWindowTest, NewGameMapPillsPingsAndTheBottomLeftCornerAtBothSizes)
{
    if (!WindowTestDisplayOpens()) GTEST_SKIP() << "no display can be opened";
    const FString Root = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/MinimapWindow");
    for (const auto& [ResX, ResY] : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{1280, 720}})
    {
        SCOPED_TRACE(ResX);
        const FString Saved = FString::Printf(TEXT("%s/%d"), *Root, ResX);
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*Saved, true);
        SkipNewGameIntroIn(Saved);
        const FString Script = Saved + TEXT("/Minimap.txt");
        const FString MapShot = Saved + TEXT("/Map.png"), PingShot = Saved + TEXT("/Ping.png"), CornerShot = Saved + TEXT("/Corner.png");
        std::ofstream(*Script) << "100 find \"N  ·  Map Filters\"\n"
                                  "100 find \"MON\"\n"
                                  "100 find \"08:*\"\n"
                                  "100 find \"·  150 m\"\n"
                                  "100 shot "
                               << *MapShot
                               << "\n"
                                  "102 exec UI.CheckLayout MinimapHUDWidget\n"
                                  "103 exec UI.CheckLayout HUD\n"
                                  "104 exec Minimap.TestPing\n"
                                  "108 shot "
                               << *PingShot
                               << "\n"
                                  "112 Escape\n"
                                  "122 click \"Options\"\n"
                                  "126 wheel \"Quality\" -20\n"
                                  // The minimap's corner row: its "Bottom Left" lies right of "Top Right".
                                  "132 click \"Top Right\" "
                               << int(std::lround(145.0 * ResY / 1080.0))
                               << " 0\n"
                                  "136 Escape\n"
                                  "140 Escape\n"
                                  "150 find \"N  ·  Map Filters\"\n"
                                  "150 shot "
                               << *CornerShot << "\n";
        const std::string Output = RunWindowTestGame(Saved, FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -Frames=156 -InputScript=%s"), ResX, ResY, *Script));
        const double Dpi = ResY / 1080.0;

        // The pills under the disc, whole on the screen.
        const FFound Hint = FindLogged(Output, "N  ·  Map Filters"), Day = FindLogged(Output, "MON"), Time = FindLogged(Output, "08:[0-9][0-9]"),
                     Area = FindLogged(Output, "·  150 m");
        ASSERT_TRUE(Hint.bFound && Day.bFound && Time.bFound && Area.bFound) << Output;
        for (const FFound* F : {&Hint, &Day, &Time, &Area})
        {
            EXPECT_TRUE(F->X >= 0 && F->Y >= 0 && F->X + F->W <= ResX && F->Y + F->H <= ResY) << F->X << " " << F->Y;
            EXPECT_GE(F->H, 8.0) << "readable";
        }
        // The disc: the hint pill sits R + 28 under its centre, in the top-right corner.
        const double R = 115.0 * Dpi, CX = Hint.CentreX(), CY = Hint.CentreY() - (115.0 + 28.0) * Dpi;
        EXPECT_NEAR(CX, ResX - (28.0 + 134.0) * Dpi, 3.0) << "top right";
        EXPECT_NEAR(CY, (20.0 + 182.0 - 26.0) * Dpi, 3.0);
        EXPECT_LT(Hint.CentreY(), Day.CentreY());
        EXPECT_LT(Day.CentreY(), Area.CentreY()) << "the clock, then the area status";
        EXPECT_LT(Day.CentreX(), Time.CentreX());

        // Its texts whole and apart, and the HUD panels (when any is up) clear of each other and of it.
        for (const std::string& Verdict : Layouts(Output))
            EXPECT_TRUE(Verdict == "MinimapHUDWidget ok" || Verdict == "HUD ok") << Verdict;
        EXPECT_NE(Output.find("UI layout: MinimapHUDWidget at"), std::string::npos) << Output;

        // The screenshot: roads (kerb and surface), buildings and the van's cab at the centre.
        FMinimapShot Map, Ping, Corner;
        ASSERT_TRUE(Map.Load(MapShot) && Ping.Load(PingShot) && Corner.Load(CornerShot));
        EXPECT_GT(Map.Count(CX, CY, R - 4.0, FLinearColor(0.66f, 0.66f, 0.62f, 1.f), 12), 40) << "road edges";
        EXPECT_GT(Map.Count(CX, CY, R - 4.0, FLinearColor(0.25f, 0.26f, 0.28f, 1.f), 12), 40) << "road surface";
        EXPECT_GT(Map.Count(CX, CY, R - 4.0, FLinearColor(0.93f, 0.88f, 0.8f, 1.f), 12), 20) << "buildings";
        EXPECT_GT(Map.Count(CX, CY, 12.0 * Dpi + 2.0, FLinearColor(0.2f, 0.55f, 1.f, 1.f), 30), 4) << "the van's cab at the centre";
        // Read back from the screenshot, pill by pill.
        // (The area's radius is Regular 8: some 5 px at 720 lines, too small for the reader there.)
        // The hint's dim letters are some 6 px high at 720 lines, on a pill the world shows faintly through:
        // a shade's difference in the grass behind it can turn the reader's "Filters" into "Piiters" at one
        // enlargement and not at the next, so each pill is read at a few until one gives its words.
        const std::pair<const FFound*, const char*> Reads[] = {{&Hint, "map filters"}, {&Day, "mon"}, {&Time, "08:"}, {&Area, "150"}};
        for (const auto& [Text, Expected] : Reads)
        {
            if (Text == &Area && ResY < 1080) continue;
            std::string Seen;
            for (const int32 Scale : {4, 6, 8})
            {
                Seen += Map.Read(Saved + TEXT("/Pill.png"), *Text, Scale) + " | ";
                if (Seen.find(Expected) != std::string::npos) break;
            }
            EXPECT_NE(Seen.find(Expected), std::string::npos) << Expected << " read as " << Seen;
        }

        // The three pings: gold round the van, a blue new job and a red overflow on the map.
        for (const FLinearColor& Color : {FLinearColor(1.f, 0.82f, 0.2f, 1.f), FLinearColor(0.35f, 0.85f, 1.f, 1.f), FLinearColor(1.f, 0.25f, 0.2f, 1.f)})
            EXPECT_GT(Ping.Count(CX, CY, R, Color, 40), Map.Count(CX, CY, R, Color, 40) + 4) << Color.R << " " << Color.G << " " << Color.B;
        EXPECT_NE(Output.find("Minimap.TestPing: pings shown on 1 minimap(s)"), std::string::npos);

        // Bottom left, at once.
        const FFound Moved = FindLogged(Output, "N  ·  Map Filters", 1);
        ASSERT_TRUE(Moved.bFound) << Output;
        EXPECT_NEAR(Moved.CentreX(), (28.0 + 134.0) * Dpi, 3.0) << "bottom left";
        EXPECT_NEAR(Moved.CentreY() - (115.0 + 28.0) * Dpi, ResY - (20.0 + 182.0 + 26.0) * Dpi, 3.0);
        const double MX = Moved.CentreX(), MY = Moved.CentreY() - (115.0 + 28.0) * Dpi;
        EXPECT_GT(Corner.Count(MX, MY, R - 4.0, FLinearColor(0.66f, 0.66f, 0.62f, 1.f), 12), 40) << "the map drawn there";
    }
}
