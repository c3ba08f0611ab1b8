// Photo mode in the game's window, as a new player would try it, at 1920x1080 and at 1280x720: V shows
// "PHOTO MODE" and "Free Camera" over the hidden HUD; Space saves a photo of the window's size into
// Saved/Screenshots/<platform>/ with its toast and nothing of the overlay in the picture, a second one in
// the same second numbered "_2"; Tab steps through the five Shift Highlight shots; Escape brings the HUD
// back; G takes a Shift Highlight and drives on. The overlay's texts fit at both sizes, tesseract reads the
// controls off the window and nothing off the saved pictures. With the brand mark on the pictures carry it and
// nothing else of the overlay, and a prefix in the player's Game.ini that climbs out of the folder still
// writes inside it.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {
// The glyph's drawings inside the window's top-right corner (the minimap's place).
int CountPhotoCornerGlyphs(const std::string& Output, const std::string& Glyph, int Width)
{
    const std::regex Found("\"" + Glyph + "\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    int Count = 0;
    for (auto It = std::sregex_iterator(Output.begin(), Output.end(), Found); It != std::sregex_iterator(); ++It)
        if (std::stoi((*It)[1]) > Width - Width / 4 && std::stoi((*It)[2]) < Width / 4)
            ++Count;
    return Count;
}

bool PhotoTextDrawn(const std::string& Output, const std::string& Text)
{
    return Output.find("InputScript: \"" + Text + "\" at ") != std::string::npos;
}

std::vector<std::filesystem::path> PhotoPngsIn(const std::filesystem::path& Folder, const std::string& Kind)
{
    std::vector<std::filesystem::path> Files;
    if (std::filesystem::is_directory(Folder))
        for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            if (Entry.path().extension() == ".png" && Entry.path().filename().string().find(Kind) != std::string::npos)
                Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    return Files;
}

FString FreshPhotoSaved(const char* Name)
{
    const FString Saved =
        FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/") + FString(Name);
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*Saved, true);
    SkipNewGameIntroIn(Saved);
    return Saved;
}

struct FPhotoWindowSize
{
    int W, H;
};

TEST(PhotoModeWindowTest, VSpaceTabEscapeAndGAtBothSizesSaveCleanWindowSizedPicturesWithTheirToasts)
{
    if (!WindowTestDisplayOpens())
        GTEST_SKIP() << "no display can be opened";
    for (const FPhotoWindowSize Size : {FPhotoWindowSize{1920, 1080}, FPhotoWindowSize{1280, 720}})
    {
        const std::string Label = std::to_string(Size.W) + "x" + std::to_string(Size.H);
        SCOPED_TRACE(Label);
        const FString Saved = FreshPhotoSaved(("PhotoWindow" + Label).c_str());
        const std::string Shot = std::string(*Saved) + "/Overlay.png";
        const FString Script = Saved + TEXT("/Photo.txt");
        // Two photos one after the other (each takes 6 settling and 3 saving frames), then the five shots,
        // Escape, and a Shift Highlight from the road.
        std::ofstream(*Script) << "150 find \"Y\"\n151 find \"W\"\n"
                                  "200 V\n"
                                  "212 find \"PHOTO MODE\"\n213 find \"Free Camera\"\n214 exec UI.CheckLayout "
                                  "PhotoModeHUDWidget\n215 shot " +
                                      Shot +
                                      "\n"
                                      "230 SpaceBar\n241 SpaceBar\n"
                                      "256 find \"Photo saved: *\"\n257 exec UI.CheckLayout PhotoModeHUDWidget\n"
                                      "270 Tab\n274 find \"Shift Highlight: Hero\"\n"
                                      "280 Tab\n284 find \"Shift Highlight: Side\"\n"
                                      "290 Tab\n294 find \"Shift Highlight: Low\"\n"
                                      "300 Tab\n304 find \"Shift Highlight: High\"\n"
                                      "310 Tab\n314 find \"Shift Highlight: Rear\"\n"
                                      "320 Escape\n"
                                      "340 find \"Y\"\n341 find \"W\"\n342 find \"PHOTO MODE\"\n"
                                      "360 G\n380 find \"Shift Highlight saved: *\"\n381 find \"PHOTO MODE\"\n"
                                      "420 find \"Y\"\n421 find \"W\"\n";
        // A loaded machine draws a few frames a second, so two photos rarely share one: in the smaller window
        // every second of the next half hour already has a photo, and each new one has to take a number.
        const bool bTaken = Size.W == 1280;
        const std::filesystem::path Folder = std::filesystem::path(*Saved) / "Screenshots" / "Linux";
        if (bTaken)
        {
            std::filesystem::create_directories(Folder);
            const std::time_t Now = std::time(nullptr);
            for (std::time_t At = Now - 5; At < Now + 1800; ++At)
            {
                char Stamp[32];
                std::strftime(Stamp, sizeof(Stamp), "%Y-%m-%d_%H-%M-%S", std::localtime(&At));
                std::ofstream(Folder / ("Kelpmoor_Photo_" + std::string(Stamp) + ".png")) << "taken";
            }
        }
        const std::string Output =
            RunWindowTestGame(Saved, FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -Frames=430 -InputScript=%s"), Size.W,
                                                  Size.H, *Script));

        EXPECT_TRUE(PhotoTextDrawn(Output, "PHOTO MODE")) << Output;
        EXPECT_TRUE(PhotoTextDrawn(Output, "Free Camera"));
        size_t Gone = 0;
        for (size_t At = Output.find("\"PHOTO MODE\" is not on screen"); At != std::string::npos;
             At = Output.find("\"PHOTO MODE\" is not on screen", At + 1))
            ++Gone;
        EXPECT_EQ(Gone, 2u) << "gone again after Escape and after the Shift Highlight";
        for (const char* Name : {"Hero", "Side", "Low", "High", "Rear"})
            EXPECT_TRUE(PhotoTextDrawn(Output, std::string("Shift Highlight: ") + Name)) << Name;
        EXPECT_TRUE(std::regex_search(
            Output,
            std::regex("\"Photo saved: "
                       "Kelpmoor_Photo_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}(_[23])?\\.png\" at ")))
            << Output;
        EXPECT_TRUE(std::regex_search(
            Output, std::regex("\"Shift Highlight saved: Kelpmoor_ShiftHighlight_[0-9_-]+\\.png\" at ")))
            << Output;
        EXPECT_GE(CountPhotoCornerGlyphs(Output, "Y", Size.W), 3)
            << "the minimap's yard before V, after Escape and after the highlight";
        EXPECT_GE(CountPhotoCornerGlyphs(Output, "W", Size.W), 3);

        // The overlay's title, shot name, controls and toast fit at this size.
        const std::vector<std::string> Verdicts = Layouts(Output);
        ASSERT_EQ(Verdicts.size(), 2u) << Output;
        for (const std::string& Verdict : Verdicts)
            EXPECT_EQ(Verdict, "PhotoModeHUDWidget ok");
        // Tesseract reads the controls off the window (and the title at the larger size, where its letters
        // are big enough for it over the sky).
        const std::string OnScreen = ReadScreenshotText(Shot);
        if (!OnScreen.empty())
        {
            EXPECT_NE(OnScreen.find("take photo"), std::string::npos) << OnScreen;
            // The title stands over the sky and the yard's trees: when the whole window's reading misses
            // it, its band is read on its own, the white letters only.
            if (Size.W == 1920)
            {
                EXPECT_TRUE(OnScreen.find("photo mode") != std::string::npos ||
                            ReadWindowTestPngText(Shot, 0.35, 0.0, 0.65, 0.1, "Title", true).find("photo mode") !=
                                std::string::npos)
                    << OnScreen;
            }
        }

        std::vector<std::filesystem::path> Photos;
        for (const auto& File : PhotoPngsIn(Folder, "_Photo_"))
            if (std::filesystem::file_size(File) > 100)
                Photos.push_back(File);
        const std::vector<std::filesystem::path> Highlights = PhotoPngsIn(Folder, "_ShiftHighlight_");
        ASSERT_EQ(Photos.size(), 2u) << Output;
        ASSERT_EQ(Highlights.size(), 1u) << Output;
        const std::regex PhotoName(
            "(Kelpmoor_Photo_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2})(_[23])?\\.png");
        std::smatch First, Second;
        const std::string FirstName = Photos[0].filename().string(), SecondName = Photos[1].filename().string();
        ASSERT_TRUE(std::regex_match(FirstName, First, PhotoName)) << FirstName;
        ASSERT_TRUE(std::regex_match(SecondName, Second, PhotoName)) << SecondName;
        const bool bSameSecond = std::string(First[1]) == std::string(Second[1]);
        if (bTaken)
        {
            // The second taken: "_2" follows, and a second photo within that second is "_3".
            EXPECT_EQ(std::string(First[2]), "_2");
            EXPECT_EQ(std::string(Second[2]), bSameSecond ? "_3" : "_2");
            EXPECT_TRUE(
                std::regex_search(Output, std::regex("\"Photo saved: Kelpmoor_Photo_[0-9_-]+_[23]\\.png\" at ")));
        }
        else
        {
            EXPECT_FALSE(First[2].matched) << "the first of a second has no number";
            EXPECT_EQ(std::string(Second[2]), bSameSecond ? "_2" : "");
        }
        for (const auto& File : {Photos[0], Photos[1], Highlights[0]})
        {
            TArray<FColor> Pixels;
            int32 Width = 0, Height = 0;
            ASSERT_TRUE(ReadWindowTestPng(FString(File.string().c_str()), Pixels, Width, Height)) << File;
            EXPECT_EQ(Width, Size.W);
            EXPECT_EQ(Height, Size.H);
            // Nothing of the overlay or the HUD is in the picture.
            const std::string Read = ReadScreenshotText(File.string());
            for (const char* Word : {"photo mode", "free camera", "saved:", "shift highlight"})
                EXPECT_EQ(Read.find(Word), std::string::npos) << File << " reads " << Read;
        }
    }
}

// With B the brand mark goes into the pictures and nothing else of the overlay: "KELPMOOR" on a photo, with
// "SHIFT HIGHLIGHT" under it on a highlight. The run's Game.ini also gives a prefix that climbs out of the
// screenshot folder: the pictures are still written inside it.
TEST(PhotoModeWindowTest, TheBrandMarkIsAllOfTheOverlayInThePicturesAndAClimbingPrefixStaysInTheFolder)
{
    if (!WindowTestDisplayOpens())
        GTEST_SKIP() << "no display can be opened";
    const FString Saved = FreshPhotoSaved("PhotoWindowPrefix");
    std::ofstream(*(Saved + TEXT("/Config/Game.ini")), std::ios::app)
        << "\n[/Script/Kelpmoor.PhotoModeSettings]\nFilenamePrefix=../../Escape\n";
    const FString Script = Saved + TEXT("/Again.txt");
    std::ofstream(*Script) << "120 V\n130 B\n135 find \"Brand mark on\"\n150 SpaceBar\n175 find \"Photo saved: *\"\n"
                              "190 G\n215 find \"Shift Highlight saved: *\"\n";
    const std::string Output = RunWindowTestGame(
        Saved, FString::Printf(TEXT("L_World -ResX=1920 -ResY=1080 -Frames=225 -InputScript=%s"), *Script));
    EXPECT_TRUE(PhotoTextDrawn(Output, "Brand mark on")) << Output;
    EXPECT_TRUE(std::regex_search(Output, std::regex("\"Photo saved: Escape_Photo_[0-9_-]+\\.png\" at "))) << Output;
    EXPECT_TRUE(
        std::regex_search(Output, std::regex("\"Shift Highlight saved: Escape_ShiftHighlight_[0-9_-]+\\.png\" at ")));
    const std::filesystem::path Folder = std::filesystem::path(*Saved) / "Screenshots" / "Linux";
    const std::vector<std::filesystem::path> Photos = PhotoPngsIn(Folder, "Escape_Photo_");
    const std::vector<std::filesystem::path> Highlights = PhotoPngsIn(Folder, "Escape_ShiftHighlight_");
    ASSERT_EQ(Photos.size(), 1u);
    ASSERT_EQ(Highlights.size(), 1u);
    EXPECT_TRUE(PhotoPngsIn(std::filesystem::path(*Saved), "").empty());
    EXPECT_TRUE(PhotoPngsIn(std::filesystem::path(*Saved).parent_path(), "Escape").empty());

    const std::string Photo = ReadScreenshotText(Photos[0].string());
    const std::string Highlight = ReadScreenshotText(Highlights[0].string());
    if (Photo.empty() && Highlight.empty())
        return;
    EXPECT_NE(Photo.find("kelpmoor"), std::string::npos) << Photo;
    EXPECT_NE(Highlight.find("kelpmoor"), std::string::npos) << Highlight;
    // Its small second line reads "shift highiight" as often as not.
    EXPECT_NE(Highlight.find("shift high"), std::string::npos) << Highlight;
    for (const std::string& Read : {Photo, Highlight})
        for (const char* Word : {"photo mode", "free camera", "saved:", "brand mark", "take photo"})
            EXPECT_EQ(Read.find(Word), std::string::npos) << Read;
    EXPECT_EQ(Photo.find("shift"), std::string::npos) << "a photo carries the brand line alone: " << Photo;
}
} // namespace
