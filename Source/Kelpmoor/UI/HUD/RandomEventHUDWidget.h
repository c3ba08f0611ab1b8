#pragma once
// The card of the random roadside job under way: its title, an announcement that goes after a few
// seconds, the objective with its count or percentage, an optional progress bar and a line with the time
// left, the distance to the job and "(optional)". When the job ends the card shows how it went for three
// seconds and slides away. Hidden while a menu screen is open.
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/EventRecords.h"

class UBorder;
class UProgressBar;
class URandomEventSubsystem;
class UTextBlock;

class URandomEventHUDWidget : public UUserWidget
{
    KP_CLASS(URandomEventHUDWidget, UUserWidget)

public:
    UBorder* Card = nullptr;
    UBorder* Edge = nullptr;
    UTextBlock* TitleText = nullptr;
    UTextBlock* AnnouncementText = nullptr;
    UTextBlock* ObjectiveText = nullptr;
    UTextBlock* TimerText = nullptr;
    UProgressBar* ProgressBar = nullptr;

    // The world's random-event subsystem whose events this card follows.
    TWeakObjectPtr<URandomEventSubsystem> BoundSubsystem;
    // Seconds since the card came up for the current event.
    float ShownSeconds = 0.f;
    // -1 while the event runs; the seconds since it ended afterwards.
    float EndedSeconds = -1.f;
    bool bSucceeded = false;
    bool bShowing = false;
    // Seconds since the objective lines were last refreshed (four times a second while the event runs).
    float ObjectiveRefreshSeconds = 0.f;

    void HandleEventStarted(const FActiveRandomEvent& Event);
    void HandleEventEnded(const FActiveRandomEvent& Event, bool bInSucceeded);
    // The objective line, the progress bar and the timer line from the running event.
    void RefreshObjective();
    // Follows the world's random-event subsystem (a job already running shows at once, without its entrance).
    void BindToRandomEvents();

    static const FLinearColor RunningAccent;
    static const FLinearColor SucceededAccent;
    static const FLinearColor FailedAccent;

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeDestruct() override;
};
