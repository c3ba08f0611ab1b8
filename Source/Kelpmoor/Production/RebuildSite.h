#pragma once
// A derelict block rebuilt from the production chain's goods: a buyer that takes only what its rebuild
// project still needs, shows the project's stage with derelict, scaffold and restored meshes and a
// double-sided board, and keeps the block's bins out of the collection rounds until it is restored.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Types/ProductionRecords.h"

class UStaticMeshComponent;
class UTextRenderComponent;

class ARebuildSite : public AProductBuyer
{
    KP_CLASS(ARebuildSite, AProductBuyer)

public:
    ARebuildSite();

    // Board colours of the status line: the construction preview, derelict or being supplied, building.
    static const FColor PreviewColour;
    static const FColor WaitingColour;
    static const FColor BuildingColour;

    // The rebuild project this site builds.
    FName RebuildId = NAME_None;
    // The bin property ids of the block, vacant until the rebuild is complete.
    TArray<FName> BinPropertyIds;

    UStaticMeshComponent* DerelictMesh = nullptr;
    UStaticMeshComponent* RestoredMesh = nullptr;
    UStaticMeshComponent* ScaffoldMesh = nullptr;
    UStaticMeshComponent* BoardPanel = nullptr;
    // Front title, status, detail, then back title, status, detail.
    TArray<UTextRenderComponent*> BoardText;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;
    // While its project still needs more than 0.0001 of the resource.
    bool BuysResource(FName ResourceId) const override;
    FName GetRebuildId() const override { return RebuildId; }

    // Reads the project's stage: meshes (on a change, or always when forced), board and the bins' vacancy.
    void RefreshSite(bool bForce);
    void SetBoardLines(const FString& Title, const FString& Status, const FString& Detail, const FColor& StatusColour);

    ERebuildStage GetShownStage() const { return LastStage; }
    // The front side's three lines, " | " between them, or "(hidden)" (the developer console's board listing).
    FString DescribeBoard() const;

private:
    float RefreshTimer = 0.f;
    ERebuildStage LastStage = ERebuildStage::Derelict;
    bool bVisualsApplied = false;
    bool bVacancyPushed = false;
    bool bLastVacancy = false;
};
