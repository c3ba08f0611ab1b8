#pragma once
// A production site's building in the world: a double-sided status board on two posts that reads the
// site's name and state (for sale, idle or working), a status lamp in the state's colour and a yard
// floodlight that lights the yard at night once the site is owned. It only displays.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/Actor.h"

class AActor;
class UPointLightComponent;
class UStaticMeshComponent;
class UTextRenderComponent;

// Writes a site board's lines, every third text a line again (the boards are double-sided): the title in
// white, the status cut to StatusChars in its colour, the detail cut to DetailChars in DetailColour.
void WriteSiteBoardLines(const TArray<UTextRenderComponent*>& Board, const FString& Title, const FString& Status,
                         int32 StatusChars, const FColor& StatusColour, const FString& Detail, int32 DetailChars,
                         const FColor& DetailColour);

// Where a site board's three lines stand: their text sizes and heights, and how far before the panel's
// middle each side's texts stand, cm.
struct FSiteBoardLayout
{
    float Sizes[3];
    double Heights[3];
    double FaceOffsetCm;
};

// Makes the six texts of a double-sided site board on Owner (front title, status, detail, then the back's,
// turned round), centred and without collision; Name names each text's component by side (0 the front)
// and line.
TArray<UTextRenderComponent*> CreateSiteBoardTexts(AActor* Owner, const FSiteBoardLayout& Layout,
                                                   FString (*Name)(int32 Side, int32 Line));

// The front side's three lines, " | " between them.
FString DescribeSiteBoardFront(const TArray<UTextRenderComponent*>& Board);

class AProductionFactory : public AActor
{
    KP_CLASS(AProductionFactory, AActor)

public:
    AProductionFactory();

    // State colours of the status line and the lamp.
    static const FLinearColor NotOwnedColour;
    static const FLinearColor IdleColour;
    static const FLinearColor BusyColour;

    // The site definition this building shows.
    FName SiteId = NAME_None;

    UStaticMeshComponent* BuildingMesh = nullptr;
    UStaticMeshComponent* BoardPanel = nullptr;
    UStaticMeshComponent* BoardPostL = nullptr;
    UStaticMeshComponent* BoardPostR = nullptr;
    UPointLightComponent* StatusLight = nullptr;
    UPointLightComponent* YardLight = nullptr;
    // Front title, status, detail, then back title, status, detail.
    TArray<UTextRenderComponent*> BoardText;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;

    // Reads the site's state and rewrites the board, the lamp and the floodlight.
    void RefreshBoard();
    FString BuildStatusText() const;
    void SetBoardLines(const FString& Title, const FString& Status, const FLinearColor& Colour);

    bool WasOwnedAtLastRefresh() const { return bOwned; }
    bool WasBusyAtLastRefresh() const { return bBusy; }
    // The front side's three lines, " | " between them (the developer console's board listing).
    FString DescribeBoard() const;

private:
    float BoardTimer = 0.f;
    bool bOwned = false;
    bool bBusy = false;
};
