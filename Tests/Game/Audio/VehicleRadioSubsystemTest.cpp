// The van's radio as the game runs it: the stations built from the music folders, the station the local
// one relays by region, the shuffle with its theme preference, tuning, power and volume, the fades when
// the player gets in and out, the duck under the mentor, the crossfade into the next track, the region
// follow and its spacing, and the one save after a burst of changes. The monotonic clock is pinned and
// moved by hand, frame by frame.
#include <gtest/gtest.h>

#include "Engine/Audio/ActiveSound.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
int32 StationNamed(const UVehicleRadioSubsystem* Radio, const TCHAR* Name)
{
    return Radio->GetStations().IndexOfByPredicate(
        [Name](const FRadioStationRuntime& S) { return S.Definition.DisplayName.ToString() == Name; });
}

class VehicleRadioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPlatformTime::SetTestOverride(Now);
        Play.OpenBuiltLevel([](UWorld&) {});
        Play.Step(1);
        Radio = UVehicleRadioSubsystem::Get(Play.World());
        ASSERT_NE(Radio, nullptr);
        if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        {
            User->RadioStationId = NAME_None;
            User->bRadioOn = true;
            User->RadioVolume = 0.8f;
        }
        Radio->RestoreFromSettings();
    }
    void TearDown() override { FPlatformTime::ClearTestOverride(); }

    // Frames of 1/60 s on the pinned clock.
    void Advance(double Seconds)
    {
        for (int32 Frame = 0; Frame < int32(Seconds * 60.0 + 0.5); ++Frame)
        {
            Now += 1.0 / 60.0;
            FPlatformTime::SetTestOverride(Now);
            Play.Step(1);
        }
    }
    ASorvoVanPawn* GetIn()
    {
        ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
        Play.PlayerController()->Possess(Van);
        return Van;
    }
    int32 TunePlays() const
    {
        TArray<FActiveSound> Sounds;
        FAudioDevice::GetForWorld(Play.World())->GetActiveSounds(Sounds);
        return Sounds.FilterByPredicate([](const FActiveSound& S) { return S.Sound && S.Sound->GetName() == TEXT("Radio_SquelchIn"); }).Num();
    }

    double Now = 5000.0;
    FPlayTest Play;
    UVehicleRadioSubsystem* Radio = nullptr;
};
} // namespace

TEST_F(VehicleRadioTest, StationsComeFromTheMusicFoldersAndTheLocalOneRelaysTheRegionsStation)
{
    const TArray<FRadioStationRuntime>& Stations = Radio->GetStations();
    ASSERT_EQ(Stations.Num(), 6);
    const struct { const TCHAR* Name; int32 Tracks; } Counts[] = {{TEXT("Kerbside Local"), 0}, {TEXT("Boardroom FM"), 8},
        {TEXT("Rusty Saddle Radio"), 10}, {TEXT("Concrete FM"), 7}, {TEXT("Rustbucket Rock"), 18}, {TEXT("City Static 88"), 5}};
    for (int32 Index = 0; Index < 6; ++Index)
    {
        EXPECT_EQ(Stations[Index].Definition.DisplayName.ToString(), FString(Counts[Index].Name));
        EXPECT_EQ(Stations[Index].Tracks.Num(), Counts[Index].Tracks) << Counts[Index].Name;
    }
    // Sorted by asset name; tuned from their rows ("Techno_Industry" from 1.5 s to 67.6 s).
    const FRadioStationRuntime& Concrete = Stations[StationNamed(Radio, TEXT("Concrete FM"))];
    EXPECT_EQ(Concrete.Tracks[0].AssetName, FName("Ambient_Happy_Industrial"));
    const FRadioTrackEntry* Techno = Concrete.Tracks.FindByPredicate([](const FRadioTrackEntry& T) { return T.AssetName == FName("Techno_Industry"); });
    ASSERT_NE(Techno, nullptr);
    EXPECT_FLOAT_EQ(Techno->StartSeconds, 1.5f);
    EXPECT_FLOAT_EQ(Techno->EndSeconds, 67.6f);
    EXPECT_NEAR(Techno->Gain, FRadioTrackEntry::GainFromDecibels(1.3f), 1e-5f);
    EXPECT_EQ(Techno->DisplayName.ToString(), FString("Techno Industry"));

    // Kerbside Local relays by the region's theme: the port rocks, the research zone is corporate, a
    // region the table does not know is country.
    Radio->SetStationIndex(0);
    const struct { const TCHAR* Region; const TCHAR* Relayed; } Relays[] = {
        {TEXT("PortArea"), TEXT("Rustbucket Rock")}, {TEXT("ResearchZone"), TEXT("Boardroom FM")},
        {TEXT("NoSuchPlace"), TEXT("Rusty Saddle Radio")}};
    for (const auto& Case : Relays)
    {
        Radio->CurrentRegionId = FName(Case.Region);
        Radio->UpdateRegionTheme();
        EXPECT_EQ(Radio->ResolveStationIndex(), StationNamed(Radio, Case.Relayed)) << Case.Region;
    }
    // A themed station without music leaves the local one nothing to relay, though others have music.
    Radio->Stations[StationNamed(Radio, TEXT("Rusty Saddle Radio"))].Tracks.Empty();
    EXPECT_EQ(Radio->ResolveStationIndex(), -1);
    EXPECT_EQ(Radio->GetStateText().ToString(), FString("NO SIGNAL"));
}

TEST_F(VehicleRadioTest, TheShuffleTakesTracksThatSuitTheRegionFirstAndAOneTrackStationRepeats)
{
    // Boardroom FM in the urban district: its two tracks that also suit Urban come first.
    const int32 Boardroom = StationNamed(Radio, TEXT("Boardroom FM"));
    TSet<FName> FirstTwo;
    for (int32 Pick = 0; Pick < 2; ++Pick)
        FirstTwo.Add(Radio->Stations[Boardroom].Tracks[Radio->PickNextTrack(Boardroom, ERadioTheme::Urban)].AssetName);
    EXPECT_TRUE(FirstTwo.Contains(FName("Bouncy_Beat_Corporate")) && FirstTwo.Contains(FName("New_Corporate")));
    // The rest of the round: each other track once.
    TSet<int32> Rest;
    for (int32 Pick = 0; Pick < 6; ++Pick) Rest.Add(Radio->PickNextTrack(Boardroom, ERadioTheme::Urban));
    EXPECT_EQ(Rest.Num(), 6);
    EXPECT_TRUE(Radio->Stations[Boardroom].TrackQueue.IsEmpty());

    const int32 City = StationNamed(Radio, TEXT("City Static 88"));
    Radio->Stations[City].Tracks.SetNum(1);
    Radio->Stations[City].TrackQueue.Empty();
    for (int32 Pick = 0; Pick < 3; ++Pick) EXPECT_EQ(Radio->PickNextTrack(City, ERadioTheme::Rock), 0);
    EXPECT_EQ(Radio->PickNextTrack(StationNamed(Radio, TEXT("Kerbside Local")), ERadioTheme::Rock), -1);
}

TEST_F(VehicleRadioTest, TheDialWrapsAndTuningOutOfTheVanStartsNothingUntilThePlayerGetsIn)
{
    Radio->SetStationIndex(5);
    for (int32 Turn = 0; Turn < 3; ++Turn) Radio->NextStation();
    EXPECT_EQ(Radio->GetStationIndex(), 2);
    Radio->SetStationIndex(0);
    Radio->PreviousStation();
    EXPECT_EQ(Radio->GetStationIndex(), 5);

    // Out of the van: the index moves, no tune sound, nothing plays.
    Advance(0.2);
    ASSERT_FALSE(Radio->IsInVehicle());
    Radio->SetStationIndex(StationNamed(Radio, TEXT("Concrete FM")));
    Advance(0.1);
    EXPECT_EQ(TunePlays(), 0);
    EXPECT_EQ(Radio->Current.Get(), nullptr);

    // In: the tuned station starts, fading in over 0.45 s.
    GetIn();
    Advance(0.1);
    ASSERT_TRUE(Radio->IsOnAir());
    EXPECT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Concrete FM")));
    EXPECT_EQ(Radio->GetStateText().ToString(), FString("NOW PLAYING"));
    EXPECT_LT(Radio->Current->GetFadeVolume(), 0.9f * Radio->LastAppliedVolume);
    Advance(0.5);
    EXPECT_NEAR(Radio->Current->GetFadeVolume(), Radio->LastAppliedVolume, 1e-3f);
    EXPECT_FALSE(Radio->GetTrackTitle().IsEmpty());

    // Tuning in the van clicks the dial.
    Radio->NextStation();
    Advance(0.05);
    EXPECT_EQ(TunePlays(), 1);
}

TEST_F(VehicleRadioTest, LeavingTheVanFadesTheRadioOutButASwapWithinTheGraceTimeDoesNot)
{
    ASorvoVanPawn* Van = GetIn();
    Advance(1.0);
    ASSERT_TRUE(Radio->IsOnAir());
    UAudioComponent* Playing = Radio->Current.Get();

    // Swapping vans: a moment without a pawn, the music plays on.
    Play.PlayerController()->UnPossess();
    Advance(0.3);
    EXPECT_TRUE(Radio->IsInVehicle());
    ASorvoVanPawn* Other = Play.Spawn<ASorvoVanPawn>();
    Play.PlayerController()->Possess(Other);
    Advance(0.2);
    EXPECT_EQ(Radio->Current.Get(), Playing);

    // Getting out for good: after the grace time the track fades out over 0.45 s.
    Play.PlayerController()->UnPossess();
    Advance(0.8);
    EXPECT_FALSE(Radio->IsInVehicle());
    EXPECT_EQ(Radio->Current.Get(), nullptr);
    ASSERT_EQ(Radio->Fading.Num(), 1);
    Advance(0.6);
    EXPECT_TRUE(Radio->Fading.IsEmpty());
    (void)Van;
}

TEST_F(VehicleRadioTest, TheMentorDucksTheMusicAndTheLevelIsTheVolumeSquaredTimesBaseAndGain)
{
    GetIn();
    Advance(1.0);
    ASSERT_TRUE(Radio->IsOnAir());
    Radio->Volume = 0.5f;
    Radio->TrackGain = 0.5f;
    Radio->bMuffled = false;
    EXPECT_NEAR(Radio->ComputeTargetVolume(Now), 0.1f, 1e-6f);

    // A line shown for 4 s: 0.45 of the level until 4.5 s after it began, in 0.25 s ramps.
    Radio->HandleChatterLine(TEXT("Zediv Iva"), TEXT("Mind the bins."), 4.f);
    const double Began = Now;
    Advance(0.1);
    EXPECT_NEAR(Radio->LastAppliedVolume, 0.1f * 0.45f * (Radio->bMuffled ? 0.85f : 1.f), 1e-4f);
    while (Now < Began + 4.4) Advance(0.1);
    EXPECT_LT(Radio->LastAppliedVolume, 0.05f);
    Advance(0.2);
    EXPECT_NEAR(Radio->LastAppliedVolume, 0.1f * (Radio->bMuffled ? 0.85f : 1.f), 1e-4f);
}

TEST_F(VehicleRadioTest, ATracksSuccessorIsAskedForACrossfadeBeforeItsEnd)
{
    FAssetManifest::Get().AddManifestText(TEXT(R"({"Sounds": {"/Game/Test/Radio/Long_Track": {"Duration": 200},
                                                               "/Game/Test/Radio/Short_Track": {"Duration": 0.5}}})"));
    const int32 City = StationNamed(Radio, TEXT("City Static 88"));
    FRadioStationRuntime& Station = Radio->Stations[City];
    Station.Tracks = {FRadioTrackEntry::Make(FSoftObjectPath("/Game/Test/Radio/Long_Track"), {}, 0.f),
                      FRadioTrackEntry::Make(FSoftObjectPath("/Game/Test/Radio/Short_Track"), {}, 0.f)};
    Station.TrackQueue = {0, 1};
    Station.LastTrackIndex = -1;
    Radio->SetStationIndex(City);
    GetIn();
    Advance(0.1);
    ASSERT_EQ(Radio->PlayingTrackIndex, 0);
    EXPECT_FLOAT_EQ(Radio->TrackPlayLength, 200.f);
    // 198.8 s in (1.2 s before its end), the next track is asked for without fading the first out.
    Radio->TrackElapsedSeconds = 198.75f;
    UAudioComponent* First = Radio->Current.Get();
    Advance(1.0 / 60.0);
    EXPECT_EQ(Radio->Current.Get(), First);
    EXPECT_FALSE(Radio->bLoadPending);
    int32 Frames = 1;
    for (; Frames < 6 && Radio->PlayingTrackIndex != 1; ++Frames) Advance(1.0 / 60.0);
    ASSERT_EQ(Radio->PlayingTrackIndex, 1);
    EXPECT_GE(Frames, 3) << "asked for before 198.8 s";
    // The two crossfade: the first falls away over 1.2 s while the second rises.
    ASSERT_TRUE(Radio->Fading.ContainsByPredicate([First](const TWeakObjectPtr<UAudioComponent>& F) { return F.Get() == First; }));
    EXPECT_TRUE(First->IsPlaying());
    // A track of half a second counts as one.
    EXPECT_FLOAT_EQ(Radio->TrackPlayLength, 1.f);
}

TEST_F(VehicleRadioTest, ARegionChangeRetunesFourSecondsInAndTheNextOneWaitsForTwentyFiveSeconds)
{
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    ASSERT_NE(Regions, nullptr);
    Regions->SetCurrentRegion(FName("StarterTown"));
    Radio->SetStationIndex(0);
    GetIn();
    Advance(1.0);
    ASSERT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Rusty Saddle Radio")));

    Regions->SetCurrentRegion(FName("PortArea"));
    Advance(3.8);
    EXPECT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Rusty Saddle Radio")));
    Advance(0.4);
    EXPECT_EQ(Radio->GetRegionTheme(), ERadioTheme::Rock);
    EXPECT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Rustbucket Rock")));

    // Into the research zone ten seconds later: the theme follows, the music waits for the 25 s.
    Advance(6.0);
    Regions->SetCurrentRegion(FName("ResearchZone"));
    Advance(4.2);
    EXPECT_EQ(Radio->GetRegionTheme(), ERadioTheme::Corporate);
    EXPECT_TRUE(Radio->bRetunePending);
    EXPECT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Rustbucket Rock")));
    Advance(11.0);
    EXPECT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Rustbucket Rock")));
    Advance(4.0);
    EXPECT_EQ(Radio->PlayingStationIndex, StationNamed(Radio, TEXT("Boardroom FM")));
    EXPECT_FALSE(Radio->bRetunePending);
}

TEST_F(VehicleRadioTest, SeveralChangesSaveTheSettingsOnceASecondAndAHalfAfterTheLast)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    GetIn();
    Advance(0.5);
    const float VolumeBefore = Radio->GetVolume();
    Radio->NextStation();
    Advance(0.5);
    Radio->NudgeVolume(-0.1f);
    Advance(0.5);
    Radio->TogglePower();
    EXPECT_TRUE(Radio->bSavePending);
    EXPECT_EQ(User->RadioStationId, Radio->GetStations()[Radio->GetStationIndex()].Definition.StationId);
    EXPECT_FALSE(User->bRadioOn);
    EXPECT_NEAR(User->RadioVolume, VolumeBefore - 0.1f, 1e-5f);
    Advance(1.4);
    EXPECT_TRUE(Radio->bSavePending);
    Advance(0.2);
    EXPECT_FALSE(Radio->bSavePending);
    EXPECT_EQ(Radio->GetStateText().ToString(), FString("RADIO OFF"));
}
