// The mentor's radio chatter: his script as the game ships it, the gate and the queue on the world's real
// time, the game events he answers, lawns, standing idle, landmarks and regions, and the card on the HUD.
#include <gtest/gtest.h>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/RadioChatterSettings.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/UI/HUD/RadioChatterHUDWidget.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Support/PlayTest.h"

#include <cmath>
#include <limits>

// Uses the game's own player controller, which the fixture casts to and which owns the radio card,
// but spawns no pawn. A test can then choose the moment the first pawn appears, from which the
// quiet start is counted.
class AChatterTestGameMode : public AGameModeBase
{
    KP_CLASS(AChatterTestGameMode, AGameModeBase)

public:
    AChatterTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};
KP_IMPLEMENT_CLASS(AChatterTestGameMode)

class UChatterTestMenu : public USorvoActivatableWidget
{
    // Has no content: the idle and card tests only need some menu to be open.
    KP_CLASS(UChatterTestMenu, USorvoActivatableWidget)
};
KP_IMPLEMENT_CLASS(UChatterTestMenu)

namespace {
using T = ERadioTrigger;

// Pins the shipped script as the class defaults hold it, without opening a world. An edit to the
// script that changes a count, chance or order has to be made here as well.
TEST(RadioChatterScript, EveryTriggerPlaceAndRegionIsWrittenAsTheTableSays)
{
    const URadioChatterSettings* S = GetDefault<URadioChatterSettings>();
    EXPECT_EQ(S->SpeakerName, FString(TEXT("ZEDIV IVA")));
    EXPECT_NE(S->SquelchInSound.LoadSynchronous(), nullptr) << "our own generated squelch";
    EXPECT_NE(S->SquelchOutSound.LoadSynchronous(), nullptr);
    struct FRowCase
    {
        // Chance runs from 0 to 1, Cooldown is in seconds, and Lines is the number of lines and
        // not their text. A row whose After equals its Mood keeps one portrait throughout.
        float Chance, Cooldown;
        int32 Priority;
        EZedivIvaMood Mood, After;
        int32 Lines;
    };
    using M = EZedivIvaMood;
    const FRowCase Rows[] = {
        {0.5f, 120, 2, M::Disgusted, M::Disgusted, 5}, {0.9f, 90, 4, M::Disgusted, M::Disgusted, 4},
        {1, 120, 5, M::Concerned, M::Deadpan, 2},     {0.4f, 240, 1, M::Concerned, M::Concerned, 2},
        {0.9f, 180, 3, M::Concerned, M::Deadpan, 4},  {0.9f, 240, 3, M::Concerned, M::Deadpan, 3},
        {1, 180, 5, M::Concerned, M::Deadpan, 2},     {1, 30, 5, M::Happy, M::Happy, 4},
        {0.7f, 120, 2, M::Concerned, M::Deadpan, 3},  {1, 90, 4, M::Concerned, M::Deadpan, 2},
        {0.5f, 150, 1, M::Concerned, M::Deadpan, 3},  {0.8f, 180, 2, M::Happy, M::Happy, 3},
        {1, 30, 3, M::Happy, M::Happy, 2},            {0.8f, 60, 3, M::Happy, M::Happy, 3},
        {0.9f, 60, 3, M::Happy, M::Happy, 2},         {0.8f, 60, 2, M::Concerned, M::Deadpan, 2},
        {0.6f, 120, 2, M::Happy, M::Happy, 2},        {0.8f, 300, 2, M::Concerned, M::Concerned, 2},
        {0.8f, 300, 2, M::Concerned, M::Deadpan, 2},  {0.8f, 300, 2, M::Concerned, M::Deadpan, 2},
        {0.8f, 300, 3, M::Concerned, M::Concerned, 2}, {0.6f, 240, 2, M::Concerned, M::Deadpan, 3},
        {0.35f, 240, 1, M::Concerned, M::Deadpan, 12}, {0.5f, 240, 1, M::Concerned, M::Deadpan, 3},
        {0.6f, 300, 0, M::Disgusted, M::Deadpan, 3},  {0.5f, 120, 1, M::Disgusted, M::Deadpan, 3},
        {0.8f, 30, 2, M::Happy, M::Deadpan, 6},       {0.55f, 90, 0, M::Happy, M::Deadpan, 0},
        {0.9f, 120, 1, M::Happy, M::Deadpan, 0},
    };
    // The loop reads both tables up to index 28, so a different size has to stop the test here.
    ASSERT_EQ(S->Triggers.Num(), 29);
    int32 TriggerLines = 0;
    for (int32 I = 0; I < 29; ++I)
    {
        const FRadioChatterLines& R = S->Triggers[I];
        // A row's position must equal its trigger's enum value. Tests below rely on it when they
        // index with Triggers[int32(T::Fine)].
        EXPECT_EQ(int32(R.Trigger), I);
        EXPECT_FLOAT_EQ(R.Chance, Rows[I].Chance) << I;
        EXPECT_FLOAT_EQ(R.CooldownSeconds, Rows[I].Cooldown) << I;
        EXPECT_EQ(R.Priority, Rows[I].Priority) << I;
        EXPECT_EQ(R.Mood, Rows[I].Mood) << I;
        EXPECT_EQ(R.AfterMood, Rows[I].After) << I;
        EXPECT_EQ(R.Lines.Num(), Rows[I].Lines) << I;
        TriggerLines += R.Lines.Num();
    }
    EXPECT_EQ(TriggerLines, 86);
    // Compares whole lines, so a changed comma or capital in the script fails the check.
    auto Has = [](const TArray<FString>& Lines, const TCHAR* Line) { return Lines.Contains(FString(Line)); };
    EXPECT_TRUE(Has(S->FindTrigger(T::Crash)->Lines, TEXT("Oi! That's a company vehicle, not a dodgem.")));
    EXPECT_TRUE(Has(S->FindTrigger(T::GoldenBin)->Lines, TEXT("Is that... a GOLDEN BIN?! Oh, I've come over all emotional.")));
    EXPECT_TRUE(Has(S->FindTrigger(T::Idle)->Lines, TEXT("Wakey wakey! We have bins to collect.")));
    EXPECT_TRUE(Has(S->FindTrigger(T::NightHorn)->Lines, TEXT("Well, at least deaf Granny won't hear you.")));
    EXPECT_TRUE(Has(S->FindTrigger(T::Grass)->Lines, TEXT("That's a lawn, kid, not a lay-by.")));
    EXPECT_TRUE(Has(S->FindTrigger(T::BigAir)->Lines, TEXT("What good hang time!")));

    const TCHAR* Ids[] = {TEXT("WaterTower"), TEXT("Launderette"), TEXT("WineShop"), TEXT("Supermarket"), TEXT("Joinery"),
        TEXT("Bakery"), TEXT("Cafe"), TEXT("Showroom"), TEXT("Workshop"), TEXT("TruckYard"), TEXT("PetrolStation"),
        TEXT("Scrapyard"), TEXT("TextileFactory"), TEXT("Landfill"), TEXT("Weighbridge"), TEXT("GreenWasteSite"),
        TEXT("GlassDepot"), TEXT("RecyclingCentre"), TEXT("FoodWastePlant"), TEXT("CardboardDepot"), TEXT("TransferStation"),
        TEXT("Farm"), TEXT("UDPowerStation"), TEXT("UDPumpingStation"), TEXT("UDSubstation"), TEXT("UDRefuge"),
        TEXT("UDTowerBlocks"), TEXT("PlasticDepot"), TEXT("RubbleYard"), TEXT("HazardousStore"), TEXT("FlyTip"),
        TEXT("PowerStation"), TEXT("Sawmill"), TEXT("ChemicalPlant"), TEXT("ElectronicsRecovery"), TEXT("RadioactiveStore"),
        TEXT("ToxicContainment"), TEXT("Railhead"), TEXT("SteelMill"), TEXT("TankFarm"), TEXT("FlourMill"), TEXT("ExportGate"),
        TEXT("Lighthouse"), TEXT("PortCranes"), TEXT("ContainmentBunker"), TEXT("DeconTent"), TEXT("LabBlocks"), TEXT("Reactor"),
        TEXT("RingBerm"), TEXT("KestrelTransfer"), TEXT("LaunchPad"), TEXT("EfwPlant"), TEXT("MegaFoundry"),
        TEXT("AutomatedLine"), TEXT("DoduduzadoTransfer"), TEXT("ChemicalComplex"), TEXT("CementWorks"), TEXT("TruckStop"),
        TEXT("WasteFacility")};
    // The order counts as well as the names: the landmark test below expects index 0 for the water
    // tower and 6 for the cafe.
    ASSERT_EQ(S->Places.Num(), 59);
    int32 PlaceLines = 0, At40 = 0;
    for (int32 I = 0; I < 59; ++I)
    {
        const FRadioPlaceLines& P = S->Places[I];
        EXPECT_EQ(P.PlaceId, FName(Ids[I])) << I;
        EXPECT_GE(P.RadiusMeters, 20.f);
        EXPECT_LE(P.RadiusMeters, 80.f);
        EXPECT_TRUE(P.Lines.Num() >= 1 && P.Lines.Num() <= 4) << *P.PlaceId.ToString();
        // A place is recognised by its meshes or its actor classes; with neither, nothing in the
        // world could stand for it.
        EXPECT_FALSE(P.Meshes.IsEmpty() && P.ActorClasses.IsEmpty()) << *P.PlaceId.ToString();
        PlaceLines += P.Lines.Num();
        // Adds 1 for a match and 0 otherwise. 40 is held exactly in a float, so the plain
        // comparison is sound.
        At40 += P.RadiusMeters == 40.f;
    }
    EXPECT_EQ(PlaceLines, 127);
    EXPECT_EQ(At40, 22);
    EXPECT_FLOAT_EQ(S->Places[0].RadiusMeters, 60.f);
    EXPECT_EQ(S->Places[0].Lines.Num(), 4);
    EXPECT_TRUE(Has(S->Places[0].Lines, TEXT("Lost? Find the water tower. Then get lost again from there.")));
    EXPECT_TRUE(Has(S->Places[1].Lines, TEXT("Lost a sock in that launderette in 1987. Still looking.")));
    EXPECT_EQ(S->Places[6].Lines.Num(), 3);
    // Rows 30 and 31, the fly-tip and the power station, sit at the two ends of the 20 to 80 m
    // range checked above.
    EXPECT_FLOAT_EQ(S->Places[30].RadiusMeters, 20.f);
    EXPECT_FLOAT_EQ(S->Places[31].RadiusMeters, 80.f);
    EXPECT_EQ(S->Places[7].ActorClasses, TArray<FName>({FName(TEXT("VehicleShowroom")), FName(TEXT("BP_Showroom_C"))}));

    const int32 RegionCounts[] = {5, 6, 5, 4, 3, 5};
    ASSERT_EQ(S->Regions.Num(), 6);
    int32 RegionLines = 0;
    for (int32 I = 0; I < 6; ++I)
    {
        EXPECT_EQ(S->Regions[I].Lines.Num(), RegionCounts[I]) << I;
        RegionLines += S->Regions[I].Lines.Num();
    }
    // The total of the six counts above: 5 + 6 + 5 + 4 + 3 + 5.
    EXPECT_EQ(RegionLines, 28);
    EXPECT_TRUE(Has(S->FindRegion(FName(TEXT("ResearchZone")))->Lines, TEXT("Research Zone. Don't touch anything that beeps.")));
    EXPECT_TRUE(Has(S->FindRegion(FName(TEXT("StarterTown")))->Lines,
                    TEXT("Golden bins about, kid. Ten of 'em in every region. Keep your eyes peeled.")));

    // A row set in configuration without values, and a second row for a trigger that has one.
    const FRadioChatterLines Fresh;
    EXPECT_FLOAT_EQ(Fresh.Chance, 1.f);
    EXPECT_FLOAT_EQ(Fresh.CooldownSeconds, 90.f);
    EXPECT_EQ(Fresh.Priority, 1);
    EXPECT_EQ(Fresh.Mood, EZedivIvaMood::Happy);
    EXPECT_EQ(Fresh.AfterMood, EZedivIvaMood::Happy);
}

// The bag holds the indices of lines not yet drawn and belongs to the caller, so the picker can be
// tested without a world. Collecting the draws in a set makes the check independent of their
// random order: four different lines mean no repeat.
TEST(RadioChatterBag, FourLinesComeOnceEachAndAShortenedTableDropsStaleIndices)
{
    const TArray<FString> Lines = {TEXT("a"), TEXT("b"), TEXT("c"), TEXT("d")};
    // Starts empty, so the first draw has to fill it with all four indices before taking one.
    TArray<int32> Bag;
    TSet<FString> Drawn;
    for (int32 I = 0; I < 4; ++I) Drawn.Add(URadioChatterSubsystem::PickLineFromBag(Bag, Lines));
    EXPECT_EQ(Drawn.Num(), 4);
    EXPECT_TRUE(Bag.IsEmpty());
    EXPECT_FALSE(URadioChatterSubsystem::PickLineFromBag(Bag, Lines).IsEmpty()) << "a fifth draw refills the bag";
    // A table of one line has only index 0, so none of these three can be used. They have to be
    // dropped and the bag refilled before the draw can give "a".
    Bag = {3, 2, 1};
    EXPECT_EQ(URadioChatterSubsystem::PickLineFromBag(Bag, {TEXT("a")}), FString(TEXT("a"))) << "2 and 3 left the table";
    TArray<int32> Kept = {0};
    // With no lines there is nothing to draw: the answer is an empty string, and the bag must not
    // be touched.
    EXPECT_EQ(URadioChatterSubsystem::PickLineFromBag(Kept, {}), FString());
    EXPECT_EQ(Kept.Num(), 1) << "no lines: the bag stays";
}

// Opens a small built level and records each line as it is spoken. The chatter settings it changes
// are class defaults, shared by every test in the process, so what SetUp and the helpers alter is
// put back in TearDown; a test that changes other values must restore them itself.
class RadioChatterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game mode is chosen while the level is being built, so that play begins with the
        // right controller and without a pawn.
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AChatterTestGameMode::StaticClass(); });
        Play.Step(1);
        PC = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_NE(PC, nullptr);
        Chatter = URadioChatterSubsystem::Get(Play.World());
        ASSERT_NE(Chatter, nullptr);
        // Both arrays grow in the same call, so Shows[I] is the show time of Spoken[I].
        Chatter->OnRadioLine.AddLambda([this](const FString& Speaker, const FString& Line, float Show) {
            Spoken.Add(Line);
            Shows.Add(Show);
        });
        Settings = GetMutableDefault<URadioChatterSettings>();
        // A full copy, because the loop below overwrites the chances and texts in the shared rows.
        SavedTriggers = Settings->Triggers;
        // Rows that always pass, so the gate's own rules show.
        for (FRadioChatterLines& Row : Settings->Triggers)
        {
            Row.Chance = 1.f;
            // The text now names its trigger, for example "Line of Fox", so a test can tell from a
            // spoken line who asked for it. Rows without lines stay empty.
            if (Row.Lines.Num() > 0) Row.Lines = {FString(TEXT("Line of ")) + StaticEnum<ERadioTrigger>()->GetNameStringByValue(int64(Row.Trigger))};
        }
        // A fixed seed makes the random draws the same on each run.
        FMath::SRand(7);
    }
    void TearDown() override
    {
        // Later tests read the same default object; the script test above, for one, would fail on
        // the replaced rows.
        Settings->Triggers = SavedTriggers;
        Settings->QuietStartSeconds = 20.f;
        if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get()) User->bRadioChatter = true;
    }

    // Simulation, suspension and movement are switched off, so the van stays where a test puts it
    // and keeps the velocity a test writes. Possessing it makes it the player's pawn, without
    // which unforced lines are refused.
    ASorvoVanPawn* SpawnVan(const FVector& At = FVector(0, 0, 100))
    {
        ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(At);
        Van->GetVanMesh()->SetSimulatePhysics(false);
        Van->Suspension->SetComponentTickEnabled(false);
        Van->VanMovement->SetComponentTickEnabled(false);
        PC->Possess(Van);
        return Van;
    }
    // A pawn, and no quiet start to wait through.
    void PastQuietStart()
    {
        if (!Play.PlayerPawn()) SpawnVan();
        Settings->QuietStartSeconds = 0.f;
        Play.Step(1);
    }
    // The world's real time, the clock that LastLineTime and the other stamps set in these tests
    // are measured on.
    double Now() const { return Play.World()->GetRealTimeSeconds(); }

    FPlayTest Play;
    AKelpmoorPlayerController* PC = nullptr;
    URadioChatterSubsystem* Chatter = nullptr;
    URadioChatterSettings* Settings = nullptr;
    TArray<FRadioChatterLines> SavedTriggers;
    TArray<FString> Spoken;
    TArray<float> Shows;
};
} // namespace

TEST_F(RadioChatterTest, TheQuietStartHoldsEveryUnforcedLineAndLeavesNoCooldown)
{
    // Even with a chance of 1 the request is dropped and not kept for later, as the queue stays
    // empty.
    Chatter->TriggerLine(T::GoldenBin, false);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "no pawn yet";
    SpawnVan();
    // One second short of the 20 s; the 1.1 s further down goes just past them.
    Play.StepSeconds(19.0);
    Chatter->TriggerLine(T::GoldenBin, false);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "within 20 s of the first pawn";
    // A refused request must not start the cooldown, or the same trigger asked again 1.1 s later
    // would be turned away.
    EXPECT_FALSE(Chatter->TriggerReadyAt.Contains(T::GoldenBin));
    Play.StepSeconds(1.1);
    Chatter->TriggerLine(T::GoldenBin, false);
    Play.Step(1);
    ASSERT_EQ(Spoken.Num(), 1);
    EXPECT_EQ(Spoken[0], FString(TEXT("Line of GoldenBin")));
    // Three seconds and 0.045 s a character: "Line of GoldenBin" has 17 characters, so 3 + 0.765 =
    // 3.765 s.
    EXPECT_NEAR(Shows[0], 3.f + 0.045f * 17.f, 1e-4);
    EXPECT_EQ(Chatter->CurrentMood, EZedivIvaMood::Happy);
}

// Two limits work against each other here: 25 s must lie between spoken lines, and a waiting line
// is dropped after 6 s. A line can therefore only be heard if it is asked for in the last 6 s of
// the gap.
TEST_F(RadioChatterTest, TheGapPriorityExpiryAndOneWaitingLineATrigger)
{
    PastQuietStart();
    // Pretends a line was spoken just now. After the 20 s step there are 5 s of the gap left.
    Chatter->LastLineTime = Now();
    Play.StepSeconds(20.0);
    // Two in one second: the higher priority (EmptyTank 5 over Fine 2) is spoken when the gap ends.
    Chatter->TriggerLine(T::Fine, false);
    Chatter->TriggerLine(T::EmptyTank, false);
    // Forcing a trigger that already waits adds no second entry.
    Chatter->TriggerLine(T::EmptyTank, true);
    EXPECT_EQ(Chatter->PendingLines.Num(), 2) << "one waiting line a trigger, forced or not";
    // The gap is over at 25.1 s and the waiting lines are 5.1 s old, still young enough. Only one
    // is spoken, as that starts a new gap.
    Play.StepSeconds(5.1);
    ASSERT_EQ(Spoken.Num(), 1) << "queued 20 s after the last line, spoken 5 s later";
    EXPECT_EQ(Spoken[0], FString(TEXT("Line of EmptyTank")));
    EXPECT_EQ(Chatter->CurrentMood, EZedivIvaMood::Concerned);
    EXPECT_EQ(Chatter->CurrentAfterMood, EZedivIvaMood::Deadpan);
    // Fine is now 6.1 s old and goes unspoken.
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "the other expired after 6 s";

    // Queued 10 s after a line: expires unspoken, and its cooldown still runs.
    Play.StepSeconds(10.0);
    Chatter->TriggerLine(T::Fox, false);
    // Fox was asked for about 11 s after the spoken line, with some 14 s of the gap to run. It
    // reaches its 6 s long before that.
    Play.StepSeconds(7.0);
    EXPECT_EQ(Spoken.Num(), 1);
    // About 28 s after the spoken line the gap is over, so the refusal below can only come from
    // the cooldown, 17 s into its 240.
    Play.StepSeconds(10.0);
    Chatter->TriggerLine(T::Fox, false);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "Fox cools down for 240 s from its first request";

    // Queued exactly 19 s after a line: 6 s old when the gap ends, and spoken (on quarter-second frames, so
    // the clock lands on the very moment).
    Play.FixedDt = 0.25f;
    // A quarter of a second is exact in binary, so adding up frames brings in no rounding of its
    // own.
    Play.Step(1);
    Chatter->LastLineTime = Now() - 19.0;
    Chatter->TriggerLine(T::LevelUp, false);
    // 23 frames are 5.75 s, which makes 24.75 s since the last line: still inside the gap.
    Play.Step(23);
    EXPECT_EQ(Spoken.Num(), 1);
    // At this frame the gap is exactly 25 s and the line exactly 6 s old. Both limits include
    // their end: the gap counts as over and the line as not yet too old.
    Play.Step(1);
    ASSERT_EQ(Spoken.Num(), 2);
    EXPECT_EQ(Spoken[1], FString(TEXT("Line of LevelUp")));
}

TEST_F(RadioChatterTest, TheOptionsSwitchChanceEmptyLinesAndDialoguesHoldLines)
{
    PastQuietStart();
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    User->bRadioChatter = false;
    Chatter->TriggerLine(T::GoldenBin, false);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "chatter off in the options";
    // Forcing passes over the player's switch, which stopped the same trigger just above.
    Chatter->TriggerLine(T::GoldenBin, true);
    EXPECT_EQ(Chatter->PendingLines.Num(), 1) << "Radio.Say still speaks";
    Play.Step(1);
    EXPECT_EQ(Spoken.Num(), 1);
    User->bRadioChatter = true;

    // A chance of nothing never passes, whatever the draw.
    Settings->Triggers[int32(T::Fine)].Chance = 0.f;
    // Many tries, because one refusal could be luck if the chance were merely small.
    for (int32 I = 0; I < 200; ++I) Chatter->TriggerLine(T::Fine, false);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
    // An empty line: nothing queued, no cooldown.
    Settings->Triggers[int32(T::Rain)].Lines = {FString()};
    // The row does have a line, but its text is empty, which is a different case from a row with
    // no lines. It must not use up the cooldown either.
    Chatter->TriggerLine(T::Rain, false);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
    EXPECT_FALSE(Chatter->TriggerReadyAt.Contains(T::Rain));

    // A forced line while a dialogue runs waits, and a long dialogue lets it expire.
    UDialogueAsset* Talk = NewObject<UDialogueAsset>(Play.GameInstance());
    // A single default line is enough to start a dialogue, and the test ends it itself.
    Talk->Lines.AddDefaulted();
    ASSERT_TRUE(FindDialogueComponent(PC)->StartDialogue(Talk));
    Chatter->TriggerLine(T::Wind, true);
    // Longer than the 6 s a waiting line lives, so Wind goes stale while the dialogue still holds
    // it.
    Play.StepSeconds(7.0);
    FindDialogueComponent(PC)->CancelDialogue();
    // Time enough for the line to be spoken if it were still waiting.
    Play.StepSeconds(0.5);
    EXPECT_EQ(Spoken.Num(), 1) << "held by the dialogue, then too old";
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
}

// Calls the handlers directly with made-up events and reads back which trigger was spoken, mostly
// with values on both sides of a limit.
TEST_F(RadioChatterTest, GameEventsAskForTheirTriggers)
{
    PastQuietStart();
    // Every request passes: no gap between lines and no cooldowns.
    Settings->MinSecondsBetweenLines = 0.f;
    for (FRadioChatterLines& Row : Settings->Triggers) Row.CooldownSeconds = 0.f;
    struct FRestoreGap
    {
        // The destructor puts the gap back even when an assertion leaves the test early. TearDown
        // does not restore this value; the cooldowns are part of the rows it does restore.
        URadioChatterSettings* S;
        ~FRestoreGap() { S->MinSecondsBetweenLines = 25.f; }
    } Restore{Settings};
    // Runs one event and a single frame, then gives the name of the trigger that spoke last, or
    // "nothing". The 8 characters cut off are "Line of ", the prefix written in SetUp.
    auto Said = [&](auto&& Event) -> FString {
        Spoken.Reset();
        Event();
        Play.Step(1);
        return Spoken.IsEmpty() ? FString(TEXT("nothing")) : Spoken.Last().RightChop(8);
    };
    using C = ECompanyTransactionCategory;
    // Money going out is negative. A fine of exactly 150 is already a big one, and 149.99 is not.
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(-150.f, C::Fine, TEXT("fine")); }), FString(TEXT("BigFine")));
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(-149.99f, C::Fine, TEXT("fine")); }), FString(TEXT("Fine")));
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(0.f, C::Fine, TEXT("fine")); }), FString(TEXT("nothing")));
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(40.f, C::Fine, TEXT("refund")); }), FString(TEXT("nothing")));
    // The category is looked at as well as the amount: 9000 for a repair is no fine.
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(-9000.f, C::Repair, TEXT("repair")); }), FString(TEXT("nothing")));
    // The wording comes before the amount: 900 would be a big fine, but a hit on street furniture
    // has its own trigger. The lamppost below has none and stays a plain fine.
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(-900.f, C::Fine, TEXT("Major damage fine: hit Street Furniture at 40 mph")); }),
              FString(TEXT("StreetPropHit")));
    EXPECT_EQ(Said([&] { Chatter->HandleMoneyTransaction(-60.f, C::Fine, TEXT("Minor damage fine: hit a lamppost at 12 mph")); }),
              FString(TEXT("Fine")));
    FVehicleDamageState State;
    // The same state is passed as before and after, so only the number decides. 35 is the first
    // value that counts as a big crash.
    EXPECT_EQ(Said([&] { Chatter->HandleDamageApplied(State, State, 35.f); }), FString(TEXT("BigCrash")));
    EXPECT_EQ(Said([&] { Chatter->HandleDamageApplied(State, State, 34.9f); }), FString(TEXT("Crash")));
    // Not a number fails every ordered comparison, so it must end as an ordinary crash and not as
    // a big one.
    EXPECT_EQ(Said([&] { Chatter->HandleDamageApplied(State, State, std::numeric_limits<float>::quiet_NaN()); }),
              FString(TEXT("Crash")));
    // The streak has to equal one of these lengths. 9 and 41, each one past a listed length, stay
    // silent below, so it is not a threshold.
    for (const int32 Streak : {8, 15, 25, 40})
        EXPECT_EQ(Said([&] { Chatter->HandleCollectFeedback(FVector(), 1.f, 1.f, Streak, 0.f); }), FString(TEXT("Streak")));
    for (const int32 Streak : {7, 9, 41, 80})
        EXPECT_EQ(Said([&] { Chatter->HandleCollectFeedback(FVector(), 1.f, 1.f, Streak, 0.f); }), FString(TEXT("nothing")));
    using W = EWeatherType;
    // A storm shares the rain's trigger, while snow and clear weather below have none.
    EXPECT_EQ(Said([&] { Chatter->HandleWeatherChanged(W::Storm); }), FString(TEXT("Rain")));
    EXPECT_EQ(Said([&] { Chatter->HandleWeatherChanged(W::Fog); }), FString(TEXT("Fog")));
    EXPECT_EQ(Said([&] { Chatter->HandleWeatherChanged(W::HighWind); }), FString(TEXT("Wind")));
    EXPECT_EQ(Said([&] { Chatter->HandleWeatherChanged(W::Snow); }), FString(TEXT("nothing")));
    EXPECT_EQ(Said([&] { Chatter->HandleWeatherChanged(W::Clear); }), FString(TEXT("nothing")));
    EXPECT_EQ(Said([&] { Chatter->HandleEventEnded(FActiveRandomEvent(), false); }), FString(TEXT("EventFailed")));

    // The fuel alert asks when it comes up, not while it stays, and again once it has gone and come back.
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_TRUE(Van && Van->FuelComponent);
    // A tenth of the tank is low enough to bring the fuel alert up.
    Van->FuelComponent->CurrentFuel = Van->FuelComponent->MaxFuel * 0.1f;
    EXPECT_EQ(Said([&] { Chatter->CheckUrgentAlerts(); }), FString(TEXT("LowFuel")));
    EXPECT_EQ(Said([&] { Chatter->CheckUrgentAlerts(); }), FString(TEXT("nothing")));
    Van->FuelComponent->CurrentFuel = Van->FuelComponent->MaxFuel;
    // This check is needed though it says nothing: it is where the chatter sees that the alert has
    // gone, so the next drop counts as new.
    EXPECT_EQ(Said([&] { Chatter->CheckUrgentAlerts(); }), FString(TEXT("nothing")));
    Van->FuelComponent->CurrentFuel = Van->FuelComponent->MaxFuel * 0.1f;
    EXPECT_EQ(Said([&] { Chatter->CheckUrgentAlerts(); }), FString(TEXT("LowFuel")));

    // The horn's hours.
    EXPECT_FALSE(ASorvoVanPawn::IsNightHornHour(18.0 + 59.0 / 60.0));
    // Night begins at 19:00 sharp, a minute after the refused 18:59, and runs on past midnight, as
    // 6:59 shows.
    EXPECT_TRUE(ASorvoVanPawn::IsNightHornHour(19.0));
    EXPECT_TRUE(ASorvoVanPawn::IsNightHornHour(6.0 + 59.0 / 60.0));
}

// CheckGrass is called by hand, so the test counts checks and not seconds. A lawn asks on the
// third check at speed, and it is Gardens instead of Grass when a house is within about 30 m.
TEST_F(RadioChatterTest, LawnsAskAtSpeedOnceAVisitAndGardensNearHouses)
{
    PastQuietStart();
    UStaticMesh* Lawn = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Chatter/SM_GrassTestLawn.SM_GrassTestLawn"));
    ASSERT_NE(Lawn, nullptr);
    AStaticMeshActor* Ground = Play.Spawn<AStaticMeshActor>(FVector(0, 0, 0));
    Ground->GetStaticMeshComponent()->SetStaticMesh(Lawn);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    Van->SetActorLocation(FVector(0, 0, 60));
    auto Check = [&](double KmH, int32 Times) {
        // Velocity is in cm/s and 1 km/h is 1 / 0.036 of those: 15 km/h becomes about 417.
        Van->VanMovement->Velocity = FVector(KmH / 0.036, 0, 0);
        for (int32 I = 0; I < Times; ++I) Chatter->CheckGrass();
    };
    Check(10.0, 5);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "crawling over it";
    // Two checks at speed are one too few. The five slow ones before them did not count, or the
    // line would be queued already.
    Check(15.0, 2);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
    // A house 29 m off on the flat, far above: gardens.
    Chatter->HouseBounds = {FBox(FVector(2900, -500, 5000), FVector(3700, 500, 5700))};
    Chatter->HouseBoundsTime = Now();
    Check(15.0, 1);
    ASSERT_EQ(Chatter->PendingLines.Num(), 1);
    EXPECT_EQ(Chatter->PendingLines[0].Trigger, T::Gardens);
    Chatter->PendingLines.Reset();
    // The queue was emptied, yet five faster checks on the same lawn add nothing, because the van
    // has not left it.
    Check(40.0, 5);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "once a visit";
    // Off the grass for three checks arms it again; 31 m from the house is just a lawn.
    Van->SetActorLocation(FVector(0, 50000, 60));
    // 500 m away there is no lawn under the van; these three checks end the visit.
    Check(40.0, 3);
    Van->SetActorLocation(FVector(0, 0, 60));
    Chatter->HouseBounds = {FBox(FVector(3100, -500, 0), FVector(3700, 500, 700))};
    // With the cooldowns cleared, Gardens would be free to ask again, so finding Grass below
    // proves the choice and not just a refusal.
    Chatter->TriggerReadyAt.Reset();
    Check(40.0, 3);
    ASSERT_EQ(Chatter->PendingLines.Num(), 1);
    EXPECT_EQ(Chatter->PendingLines[0].Trigger, T::Grass);
}

// IdleSince holds the time the van came to rest, and a negative value means no stop is being
// timed.
TEST_F(RadioChatterTest, AMinuteAtRestIsIdleAndAMenuRestartsTheMinute)
{
    PastQuietStart();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    Van->VanMovement->Velocity = FVector(0, 0, 0);
    Chatter->CheckIdle();
    const double Start = Chatter->IdleSince;
    EXPECT_GE(Start, 0.0);
    // 100 cm/s lies between the speed that starts a stop and the one that ends it, so the van
    // creeping a little does not restart the minute.
    Van->VanMovement->Velocity = FVector(100, 0, 0);
    Play.StepSeconds(30.0);
    Chatter->CheckIdle();
    EXPECT_EQ(Chatter->IdleSince, Start) << "1 m/s neither starts nor ends a stop";
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(PC);
    UI->PushScreen(UChatterTestMenu::StaticClass());
    Chatter->CheckIdle();
    EXPECT_LT(Chatter->IdleSince, 0.0) << "a menu restarts the minute";
    UI->PopScreen();
    Van->VanMovement->Velocity = FVector(0, 0, 0);
    Chatter->CheckIdle();
    // Had the 30 s before the menu still counted, this would be 89 s and the line would be queued
    // by now.
    Play.StepSeconds(59.0);
    Chatter->CheckIdle();
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
    // Brings the new stop to 60.1 s.
    Play.StepSeconds(1.1);
    Chatter->CheckIdle();
    ASSERT_EQ(Chatter->PendingLines.Num(), 1);
    EXPECT_EQ(Chatter->PendingLines[0].Trigger, T::Idle);
}

// Moves the van by hand between a tower at 100 m and two cafes at 300 and 340 m, one place check
// for each move. CurrentPlaceIndex is the row in Places, or -1 away from all of them.
TEST_F(RadioChatterTest, LandmarksAnnounceOnArrivalAtSpeedAndNotAgainSoon)
{
    PastQuietStart();
    Settings->MinSecondsBetweenLines = 0.f;
    // With the trigger's own cooldown gone, a silent return to the tower below must come from the
    // 900 s kept for the place.
    Settings->Triggers[int32(T::Place)].CooldownSeconds = 0.f;
    struct FRestoreGap
    {
        URadioChatterSettings* S;
        // TearDown leaves the gap alone, so it is put back here, also when an assertion ends the
        // test early.
        ~FRestoreGap() { S->MinSecondsBetweenLines = 25.f; }
    } Restore{Settings};
    AStaticMeshActor* Tower = Play.Spawn<AStaticMeshActor>(FVector(10000, 0, 0));
    Tower->GetStaticMeshComponent()->SetStaticMesh(
        LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Chatter/SM_WaterTower.SM_WaterTower")));
    for (const float X : {30000.f, 34000.f})
    {
        AStaticMeshActor* Cafe = Play.Spawn<AStaticMeshActor>(FVector(X, 0, 0));
        Cafe->GetStaticMeshComponent()->SetStaticMesh(
            LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Chatter/SM_Cafe_HighStreet_01_FX.SM_Cafe_HighStreet_01_FX")));
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    // Positions are in centimetres and KmH is turned into cm/s, as in the lawn test.
    auto At = [&](double X, double KmH) {
        Van->SetActorLocation(FVector(X, 0, 100));
        Van->VanMovement->Velocity = FVector(KmH / 0.036, 0, 0);
        Chatter->CheckPlaces();
    };
    At(10000, 0);
    // The first check takes the place as it is, even at a standstill. It does not count as an
    // announcement either: the tower is still announced on the arrival below.
    EXPECT_EQ(Chatter->CurrentPlaceIndex, 0) << "the start is never announced";
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
    At(20000, 30);
    EXPECT_EQ(Chatter->CurrentPlaceIndex, -1);
    At(15000, 5);
    // Too slow an arrival is not recorded at all. If it were, speeding up at the same spot would
    // no longer be a change and the tower would never be announced.
    EXPECT_EQ(Chatter->CurrentPlaceIndex, -1) << "within 60 m of the tower at 5 km/h: not yet";
    At(15000, 8);
    ASSERT_EQ(Chatter->PendingLines.Num(), 1);
    EXPECT_EQ(Chatter->PendingLines[0].Trigger, T::Place);
    Chatter->PendingLines.Reset();
    At(20000, 30);
    At(15000, 30);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty()) << "back within 900 s";
    // One cafe to the next keeps the place.
    At(30000, 30);
    ASSERT_EQ(Chatter->PendingLines.Num(), 1);
    Chatter->PendingLines.Reset();
    // Within the second cafe's 30 m. Both cafes belong to row 6, so this is no new arrival.
    At(34000, 30);
    EXPECT_EQ(Chatter->CurrentPlaceIndex, 6);
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());

    // The list goes by what stands in the world, so the same place can appear twice, nearest
    // first.
    const TArray<FString> Near = Chatter->DescribeNearestPlaces(2);
    ASSERT_EQ(Near.Num(), 2);
    EXPECT_EQ(Near[0], FString(TEXT("Cafe  0 m (radius 30 m)"))) << *Near[0];
    // The two cafes' origins are 40 m apart, so 36 m shows that the distance is not taken to the
    // actor's origin.
    EXPECT_EQ(Near[1], FString(TEXT("Cafe  36 m (radius 30 m)"))) << *Near[1];
    EXPECT_EQ(Chatter->DescribeNearestPlaces(0).Num(), 0);
}

TEST_F(RadioChatterTest, TheFirstRegionIsSilentAndAChangeAsksOnce)
{
    PastQuietStart();
    // No region known yet, as at the start of a game: the first step only notes where the van is.
    Chatter->LastRegionId = NAME_None;
    Chatter->StepRegion();
    EXPECT_TRUE(Chatter->PendingLines.IsEmpty());
    const FName First = Chatter->LastRegionId;
    // Pretends the van came from elsewhere, so the next step sees a change without moving it.
    Chatter->LastRegionId = FName(TEXT("PortArea"));
    Chatter->StepRegion();
    EXPECT_EQ(Chatter->LastRegionId, First);
    // The region the built level lies in may have no row in the script, and then there is no line
    // to expect.
    if (GetDefault<URadioChatterSettings>()->FindRegion(First))
    {
        ASSERT_EQ(Chatter->PendingLines.Num(), 1);
        EXPECT_EQ(Chatter->PendingLines[0].Trigger, T::Region);
    }
    // Only one line a trigger may wait, so the region's line has to go before the command can
    // queue its own.
    Chatter->PendingLines.Reset();
    URadioChatterSubsystem::ConsoleRegionLine({TEXT("ResearchZone")}, Play.World());
    ASSERT_EQ(Chatter->PendingLines.Num(), 1);
    // SetUp replaced only the triggers' rows, so this is the shipped text; which of the region's
    // lines comes is random.
    EXPECT_TRUE(GetDefault<URadioChatterSettings>()->FindRegion(FName(TEXT("ResearchZone")))->Lines.Contains(Chatter->PendingLines[0].Line));
}

// Follows the card through typing, a menu on top and a change of mood. Lines are forced here
// because they come closer together than the 25 s gap allows.
TEST_F(RadioChatterTest, TheCardTypesInTheMoodsPortraitAndStopsUnderAMenu)
{
    PastQuietStart();
    URadioChatterHUDWidget* Card = PC->RadioChatterHUDWidget;
    ASSERT_NE(Card, nullptr);
    Play.Step(1);
    // The card hears a line only through the chatter it is bound to, so the binding has to exist
    // before the first one is asked for.
    ASSERT_TRUE(Card->BoundChatter.IsValid());
    Chatter->TriggerLine(T::GoldenBin, true);
    Play.Step(1);
    ASSERT_TRUE(Card->bShowing);
    EXPECT_EQ(Card->NameText->GetText().ToString(), FString(TEXT("ZEDIV IVA")));
    EXPECT_EQ(Card->Portrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Happy));
    EXPECT_EQ(Card->AfterPortrait, nullptr) << "Happy both ways";
    Play.StepSeconds(0.1);
    const FString Part = Card->LineText->GetText().ToString();
    // After 0.1 s some but not all of the 17 characters of "Line of GoldenBin" are typed.
    EXPECT_TRUE(Part.Len() > 0 && Part.Len() < 17) << *Part;

    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(PC);
    UI->PushScreen(UChatterTestMenu::StaticClass());
    const float Shown = Card->ShownSeconds;
    // Longer than the line's 3.765 s of show time: if the card's clock ran under the menu, the
    // line would be over before it closed.
    Play.StepSeconds(5.0);
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_FLOAT_EQ(Card->ShownSeconds, Shown) << "its clock stands still";
    UI->PopScreen();
    Play.StepSeconds(0.5);
    EXPECT_EQ(Card->LineText->GetText().ToString(), FString(TEXT("Line of GoldenBin")));
    // Together with the 0.6 s already shown this makes 4.6 s, past the show time and the slide
    // out.
    Play.StepSeconds(4.0);
    EXPECT_FALSE(Card->bShowing) << "squelched and slid out after its show time";
    EXPECT_TRUE(Card->bSquelchOutPlayed);

    // A mood with an after-mood swaps once typed; a portrait that fails to load keeps the last one.
    Chatter->TriggerLine(T::EngineDead, true);
    Play.Step(1);
    EXPECT_EQ(Card->Portrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Concerned));
    // The second portrait is loaded with the line, ahead of the swap.
    EXPECT_EQ(Card->AfterPortrait, UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Deadpan));
    // Enough to type the 18 characters of "Line of EngineDead", after which the portrait changes.
    Play.StepSeconds(1.0);
    EXPECT_EQ(Card->Portrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Deadpan));
    UDialogueSettings* Dialogue = GetMutableDefault<UDialogueSettings>();
    // These defaults are shared too and TearDown does not cover them, so the test saves them and
    // puts them back at its end.
    const TSoftObjectPtr<UTexture2D> Saved[3] = {Dialogue->RayHappyPortrait, Dialogue->RayConcernedPortrait, Dialogue->RayDisgustedPortrait};
    const TSoftObjectPtr<UTexture2D> Missing(FSoftObjectPath(TEXT("/Game/Images/Missing.Missing")));
    // The script opens its lines in just these three moods, so the next one has no portrait to
    // load. Deadpan is left alone because the check compares with it.
    Dialogue->RayHappyPortrait = Dialogue->RayConcernedPortrait = Dialogue->RayDisgustedPortrait = Missing;
    Chatter->TriggerLine(T::Crash, true);
    Play.Step(1);
    EXPECT_EQ(Card->Portrait->GetBrush().GetResourceObject(), (UObject*)UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Deadpan));
    Dialogue->RayHappyPortrait = Saved[0];
    Dialogue->RayConcernedPortrait = Saved[1];
    Dialogue->RayDisgustedPortrait = Saved[2];
}

// Checks the lawn rules on the game's real level and not on test meshes. It does not use the
// fixture, so it saves and restores the settings itself.
TEST(RadioChatterTown, TheGreenBehindEastfieldRoadIsGardensNearTheHousesAndGrassFurtherOff)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    URadioChatterSubsystem* Chatter = URadioChatterSubsystem::Get(Play.World());
    ASSERT_TRUE(Van && Chatter);
    URadioChatterSettings* Settings = GetMutableDefault<URadioChatterSettings>();
    const TArray<FRadioChatterLines> Saved = Settings->Triggers;
    // Both triggers must pass for certain, or the result would depend on a random draw.
    Settings->Triggers[int32(ERadioTrigger::Grass)].Chance = 1.f;
    Settings->Triggers[int32(ERadioTrigger::Gardens)].Chance = 1.f;
    Settings->QuietStartSeconds = 0.f;
    Van->GetVanMesh()->SetSimulatePhysics(false);
    Van->VanMovement->SetComponentTickEnabled(false);
    // Makes each drive a fresh visit: queue and cooldowns are emptied, and the first check, still
    // at the old position, lets the chatter see the van off the grass. Three checks at 20 km/h
    // follow at the new spot.
    auto Drive = [&](const FVector& At) {
        Chatter->PendingLines.Reset();
        Chatter->TriggerReadyAt.Reset();
        Chatter->OffGrassChecks = 3;
        Chatter->CheckGrass();
        Van->SetActorLocation(At);
        Van->VanMovement->Velocity = FVector(20.0 / 0.036, 0, 0);
        for (int32 I = 0; I < 3; ++I) Chatter->CheckGrass();
        // Crash stands for "nothing asked", as a lawn check does not ask for it; either
        // expectation below then fails.
        return Chatter->PendingLines.IsEmpty() ? ERadioTrigger::Crash : Chatter->PendingLines[0].Trigger;
    };
    const ERadioTrigger NearHouses = Drive(FVector(-35400, 35200, 60)); // 27 m short of a house
    // Drive makes its first check where the van already stands, so it has to be taken off the
    // green before the second visit.
    Van->SetActorLocation(FVector(0, -30000, 60));
    const ERadioTrigger OpenGreen = Drive(FVector(-34000, 26000, 60));
    // Restored before the results are checked, so later tests find the shipped rows whatever the
    // outcome.
    Settings->Triggers = Saved;
    Settings->QuietStartSeconds = 20.f;
    EXPECT_EQ(NearHouses, ERadioTrigger::Gardens);
    EXPECT_EQ(OpenGreen, ERadioTrigger::Grass);
}
