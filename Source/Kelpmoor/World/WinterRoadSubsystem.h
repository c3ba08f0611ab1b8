#pragma once
// Winter on the level's roads: the road network cut into short pieces that gather snow while it snows
// and melt afterwards, gritting and ploughing, the white snow cover, snow's grip and brake factors, the
// winter service contracts; and the season queries of the calendar with the season-change announcement.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/World/GameSeason.h"

class AActor;
class ADayNightCycleManager;
class UInstancedStaticMeshComponent;
class UMaterialInstanceDynamic;
class UWorld;

class UWinterRoadSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWinterRoadSubsystem, UTickableWorldSubsystem)

public:
    static UWinterRoadSubsystem* Get(const UObject* WorldContext);

    // One stretch of road; its index is its identity until the next rebuild.
    struct FRoadPiece
    {
        FVector Start = FVector(0.0, 0.0, 0.0);
        FVector End = FVector(0.0, 0.0, 0.0);
        FVector Middle = FVector(0.0, 0.0, 0.0);
        // Straight start-to-end distance before the ground snap.
        float LengthCm = 0.f;
        float WidthCm = 0.f;
        float SideMarginCm = 0.f;
        float SnowDepth = 0.f;
        // Total game hours; -1 = never treated.
        double TreatedUntilHours = -1.0;
        // -1 = not drawn yet.
        float DrawnOpacity = -1.f;
    };

    void Tick(float DeltaTime) override;
    void Deinitialize() override;

    // Rebuilds the pieces when the road network was rebuilt since they were cut.
    void EnsurePieces();
    // Km of snowy road ploughed (pieces from PloughMinSnow up count).
    float PloughAt(const FVector& Location, float RadiusCm);
    // Km of road whose treatment had run out, now gritted.
    float SpreadGritAt(const FVector& Location, float RadiusCm);
    // Snow depth of the nearest piece within reach of the location, 0 off the road.
    float GetSnowDepthAt(const FVector& Location) const;
    // Posts a gritting (Gritter) or ploughing (SnowPlough) contract on the contract board.
    void OfferWinterContract(EVehicleType VehicleType);
    // The clock's total game hours; the world time / 75 without a clock; 0 without a world.
    double GetGameHoursNow() const;
    // One snow step: build or melt by the game hours since the last step.
    void UpdateSnow();
    // Brings the snow cover up to date with the pieces (creating or removing it as needed).
    void UpdateSnowCover();

    const TArray<FRoadPiece>& GetPieces() const { return Pieces; }
    TArray<FRoadPiece>& GetMutablePieces() { return Pieces; }
    AActor* GetCoverActor() const;
    UInstancedStaticMeshComponent* GetCoverMesh() const;

    // The override when set; otherwise from the level clock's day (Spring without a clock).
    EGameSeason GetSeason() const;
    // The world's season, or the override (negatives counting as Spring) without this subsystem.
    static EGameSeason GetSeasonOf(const UObject* WorldContext);
    // 0..1 through the current season; 0.5 without the subsystem or a clock, or while a season is forced.
    static float GetSeasonProgress(const UObject* WorldContext);
    static bool IsSeasonForced();
    static FText GetSeasonName(EGameSeason Season);

    // Process-wide, never saved: -1 (any negative) lets the calendar decide, 0..3 force that season.
    static int32 GetSeasonOverride();
    static void SetSeasonOverride(int32 Season);

    // Snow's effect on a vehicle's tyre grip and braking (1 while no road carries snow).
    static float GetGripFactorAt(const UObject* VehicleOrComponent);
    static float GetBrakeFactorAt(const UObject* VehicleOrComponent);

    // The "Winter.Status" line.
    FString GetStatusLine() const;
    // The same line for a world without this subsystem too.
    static FString GetStatusLineOf(UWorld* World);

    // Console: "Season.Set" and "Season.Winter".
    static void ConsoleSeasonSet(const TArray<FString>& Words, UWorld* World);
    static void ConsoleSeasonWinter(const TArray<FString>& Words, UWorld* World);
    // Console: "Winter.AddSnow", "Winter.OfferContracts", "Winter.Status".
    static void ConsoleAddSnow(const TArray<FString>& Words, UWorld* World);
    static void ConsoleOfferContracts(const TArray<FString>& Words, UWorld* World);
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);

    // Any road piece holds snow above 0.001.
    bool bAnySnow = false;
    // The season seen by the previous tick, for the change announcement.
    bool bHasPreviousSeason = false;
    EGameSeason PreviousSeason = EGameSeason::Spring;

protected:
    ADayNightCycleManager* FindClock() const;
    void AnnounceSeasonChange(EGameSeason From, EGameSeason To);

    void RebuildPieces();
    void DestroySnowCover();
    float GetFactorAt(const UObject* VehicleOrComponent, float FullSnowMultiplier) const;
    // The nearest piece (3 x 3 cells) at a distance strictly below LimitCm; INDEX_NONE when none.
    int32 FindNearestPiece(const FVector& Location, float LimitCm) const;
    // Every piece within RadiusCm of the location, each once.
    void GetPiecesInRadius(const FVector& Location, float RadiusCm, TArray<int32>& OutPieces) const;
    float DistanceToPiece(const FVector& Location, const FRoadPiece& Piece) const;
    void CreditContracts(EVehicleType VehicleType, const TArray<int32>& CountedPieces);
    bool IsTreated(const FRoadPiece& Piece, double NowHours) const { return NowHours < Piece.TreatedUntilHours; }

    TArray<FRoadPiece> Pieces;
    // Cell key (x low 32 bits, y high 32 bits) -> pieces with a start, middle or end point in the cell.
    TMap<uint64, TArray<int32>> Grid;
    float MaxSideMarginCm = 0.f;
    // Road network build count the pieces were cut from; -1 = none.
    int32 PiecesBuildCount = -1;
    // Game hours of the last snow step; -1 = none yet.
    double LastSnowUpdateHours = -1.0;
    float SnowUpdateTimer = 0.f;
    float ContractTimer = 0.f;

    TWeakObjectPtr<AActor> CoverActor;
    TWeakObjectPtr<UInstancedStaticMeshComponent> CoverMesh;

public:
    UMaterialInstanceDynamic* CoverMaterial = nullptr;
};
