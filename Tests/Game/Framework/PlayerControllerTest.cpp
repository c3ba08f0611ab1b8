/*
 * Runs a player controller in a small built level and checks the HUD, prompts, vehicle bindings
 * and keys it manages. Each test that needs a world calls Open, which starts the level with one of
 * two game modes and hands back the controller; a van is then spawned and possessed where vehicle
 * behaviour matters. From there the tests either broadcast on the van's components or call the
 * controller directly, and read the result from the widgets and from the controller's own prompt
 * table. The viewport and the widget input are reached through static accessors, so the fixture
 * resets them around tests.
 */
#include <gtest/gtest.h>

#include "Engine/Input/EnhancedInputComponent.h"
#include <nlohmann/json.hpp>

#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Object/Archive.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"
#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"
#include "Kelpmoor/UI/HUD/HaulageHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/SorvoCollectionHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"
#include "Engine/UI/ProgressBar.h"
#include "Kelpmoor/UI/InteractionPromptHUDWidget.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Support/PlayTest.h"

// A level's rules for these tests: our controller, no pawn of its own.
class AControllerTestGameMode : public AGameModeBase
{
    KP_CLASS(AControllerTestGameMode, AGameModeBase)

public:
    // A null pawn class means the controller starts without a vehicle. The tests depend on this:
    // they spawn the van themselves, so binding and announcing happen at a moment they choose.
    AControllerTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

// The blueprint subclass the game sets its HUD classes on: a real collection HUD, and a wrong class for
// the vehicle HUD and the feedback HUD.
class AControllerTestBlueprintController : public AKelpmoorPlayerController
{
    KP_CLASS(AControllerTestBlueprintController, AKelpmoorPlayerController)

public:
    AControllerTestBlueprintController()
    {
        // The collection HUD's layout the game's own controller names.
        HUDWidgetClass = StaticLoadClass(UUserWidget::StaticClass(), nullptr, TEXT("/Game/UI/HUD/WBP_CollectionHUD"));
        // A windscreen widget is a valid user widget but the wrong kind for both fields. Using it
        // twice shows the two outcomes side by side: the vehicle HUD is left out, the feedback HUD
        // falls back to its native class.
        VehicleHUDWidgetClass = UWindscreenHUDWidget::StaticClass();
        GameplayFeedbackHUDWidgetClass = UWindscreenHUDWidget::StaticClass();
    }
};

// Changes the controller class and nothing else. The base constructor runs first, so this
// assignment replaces the one made there, and the null pawn class is inherited.
class AControllerTestBlueprintGameMode : public AControllerTestGameMode
{
    KP_CLASS(AControllerTestBlueprintGameMode, AControllerTestGameMode)

public:
    AControllerTestBlueprintGameMode() { PlayerControllerClass = AControllerTestBlueprintController::StaticClass(); }
};

// An empty screen to put on the menu stack, so that a menu counts as open without a real screen's
// content or behaviour taking part.
class UControllerTestScreen : public USorvoActivatableWidget
{
    KP_CLASS(UControllerTestScreen, USorvoActivatableWidget)
};

KP_IMPLEMENT_CLASS(AControllerTestGameMode)
KP_IMPLEMENT_CLASS(AControllerTestBlueprintController)
KP_IMPLEMENT_CLASS(AControllerTestBlueprintGameMode)
KP_IMPLEMENT_CLASS(UControllerTestScreen)

namespace
{
FText Txt(const char* S)
{
    return FText::FromString(FString(S));
}

// GoogleTest builds a new fixture object for each test, so Play and the world behind it are not
// shared. What can carry over is the state behind the static accessors, which is why SetUp clears
// both before a level is opened.
class PlayerControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
    }
    // Runs before the fixture's members are destroyed, so the widget input is reset while Play
    // still exists.
    void TearDown() override { FWidgetInput::Get().Reset(); }

    // The game mode is set inside the level's build callback, so it is in place before the level
    // starts play. One step then runs before the controller is handed out. The cast gives null if
    // the level produced another controller class, so callers assert on the result before using
    // it.
    AKelpmoorPlayerController* Open(UClass* GameMode = AControllerTestGameMode::StaticClass())
    {
        Play.OpenBuiltLevel([GameMode](UWorld& World) { World.GameModeOverride = GameMode; });
        Play.Step(1);
        return Cast<AKelpmoorPlayerController>(Play.PlayerController());
    }

    // Needs a non-null controller, as nothing is checked here. Tests that must prepare the van
    // before it is bound spawn and possess it in separate steps instead.
    ASorvoVanPawn* PossessNewVan(AKelpmoorPlayerController* PC)
    {
        ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
        PC->Possess(Van);
        return Van;
    }

    // Reads the text block whether or not the prompt is visible. Hiding a prompt leaves its last
    // text in place, so a matching string alone does not prove that a prompt is up; check
    // bPromptShown or the visibility as well.
    FString ShownText(AKelpmoorPlayerController* PC) const
    {
        return PC->InteractionPromptHUDWidget->PromptText->GetText().ToString();
    }

    FPlayTest Play;
};

TEST_F(PlayerControllerTest, BeginPlayBuildsTheHUDAndPutsTheUIRootOnTheViewport)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);

    // Without classes on the controller the collection and vehicle HUDs are not made at all.
    EXPECT_EQ(PC->HUDWidget, nullptr);
    EXPECT_EQ(PC->VehicleHUDWidget, nullptr);
    // This one is absent because the world is a solo one.
    EXPECT_EQ(PC->CoopHUDWidget, nullptr);

    // Gathered through the common base class so that one loop can hold all of them to the same
    // rules. The assertion on null inside the loop ends the test at once, since the two checks
    // after it use the widget.
    const TArray<UUserWidget*> Natives = {PC->GameplayFeedbackHUDWidget,
                                          PC->InteractionPromptHUDWidget,
                                          PC->WayfindingHUDWidget,
                                          PC->MinimapHUDWidget,
                                          PC->HaulageHUDWidget,
                                          PC->ExperienceHUDWidget,
                                          PC->MessageLogHUDWidget,
                                          PC->WindscreenHUDWidget};
    for (UUserWidget* Widget : Natives)
    {
        ASSERT_NE(Widget, nullptr);
        EXPECT_TRUE(FUIViewport::Get().Contains(Widget));
        EXPECT_EQ(Widget->GetOwningPlayer(), PC);
    }
    // The windscreen sits below everything else.
    EXPECT_EQ(FUIViewport::Get().GetWidgets()[0], PC->WindscreenHUDWidget);
    // No prompt yet: the prompt widget starts hidden.
    EXPECT_EQ(PC->InteractionPromptHUDWidget->GetVisibility(), ESlateVisibility::Collapsed);

    // The root widget is reached through the game instance's subsystem, not through the
    // controller, yet it has to end up on the same viewport as the HUD widgets.
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    ASSERT_NE(UI->GetRootWidget(), nullptr);
    EXPECT_TRUE(FUIViewport::Get().Contains(UI->GetRootWidget()));
}

// The collection HUD has a fitting class here and must exist. That makes the missing vehicle HUD a
// result of its class being the wrong kind, not of HUD creation failing as a whole.
TEST_F(PlayerControllerTest, ClassFieldsGiveTheirClassOnlyWhenItIsTheExpectedKind)
{
    AKelpmoorPlayerController* PC = Open(AControllerTestBlueprintGameMode::StaticClass());
    ASSERT_NE(PC, nullptr);
    EXPECT_NE(PC->HUDWidget, nullptr);
    // A windscreen is no vehicle HUD: no vehicle HUD at all, and the native feedback HUD instead.
    EXPECT_EQ(PC->VehicleHUDWidget, nullptr);
    ASSERT_NE(PC->GameplayFeedbackHUDWidget, nullptr);
    // Compares the exact class, so neither the windscreen widget nor a subclass of the native one
    // would pass.
    EXPECT_EQ(PC->GameplayFeedbackHUDWidget->GetClass(), UGameplayFeedbackHUDWidget::StaticClass());
}

TEST_F(PlayerControllerTest, ABlueprintsDefaultsSetTheWidgetClasses)
{
    // The same reader a blueprint class's "Defaults" go through.
    AKelpmoorPlayerController* Defaults = NewObject<AKelpmoorPlayerController>();
    // Class paths leave out the U prefix of the C++ name: "/Script/Kelpmoor.VehicleHUDWidget" has
    // to resolve to UVehicleHUDWidget.
    const FRecordArchive::FJson Json = {{"HUDWidgetClass", "/Script/Kelpmoor.SorvoCollectionHUDWidget"},
                                        {"VehicleHUDWidgetClass", "/Script/Kelpmoor.VehicleHUDWidget"},
                                        {"GameplayFeedbackHUDWidgetClass", "/Script/Kelpmoor.GameplayFeedbackHUDWidget"},
                                        {"InteractionPromptHUDWidgetClass", "/Script/Kelpmoor.InteractionPromptHUDWidget"},
                                        {"HaulageHUDWidgetClass", "/Script/Kelpmoor.HaulageHUDWidget"},
                                        {"ExperienceHUDWidgetClass", "/Script/Kelpmoor.ExperienceHUDWidget"}};
    FString Error;
    ASSERT_TRUE(FRecordArchive::FromJson(Defaults, Json, &Error)) << *Error;
    // Comparing class pointers shows that each path was resolved to a loaded class, not merely
    // accepted as text.
    EXPECT_EQ(Defaults->HUDWidgetClass.Get(), USorvoCollectionHUDWidget::StaticClass());
    EXPECT_EQ(Defaults->VehicleHUDWidgetClass.Get(), UVehicleHUDWidget::StaticClass());
    EXPECT_EQ(Defaults->GameplayFeedbackHUDWidgetClass.Get(), UGameplayFeedbackHUDWidget::StaticClass());
    EXPECT_EQ(Defaults->InteractionPromptHUDWidgetClass.Get(), UInteractionPromptHUDWidget::StaticClass());
    EXPECT_EQ(Defaults->HaulageHUDWidgetClass.Get(), UHaulageHUDWidget::StaticClass());
    EXPECT_EQ(Defaults->ExperienceHUDWidgetClass.Get(), UExperienceHUDWidget::StaticClass());
}

TEST_F(PlayerControllerTest, TheCollectionHUDFollowsTheBoundVehicle)
{
    // The blueprint game mode is needed here, because the plain one leaves HUDWidget null and
    // there would be no progress bar to look at.
    AKelpmoorPlayerController* PC = Open(AControllerTestBlueprintGameMode::StaticClass());
    ASSERT_NE(PC, nullptr);
    ASSERT_NE(PC->HUDWidget, nullptr);
    ASorvoVanPawn* Van = PossessNewVan(PC);
    UProgressBar* Bar = PC->HUDWidget->CollectionProgressBar;
    ASSERT_NE(Bar, nullptr);
    // Broadcasting on the component's delegate takes the place of a real collection, so the test
    // covers just the path from the van through the controller to the bar.
    Van->CollectionSphere->OnCollectionProgressChanged.Broadcast(true, 0.4f);
    EXPECT_TRUE(Bar->IsVisible());
    EXPECT_FLOAT_EQ(Bar->GetPercent(), 0.4f);

    PC->UnPossess();
    // Both arguments differ from the first broadcast. A binding left behind could therefore show
    // up in the bar's visibility or in its percentage, which has to stay at 0.4 and not become
    // 0.9.
    Van->CollectionSphere->OnCollectionProgressChanged.Broadcast(false, 0.9f);
    EXPECT_TRUE(Bar->IsVisible()) << "a released vehicle no longer reaches the HUD";
    EXPECT_FLOAT_EQ(Bar->GetPercent(), 0.4f);
}

TEST_F(PlayerControllerTest, OnlyTheHighestPriorityPromptShows)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);
    UInteractionPromptHUDWidget* Prompt = PC->InteractionPromptHUDWidget;
    ASSERT_NE(Prompt, nullptr);

    // The calls establish the order Weighbridge over Workshop over Crane. All three are visible in
    // the table after the third call, while the widget shows the weighbridge text.
    PC->SetPromptState(EInteractionPromptKind::Workshop, true, Txt("Press F for the workshop"));
    EXPECT_EQ(ShownText(PC), TEXT("Press F for the workshop"));
    PC->SetPromptState(EInteractionPromptKind::Weighbridge, true, Txt("Press F to weigh in"));
    EXPECT_EQ(ShownText(PC), TEXT("Press F to weigh in"));
    // A lower prompt changing underneath does not disturb the shown one.
    PC->SetPromptState(EInteractionPromptKind::Crane, true, Txt("Crane"));
    EXPECT_EQ(ShownText(PC), TEXT("Press F to weigh in"));

    // Hiding the winner shows the next one without any other event.
    PC->SetPromptState(EInteractionPromptKind::Weighbridge, false, Txt("ignored"));
    // Crane was set last, yet Workshop comes back: the choice goes by kind, not by which prompt
    // changed most recently.
    EXPECT_EQ(ShownText(PC), TEXT("Press F for the workshop"));
    // The prompt can be seen but takes no mouse hits.
    EXPECT_EQ(Prompt->GetVisibility(), ESlateVisibility::HitTestInvisible);
    // The text handed in with a hide is dropped and the stored one is emptied, so "ignored" cannot
    // surface later.
    EXPECT_TRUE(PC->PromptStates[int32(EInteractionPromptKind::Weighbridge)].Text.IsEmpty());

    // The order matters for the final check. Hiding Workshop first lets Crane win for a moment and
    // reach the widget, which is why "Crane" is the text left behind once nothing is shown.
    PC->SetPromptState(EInteractionPromptKind::Workshop, false, FText::GetEmpty());
    PC->SetPromptState(EInteractionPromptKind::Crane, false, FText::GetEmpty());
    EXPECT_FALSE(PC->bPromptShown);
    EXPECT_EQ(Prompt->GetVisibility(), ESlateVisibility::Collapsed);
    // Hiding keeps the last text on the widget.
    EXPECT_EQ(ShownText(PC), TEXT("Crane"));
}

TEST_F(PlayerControllerTest, ThePromptWidgetIsOnlyToldOfRealChanges)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);
    UTextBlock* Text = PC->InteractionPromptHUDWidget->PromptText;

    PC->SetPromptState(EInteractionPromptKind::Refuel, true, Txt("Refuel"));
    // Mark the widget: any later call to it rewrites the text.
    Text->SetText(Txt("untouched"));

    // The widget now says "untouched" while the controller last sent "Refuel". That this call
    // changes nothing shows the comparison is made against what the controller sent, not against
    // what the widget holds.
    PC->SetPromptState(EInteractionPromptKind::Refuel, true, Txt("Refuel"));
    EXPECT_EQ(Text->GetText().ToString(), TEXT("untouched")) << "same text again";

    // The win passes to a higher kind with the same text: nothing to redraw.
    PC->SetPromptState(EInteractionPromptKind::Disposal, true, Txt("Refuel"));
    EXPECT_EQ(Text->GetText().ToString(), TEXT("untouched")) << "same text from another kind";

    // Shows that the widget still receives updates, so the two unchanged results above come from
    // equal text and not from a broken connection. It also confirms that Disposal has the win over
    // Refuel.
    PC->SetPromptState(EInteractionPromptKind::Disposal, true, Txt("Unload"));
    EXPECT_EQ(Text->GetText().ToString(), TEXT("Unload")) << "new text of the shown prompt";
}

TEST_F(PlayerControllerTest, PossessionBindsThePawnsPromptsAndUnpossessionReleasesThem)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);
    // Null entries are kept as well, so a release counts as an announcement of its own.
    TArray<ASorvoVanPawn*> Announced;
    PC->OnActiveVehicleChanged.AddLambda([&](ASorvoVanPawn* Van) { Announced.Add(Van); });

    // A prompt already up on the new vehicle is re-announced as soon as it is bound; a stale prompt of
    // the table is cleared first.
    PC->SetPromptState(EInteractionPromptKind::Crane, true, Txt("stale"));
    // Spawned without PossessNewVan because the workshop prompt must already be up when the
    // controller binds. Otherwise the re-announcement on binding would not be tested.
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
    Van->WorkshopSphere->ShowPrompt(Txt("Workshop"));
    PC->Possess(Van);
    EXPECT_EQ(PC->BoundVehicle.Get(), Van);
    ASSERT_EQ(Announced.Num(), 1);
    EXPECT_EQ(Announced[0], Van);
    EXPECT_TRUE(PC->bPromptShown);
    EXPECT_EQ(ShownText(PC), TEXT("Workshop"));
    EXPECT_FALSE(PC->PromptStates[int32(EInteractionPromptKind::Crane)].bVisible);

    Van->WeighbridgeSphere->ShowPrompt(Txt("Weigh in"));
    EXPECT_EQ(ShownText(PC), TEXT("Weigh in"));
    // Proves that the binding exists now, which gives meaning to the same check returning false
    // after UnPossess.
    EXPECT_TRUE(Van->WeighbridgeSphere->OnPromptVisibilityChanged.IsAlreadyBound(
        PC, &AKelpmoorPlayerController::HandleWeighbridgePrompt));

    PC->UnPossess();
    ASSERT_EQ(Announced.Num(), 2);
    EXPECT_EQ(Announced[1], nullptr);
    EXPECT_FALSE(PC->bPromptShown);
    EXPECT_FALSE(Van->WeighbridgeSphere->OnPromptVisibilityChanged.IsAlreadyBound(
        PC, &AKelpmoorPlayerController::HandleWeighbridgePrompt));
    EXPECT_FALSE(Van->CollectionSphere->OnCollectionProgressChanged.IsAlreadyBound(
        PC, &AKelpmoorPlayerController::HandleCollectionProgressChanged));

    // The released vehicle no longer reaches the HUD.
    Van->WeighbridgeSphere->HidePrompt();
    // Refuel had no prompt while the van was possessed, so its table entry is still hidden. A
    // forgotten binding would turn bVisible on here.
    Van->RefuelSphere->ShowPrompt(Txt("Refuel"));
    EXPECT_FALSE(PC->bPromptShown);
    EXPECT_FALSE(PC->PromptStates[int32(EInteractionPromptKind::Refuel)].bVisible);
}

TEST_F(PlayerControllerTest, RepossessingDoesNotDoubleTheBindings)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);
    ASorvoVanPawn* Van = PossessNewVan(PC);
    PC->UnPossess();
    PC->Possess(Van);
    // One ShowPrompt must give one broadcast. The text check that follows shows that the second
    // Possess bound the controller again after the release.
    int32 Calls = 0;
    Van->WorkshopSphere->OnPromptVisibilityChanged.AddLambda([&](bool, const FText&) { ++Calls; });
    Van->WorkshopSphere->ShowPrompt(Txt("Workshop"));
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(ShownText(PC), TEXT("Workshop"));
}

TEST_F(PlayerControllerTest, SoloPlayBindsTheScreenAndRadioKeysButNoCrewKeys)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);
    ASSERT_NE(PC->InputComponent, nullptr);
    const TArray<FInputKeyBinding>& Bindings = PC->InputComponent->KeyBindings;
    // Matches on the key alone and ignores modifiers, returning the first hit or null. The pointer
    // leads into the component's own array, so it is valid only while no binding is added or
    // removed.
    auto Find = [&](const FKey& Key) -> const FInputKeyBinding* {
        return Bindings.FindByPredicate([&](const FInputKeyBinding& B) { return B.Chord.Key == Key; });
    };

    // bConsumes is compared only for keys that are bound; in the rows with bBound false its value
    // has no effect.
    struct FCase
    {
        FKey Key;
        bool bBound;
        bool bConsumes;
    };
    // The radio's six keys come through its input actions (mapped in the van's context), not as keys.
    const UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(PC->InputComponent);
    ASSERT_NE(Enhanced, nullptr);
    // A lower limit, since other input actions may be bound on the same component.
    EXPECT_GE(Enhanced->GetNumActionEventBindings(), 6);
    // Q is the one bound key that does not consume its press, so input components further down can
    // still react to it. The other bound keys, F3, F4, F5 and F8, keep the press to themselves.
    const FCase Cases[] = {
        {EKeys::Period, false, false}, {EKeys::Comma, false, false}, {EKeys::Slash, false, false},
        {EKeys::Equals, false, false}, {EKeys::Hyphen, false, false}, {EKeys::F2, false, false},
        {EKeys::F3, true, true},     {EKeys::F4, true, true},    {EKeys::Q, true, false},
        {EKeys::F5, true, true},     {EKeys::F8, true, true},    {EKeys::T, false, false},
        {EKeys::Enter, false, false}, {EKeys::G, false, false},  {EKeys::F6, false, false},
    };
    for (const FCase& Case : Cases)
    {
        const FInputKeyBinding* Binding = Find(Case.Key);
        EXPECT_EQ(Binding != nullptr, Case.bBound) << *Case.Key.ToString();
        if (Binding)
        {
            EXPECT_EQ(Binding->KeyEvent, IE_Pressed) << *Case.Key.ToString();
            EXPECT_EQ(Binding->bConsumeInput, Case.bConsumes) << *Case.Key.ToString();
        }
    }
}

TEST_F(PlayerControllerTest, KeyHandlersDoNothingWhileAMenuScreenIsOpen)
{
    AKelpmoorPlayerController* PC = Open();
    ASSERT_NE(PC, nullptr);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    ASorvoVanPawn* Van = PossessNewVan(PC);
    (void)Van;

    // Without a menu F3 opens the premium shop.
    {
        // The tap is handled during the next step, so the scripted input has to stay alive across
        // it; the block ends its life before the rest of the test.
        FScriptedInput Input;
        Input.Tap(EKeys::F3);
        Play.Step(1);
    }
    // Establishes that F3 works when no menu is open. Without this, the unchanged stack at the end
    // could simply mean that the key does nothing.
    ASSERT_TRUE(UI->IsMenuScreenActive());
    UI->PopScreen();
    Play.Step(1);
    ASSERT_FALSE(UI->IsMenuScreenActive());

    // With a menu open, every screen key leaves the stack as it is.
    UCommonActivatableWidget* Menu = UI->PushScreen(UControllerTestScreen::StaticClass());
    ASSERT_NE(Menu, nullptr);
    ASSERT_TRUE(UI->IsMenuScreenActive());
    // The handlers are called directly, past the input system. The test thus shows that each
    // handler checks for an open menu itself and does not rely on the menu swallowing the key.
    void (AKelpmoorPlayerController::*Handlers[])() = {
        &AKelpmoorPlayerController::OpenPremiumShop,   &AKelpmoorPlayerController::OpenProductionScreen,
        &AKelpmoorPlayerController::OpenFastTravelScreen, &AKelpmoorPlayerController::OpenRadioScreen,
        &AKelpmoorPlayerController::OpenCrewScreen,    &AKelpmoorPlayerController::ToggleUnloadMode,
    };
    for (auto Handler : Handlers) (PC->*Handler)();
    // Both checks are needed: a replaced screen would keep the count at 1 but change the active
    // widget, and a screen slipped in underneath would do the reverse.
    EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetActiveWidget(), Menu);
    EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetNumWidgets(), 1);
}
} // namespace
