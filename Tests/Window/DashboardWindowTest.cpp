// The dashboard in the real game's window, at 1920x1080 and at 1280x720: a career left standing with
// 5 litres in the tank and 1,000 in the bank shows the speed, how full the van is, the fuel, the funds in
// the top-right corner and the low-fuel card; holding W raises the speed. The screenshot is read back as
// text. Each test skips when no display can be opened.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{
struct FDashboardSize
{
    int32 W, H;
};

class DashboardWindowTest : public ::testing::TestWithParam<FDashboardSize>
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = FString::Printf("build/TestSaved/DashboardWindow_%dx%d", GetParam().W, GetParam().H);
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/SaveGames")), true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
        std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
            << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
               "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
        SkipNewGameIntroIn(Saved);
        setenv("KP_SAVED_DIR", *Saved, 1);
    }

    std::string Run(const std::string& Script, int32 Frames)
    {
        const FString ScriptFile = Saved + TEXT("/Input.txt");
        std::ofstream(*ScriptFile) << Script;
        const FString Command = FString::Printf(
            TEXT("KP_SAVED_DIR=%s %s L_World -Frames=%d -ResX=%d -ResY=%d -MaxFPS=0 -NoVSync -NoSound -InputScript=%s < /dev/null 2>&1"), *Saved,
            KP_GAME_EXECUTABLE, Frames, GetParam().W, GetParam().H, *ScriptFile);
        std::string Output;
        FILE* Pipe = popen(*Command, "r");
        if (!Pipe) return Output;
        char Buffer[4096];
        while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Output.append(Buffer, Read);
        EXPECT_EQ(pclose(Pipe), 0) << Output;
        return Output;
    }

    std::string Shot() const { return (std::filesystem::absolute(std::string(*Saved)) / "Dashboard.png").string(); }

    FString Saved;
};

// Where the script found a text: its left, top, width and height; left < 0 when it was not found.
struct FFoundAt
{
    double X = -1, Y = -1, W = 0, H = 0;
};
FFoundAt DashboardFound(const std::string& Output, const std::string& Pattern)
{
    const std::regex Line("InputScript: \"(" + Pattern + ")\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    std::smatch M;
    FFoundAt At;
    if (std::regex_search(Output, M, Line))
    {
        At.X = std::stod(M[2]);
        At.Y = std::stod(M[3]);
        At.W = std::stod(M[4]);
        At.H = std::stod(M[5]);
    }
    return At;
}

std::string Lower(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}

// The text tesseract reads in a part of the screenshot (shares of its width and height), lower case: the
// part three times larger, as dark print on light (inverted, or with only the HUD's white letters kept
// when bWhiteOnly); empty when it can't.
std::string DashboardOcr(const std::string& Png, double Left, double Top, double Right, double Bottom, const std::string& Name,
                         bool bWhiteOnly)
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
        for (int32 X = X0; X < X1; ++X)
        {
            const FColor& C = Pixels[size_t(Y) * size_t(W) + size_t(X)];
            const int32 Luma = std::clamp(int32(0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B), 0, 255);
            const char Grey = char(bWhiteOnly ? (std::min({C.R, C.G, C.B}) > 215 ? 0 : 255) : 255 - Luma);
            Row.append(size_t(Scale), Grey);
        }
        for (int32 Repeat = 0; Repeat < Scale; ++Repeat) Out.write(Row.data(), std::streamsize(Row.size()));
    }
    Out.close();
    if (std::system(("tesseract " + Pgm + " " + Pgm + " >/dev/null 2>&1").c_str()) != 0) return std::string();
    std::ifstream In(Pgm + ".txt");
    return Lower(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()));
}
} // namespace

TEST_P(DashboardWindowTest, AStandingVanShowsItsReadingsAndTheLowFuelCardAndWRaisesTheSpeed)
{
    int32 Tank = 0;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Van->GetFuelComponent()->SetCurrentFuel(5.f);
        Tank = int32(std::floor(Van->GetFuelComponent()->GetMaxFuel() + 0.5f));
        USorvoEconomySubsystem* Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Funds->AddCreditsWithCategory(1000.f - Funds->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
    } // the teardown saves the career
    const int32 Share = int32(std::lround(500.0 / Tank));

    const std::string Output = Run("90 find \"0 mph\"\n91 find \"Collected: *%\"\n92 find \"FUEL\"\n93 find \"* / * L\"\n"
                                   "94 find \"£*\"\n95 find \"Fuel low (*%)\"\n96 shot " + Shot() + "\n"
                                   "110 W down\n330 find \"* mph\"\n331 W up\n",
                                   340);
    EXPECT_GE(DashboardFound(Output, "0 mph").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "Collected: 0%").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "FUEL").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "5 / " + std::to_string(Tank) + " L").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "Fuel low \\(" + std::to_string(Share) + "%\\)").X, 0.0) << Output;
    // The funds in the top-right corner, to the penny.
    const FFoundAt Funds = DashboardFound(Output, "£1,000\\.00");
    ASSERT_GE(Funds.X, 0.0) << Output;
    EXPECT_GT(Funds.X + Funds.W, GetParam().W * 0.8);
    EXPECT_LT(Funds.Y, GetParam().H * 0.25);
    EXPECT_LE(Funds.X + Funds.W, double(GetParam().W)) << "inside the screen";
    // Driving off: the speed reads more than nothing.
    EXPECT_GE(DashboardFound(Output, "[1-9][0-9]* mph").X, 0.0) << Output;

    // Read back from the picture itself: the dials' labels and the low-fuel card. (The small funds and
    // "Collected" texts over the sky and the road are found in the draw list above; the reader misses them.)
    ASSERT_TRUE(std::filesystem::exists(Shot())) << Output;
    if (std::system("command -v tesseract >/dev/null 2>&1") != 0) GTEST_SKIP() << "tesseract-ocr is not installed";
    std::string Whole;
    if (std::system(("tesseract " + Shot() + " " + Shot() + " >/dev/null 2>&1").c_str()) == 0)
    {
        std::ifstream In(Shot() + ".txt");
        Whole = Lower(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()));
    }
    const std::string Card = DashboardOcr(Shot(), 0.0, 0.1, 0.3, 0.3, "Alert", false);
    // The dials' corner read on its own, scaled up, when the whole frame's reading (the textured ground
    // around the small labels) misses it; at 720 lines the reader may see a stray stroke in "mph".
    const std::string Dials = Whole.find("mph") == std::string::npos ? DashboardOcr(Shot(), 0.7, 0.8, 1.0, 1.0, "Dials", false) : Whole;
    EXPECT_TRUE(std::regex_search(Dials, std::regex("m.?ph"))) << Whole << "\n" << Dials;
    EXPECT_NE(Card.find("fuel low (" + std::to_string(Share) + "%)"), std::string::npos) << Card;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DashboardWindowTest, ::testing::Values(FDashboardSize{1920, 1080}, FDashboardSize{1280, 720}),
                         [](const ::testing::TestParamInfo<FDashboardSize>& Info) {
                             return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H);
                         });
