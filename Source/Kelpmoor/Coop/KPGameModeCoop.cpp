#include "Kelpmoor/Coop/KPGameModeCoop.h"

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

void AKPGameModeCoop::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
}
