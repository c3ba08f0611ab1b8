/*
 * Drives widgets with simulated mouse, key and character input and checks who receives it. The
 * small widget classes count activations, constructions and keys, so a test can see both that
 * input arrived and that it did not leak elsewhere. Most tests build a widget tree, add it to the
 * viewport, run a frame and then send input through the shared FWidgetInput. Those that involve
 * the game open a level first, because the input mode and the key bindings belong to its player
 * controller. Screens sit on a stack, whose top entry decides the input mode and takes the back
 * key.
 */
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonUIActionRouterBase.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/MultiLineEditableTextBox.h"
#include "Engine/UI/Overlay.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/SlateApplication.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/ScriptedInput.h"
#include "Support/PlayTest.h"
#include "UITestHelpers.h"

namespace
{
class UUIInputTestScreen : public UUserWidget
{
    KP_CLASS(UUIInputTestScreen, UUserWidget)
};

// A menu screen that closes on back and asks for menu input.
class UUIInputTestMenu : public UCommonActivatableWidget
{
    KP_CLASS(UUIInputTestMenu, UCommonActivatableWidget)

public:
    // Derived screens inherit this, so Options closes on back just as the menu does.
    UUIInputTestMenu() { bIsBackHandler = true; }
    TOptional<FUIInputConfig> GetDesiredInputConfig() const override
    {
        return FUIInputConfig(ECommonInputMode::Menu, EMouseCaptureMode::NoCapture);
    }
    // Counts every time the screen becomes the active one, so it rises again when a screen above
    // it is closed, while Constructs stays at 1 for as long as the same instance remains on the
    // stack.
    int32 Activations = 0;
    int32 Constructs = 0;

protected:
    void NativeOnActivated() override
    {
        ++Activations;
        Super::NativeOnActivated();
    }
    void NativeConstruct() override
    {
        ++Constructs;
        Super::NativeConstruct();
    }
};

class UUIInputTestOptions : public UUIInputTestMenu
{
    KP_CLASS(UUIInputTestOptions, UUIInputTestMenu)
};

// Holds a stack, the way a root layout does.
class UUIInputTestRoot : public UUserWidget
{
    KP_CLASS(UUIInputTestRoot, UUserWidget)

public:
    // Null until NativeOnInitialized has run; the widget tree builds the stack there and it
    // becomes the root widget.
    UCommonActivatableWidgetStack* Stack = nullptr;

protected:
    void NativeOnInitialized() override
    {
        Stack = WidgetTree->ConstructWidget<UCommonActivatableWidgetStack>();
        WidgetTree->RootWidget = Stack;
    }
};
} // namespace

namespace
{
// A menu with hot keys of its own, seen first (preview) and last (bubbling up from the focus).
class UUIInputTestHotKeyMenu : public UUIInputTestMenu
{
    KP_CLASS(UUIInputTestHotKeyMenu, UUIInputTestMenu)

public:
    int32 PreviewKeys = 0, Keys = 0;

protected:
    FReply NativeOnPreviewKeyDown(const FGeometry& G, const FKeyEvent& E) override
    {
        // Claims K alone on the way down to the focus; other keys go on to the focused widget.
        if (E.GetKey() != EKeys::K) return FReply::Unhandled();
        ++PreviewKeys;
        return FReply::Handled();
    }
    FReply NativeOnKeyDown(const FGeometry& G, const FKeyEvent& E) override
    {
        // Takes whatever key bubbles up and does not call the base class, so any key that gets
        // this far shows in the count and goes no further.
        ++Keys;
        return FReply::Handled();
    }
};

class FCountingProcessor : public IInputProcessor
{
public:
    int32 Keys = 0;
    bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent&) override
    {
        ++Keys;
        // False lets the key travel on, so the processor watches the input without changing where
        // it goes.
        return false;
    }
};
} // namespace

KP_IMPLEMENT_CLASS(UUIInputTestHotKeyMenu)
KP_IMPLEMENT_CLASS(UUIInputTestScreen)
KP_IMPLEMENT_CLASS(UUIInputTestMenu)
KP_IMPLEMENT_CLASS(UUIInputTestOptions)
KP_IMPLEMENT_CLASS(UUIInputTestRoot)

using UIInputTest = FUITest;

TEST_F(UIInputTest, ClickReachesOnlyTheTopMostVisibleHitTestableButton)
{
    UUIInputTestScreen* Screen = Make<UUIInputTestScreen>();
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
    Screen->WidgetTree->RootWidget = Canvas;
    TArray<UButton*> Buttons;
    TArray<int32> Clicks = {0, 0};
    for (int32 I = 0; I < 2; ++I)
    {
        UButton* B = Screen->WidgetTree->ConstructWidget<UButton>(UButton::StaticClass(), *FString::Printf(TEXT("B%d"), I));
        // The label must not steal the click from its button.
        B->AddChild(Screen->WidgetTree->ConstructWidget<UTextBlock>());
        B->OnClicked.AddLambda([&Clicks, I] { ++Clicks[I]; });
        UCanvasPanelSlot* S = Canvas->AddChildToCanvas(B);
        // Both buttons are 100 wide and start at x 100 and 120, so they cover 100 to 200 and 120
        // to 220. They overlap from 120 to 200, with the second one, added later, on top.
        S->SetPosition(FVector2D(100 + 20 * I, 100));
        S->SetSize(FVector2D(100, 40));
        Buttons.Add(B);
    }
    Screen->AddToViewport();

    struct FCase
    {
        ESlateVisibility TopVisibility;
        FVector2D Where;
        int32 ExpectBottom, ExpectTop;
    };
    // x 150 lies on both buttons, x 105 on the bottom one alone, and y 20 is above both. Hidden
    // and HitTestInvisible on the top button must let the click through to the one below.
    const FCase Cases[] = {
        {ESlateVisibility::Visible, FVector2D(150, 120), 0, 1},
        {ESlateVisibility::Visible, FVector2D(105, 120), 1, 0},
        {ESlateVisibility::Hidden, FVector2D(150, 120), 1, 0},
        {ESlateVisibility::HitTestInvisible, FVector2D(150, 120), 1, 0},
        {ESlateVisibility::Visible, FVector2D(150, 20), 0, 0},
    };
    for (const FCase& C : Cases)
    {
        Clicks = {0, 0};
        Buttons[1]->SetVisibility(C.TopVisibility);
        Frame();
        const bool bHandled = FWidgetInput::Get().Click(C.Where);
        EXPECT_EQ(Clicks[0], C.ExpectBottom) << int32(C.TopVisibility) << " at " << C.Where.X;
        EXPECT_EQ(Clicks[1], C.ExpectTop) << int32(C.TopVisibility) << " at " << C.Where.X;
        // The click counts as handled exactly when one of the buttons was due to get it; the last
        // case expects 0 + 0 and therefore false.
        EXPECT_EQ(bHandled, C.ExpectBottom + C.ExpectTop > 0);
    }

    // Pressed on the button but released elsewhere: no click.
    Clicks = {0, 0};
    FWidgetInput& In = FWidgetInput::Get();
    // The last case left the top button Visible, so the press at (150, 120) lands on it, and (500,
    // 500) is well outside its area.
    In.ProcessMouseMove(FVector2D(150, 120));
    In.ProcessMouseButtonDown(EKeys::LeftMouseButton);
    EXPECT_TRUE(Buttons[1]->IsPressed());
    In.ProcessMouseMove(FVector2D(500, 500));
    In.ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_FALSE(Buttons[1]->IsPressed());
    EXPECT_EQ(Clicks[1], 0);
}

TEST_F(UIInputTest, StackReusesItsInstancePerClassAndBackPopsToTheScreenBelow)
{
    UUIInputTestRoot* Root = Make<UUIInputTestRoot>();
    Root->AddToViewport();
    UCommonActivatableWidgetStack* Stack = Root->Stack;
    TArray<UCommonActivatableWidget*> Displayed;
    // Bound before the first push, so that the list holds every change of the displayed screen
    // from the start.
    Stack->OnDisplayedWidgetChanged().AddLambda([&](UCommonActivatableWidget* W) { Displayed.Add(W); });

    UUIInputTestMenu* Menu = Stack->AddWidget<UUIInputTestMenu>(UUIInputTestMenu::StaticClass());
    ASSERT_NE(Menu, nullptr);
    // Pushing a class that is already on the stack returns the existing instance, without a second
    // entry, activation or construction.
    EXPECT_EQ(Stack->AddWidget<UUIInputTestMenu>(UUIInputTestMenu::StaticClass()), Menu);
    EXPECT_EQ(Stack->GetNumWidgets(), 1);
    EXPECT_EQ(Menu->Activations, 1);
    EXPECT_EQ(Menu->Constructs, 1);

    UUIInputTestOptions* Options = Stack->AddWidget<UUIInputTestOptions>(UUIInputTestOptions::StaticClass());
    EXPECT_EQ(Stack->GetActiveWidget(), Options);
    // The menu stays on the stack while it is covered, but it is no longer active; that is why
    // coming back to it counts as a second activation.
    EXPECT_FALSE(Menu->IsActivated());
    EXPECT_TRUE(Options->IsActivated());
    Frame();
    // Only the top screen is laid out and painted.
    EXPECT_EQ(Menu->GetCachedGeometry().GetLocalSize(), FVector2D(0, 0));

    // Escape closes Options and goes back to Menu; then Menu; then nothing is left to handle it.
    EXPECT_TRUE(FWidgetInput::Get().PressKey(EKeys::Escape));
    EXPECT_EQ(Stack->GetActiveWidget(), Menu);
    EXPECT_TRUE(Menu->IsActivated());
    EXPECT_EQ(Menu->Activations, 2);
    // The gamepad's right face button must act as back, just like Escape.
    EXPECT_TRUE(FWidgetInput::Get().PressKey(EKeys::Gamepad_FaceButton_Right));
    EXPECT_EQ(Stack->GetNumWidgets(), 0);
    EXPECT_FALSE(FWidgetInput::Get().PressKey(EKeys::Escape));
    // The four changes are Menu, Options, Menu again and then null for the empty stack. The
    // repeated push of Menu displayed nothing new and added no entry.
    ASSERT_EQ(Displayed.Num(), 4);
    EXPECT_EQ(Displayed[3], nullptr);

    // Pushed again after being popped: the same instance comes back.
    EXPECT_EQ(Stack->AddWidget<UUIInputTestOptions>(UUIInputTestOptions::StaticClass()), Options);
}

TEST_F(UIInputTest, ActiveScreenInputConfigReachesThePlayerController)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    // Created for the player controller and not through Make, so that the menu's input config has
    // an owning player to be applied to.
    UUIInputTestRoot* Root = CreateWidget<UUIInputTestRoot>(PC, UUIInputTestRoot::StaticClass());
    ASSERT_EQ(Root->GetOwningPlayer(), PC);
    Root->AddToViewport();
    Root->Stack->AddWidget<UUIInputTestMenu>(UUIInputTestMenu::StaticClass());
    EXPECT_EQ(PC->GetInputModeKind(), EInputModeKind::UIOnly);
    EXPECT_TRUE(PC->bShowMouseCursor);

    // With no active screen left to ask for menu input, the controller must return to game input
    // and hide the cursor.
    Root->Stack->ClearWidgets();
    EXPECT_EQ(PC->GetInputModeKind(), EInputModeKind::GameOnly);
    EXPECT_FALSE(PC->bShowMouseCursor);
}

TEST_F(UIInputTest, TextBoxTakesTypedTextAndCommitsOnEnterEscapeAndFocusLoss)
{
    UUIInputTestScreen* Screen = Make<UUIInputTestScreen>();
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
    Screen->WidgetTree->RootWidget = Canvas;
    UEditableTextBox* Box = Screen->WidgetTree->ConstructWidget<UEditableTextBox>();
    Canvas->AddChildToCanvas(Box)->SetSize(FVector2D(200, 30));
    Screen->AddToViewport();
    TArray<TPair<FString, ETextCommit::Type>> Commits;
    int32 Changes = 0;
    Box->OnTextChanged.AddLambda([&](const FText&) { ++Changes; });
    Box->OnTextCommitted.AddLambda([&](const FText& T, ETextCommit::Type How) { Commits.Add({T.ToString(), How}); });
    // Set while OnTextChanged is already bound, yet not counted: the 4 changes expected below are
    // three typed characters and one backspace.
    Box->SetText(FText::FromString(TEXT("Depot")));
    Frame();

    FWidgetInput& In = FWidgetInput::Get();
    // The click is near the left edge, but typing still continues after "Depot".
    In.Click(FVector2D(10, 10));
    ASSERT_TRUE(Box->HasKeyboardFocus());
    for (char C : {' ', '2'}) EXPECT_TRUE(In.ProcessKeyChar(FCharacterEvent(uint32(C))));
    // A character outside ASCII, which a single backspace must remove whole: "Depot 2" plus this
    // one, less one character, is "Depot 2" again.
    EXPECT_TRUE(In.ProcessKeyChar(FCharacterEvent(0xE9)));
    EXPECT_TRUE(In.PressKey(EKeys::BackSpace));
    EXPECT_EQ(Box->GetText().ToString(), FString(TEXT("Depot 2")));
    EXPECT_EQ(Changes, 4);
    EXPECT_TRUE(In.PressKey(EKeys::Enter));
    ASSERT_EQ(Commits.Num(), 1);
    EXPECT_EQ(Commits[0].Value, ETextCommit::OnEnter);
    // Enter also gives up the focus, so each of the following edits has to begin with another
    // click.
    EXPECT_FALSE(Box->HasKeyboardFocus());

    // Escape puts back the text from before editing and commits as cleared.
    In.Click(FVector2D(10, 10));
    In.ProcessKeyChar(FCharacterEvent(uint32('x')));
    EXPECT_TRUE(In.PressKey(EKeys::Escape));
    ASSERT_EQ(Commits.Num(), 2);
    // The typed x is gone: the commit carries the text as it stood when this edit began, not when
    // the box was first filled.
    EXPECT_EQ(Commits[1].Key, FString(TEXT("Depot 2")));
    EXPECT_EQ(Commits[1].Value, ETextCommit::OnCleared);

    // Clicking elsewhere commits as the user moving focus.
    In.Click(FVector2D(10, 10));
    In.ProcessKeyChar(FCharacterEvent(uint32('!')));
    // Outside the 200 by 30 box. The text is kept here, unlike with Escape, and the reason tells
    // the listener how the edit ended.
    In.Click(FVector2D(600, 600));
    ASSERT_EQ(Commits.Num(), 3);
    EXPECT_EQ(Commits[2].Key, FString(TEXT("Depot 2!")));
    EXPECT_EQ(Commits[2].Value, ETextCommit::OnUserMovedFocus);
}

TEST_F(UIInputTest, WidgetTakenOffTheScreenLosesFocusAndCapture)
{
    UUIInputTestScreen* Screen = Make<UUIInputTestScreen>();
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
    Screen->WidgetTree->RootWidget = Canvas;
    int32 Clicks = 0;
    auto AddButton = [&]() {
        UButton* B = Screen->WidgetTree->ConstructWidget<UButton>();
        B->OnClicked.AddLambda([&Clicks] { ++Clicks; });
        // Only the size is set, so both buttons share the default position and (10, 10) lies on
        // either.
        Canvas->AddChildToCanvas(B)->SetSize(FVector2D(100, 40));
        return B;
    };
    UButton* Removed = AddButton();
    UButton* Replaced = AddButton();
    Screen->AddToViewport();
    Frame();
    FWidgetInput& In = FWidgetInput::Get();

    // A list rebuilt under a focused entry: Enter must not click the entry that left.
    Removed->SetKeyboardFocus();
    Canvas->RemoveChild(Removed);
    // Checked without a frame in between: the focus must go at the moment of removal, not at the
    // next layout.
    EXPECT_EQ(In.GetFocusedWidget(), nullptr);
    In.PressKey(EKeys::Enter);
    EXPECT_EQ(Clicks, 0);

    // Pressed (capturing the pointer) and then swapped out of its slot.
    In.ProcessMouseMove(FVector2D(10, 10));
    In.ProcessMouseButtonDown(EKeys::LeftMouseButton);
    ASSERT_EQ(In.GetMouseCaptor(), Replaced);
    // The mouse button is still down here and is never released in this test, so it is the swap
    // itself that has to clear the capture, the focus and the pressed state.
    Replaced->ReplaceWidgetInSlot(Screen->WidgetTree->ConstructWidget<UTextBlock>());
    EXPECT_EQ(In.GetMouseCaptor(), nullptr);
    EXPECT_EQ(In.GetFocusedWidget(), nullptr);
    EXPECT_FALSE(Replaced->IsPressed());
}

TEST_F(UIInputTest, KeysSentDirectlyKeepTheirModifiers)
{
    UUIInputTestScreen* Screen = Make<UUIInputTestScreen>();
    UMultiLineEditableTextBox* Box = Screen->WidgetTree->ConstructWidget<UMultiLineEditableTextBox>();
    Screen->WidgetTree->RootWidget = Box;
    Screen->AddToViewport();
    Frame();
    int32 Commits = 0;
    Box->OnTextCommitted.AddLambda([&](const FText&, ETextCommit::Type) { ++Commits; });
    Box->SetKeyboardFocus();
    FWidgetInput& In = FWidgetInput::Get();

    // In a multi-line box a plain Enter is text: it adds a line break and commits nothing.
    EXPECT_TRUE(In.ProcessKeyDown(FKeyEvent(EKeys::Enter)));
    EXPECT_EQ(Box->GetText().ToString(), FString(TEXT("\n")));
    EXPECT_EQ(Commits, 0);
    FModifierKeysState Control;
    Control.bIsControlDown = true;
    // With Control held, Enter commits and leaves the text alone. If the modifier got lost on the
    // way, a second line break would appear and Commits would stay 0.
    EXPECT_TRUE(In.ProcessKeyDown(FKeyEvent(EKeys::Enter, Control)));
    EXPECT_EQ(Box->GetText().ToString(), FString(TEXT("\n")));
    EXPECT_EQ(Commits, 1);
}

TEST_F(UIInputTest, FocusedTextBoxOwnsTheKeyboard)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    int32 GameKeys = 0;
    // Keys that the text below contains or that end an edit, so a key that slipped past the box
    // would be counted.
    for (const FKey& Key : {EKeys::K, EKeys::Escape, EKeys::Enter, EKeys::SpaceBar})
        PC->InputComponent->BindKey(Key, IE_Pressed, [&](FKey) { ++GameKeys; });
    FWidgetInput::Get().RegisterWithInputRouter();
    TSharedPtr<FCountingProcessor> Processor = MakeShared<FCountingProcessor>();
    FSlateApplication::Get().RegisterInputPreProcessor(Processor);

    UUIInputTestRoot* Root = CreateWidget<UUIInputTestRoot>(PC, UUIInputTestRoot::StaticClass());
    Root->AddToViewport();
    UUIInputTestHotKeyMenu* Menu = Root->Stack->AddWidget<UUIInputTestHotKeyMenu>(UUIInputTestHotKeyMenu::StaticClass());
    // The box goes inside the menu, which places the menu's key handlers on the path to the
    // focused widget; a count of 0 there then means the box was served first.
    UCanvasPanel* Canvas = Menu->WidgetTree->ConstructWidget<UCanvasPanel>();
    Menu->WidgetTree->RootWidget = Canvas;
    UEditableTextBox* Box = Menu->WidgetTree->ConstructWidget<UEditableTextBox>();
    Canvas->AddChildToCanvas(Box)->SetSize(FVector2D(200, 30));
    TArray<ETextCommit::Type> Commits;
    Box->OnTextCommitted.AddLambda([&](const FText&, ETextCommit::Type How) { Commits.Add(How); });
    Frame();

    // Typed as a keyboard types: every key goes to the box and nowhere else, the menu's own keys and the
    // game's bindings included; Enter confirms.
    FScriptedInput Keys;
    Box->SetKeyboardFocus();
    // Holds two k and a space, all bound in the game, and k is also the menu's hot key.
    Keys.TypeKeys(TEXT("kick /Help"));
    Play.Step(1);
    EXPECT_EQ(Box->GetText().ToString(), FString(TEXT("kick /Help")));
    EXPECT_EQ(GameKeys, 0);
    EXPECT_EQ(Menu->PreviewKeys + Menu->Keys, 0);
    // Even the input preprocessors, which could otherwise see a key before any widget, are passed
    // over while the box has the focus.
    EXPECT_EQ(Processor->Keys, 0);
    Keys.Tap(EKeys::Enter);
    Play.Step(1);
    EXPECT_EQ(Commits, TArray<ETextCommit::Type>({ETextCommit::OnEnter}));
    EXPECT_EQ(GameKeys, 0);

    // Escape closes the box only: the menu stays where it was.
    Box->SetKeyboardFocus();
    Keys.Tap(EKeys::Escape);
    Play.Step(1);
    EXPECT_EQ(Commits.Last(), ETextCommit::OnCleared);
    // The menu is a back handler itself, so an Escape that reached it would have closed it.
    EXPECT_EQ(Root->Stack->GetActiveWidget(), Menu);
    EXPECT_EQ(GameKeys, 0);

    // Without the focus the keys are the menu's and the game's again; a focused box that was hidden gives
    // them back too.
    Keys.Tap(EKeys::K);
    EXPECT_EQ(Menu->PreviewKeys, 1);
    Box->SetKeyboardFocus();
    // The box is collapsed while it has the focus, so the next K must go to the menu although
    // nothing moved the focus explicitly.
    Box->SetVisibility(ESlateVisibility::Collapsed);
    Keys.Tap(EKeys::K);
    EXPECT_EQ(Menu->PreviewKeys, 2);
    // The menu would have swallowed the space bar, so it has to leave before the game can get the
    // key.
    Root->Stack->ClearWidgets();
    Keys.Tap(EKeys::SpaceBar);
    Play.Step(1);
    // Only the space bar counts: both K presses were handled by the menu in its preview.
    EXPECT_EQ(GameKeys, 1);

    // The application and the router are shared objects that outlive this test, so what was
    // registered with them is taken out again before later tests run.
    FSlateApplication::Get().UnregisterInputPreProcessor(Processor);
    FInputRouter::Get().ClearWidgetHandlers();
}
