// The collecting HUD as the player meets it in L_World, through the widgets the player controller makes
// at the start: the collect prompt and bar at a household bin, the popups of a collection, and the fuel
// warning card with the nearest petrol station.
#include <gtest/gtest.h>

#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/UIViewport.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Support/PlayTest.h"

namespace
{
// The fixture opens the real level and creates no widgets of its own. Its tests act through key
// input, the van's position, its fuel and its feedback component, then read the draw elements of
// the last painted frame, so a text counts only when it was really drawn.
class CollectingHUDPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
    }

    // Every text drawn in the last frame.
    static TArray<FString> Drawn()
    {
        TArray<FString> Texts;
        for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
            if (E.Type == ESlateDrawElementType::Text) Texts.Add(E.Text);
        return Texts;
    }

    // Matches a whole text, so "Collecting" is not found inside a longer line.
    static bool IsDrawn(const FString& Text) { return Drawn().Contains(Text); }

    static bool IsDrawnStartingWith(const FString& Start)
    {
        for (const FString& Text : Drawn())
            if (Text.StartsWith(Start)) return true;
        return false;
    }

    // Keeps the van's current height and turns it to yaw 0, facing +X. The move is a teleport
    // without a sweep, and the physics reset keeps earlier motion from carrying on at the new
    // place.
    void MoveVan(const FVector& Where)
    {
        Van->SetActorLocationAndRotation(FVector(Where.X, Where.Y, Van->GetActorLocation().Z), FRotator(0.0, 0.0, 0.0), false,
                                         nullptr, ETeleportType::ResetPhysics);
    }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
};

TEST_F(CollectingHUDPlayTest, AtAHouseholdBinThePromptTheBarAndThePopupOfTheCollectionAreDrawn)
{
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(Play.World());
    ASSERT_NE(Areas, nullptr);
    AWasteBin* Bin = nullptr;
    // Takes the first house bin for mixed waste that is still out and holds more than 1 kg.
    // Entries are weak pointers, so ones that no longer resolve are skipped.
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
        if (AWasteBin* Candidate = Entry.Get(); Candidate && !Candidate->bPutAway && Candidate->PropertyKind == EBinPropertyKind::House &&
                                                Candidate->WasteType == EWasteType::MixedWaste && Candidate->CurrentFillKg > 1.f)
        {
            Bin = Candidate;
            break;
        }
    ASSERT_NE(Bin, nullptr);
    // A set fill makes the load independent of how full the chosen bin happened to be.
    Bin->SetFillFraction(0.25f);
    MoveVan(Bin->GetActorLocation() + FVector(300.0, 0.0, 0.0));
    Play.StepSeconds(1.0);
    // The waste name is read from the enum's display text, so the expected prompt follows a
    // renamed entry.
    const FString Prompt =
        TEXT("Hold F to Collect ") + StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(EWasteType::MixedWaste)).ToString();
    EXPECT_TRUE(IsDrawn(Prompt)) << *FString::Join(Drawn(), TEXT(" / "));

    // The key is held down until the collection has finished, and is released only after the wait
    // for the popup.
    Input.Press(EKeys::F);
    ASSERT_TRUE(Play.StepUntil([] { return IsDrawn(TEXT("Collecting")); }, 120));
    int32 Bars = 0;
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        if (E.Type == ESlateDrawElementType::Image && E.Brush.GetResourceName().IsNone() && E.Brush.GetResourceObject() &&
            E.Brush.GetResourceObject()->GetName() == TEXT("T_SorvoProgressBarGradient"))
            ++Bars;
    EXPECT_GT(Bars, 0) << "the shaded bar fills while collecting";
    // Both conditions are needed: a text starting with a plus has appeared and the progress text
    // has gone.
    ASSERT_TRUE(Play.StepUntil([] { return IsDrawnStartingWith(TEXT("+")) && !IsDrawn(TEXT("Collecting")); }, 600));
    Input.Release(EKeys::F);
    FString Popup;
    // The "+" and " kg" ends pick out the value and weight line; a streak line starts with
    // "Streak" and is passed over.
    for (const FString& Text : Drawn())
        if (Text.StartsWith(TEXT("+")) && Text.EndsWith(TEXT(" kg"))) Popup = Text;
    EXPECT_TRUE(Popup.Contains(TEXT("   +"))) << *Popup;
    Play.StepSeconds(1.7);
    EXPECT_FALSE(IsDrawn(Popup)) << "a popup is gone 1.6 s after it rose";

    // An item the van's feedback reports with its value, weight and streak.
    Van->CollectFeedback->OnCollectFeedback.Broadcast(Van->GetActorLocation() + FVector(400.0, 0.0, 0.0), 1.5f, 12.4f, 4, 2.f);
    Play.Step(2);
    EXPECT_TRUE(IsDrawn(TEXT("+£1.50   +12 kg"))) << *FString::Join(Drawn(), TEXT(" / "));
    EXPECT_TRUE(IsDrawn(TEXT("Streak x4   +£2 bonus")));
}

TEST_F(CollectingHUDPlayTest, LowFuelRaisesItsCardWithTheNearestPetrolStationUntilAQuarterTank)
{
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    ASSERT_NE(Tank, nullptr);
    Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.15f);
    // Raised by the next half-second refresh, then on screen as soon as its card slides in.
    ASSERT_TRUE(Play.StepUntil([] { return IsDrawn(TEXT("Fuel low (15%)")); }, 31 + 11)) << *FString::Join(Drawn(), TEXT(" / "));
    EXPECT_TRUE(IsDrawnStartingWith(TEXT("\u2192 Petrol Station - ")));
    // 24% is still under a quarter, so the card stays up and only its number changes. The 0.6 s
    // wait is longer than one half-second refresh.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.24f);
    Play.StepSeconds(0.6);
    EXPECT_TRUE(IsDrawn(TEXT("Fuel low (24%)")));
    // A hair over a quarter, so the idling engine leaves it at 25 %.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.2505f);
    Play.StepSeconds(0.6);
    EXPECT_FALSE(IsDrawnStartingWith(TEXT("Fuel low")));
}
} // namespace
