#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UKPMultiplayerMenuWidget)

namespace
{
int32 GMultiplayerButtonState = 0;

bool IsReducedMotion()
{
    if (FParse::Param(FCommandLine::Get(), TEXT("KPReducedMotion")))
        return true;
    bool bReduced = false;
    return FConfigCache::Get().GetBool(TEXT("KPCoop"), TEXT("ReducedMotion"), bReduced, GGameUserSettingsIni) && bReduced;
}
} // namespace

int32 GetMultiplayerButtonState()
{
    return GMultiplayerButtonState;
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
        Browser->LastWatchedAt = Now;
        bLive = Browser->GetJoinableSessions().Num() > 0;
    }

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
        Scale = 1.03f + 0.03f * Wave;
        Opacity = 0.9f + 0.1f * Wave;
    }
    Button->SetRenderScale(FVector2D(Scale, Scale));
    Button->SetRenderOpacity(Opacity);

    if (State == GMultiplayerButtonState)
        return;
    static const TCHAR* const Labels[] = {TEXT("Multiplayer"), TEXT("Multiplayer  (a game is on!)"), TEXT("Multiplayer  - LIVE GAME ON")};
    Button->SetLabel(FText::FromString(Labels[State]));
    GMultiplayerButtonState = State;
}
