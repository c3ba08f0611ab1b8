// Dialogues as the player meets them: the panel on the screen stack, any key or click going on (with the
// keys that mean something else passing), the pause, and the new-game intro in the town with its money,
// van name, notifications and help screen.
#include <gtest/gtest.h>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/PlayerInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SlateApplication.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/UI/HelpMenuWidget.h"
#include "Kelpmoor/UI/Screens/DialogueWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
// Switches the intro on for one test (the play tests run with it off).
struct FIntroOn
{
    // The flag sits on the settings' default object, which outlives a single test, so it has to be
    // put back. The destructor writes false rather than a remembered value, because off is the
    // state the other tests count on.
    FIntroOn() { GetMutableDefault<UDialogueSettings>()->bEnableNewGameIntro = true; }
    ~FIntroOn() { GetMutableDefault<UDialogueSettings>()->bEnableNewGameIntro = false; }
};

// Sends the press and release through the input router with no step between them, so no game time
// passes and the key is not left held for the next tap. Tests that need a held or repeating key
// call InputKey themselves.
void Tap(const FKey& Key)
{
    FInputRouter::Get().InputKey(Key, IE_Pressed);
    FInputRouter::Get().InputKey(Key, IE_Released);
}

class DialogueTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp early and skips the test body, but TearDown still runs, so
    // the pointers must stay null until they are found.
    void SetUp() override
    {
        // Comes before the game is made, so that the game starts with the test's own saved folder.
        UseOwnSavedDir();
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenLevel(TEXT("L_World")), nullptr);
        Play->Step(2);
        Controller = Play->PlayerController();
        ASSERT_NE(Controller, nullptr);
        Dialogue = FindDialogueComponent(Controller);
        ASSERT_NE(Dialogue, nullptr) << "the player controller owns one";
        // From here each finished dialogue and each line shown is recorded in Finished and
        // ShownSpeakers, which the tests read instead of watching the events themselves.
        Dialogue->OnDialogueFinished.AddUniqueDynamic(this, &DialogueTest::HandleFinished);
        Dialogue->OnDialogueLineShown.AddUniqueDynamic(this, &DialogueTest::HandleLineShown);
    }
    void TearDown() override
    {
        // Cancels while the game still exists: Dialogue is a plain pointer into what Play owns and
        // must not be used after the reset.
        if (Dialogue) Dialogue->CancelDialogue();
        Play.reset();
    }

    // Sets only the default speaker and the line texts; each line's own speaker stays unset. An
    // empty list gives an asset with no lines, which StartDialogue is expected to refuse.
    UDialogueAsset* MakeDialogue(TArray<FString> Lines, const FString& Speaker = TEXT("ZEDIV IVA"))
    {
        UDialogueAsset* Asset = NewObject<UDialogueAsset>(Play->GameInstance());
        Asset->DefaultSpeakerName = FText::AsCultureInvariant(Speaker);
        for (const FString& Text : Lines) Asset->Lines.AddDefaulted_GetRef().LineText = FText::AsCultureInvariant(Text);
        return Asset;
    }

    void HandleFinished(UDialogueAsset* Asset) { Finished.Add(Asset); }
    // Records the speaker stored in the line itself, not the default name the panel may show in
    // its place.
    void HandleLineShown(int32 Index, const FDialogueLine& Line) { ShownSpeakers.Add(Line.SpeakerName.ToString()); }

    // Owns the running game; Controller and Dialogue below only point into it.
    TUniquePtr<FPlayTest> Play;
    APlayerController* Controller = nullptr;
    UDialogueComponent* Dialogue = nullptr;
    TArray<UDialogueAsset*> Finished;
    TArray<FString> ShownSpeakers;
};
} // namespace

TEST_F(DialogueTest, AOneLineDialogueFinishesOnOnePressAndUnpauses)
{
    UDialogueAsset* Asset = MakeDialogue({TEXT("Bins. Now.")});
    ASSERT_TRUE(Dialogue->StartDialogue(Asset));
    // Kept in a local so that the widget can still be asked about its state after the dialogue has
    // ended.
    UDialogueWidget* Widget = Dialogue->ActiveWidget;
    ASSERT_NE(Widget, nullptr);
    EXPECT_TRUE(Play->World()->IsPaused()) << "a dialogue pauses the game";
    EXPECT_TRUE(Widget->IsLastLine());
    EXPECT_EQ(Widget->ContinueHintText->GetText().ToString(), FString(TEXT("Press any key to finish")));
    EXPECT_EQ(Widget->SpeakerNameText->GetText().ToString(), FString(TEXT("ZEDIV IVA")));
    EXPECT_EQ(Widget->PortraitImage->GetBrush().GetResourceObject(), nullptr) << "no portrait: the grey placeholder";
    EXPECT_FALSE(Dialogue->StartDialogue(MakeDialogue({TEXT("Another")}))) << "one at a time";
    EXPECT_FALSE(Dialogue->StartDialogue(MakeDialogue({}))) << "nothing to say";

    // Gets past the first 0.2 s, in which presses are ignored. The wait counts although the world
    // is paused.
    Play->StepSeconds(0.3);
    Tap(EKeys::SpaceBar);
    EXPECT_FALSE(Dialogue->IsDialogueActive());
    ASSERT_EQ(Finished.Num(), 1);
    EXPECT_EQ(Finished[0], Asset);
    EXPECT_FALSE(Play->World()->IsPaused());
    EXPECT_FALSE(Widget->IsActivated()) << "off the screen stack";
    EXPECT_EQ(FSlateApplication::Get().GetNumInputPreProcessors(), 0) << "the AnyKey processor went with it";
}

TEST_F(DialogueTest, PressesAreSpacedHeldKeysFlushedAndTheOtherKeysPass)
{
    ASSERT_TRUE(Play->PlayerPawn());
    // Pressed straight into the player's input and never released, so W is still held when the
    // dialogue starts.
    Controller->PlayerInput->InputKey(EKeys::W, IE_Pressed);
    ASSERT_TRUE(Dialogue->StartDialogue(MakeDialogue({TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four")}, TEXT(""))));
    EXPECT_FALSE(Controller->PlayerInput->IsPressed(EKeys::W)) << "a held key is flushed";
    if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play->PlayerPawn())) { EXPECT_EQ(Van->VanMovement->GetThrottleInput(), 0.f); }
    // No step has run since StartDialogue, so this press comes at 0 s and must be dropped.
    Tap(EKeys::E);
    EXPECT_EQ(Dialogue->GetCurrentLineIndex(), 0) << "the first 0.2 s are ignored";

    // With the opening wait over, a key that leaves the index at 0 below does so because of which
    // key it is, not because it came too early.
    Play->StepSeconds(0.3);
    for (const FKey& Key : {EKeys::Tab, EKeys::Tilde, EKeys::LeftShift, EKeys::LeftControl, EKeys::LeftAlt})
        Tap(Key);
    EXPECT_EQ(Dialogue->GetCurrentLineIndex(), 0) << "Tab, Tilde and modifiers pass";
    FInputRouter::Get().InputKey(EKeys::E, IE_Repeat);
    EXPECT_EQ(Dialogue->GetCurrentLineIndex(), 0) << "a repeat does not advance";

    Tap(EKeys::E);
    EXPECT_EQ(Dialogue->GetCurrentLineIndex(), 1);
    Play->StepSeconds(0.1);
    Tap(EKeys::SpaceBar);
    EXPECT_EQ(Dialogue->GetCurrentLineIndex(), 1) << "0.1 s after the last press";
    // 0.1 + 0.15 puts the click 0.25 s after the E press that counted, but only 0.15 s after the
    // space bar that was ignored.
    Play->StepSeconds(0.15);
    FInputRouter::Get().InputKey(EKeys::LeftMouseButton, IE_Pressed);
    FInputRouter::Get().InputKey(EKeys::LeftMouseButton, IE_Released);
    EXPECT_EQ(Dialogue->GetCurrentLineIndex(), 2) << "a click goes on too";

    // The line record as stored, empty speaker and all; the panel shows the default.
    ASSERT_EQ(ShownSpeakers.Num(), 3);
    // Three records for indexes 0, 1 and 2: the first line is reported on opening, the other two
    // after E and the click.
    EXPECT_EQ(ShownSpeakers[0], FString());
    EXPECT_EQ(Dialogue->ActiveWidget->SpeakerNameText->GetText().ToString(), FString());
    // Stops on the third of four lines, so the end was never reached. The pause is lifted all the
    // same, since the dialogue had set it.
    Dialogue->CancelDialogue();
    EXPECT_TRUE(Finished.IsEmpty()) << "a cancelled dialogue is not finished";
    EXPECT_FALSE(Play->World()->IsPaused());
}

TEST_F(DialogueTest, AGamePausedBeforeTheDialogueStaysPausedAfterIt)
{
    UGameplayStatics::SetGamePaused(Play->World(), true);
    ASSERT_TRUE(Dialogue->StartDialogue(MakeDialogue({TEXT("Quiet, isn't it.")})));
    // The flag remembers who paused. It stays false when the game was already paused, and the end
    // of the dialogue then leaves the pause alone.
    EXPECT_FALSE(Dialogue->bPausedByDialogue);
    // A direct call is not held to the spacing between key presses, so no wait is needed; the
    // single line makes this the end.
    Dialogue->AdvanceDialogue();
    EXPECT_FALSE(Dialogue->IsDialogueActive());
    EXPECT_TRUE(Play->World()->IsPaused());
}

TEST_F(DialogueTest, ThePortraitsFallBackByMood)
{
    UDialogueSettings* Settings = GetMutableDefault<UDialogueSettings>();
    // Puts the three portraits back on leaving the test, however it leaves, because the settings
    // object is shared with later tests. The initialiser fills the members in the order they are
    // declared.
    struct FRestore
    {
        UDialogueSettings* S;
        TSoftObjectPtr<UTexture2D> Happy, Concerned, Disgusted;
        ~FRestore()
        {
            S->RayHappyPortrait = Happy;
            S->RayConcernedPortrait = Concerned;
            S->RayDisgustedPortrait = Disgusted;
        }
    } Restore{Settings, Settings->RayHappyPortrait, Settings->RayConcernedPortrait, Settings->RayDisgustedPortrait};
    for (EZedivIvaMood Mood : {EZedivIvaMood::Happy, EZedivIvaMood::Concerned, EZedivIvaMood::Deadpan, EZedivIvaMood::Disgusted})
        EXPECT_NE(UDialogueSettings::LoadRayPortrait(Mood), nullptr) << "each mood is our own picture";
    UTexture2D* Concerned = UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Concerned);
    // A path with no asset behind it makes the load fail, which is what sets off the fallback. The
    // same broken path is then copied to the next portrait in turn: Disgusted falls to Concerned,
    // then to Happy, then to null.
    Settings->RayDisgustedPortrait = TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/Images/Missing.Missing")));
    EXPECT_EQ(UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Disgusted), Concerned) << "then the concerned one";
    Settings->RayConcernedPortrait = Settings->RayDisgustedPortrait;
    EXPECT_EQ(UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Disgusted), UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Happy));
    Settings->RayHappyPortrait = Settings->RayDisgustedPortrait;
    EXPECT_EQ(UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Disgusted), nullptr);
}

namespace {
// Replaces the base SetUp instead of calling it: nothing is stepped before the test body, so the
// tests can time the intro's delay themselves, and Finished and ShownSpeakers stay empty here.
// TearDown is inherited.
class IntroTest : public DialogueTest
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenLevel(TEXT("L_World")), nullptr);
        Controller = Play->PlayerController();
        ASSERT_NE(Controller, nullptr);
        Dialogue = FindDialogueComponent(Controller);
        ASSERT_NE(Dialogue, nullptr);
        Intro = Play->GameInstance()->GetSubsystem<UNewGameIntroSubsystem>();
        Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Fleet = Play->GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASSERT_TRUE(Intro && Economy && Fleet);
        Economy->OnMoneyTransaction.AddUniqueDynamic(this, &IntroTest::HandleMoney);
        Intro->OnIntroNotification.AddUniqueDynamic(this, &IntroTest::HandleNotification);
    }

    // Reads every line of the running intro.
    void ReadThrough()
    {
        while (Dialogue->IsDialogueActive()) Dialogue->AdvanceDialogue();
    }
    // Looks only at the active widget of the menu stack, so a help screen beneath another menu
    // does not count; nor does a missing root widget.
    bool HelpOnStack() const
    {
        const USorvoUIRootWidget* Root = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>()->GetRootWidget();
        return Root && Cast<UHelpMenuWidget>(Root->MenuStack->GetActiveWidget());
    }

    // Turns a booking into one line of category, whole amount and description, so 2000 as a Bonus
    // reads "Bonus 2000 Starting funds".
    void HandleMoney(float Amount, ECompanyTransactionCategory Category, const FString& Description)
    {
        Money.Add(FString::Printf("%s %.0f %s", *StaticEnum<ECompanyTransactionCategory>()->GetNameStringByValue(int64(Category)),
                                  Amount, *Description));
    }
    void HandleNotification(const FString& Message, const FLinearColor& Color) { Notifications.Add(Message); }

    // As a member it is built before SetUp runs, so the intro is already on when the game is made,
    // and it stays on until after TearDown.
    FIntroOn On;
    UNewGameIntroSubsystem* Intro = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    TArray<FString> Money;
    TArray<FString> Notifications;
};
} // namespace

TEST_F(IntroTest, ANewCareerOpensWithTheIntroAndItsEndPaysNamesAndOpensHelp)
{
    Play->StepUntil([&] { return Play->PlayerPawn() != nullptr; }, 60);
    // 1.4 s and then 0.2 s more make 1.6 s, which brackets the 1.5 s delay from both sides.
    Play->StepSeconds(1.4);
    EXPECT_FALSE(Dialogue->IsDialogueActive()) << "1.5 s after the van";
    Play->StepSeconds(0.2);
    ASSERT_TRUE(Dialogue->IsDialogueActive());
    EXPECT_EQ(Dialogue->ActiveDialogue, Intro->ActiveIntroAsset);
    EXPECT_TRUE(Play->World()->IsPaused());
    EXPECT_GE(Dialogue->ActiveDialogue->Lines.Num(), 6);
    EXPECT_NE(Dialogue->ActiveWidget->GetPortrait(), nullptr) << "his Happy portrait";

    const float FundsBefore = Economy->GetFunds();
    // Spoils the name first, so that finding Old Transit Van afterwards proves the end of the
    // intro set it.
    Fleet->Vehicles[0].VehicleName = TEXT("Whatever");
    ReadThrough();
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore + 2000.f);
    ASSERT_EQ(Money.Num(), 1);
    EXPECT_EQ(Money[0], FString(TEXT("Bonus 2000 Starting funds")));
    // The intro tells both, the van first; the money went through the funds path (the one booking above).
    EXPECT_EQ(Notifications, (TArray<FString>{TEXT("Received: Old Transit Van"), TEXT("Received: £2,000")}));
    EXPECT_EQ(Fleet->Vehicles[0].VehicleName, FString(TEXT("Old Transit Van")));
    EXPECT_TRUE(Intro->HasSeenIntro());
    EXPECT_TRUE(HelpOnStack());

    // Seen: the next start asks nothing; a milestone dialogue ending later completes nothing.
    Intro->TryStartIntro(Controller);
    EXPECT_FALSE(Dialogue->IsDialogueActive());
    EXPECT_EQ(Money.Num(), 1);
}

TEST_F(IntroTest, ReplayPaysAgainAndTheRightVanGetsTheName)
{
    Play->StepUntil([&] { return Dialogue->IsDialogueActive(); }, 300);
    ReadThrough();
    ASSERT_EQ(Money.Num(), 1);

    // A recycling truck wearing the name gives it back; the starter truck takes it.
    FFleetVehicleData Truck = Fleet->Vehicles[0];
    // The copy needs an id of its own to be a second vehicle rather than the starter truck again.
    Truck.VehicleId = FGuid::NewGuid();
    Truck.VehicleType = EVehicleType::MediumRecyclingTruck;
    // Lower case on purpose: the name must be recognised whatever its case, and this truck ends up
    // as Recycling Truck.
    Truck.VehicleName = TEXT("old transit van");
    Fleet->Vehicles.Add(Truck);
    Fleet->Vehicles[0].VehicleName = TEXT("Rusty");
    // Makes the recycling truck the active one, to show that the name goes by vehicle type and not
    // to whichever vehicle is in use.
    Fleet->ActiveVehicleId = Truck.VehicleId;

    // Replays at once, with no step or delay, and although the intro has already been seen.
    UNewGameIntroSubsystem::ConsoleReplay({}, Play->World());
    ASSERT_TRUE(Dialogue->IsDialogueActive());
    ReadThrough();
    ASSERT_EQ(Money.Num(), 2) << "Intro.Replay pays the starting money again";
    EXPECT_EQ(Fleet->Vehicles[0].VehicleName, FString(TEXT("Old Transit Van")));
    EXPECT_EQ(Fleet->Vehicles[1].VehicleName, FString(TEXT("Recycling Truck")));

    // No starter truck: the name goes nowhere, but the intro still pays.
    Fleet->Vehicles.RemoveAt(0);
    EXPECT_FALSE(Intro->ApplyStartingVehicleName());
    UNewGameIntroSubsystem::ConsoleReplay({}, Play->World());
    ReadThrough();
    EXPECT_EQ(Money.Num(), 3);
    // Three intros with two notices each make 6, so the van's notice is sent even in the last one,
    // where no vehicle took the name.
    EXPECT_EQ(Notifications.Num(), 6) << "the van's and the money's notice per intro";
}

TEST_F(IntroTest, AnotherDialogueRunningRefusesTheIntroAndLeavesNoBinding)
{
    Play->StepUntil([&] { return Play->PlayerPawn() != nullptr; }, 60);
    UDialogueAsset* Other = MakeDialogue({TEXT("Not now, kid.")});
    ASSERT_TRUE(Dialogue->StartDialogue(Other));
    // Runs past the 1.5 s at which the intro would have started, while the other dialogue still
    // holds the panel.
    Play->StepSeconds(2.0);
    EXPECT_EQ(Dialogue->ActiveDialogue, Other);
    EXPECT_EQ(Intro->ActiveIntroAsset, nullptr);
    // A binding left behind would let the end of the other dialogue pass for the end of the intro,
    // marking it seen and paying the money.
    EXPECT_FALSE(Dialogue->OnDialogueFinished.IsAlreadyBound(Intro, &UNewGameIntroSubsystem::HandleDialogueFinished));
    Dialogue->AdvanceDialogue();
    EXPECT_FALSE(Intro->HasSeenIntro()) << "another dialogue ending is not the intro";
    EXPECT_TRUE(Money.IsEmpty());

    // Intro.Reset with a seen intro: it plays on the next start.
    Intro->TryStartIntro(Controller);
    // The earlier refusal does no lasting harm: once the other dialogue is over, the intro starts
    // and can be read to its end.
    ReadThrough();
    ASSERT_TRUE(Intro->HasSeenIntro());
    UNewGameIntroSubsystem::ConsoleReset({}, Play->World());
    EXPECT_FALSE(Intro->HasSeenIntro());
}
