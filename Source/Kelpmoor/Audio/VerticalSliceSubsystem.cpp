#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_IMPLEMENT_CLASS(UVerticalSliceSubsystem)

void UVerticalSliceSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (GetDefault<UVerticalSliceSettings>()->bVerticalSlice)
    {
        GetMutableDefault<URegionSettings>()->ApplyVerticalSliceOverrides();
    }
}

void UVerticalSliceSubsystem::NotifyBlockerPileSwept(const UObject* WorldContext)
{
    if (!GetDefault<UVerticalSliceSettings>()->bVerticalSlice)
    {
        return;
    }
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    UVerticalSliceSubsystem* Slice = Instance ? Instance->GetSubsystem<UVerticalSliceSubsystem>() : nullptr;
    if (Slice && !Slice->bEndScreenShown)
    {
        Slice->ShowEndScreen();
    }
}

void UVerticalSliceSubsystem::ShowEndScreen()
{
    bEndScreenShown = true;
    UE_LOG(LogKelpmoor, Display, TEXT("Demo complete: the end screen is shown"));
    OnEndScreenShown.Broadcast();
}
