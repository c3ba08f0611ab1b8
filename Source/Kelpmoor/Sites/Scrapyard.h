#pragma once
// The scrapyard: buys scrap and keeps what it still owes each fleet vehicle.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"

class AScrapyard : public AActor
{
    KP_CLASS(AScrapyard, AActor)

public:
    AScrapyard();

    // Prefixes the names of the gates, the weighbridge and the drop-off.
    FString SiteName = TEXT("Scrapyard");
    bool bSpawnStock = true;
    // The area where stock pieces are dropped, in the yard's frame (X runs from the gates inwards), cm.
    FVector2D StockSpawnMin = FVector2D(8100.0, -3200.0);
    FVector2D StockSpawnMax = FVector2D(9200.0, 3200.0);
    // Pieces beyond this X count as stock.
    float StockLineX = 7880.f;
    // Far end (X) and half width (Y) of the yard, cm.
    float YardLength = 10000.f;
    float YardHalfWidth = 3500.f;
    float GateArmLengthCm = 1190.f;
    float GateCloseSeconds = 40.f;

    void BeginPlay() override;

    // Kilograms owed to each fleet vehicle.
    TMap<FGuid, float> OwedKgByVehicle;
};
