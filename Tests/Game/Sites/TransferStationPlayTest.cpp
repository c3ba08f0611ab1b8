// Delivering waste as the player does it: the town's van, reversed into the bay of the town's General Waste
// Transfer Station, holding F; in the game's own process and through the real executable.
#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/NewGameIntroConfig.h"
#include "Game/Sites/FacilityBay.h"
#include "Support/PlayTest.h"

namespace
{
// Unloads a tonne of mixed waste from the van at the town's transfer station and follows it from
// the hold to the station, the company's funds and its records. The van is loaded and put in the
// bay first, then the unload control is held, either through scripted F input or directly on the
// disposal component. Payment is checked by comparing the change in funds with the sum of the
// records that carry the station's label. The last test does the unloading in a separate game
// process, so there the saved career is what links the steps.
constexpr const TCHAR* TransferStationName = TEXT("Facility_StarterTown_TransferStation");
// Must match the description in the company's records letter for letter, since
// TransactionsLabelled compares whole strings and would otherwise add up to 0.
constexpr const TCHAR* TransferStationLabel = TEXT("General Waste Transfer Station: Mixed Waste");

// Returns null when the level has no facility of that name, so the caller asserts the result
// before using it.
AWasteFacility* FindTransferStation(UWorld* World)
{
    for (TActorIterator<AWasteFacility> It(World); It; ++It)
        if (It->GetName() == TransferStationName) return *It;
    return nullptr;
}

// Adds up the matching amounts because a delivery is paid in portions as it goes in, not in one
// sum at the end.
float TransactionsLabelled(const UCompanyRecordsSubsystem* Records, const TCHAR* Label)
{
    float Sum = 0.f;
    for (const FCompanyTransaction& T : Records->RecordsData.Transactions)
        if (T.Description == Label) Sum += T.Amount;
    return Sum;
}

TEST(TransferStationPlayTest, AThousandKilosOfMixedWasteGoInInOnePointFourSecondsAndArePaidAsTheyGo)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    AWasteFacility* Station = FindTransferStation(Play.World());
    ASSERT_NE(Station, nullptr);
    EXPECT_EQ(Station->DropOffName, TEXT("General Waste Transfer Station"));
    EXPECT_EQ(Station->AcceptedWasteTypes, (TArray<EWasteType>{EWasteType::MixedWaste}));
    EXPECT_FALSE(Station->Sign->bHardHidden);
    EXPECT_EQ(Station->Sign->CachedTitle.ToString(), TEXT("ACCEPTS  [GEN]"));

    UCollectionComponent* Hold = Van->CollectionSphere;
    LoadWasteAboard(Van, EWasteType::MixedWaste, 1000.f);
    // Asserted first: if the hold had taken less than the full tonne, the times and sums below
    // would not apply.
    ASSERT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 1000.f);
    ReverseIntoFacilityBay(Van, Station);
    Play.StepSeconds(2.5);

    UWasteDisposalComponent* Disposal = Van->DisposalSphere;
    ASSERT_EQ(Disposal->FindDropOffInRange(), Station);
    FText Reason;
    ASSERT_TRUE(Disposal->CheckUnloadConditions(Station, Reason)) << *Reason.ToString();

    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const UCompanyRecordsSubsystem* Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
    // Read before the first portion is sold, because every sale lowers the price a little.
    const float Price = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>()->GetCurrentPricePerTonForWasteType(EWasteType::MixedWaste);
    const float FundsBefore = Economy->GetFunds();
    TArray<FString> Outcomes;
    // Collects the message of each attempt, so the end of the test can show that the many portions
    // led to a single report.
    Disposal->OnWasteDisposalAttempt.AddLambda([&](bool, const FString& Message, AWasteDropOffPointBase*) { Outcomes.Add(Message); });

    FScriptedInput Input;
    Input.Press(EKeys::F);
    Play.StepSeconds(0.7);
    // Half way: half of it is in, and paid already.
    const float Moved = 1000.f - Hold->GetCargoWeightForType(EWasteType::MixedWaste);
    // 1000 kg in 1.4 s is about 714 kg a second, so 0.7 s moves 500 kg. The margin of 30 kg is
    // worth some 0.04 s, between two and three frames.
    EXPECT_NEAR(Moved, 500.f, 30.f);
    EXPECT_GT(Economy->GetFunds(), FundsBefore);
    // Makes 1.45 s in all, slightly more than the 1.4 s the full load needs.
    Play.StepSeconds(0.75);
    Input.Release(EKeys::F);
    EXPECT_NEAR(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 0.f, 1e-2f);
    // Over about 1.5 s the station works off some 75 kg, so it holds nearer 925 kg than the full
    // tonne; the sum adds that share back.
    EXPECT_NEAR(Station->CurrentStoredWeight + 50.f * 1.5f, 1000.f, 60.f) << "the station works off 50 kg a second";
    // A tonne at the market price, which slips a little with every portion the market takes in.
    const float Paid = TransactionsLabelled(Records, TransferStationLabel);
    EXPECT_NEAR(Paid, Price, 0.01f * Price);
    // The load is exactly one tonne, so the starting price per ton is also the most it can bring.
    EXPECT_LE(Paid, Price);
    EXPECT_NEAR(Economy->GetFunds() - FundsBefore, Paid, 0.05f);
    EXPECT_EQ(Outcomes, (TArray<FString>{TEXT("Delivery complete.")}));
}

// The compactor's sound (a loop) lasts as long as its moment: F let go leaves it to finish, a pause holds
// it with the moment, and it is gone once the moment is over.
TEST(TransferStationPlayTest, TheCompactorsSoundEndsWithItsMomentAndHoldsThroughAPause)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASorvoVanPawn* Van = OpenTownWithVanInBay(Play, FName(TEXT("StarterTown.TransferStation")), EWasteType::MixedWaste, 1000.f);
    ASSERT_NE(Van, nullptr);
    UWasteDisposalComponent* Disposal = Van->DisposalSphere;
    // Set on the component directly, with no key involved, since this test is about the sound and
    // not the input.
    Disposal->SetInteractHeld(true);
    ASSERT_TRUE(Play.StepUntil([&] { return Disposal->ActiveCompactorAudio != nullptr; }, 300)) << "the compactor moment came";
    // Held weakly, as the component holds it: the sound is collected once it has ended.
    TWeakObjectPtr<UAudioComponent> Compactor = Disposal->ActiveCompactorAudio;
    // A loop does not run out by itself, so its silence at the end of the test shows that it was
    // stopped.
    ASSERT_TRUE(Compactor->GetSound() && Compactor->GetSound()->IsLooping()) << "the compactor's sound is a loop";
    Disposal->SetInteractHeld(false);
    Play.Step();
    EXPECT_TRUE(Compactor->IsPlaying()) << "F let go leaves the moment to finish";

    UGameplayStatics::SetGamePaused(Play.World(), true);
    // Three seconds are longer than the moment needs to finish when the game runs, as the 2 s step
    // further down shows. Still being in Compacting therefore means that its clock stood still
    // too.
    Play.StepSeconds(3.0);
    EXPECT_TRUE(Compactor->IsPaused()) << "held while the game is paused";
    EXPECT_EQ(Disposal->GetUnloadState(), EWasteUnloadState::Compacting);
    UGameplayStatics::SetGamePaused(Play.World(), false);
    Play.Step();
    EXPECT_FALSE(Compactor->IsPaused());

    Play.StepSeconds(2.0);
    EXPECT_EQ(Disposal->GetUnloadState(), EWasteUnloadState::Idle);
    EXPECT_EQ(Disposal->ActiveCompactorAudio, nullptr);
    // Accepts either outcome: the sound already collected, or still there but no longer playing.
    EXPECT_FALSE(Compactor.IsValid() && Compactor->IsPlaying()) << "the loop ended with its moment";
}

// The real game: a career whose van was left in the bay with 1,000 kg aboard; the script holds F.
TEST(TransferStationPlayTest, TheGameItselfUnloadsAtTheTransferStationWhenFIsHeld)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    // Kept outside the block so that the funds from before the unloading can be compared with
    // those the other process leaves behind.
    float FundsBefore = 0.f;
    {
        FPlayTest Play;
        ASSERT_NE(OpenTownWithVanInBay(Play, FName(TEXT("StarterTown.TransferStation")), EWasteType::MixedWaste, 1000.f), nullptr);
        FundsBefore = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds();
    } // the world's teardown saves the career, the van where it stands

    const FString Script = FPaths::Combine(Saved, TEXT("HoldF.txt"));
    // F is held from frame 240 to 420, which is 3 s at 60 frames a second and well over the 1.4 s
    // needed. The run of 480 frames leaves 60 more after the release.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("240 F down\n420 F up\n"), *Script));
    // The saved directory is passed in the environment so that the game loads the career written
    // above. Input comes from /dev/null, and errors are joined to the output so that a failure can
    // show both.
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=480 -InputScript=%s < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE, *Script);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    // The output is read to its end before pclose waits for the process, which could otherwise
    // block on a full pipe.
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    // An exit code of 0 is required, so a crash or a failed start ends the test here with the
    // game's own output.
    ASSERT_EQ(pclose(Pipe), 0) << *Output;

    FPlayTest Play;
    // Opens the world again from the same directory, so everything below is read from what the
    // other process saved.
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    const UCompanyRecordsSubsystem* Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
    const float Paid = TransactionsLabelled(Records, TransferStationLabel);
    const float Price = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>()->GetCurrentPricePerTonForWasteType(EWasteType::MixedWaste);
    // A loose lower bound, because this price is read after the sale rather than before it.
    EXPECT_GT(Paid, 0.5f * Price) << *Output;
    // The exact check: whatever the price was, the funds must have grown by the sum booked under
    // the station's label.
    EXPECT_NEAR(Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds() - FundsBefore, Paid, 0.05f);
    Play.Step(90);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    EXPECT_NEAR(Van->CollectionSphere->GetCargoWeightForType(EWasteType::MixedWaste), 0.f, 1e-2f);
}
} // namespace
