/*
 * Builds the co-op entry screen and animates the Multiplayer buttons of the menus that lead to it.
 * The screen makes its column once; each activation then registers as a watcher of the session
 * browser, takes the last join failure from the client subsystem and decides whether rejoining is
 * offered. Activation and deactivation must stay paired, because the browser counts its watchers.
 * The button animation runs apart from the screen: each call stamps the browser's LastWatchedAt,
 * reads the joinable sessions and compares the label state with a file-wide list.
 */
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPHostGameWidget.h"
#include "Kelpmoor/Coop/KPJoinGameWidget.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "KPCoopScreens"

KP_BEGIN_CLASS(UKPMultiplayerMenuWidget)
KP_PROPERTY(NameBox, Plain)
KP_PROPERTY(ReconnectButton, Plain)
KP_END_CLASS()

namespace
{
// The label state last written on each Multiplayer button (a menu built again has a new button, which
// starts at 0); entries of buttons that are gone are dropped.
TArray<TPair<TWeakObjectPtr<USorvoMenuButton>, int32>> GMultiplayerButtonStates;

// The returned pointer leads into the array, so it holds only until the next call, which may
// remove entries or move the storage. Without bAdd an unknown button gives null and no entry is
// made.
int32* FindButtonState(const USorvoMenuButton* Button, bool bAdd)
{
    GMultiplayerButtonStates.RemoveAll([](const TPair<TWeakObjectPtr<USorvoMenuButton>, int32>& Entry) { return !Entry.Key.IsValid(); });
    for (TPair<TWeakObjectPtr<USorvoMenuButton>, int32>& Entry : GMultiplayerButtonStates)
    {
        if (Entry.Key.Get() == Button) return &Entry.Value;
    }
    if (!bAdd) return nullptr;
    GMultiplayerButtonStates.Add({TWeakObjectPtr<USorvoMenuButton>(const_cast<USorvoMenuButton*>(Button)), 0});
    return &GMultiplayerButtonStates.Last().Value;
}

bool IsReducedMotion()
{
    if (FParse::Param(FCommandLine::Get(), TEXT("KPReducedMotion")))
        return true;
    bool bReduced = false;
    // A missing key counts as off, because GetBool then returns false.
    return FConfigCache::Get().GetBool(TEXT("KPCoop"), TEXT("ReducedMotion"), bReduced, GGameUserSettingsIni) && bReduced;
}
} // namespace

int32 GetMultiplayerButtonState(const USorvoMenuButton* Button)
{
    // Looks up without adding, so a button that was never animated reads as 0.
    const int32* State = Button ? FindButtonState(Button, false) : nullptr;
    return State ? *State : 0;
}

void AnimateMultiplayerButton(USorvoMenuButton* Button, const UObject* WorldContext)
{
    if (!Button)
        return;
    const double Now = FPlatformTime::Seconds();
    bool bLive = false;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    if (UKPSessionBrowserSubsystem* Browser = Instance ? Instance->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr)
    {
        // The browser's Tick polls while this stamp is under 3 seconds old, on the same clock. A
        // menu that stops calling lets the polling lapse without having to unregister.
        Browser->LastWatchedAt = Now;
        bLive = Browser->GetJoinableSessions().Num() > 0;
    }

    // These defaults also undo the pulse: once no session is joinable, the next call puts the
    // button back to full size and opacity.
    int32 State = 0;
    float Scale = 1.f;
    float Opacity = 1.f;
    if (bLive && IsReducedMotion())
        State = 2;
    else if (bLive)
    {
        State = 1;
        // One cycle every 2 seconds: scale 1.00 to 1.06, opacity 0.8 to 1.0.
        const float Wave = static_cast<float>(std::sin(UE_DOUBLE_PI * Now));
        // At Now = 0.5 Wave is 1, giving scale 1.06 and opacity 1.0; at 1.5 it is -1, giving 1.00
        // and 0.8.
        Scale = 1.03f + 0.03f * Wave;
        Opacity = 0.9f + 0.1f * Wave;
    }
    // Written on every call, before the label check, since the pulse moves even while the state
    // stays the same.
    Button->SetRenderScale(FVector2D(Scale, Scale));
    Button->SetRenderOpacity(Opacity);

    // With bAdd set the lookup can't return null, and the reference is used up before another
    // lookup could move the array.
    int32& Written = *FindButtonState(Button, true);
    // A new button without a live session returns here, so it keeps the label its menu gave it
    // until a session turns up.
    if (State == Written)
        return;
    static const TCHAR* const Labels[] = {TEXT("Multiplayer"), TEXT("Multiplayer  (a game is on!)"), TEXT("Multiplayer  - LIVE GAME ON")};
    Button->SetLabel(FText::FromString(Labels[State]));
    Written = State;
}

void UKPMultiplayerMenuWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // NameBox doubles as the mark that the column is built, so a repeated call doesn't add a
    // second set of rows and buttons.
    if (!WidgetTree || NameBox) return;
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    UVerticalBox* Column = BuildFrame(LOCTEXT("MPTitle", "MULTIPLAYER"), FVector2D(640.0, 640.0));
    AddText(Column,
            TEXT("Work the city together with up to 5 others: everything the crew earns goes into one shared pool, and the "
                 "session keeps going as long as anyone is on."),
            13, KPCoopPalette::Body, true);
    StatusText = AddText(Column, FString(), 13, KPCoopPalette::Accent, true);

    UHorizontalBox* NameRow = AddRow(Column, 8.f);
    AddText(NameRow, TEXT("Your name:"), 14, KPCoopPalette::Body, false);
    NameBox = AddInputField(NameRow, LOCTEXT("NameHint", "Driver name"), Coop ? Coop->GetDisplayName() : FString(), 260.f);
    AddChoiceButton(NameRow, LOCTEXT("SaveName", "SAVE"))->OnClicked().AddWeakLambda(this, [this] { SaveName(); });

    HostButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Host", "Host Game"));
    HostButton->OnClicked().AddWeakLambda(this, [this] { PushCoopScreen(UKPHostGameWidget::StaticClass()); });
    JoinButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Join", "Join Game"));
    JoinButton->OnClicked().AddWeakLambda(this, [this] { PushCoopScreen(UKPJoinGameWidget::StaticClass()); });
    ReconnectButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Rejoin", "Rejoin Last Session"));
    ReconnectButton->OnClicked().AddWeakLambda(this, [this] {
        UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
        FString Error;
        if (Client && !Client->Rejoin(Error))
        {
            SetStatus(Error, true);
            // The flag marks only text that came from TakeLastFailure. Cleared here, it lets this
            // error outlast the next activation instead of being blanked by it.
            bShowsFailure = false;
        }
    });
    AddText(Column, TEXT("\u2014"), 11, KPCoopPalette::Dim, true);
    SoloButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Solo", "Play Solo (your own career)"));
    SoloButton->OnClicked().AddWeakLambda(this, [this] {
        if (UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this)) Client->PlaySolo();
    });
    SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Back", "Back"))->OnClicked().AddWeakLambda(this, [this] { PopCoopScreen(); });
    AddText(Column, FString::Printf(TEXT("Build %s"), *GetCompatId()), 11, KPCoopPalette::Dim, true);
}

void UKPMultiplayerMenuWidget::SaveName()
{
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    if (!Coop || !NameBox) return;
    Coop->SetDisplayName(NameBox->GetText().ToString());
    // Read back from the subsystem, because the name it keeps can differ from the one typed.
    NameBox->SetText(FText::FromString(Coop->GetDisplayName()));
    SetStatus(FString::Printf(TEXT("You'll show as %s."), *Coop->GetDisplayName()), false);
    bShowsFailure = false;
}

void UKPMultiplayerMenuWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (UKPSessionBrowserSubsystem* Browser = GetSessionBrowser()) Browser->SetWatching(true);
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    EKPJoinError Reason = EKPJoinError::None;
    FString Message;
    // Remembered and reset before the branches, so only a failure taken in this activation sets
    // the flag again. A failure shown last time is blanked this time, unless a new message
    // replaces it.
    const bool bFailureShown = bShowsFailure;
    bShowsFailure = false;
    if (Coop && Coop->TakeLastFailure(Reason, Message))
    {
        // A session that simply ended, or a message without a reason, is shown as an ordinary
        // notice and not as an error.
        SetStatus(Message, Reason != EKPJoinError::None && Reason != EKPJoinError::SessionEnded);
        bShowsFailure = true;
    }
    else if (Coop && Coop->IsInCoopSession())
        SetStatus(TEXT("Play Solo restarts the game so your own career loads exactly as you left it."), false);
    else if (bFailureShown)
        SetStatus(FString(), false); // a failure is shown once, not again on the next showing
    // Decided anew at each showing, since a session to rejoin can appear or lapse in between.
    // Collapsed also gives up the button's space in the column.
    if (ReconnectButton)
        ReconnectButton->SetVisibility(Coop && Coop->CanRejoin() ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

void UKPMultiplayerMenuWidget::NativeOnDeactivated()
{
    // Gives back the watcher that activation took; if it were kept, the browser would go on
    // polling with the screen closed.
    if (UKPSessionBrowserSubsystem* Browser = GetSessionBrowser()) Browser->SetWatching(false);
    Super::NativeOnDeactivated();
}

#undef LOCTEXT_NAMESPACE
