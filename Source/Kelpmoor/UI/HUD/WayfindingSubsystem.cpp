#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"

#include "Engine/Framework/World.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(UWayfindingSubsystem)
KP_PROPERTY(Level, ReadOnly)
KP_END_CLASS()

UWayfindingSubsystem* UWayfindingSubsystem::Get(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UWayfindingSubsystem>() : nullptr;
}

void UWayfindingSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (const UWayfindingSettings* Settings = GetDefault<UWayfindingSettings>()) Level = Settings->Assistance;
}

bool UWayfindingSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}
