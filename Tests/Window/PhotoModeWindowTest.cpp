// Photo mode in the game's window, as a new player would try it: V, Space and Escape take a photo of the
// window's size into Saved/Screenshots/<platform>/ with its toast, G takes a Shift Highlight, the minimap's
// yard and waste-centre glyphs are drawn in its corner before and after, and a prefix in the player's
// Game.ini that climbs out of the folder still writes inside it.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{
std::string RunPhotoWindow(const FString& Saved, const FString& Arguments)
{
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s %s -MaxFPS=0 -NoVSync -NoSound < /dev/null 2>&1"), *Saved,
                                            KP_GAME_EXECUTABLE, *Arguments);
    std::string Output;
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe) return Output;
    char Buffer[4096];
    while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Output.append(Buffer, Read);
    pclose(Pipe);
    return Output;
}

// The glyph's drawings inside the top-right corner of a 1280 x 720 window, before and after the shoot.
int CountCornerGlyphs(const std::string& Output, const std::string& Glyph)
{
    const std::regex Found("\"" + Glyph + "\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    int Count = 0;
    for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Found); It != std::sregex_iterator(); ++It)
        if (std::stoi((*It)[1]) > 1280 - 320 && std::stoi((*It)[2]) < 320) ++Count;
    return Count;
}

std::vector<std::filesystem::path> PngsIn(const std::filesystem::path& Folder)
{
    std::vector<std::filesystem::path> Files;
    if (std::filesystem::is_directory(Folder))
        for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            if (Entry.path().extension() == ".png") Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    return Files;
}

TEST(PhotoModeWindowTest, VSpaceEscapeAndGSaveWindowSizedPicturesWithToastsAndTheMapStaysDrawn)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
    SDL_Quit();
    const FString Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/PhotoWindow");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*Saved, true);
    SkipNewGameIntroIn(Saved);
    const FString Script = Saved + TEXT("/Photo.txt");
    // The highlight's toast shows for 3 s from about frame 570.
    std::ofstream(*Script) << "150 find \"Y\"\n151 find \"W\"\n"
                              "200 V\n260 SpaceBar\n420 find \"Photo saved: *\"\n480 Escape\n"
                              "500 find \"Y\"\n501 find \"W\"\n"
                              "560 G\n700 find \"Shift Highlight saved: *\"\n";
    const std::string Output = RunPhotoWindow(Saved, FString::Printf(TEXT("L_World -ResX=1280 -ResY=720 -Frames=720 -InputScript=%s"), *Script));
    EXPECT_TRUE(std::regex_search(Output, std::regex("\"Photo saved: Kelpmoor_Photo_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.png\" at ")))
        << Output;
    EXPECT_TRUE(std::regex_search(Output, std::regex("\"Shift Highlight saved: Kelpmoor_ShiftHighlight_[0-9_-]+\\.png\" at "))) << Output;
    EXPECT_GE(CountCornerGlyphs(Output, "Y"), 2) << "the yard's glyph before V and after Escape";
    EXPECT_GE(CountCornerGlyphs(Output, "W"), 2) << "the waste centre's glyph before V and after Escape";

    const std::vector<std::filesystem::path> Files = PngsIn(std::filesystem::path(*Saved) / "Screenshots" / "Linux");
    ASSERT_EQ(Files.size(), 2u) << Output;
    EXPECT_TRUE(std::regex_match(Files[0].filename().string(), std::regex("Kelpmoor_Photo_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.png")));
    EXPECT_TRUE(std::regex_match(Files[1].filename().string(), std::regex("Kelpmoor_ShiftHighlight_[0-9_-]+\\.png")));
    for (const auto& File : Files)
    {
        TArray<FColor> Pixels;
        int32 Width = 0, Height = 0;
        ASSERT_TRUE(ReadWindowTestPng(FString(File.string().c_str()), Pixels, Width, Height)) << File;
        EXPECT_EQ(Width, 1280);
        EXPECT_EQ(Height, 720);
    }

    // A prefix that climbs out of the folder stays in it.
    std::ofstream(*(Saved + TEXT("/Config/Game.ini")), std::ios::app) << "\n[/Script/Kelpmoor.PhotoModeSettings]\nFilenamePrefix=../../Escape\n";
    const FString Again = Saved + TEXT("/Again.txt");
    std::ofstream(*Again) << "120 V\n150 SpaceBar\n200 find \"Photo saved: *\"\n";
    const std::string Second = RunPhotoWindow(Saved, FString::Printf(TEXT("L_World -ResX=1280 -ResY=720 -Frames=210 -InputScript=%s"), *Again));
    EXPECT_TRUE(std::regex_search(Second, std::regex("\"Photo saved: Escape_Photo_[0-9_-]+\\.png\" at "))) << Second;
    EXPECT_EQ(PngsIn(std::filesystem::path(*Saved) / "Screenshots" / "Linux").size(), 3u);
    EXPECT_TRUE(PngsIn(std::filesystem::path(*Saved)).empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(*Saved).parent_path() / "Escape_Photo.png"));
}
} // namespace
