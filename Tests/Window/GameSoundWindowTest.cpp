// The game's sound as a player hears it: the town in the window, opened with Play on the main menu, its
// mix written by SDL's disk audio driver while W is held to drive off, H sounds the horn and S is held to
// brake and reverse. The file
// shows the engine getting louder and its note higher as the van speeds up, the horn's two notes while H is held, and the
// reversing beeper's on-off rhythm. The start-up names no sound it could not find. A storm's rain, wind and
// thunder over the van and the radio are loud, yet a minute of them never reaches full scale: the master's
// limiter holds the mix under it. The work's effects (the reversing beeper, the pump, the unloading) sit
// under the engine: a reverse, a refuel and an unload never bring the mix near the limiter. Skips without a
// display.
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/Sites/FacilityBay.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int MixRate = 48000;
// Analysis windows of 50 ms.
constexpr int MixWindow = MixRate / 20;

// The mix as mono samples (the device writes interleaved stereo floats).
std::vector<float> ReadMix(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::vector<float> Mono(Bytes.size() / 8);
    const float* Stereo = reinterpret_cast<const float*>(Bytes.data());
    for (size_t I = 0; I < Mono.size(); ++I) Mono[I] = 0.5f * (Stereo[I * 2] + Stereo[I * 2 + 1]);
    return Mono;
}

struct FWindowSound
{
    double Rms = 0.0;
    // Share of the window's energy in a pure tone at each frequency asked about (1: nothing else).
    std::vector<double> ToneShare;
};

std::vector<FWindowSound> Analyse(const std::vector<float>& Mix, const std::vector<double>& Tones)
{
    std::vector<FWindowSound> Out;
    for (size_t Start = 0; Start + MixWindow <= Mix.size(); Start += MixWindow)
    {
        FWindowSound W;
        double Energy = 0.0;
        for (int I = 0; I < MixWindow; ++I) Energy += double(Mix[Start + I]) * Mix[Start + I];
        W.Rms = std::sqrt(Energy / MixWindow);
        for (double Hz : Tones)
        {
            double Re = 0.0, Im = 0.0;
            for (int I = 0; I < MixWindow; ++I)
            {
                const double Phase = 2.0 * M_PI * Hz * I / MixRate;
                Re += Mix[Start + I] * std::cos(Phase);
                Im -= Mix[Start + I] * std::sin(Phase);
            }
            W.ToneShare.push_back(Energy > 1e-12 ? 2.0 * (Re * Re + Im * Im) / (double(MixWindow) * Energy) : 0.0);
        }
        Out.push_back(W);
    }
    return Out;
}

// The strongest frequency from 25 to 200 Hz (5 Hz steps) in a tenth of a second from Start: the engine's note.
double EngineNote(const std::vector<float>& Mix, size_t Start)
{
    constexpr int Length = MixRate / 10;
    double Best = 0.0, BestHz = 0.0;
    for (double Hz = 25.0; Hz <= 200.0; Hz += 5.0)
    {
        double Re = 0.0, Im = 0.0;
        for (int I = 0; I < Length && Start + I < Mix.size(); ++I)
        {
            const double Hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * I / Length);
            const double Phase = 2.0 * M_PI * Hz * I / MixRate;
            Re += Hann * Mix[Start + I] * std::cos(Phase);
            Im -= Hann * Mix[Start + I] * std::sin(Phase);
        }
        if (Re * Re + Im * Im > Best) Best = Re * Re + Im * Im, BestHz = Hz;
    }
    return BestHz;
}

class GameSoundWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/GameSound");
    }
    FString Saved;
};

TEST_F(GameSoundWindowTest, DrivingHornAndReversingAreHeardInTheMix)
{
    const std::string MixFile = std::string(*Saved) + ".mix";
    const std::string ScriptFile = std::string(*Saved) + ".input.txt";
    std::remove(MixFile.c_str());
    // Play on the menu (the town opens 26 frames later), then one second standing, five with W held, H for
    // a second, then S held to brake and reverse.
    std::ofstream(ScriptFile) << "20 find \"Play\"\n25 click \"Play\"\n56 W down\n206 W up\n208 H down\n238 H up\n242 S down\n"
                                 "446 S up\n";
    const FGameRun Run = RunGameProcess(
        FString(KP_GAME_EXECUTABLE),
        FString::Printf(TEXT("L_MainMenu -ResX=480 -ResY=270 -FixedDt=0.0333333 -MaxFPS=30 -Frames=451 -InputScript=%s"),
                        ScriptFile.c_str()),
        Saved, true, TEXT("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=") + FString(MixFile.c_str()));
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    ASSERT_NE(Run.Output.Find(TEXT("Audio device open (disk)")), INDEX_NONE) << *Run.Output;

    // The start-up names no sound it could not find: no missing sound file, no missing sound asset.
    EXPECT_EQ(Run.Output.Find(TEXT("content files are missing")), INDEX_NONE) << *Run.Output;
    std::ifstream LogIn(std::string(*Saved) + "/Logs/Kelpmoor.log");
    const std::string LogText((std::istreambuf_iterator<char>(LogIn)), std::istreambuf_iterator<char>());
    for (const char* Missing : {"Failed to find object '/Game/SFX", "Failed to find object '/Game/Audio", "Content file not usable"})
        EXPECT_EQ(LogText.find(Missing), std::string::npos) << Missing;

    const std::vector<float> Mix = ReadMix(MixFile);
    ASSERT_GT(Mix.size(), size_t(MixRate * 8)) << "the mix file holds " << Mix.size() << " samples";
    // Tones asked about: the horn's two notes, the beeper's.
    const std::vector<FWindowSound> Windows = Analyse(Mix, {440.0, 554.0, 1250.0});
    const int N = int(Windows.size());

    // The game's first sound (the engine starting at idle) begins the run.
    int First = 0;
    while (First < N && Windows[First].Rms < 1e-4) ++First;
    ASSERT_LT(First, N) << "the mix is silent";

    // The horn: the longest run of windows where its two notes hold most of the sound.
    int HornStart = -1, HornLength = 0;
    for (int I = First, RunStart = -1; I <= N; ++I)
    {
        const bool bHorn = I < N && Windows[I].ToneShare[0] + Windows[I].ToneShare[1] > 0.3;
        if (bHorn && RunStart < 0) RunStart = I;
        if (!bHorn && RunStart >= 0)
        {
            if (I - RunStart > HornLength) HornStart = RunStart, HornLength = I - RunStart;
            RunStart = -1;
        }
    }
    ASSERT_GE(HornLength, 8) << "no horn heard (0.4 s or more of its notes)";
    EXPECT_LE(HornLength, 40) << "the horn sounded longer than H was held";
    const int HornEnd = HornStart + HornLength;

    // Before it, the van drove off: at full revolutions and throttle the mix is far louder than at idle
    // (the loudest fifth of a second while W was held, against the first half second).
    ASSERT_GT(HornStart - First, 60) << "the horn came too soon after the first sound";
    auto Loudness = [&](int From, int Count)
    {
        double Sum = 0.0;
        for (int I = From; I < From + Count; ++I) Sum += Windows[I].Rms * Windows[I].Rms;
        return std::sqrt(Sum / Count);
    };
    const double Idle = Loudness(First + 1, 10);
    double Driving = 0.0;
    for (int I = First + 20; I + 4 <= HornStart; ++I) Driving = std::max(Driving, Loudness(I, 4));
    EXPECT_GT(Driving, 2.0 * Idle) << "idle " << Idle << ", driving " << Driving;
    // And its note rose with the revolutions: well above the idle note for much of the drive (dipping at
    // each gear change).
    std::vector<double> IdleNotes, DrivingNotes;
    for (int I = 0; I < 8; ++I) IdleNotes.push_back(EngineNote(Mix, size_t(First + 2) * MixWindow + size_t(I) * MixRate / 10));
    for (size_t At = size_t(First + 30) * MixWindow; At + MixRate / 10 < size_t(HornStart) * MixWindow; At += MixRate / 10)
        DrivingNotes.push_back(EngineNote(Mix, At));
    std::sort(IdleNotes.begin(), IdleNotes.end());
    std::sort(DrivingNotes.begin(), DrivingNotes.end());
    ASSERT_FALSE(DrivingNotes.empty());
    const double IdleNote = IdleNotes[IdleNotes.size() / 2];
    const double DrivingNote = DrivingNotes[DrivingNotes.size() * 3 / 4];
    EXPECT_GE(DrivingNote, 1.6 * IdleNote) << "idle note " << IdleNote << " Hz, driving " << DrivingNote << " Hz";

    // After it, the beeper: on and off again and again while reversing.
    int Ons = 0, OnWindows = 0;
    bool bWasOn = false;
    for (int I = HornEnd; I < N; ++I)
    {
        const bool bOn = Windows[I].ToneShare[2] > 0.25 && Windows[I].Rms > 1e-3;
        if (bOn && !bWasOn) ++Ons;
        OnWindows += bOn;
        bWasOn = bOn;
    }
    EXPECT_GE(Ons, 3) << "beeper rhythm: " << Ons << " beeps";
    // Each beep about half a second of each second: on for a fair share, not all the time.
    if (Ons > 0) { EXPECT_NEAR(double(OnWindows) / Ons, 9.0, 4.0); }
}

TEST_F(GameSoundWindowTest, AStormMinuteIsLoudButNeverFullScale)
{
    // The town from a new career (the mentor's intro skipped, so the game runs), the storm set at once: it
    // blends in over 25 s, then a minute and more of it at its height, the van idling under it.
    const FString StormSaved = FreshWindowTestSaved(Saved + TEXT("Storm"));
    const std::string MixFile = std::string(*StormSaved) + "/Storm.mix";
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                        TEXT("L_World -ResX=480 -ResY=270 -FixedDt=0.0333333 -MaxFPS=30 -Frames=2760 "
                                             "-ExecCmds=\"Weather.Set Storm\""),
                                        StormSaved, false, TEXT("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=") + FString(MixFile.c_str()));
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    ASSERT_NE(Run.Output.Find(TEXT("Audio device open (disk)")), INDEX_NONE) << *Run.Output;

    // Both channels as the device wrote them.
    std::ifstream In(MixFile, std::ios::binary);
    std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const float* Samples = reinterpret_cast<const float*>(Bytes.data());
    const size_t Count = Bytes.size() / sizeof(float);
    // The device plays as the clock runs: the file holds at least as long as the game ran.
    ASSERT_GT(Count, size_t(2 * MixRate * 90)) << "the mix file holds " << Count / 2 / MixRate << " s";

    // Full scale is the largest 16-bit sample a sound card takes; none in the whole run.
    size_t FullScale = 0;
    for (size_t I = 0; I < Count; ++I) FullScale += std::fabs(Samples[I]) >= 32767.f / 32768.f;
    EXPECT_EQ(FullScale, 0u);

    // Yet the storm is heard at its own levels: the last minute is far louder than the calmest second of the
    // first ten of sound, before the rain and wind came up (the van's start rings out over the first one; the
    // storm blends in from the start, the faster the busier the machine, the audio running in real time).
    auto Rms = [&](size_t From, size_t Frames) {
        double Sum = 0.0;
        for (size_t I = From * 2; I < (From + Frames) * 2 && I < Count; ++I) Sum += double(Samples[I]) * Samples[I];
        return std::sqrt(Sum / double(Frames * 2));
    };
    size_t First = 0;
    while (First + MixWindow < Count / 2 && Rms(First, MixWindow) < 1e-4) First += MixWindow;
    double Calm = Rms(First, MixRate);
    for (size_t From = First; From + MixRate <= std::min(First + 10 * MixRate, Count / 2); From += MixRate / 4)
        Calm = std::min(Calm, Rms(From, MixRate));
    const double Storm = Rms(Count / 2 - 60 * MixRate, 60 * MixRate);
    EXPECT_GT(Storm, 2.0 * Calm) << "first seconds " << Calm << ", storm minute " << Storm;
}

TEST_F(GameSoundWindowTest, AfterAFullUnloadTheMixCalmsWithinThreeSecondsAndStaysCalmInThePauseMenu)
{
    // A career left with the van backed into the transfer station's bay, a tonne of mixed waste aboard (no
    // roadside job, a driver who never tires).
    const FString UnloadSaved = FreshWindowTestSaved(Saved + TEXT("Unload"), QuietCareerGameIni());
    setenv("KP_SAVED_DIR", *UnloadSaved, 1);
    {
        FPlayTest Play;
        ASSERT_NE(OpenTownWithVanInBay(Play, FName(TEXT("StarterTown.TransferStation")), EWasteType::MixedWaste, 1000.f), nullptr);
    } // the world's teardown saves the career, the van where it stands

    // Five seconds standing in the bay, F held for three (the tonne goes in in 1.4 s, the compactor follows),
    // then the pause menu for six seconds. A tap of the horn just before F and another three seconds after
    // the tonne is in mark those moments of the game in the mix (on a busy machine the game runs slower than
    // the device writes).
    const std::string MixFile = std::string(*UnloadSaved) + "/Unload.mix";
    const std::string ScriptFile = std::string(*UnloadSaved) + "/Unload.txt";
    std::ofstream(ScriptFile) << "140 H down\n146 H up\n150 F down\n240 F up\n282 H down\n288 H up\n300 find \"+£*  General Waste Transfer Station: *\"\n"
                                 "330 Escape\n340 find \"Quit to Desktop\"\n";
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                        FString::Printf(TEXT("L_World -ResX=480 -ResY=270 -FixedDt=0.0333333 -MaxFPS=30 -Frames=510 "
                                                             "-InputScript=%s"),
                                                        ScriptFile.c_str()),
                                        UnloadSaved, false, TEXT("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=") + FString(MixFile.c_str()));
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    ASSERT_NE(Run.Output.Find(TEXT("Audio device open (disk)")), INDEX_NONE) << *Run.Output;
    EXPECT_NE(Run.Output.Find(TEXT("  General Waste Transfer Station: Mixed Waste\" at ")), INDEX_NONE) << "the load was paid for\n" << *Run.Output;
    EXPECT_TRUE(GameRunDrew(Run, TEXT("Quit to Desktop"))) << "the pause menu opened\n" << *Run.Output;

    const std::vector<float> Mix = ReadMix(MixFile);
    const std::vector<FWindowSound> Windows = Analyse(Mix, {440.0, 554.0});
    const int N = int(Windows.size());
    auto IsHorn = [&](int I) { return Windows[I].ToneShare[0] + Windows[I].ToneShare[1] > 0.3; };
    // The two taps of the horn: the first two runs of windows where its notes hold most of the sound.
    std::vector<std::pair<int, int>> Horns;
    for (int I = 0, RunStart = -1; I <= N; ++I)
    {
        const bool bHorn = I < N && IsHorn(I);
        if (bHorn && RunStart < 0) RunStart = I;
        if (!bHorn && RunStart >= 0) Horns.emplace_back(RunStart, I), RunStart = -1;
    }
    ASSERT_GE(Horns.size(), 2u) << "the horn's two taps are heard";
    auto Loudness = [&](int From, int To)
    {
        double Sum = 0.0;
        for (int I = From; I < To; ++I) Sum += Windows[I].Rms * Windows[I].Rms;
        return std::sqrt(Sum / std::max(1, To - From));
    };
    // Before: the van idling in the bay, the second and a half before the first tap.
    ASSERT_GT(Horns[0].first, 32);
    const double Before = Loudness(Horns[0].first - 32, Horns[0].first - 2);
    ASSERT_GT(Before, 1e-4) << "the idling van is heard";
    // Between the taps the unload is heard: louder than the idle.
    double Unloading = 0.0;
    for (int I = Horns[0].second + 2; I + 4 <= Horns[1].first; ++I) Unloading = std::max(Unloading, Loudness(I, I + 4));
    EXPECT_GT(Unloading, 1.5 * Before) << "idle " << Before << ", unloading " << Unloading;
    // From three seconds after the tonne went in to the end of the run in the pause menu, every half second
    // is back within a small margin of the idle.
    const int Calm = Horns[1].second + 2;
    ASSERT_LT(Calm + 40, N) << "the mix ends too soon";
    for (int I = Calm; I + 10 <= N; I += 10)
        EXPECT_LT(Loudness(I, I + 10), 1.3 * Before + 0.01)
            << "half a second from " << (I - Calm) / 20.0 << " s after the second tap; idle " << Before;
}

// The samples of a recording (either channel) as loud as the master's limiter lets out, or nearly (it
// holds the mix under 0.9): none while the mix has headroom.
size_t NearTheLimiter(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const float* Samples = reinterpret_cast<const float*>(Bytes.data());
    return size_t(std::count_if(Samples, Samples + Bytes.size() / sizeof(float), [](float Sample) { return std::fabs(Sample) >= 0.85f; }));
}

TEST_F(GameSoundWindowTest, AReverseARefuelAndAnUnloadStayUnderTheLimiter)
{
    // Two careers: the van backed into the transfer station's bay with a tonne aboard, and the van at a
    // petrol station's pump with room in the tank and the money for it.
    const FString BaySaved = FreshWindowTestSaved(Saved + TEXT("Bay"), QuietCareerGameIni());
    setenv("KP_SAVED_DIR", *BaySaved, 1);
    {
        FPlayTest Play;
        ASSERT_NE(OpenTownWithVanInBay(Play, FName(TEXT("StarterTown.TransferStation")), EWasteType::MixedWaste, 1000.f), nullptr);
    }
    const FString PumpSaved = FreshWindowTestSaved(Saved + TEXT("Pump"), QuietCareerGameIni());
    setenv("KP_SAVED_DIR", *PumpSaved, 1);
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        APetrolStationBase* Station = nullptr;
        for (TActorIterator<APetrolStationBase> It(Play.World()); It && !Station; ++It) Station = *It;
        ASSERT_TRUE(Van && Station);
        Play.StepSeconds(2.5);
        Van->Recovery->TeleportVehicle(FTransform(FRotator(0, 0, 0), Station->PumpArea->GetComponentLocation() + FVector(0, 0, 150)));
        Play.StepSeconds(2.0);
        Van->GetFuelComponent()->SetCurrentFuel(5.f);
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->AddCreditsWithCategory(500.f, ECompanyTransactionCategory::Other,
                                                                                              TEXT("Savings"));
    }

    // Each recorded from the idle: in the bay F held to unload, then W to pull out of the bay and S held to
    // back into it again (four seconds of the beeper); at the pump F held while the tank fills.
    struct FScene
    {
        FString Saved;
        const char* Script;
        int32 Frames;
        int32 Beeps;
    };
    const FScene Scenes[] = {
        {BaySaved, "100 F down\n190 F up\n280 W down\n330 W up\n335 S down\n455 S up\n", 470, 3},
        {PumpSaved, "100 F down\n280 F up\n", 300, 0},
    };
    for (const FScene& Scene : Scenes)
    {
        const std::string MixFile = std::string(*Scene.Saved) + "/Work.mix";
        const std::string ScriptFile = std::string(*Scene.Saved) + "/Work.txt";
        std::ofstream(ScriptFile) << Scene.Script;
        const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                            FString::Printf(TEXT("L_World -ResX=480 -ResY=270 -FixedDt=0.0333333 -MaxFPS=30 -Frames=%d "
                                                                 "-InputScript=%s"),
                                                            Scene.Frames, ScriptFile.c_str()),
                                            Scene.Saved, false, TEXT("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=") + FString(MixFile.c_str()));
        ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
        ASSERT_NE(Run.Output.Find(TEXT("Audio device open (disk)")), INDEX_NONE) << *Run.Output;
        const std::vector<float> Mix = ReadMix(MixFile);
        ASSERT_GT(Mix.size(), size_t(MixRate * 8)) << "the mix file holds " << Mix.size() << " samples";
        EXPECT_EQ(NearTheLimiter(MixFile), 0u) << Scene.Script;

        // Yet the work is heard: from a second after the first sound, the loudest second is well above the
        // quietest (the idle), and the beeper beeps on and off while reversing.
        const std::vector<FWindowSound> Windows = Analyse(Mix, {1250.0});
        const int N = int(Windows.size());
        int First = 0;
        while (First < N && Windows[First].Rms < 1e-4) ++First;
        double Loudest = 0.0, Quietest = 1e9;
        for (int I = First + 20; I + 20 <= N; I += 5)
        {
            double Sum = 0.0;
            for (int K = I; K < I + 20; ++K) Sum += Windows[K].Rms * Windows[K].Rms;
            Loudest = std::max(Loudest, std::sqrt(Sum / 20)), Quietest = std::min(Quietest, std::sqrt(Sum / 20));
        }
        EXPECT_GT(Loudest, 1.3 * Quietest) << Scene.Script;
        int Beeps = 0;
        for (int I = First, bWasOn = 0; I < N; ++I)
        {
            const int bOn = Windows[I].ToneShare[0] > 0.25 && Windows[I].Rms > 1e-3;
            Beeps += bOn && !bWasOn;
            bWasOn = bOn;
        }
        EXPECT_GE(Beeps, Scene.Beeps) << Scene.Script;
    }
}

TEST_F(GameSoundWindowTest, AHeadlessRunOpensNoSoundDeviceAndDecodesNothing)
{
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE), TEXT("L_World -headless -Frames=30"), Saved, true,
                                        TEXT("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null"));
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    ASSERT_NE(Run.Output.Find(TEXT("Kelpmoor exiting")), INDEX_NONE) << *Run.Output;
    EXPECT_EQ(Run.Output.Find(TEXT("Audio device open")), INDEX_NONE) << *Run.Output;
    EXPECT_EQ(Run.Output.Find(TEXT("Sound files:")), INDEX_NONE) << *Run.Output;
}
} // namespace
