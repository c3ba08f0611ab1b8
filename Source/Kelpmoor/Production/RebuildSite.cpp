/*
 * Shows how far a rebuild project has got: which meshes stand on the block, what the board says
 * and whether its bins count as vacant. The production subsystem owns the stage and this actor
 * only polls it, so nothing here advances the rebuild. The constructor creates the parts,
 * OnConstruction sets up a derelict preview, and BeginPlay forces the first RefreshSite. Tick then
 * repeats it about once a second. The last shown stage and the last pushed vacancy are remembered,
 * so meshes and bins are touched only on a change, while the board text is rewritten at each
 * refresh.
 */
#include "Kelpmoor/Production/RebuildSite.h"

#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Production/ProductionFactory.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"

KP_BEGIN_CLASS(ARebuildSite)
KP_PROPERTY(RebuildId, Editable)
KP_PROPERTY(BinPropertyIds, Editable)
KP_END_CLASS()

const FColor ARebuildSite::PreviewColour(255, 120, 80, 255);
const FColor ARebuildSite::WaitingColour(255, 170, 60, 255);
const FColor ARebuildSite::BuildingColour(120, 255, 120, 255);

namespace {
// Must run inside the constructor, since default subobjects can only be created there. The mesh is
// attached to the root and starts without an asset.
UStaticMeshComponent* RebuildSiteBlockMesh(ARebuildSite* Site, const TCHAR* Name)
{
    UStaticMeshComponent* Mesh = Site->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Mesh->SetupAttachment(Site->GetRootComponent());
    Mesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    // The profile sets the response to each channel, so this exception has to follow it. Without
    // it the block would push the player's camera in.
    Mesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    Mesh->SetCanEverAffectNavigation(false);
    return Mesh;
}

// Visibility and collision change together, so a hidden mesh leaves no invisible wall and a shown
// one is solid.
void RebuildSiteShow(UStaticMeshComponent* Mesh, bool bShown)
{
    if (!Mesh)
        return;
    Mesh->SetVisibility(bShown);
    Mesh->SetCollisionEnabled(bShown ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
}

} // namespace

ARebuildSite::ARebuildSite()
{
    // These replace inherited values. The generic name stays only when no project matches
    // RebuildId, because OnConstruction otherwise puts the project's name in its place.
    BuyerIds.Empty();
    PriceMultiplier = 1.0f;
    DestinationName = NSLOCTEXT("Production", "RebuildSiteName", "Rebuild Site");
    BusinessName = DestinationName;
    if (BuildingMesh)
    {
        // The second argument carries the hiding on to whatever is attached to the base mesh. This
        // site shows its own three meshes instead.
        BuildingMesh->SetVisibility(false, true);
        BuildingMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }

    DerelictMesh = RebuildSiteBlockMesh(this, TEXT("DerelictMesh"));
    RestoredMesh = RebuildSiteBlockMesh(this, TEXT("RestoredMesh"));
    ScaffoldMesh = RebuildSiteBlockMesh(this, TEXT("ScaffoldMesh"));

    BoardPanel = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BoardPanel")));
    BoardPanel->SetupAttachment(GetRootComponent());
    BoardPanel->SetStaticMesh(
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
    // The engine cube is 100 cm wide, so this makes a panel 12 cm thick, 8 m wide and 2.4 m high.
    // Centred at 180 cm, it reaches from 60 to 300 cm above the root.
    BoardPanel->SetRelativeScale3D(FVector(0.12, 8.0, 2.4));
    BoardPanel->SetRelativeLocation(FVector(0.0, 0.0, 180.0));
    BoardPanel->SetCollisionEnabled(ECollisionEnabled::NoCollision);

    BoardText =
        CreateSiteBoardTexts(this, {{46.f, 30.f, 26.f}, {250.0, 185.0, 120.0}, 7.5}, [](int32 Side, int32 Line) {
            return FString::Printf(TEXT("Board%s%d"), Side == 0 ? TEXT("Front") : TEXT("Back"), Line);
        });
}

void ARebuildSite::OnConstruction(const FTransform& Transform)
{
    // The project's name first, so that the destination's label names it too.
    if (const FRebuildProjectDef* Project = GetDefault<UProductionSettings>()->FindRebuild(RebuildId))
    {
        DestinationName = Project->DisplayName;
        BusinessName = Project->DisplayName;
    }
    Super::OnConstruction(Transform);
    if (BuildingMesh)
    {
        // Hidden again after the parent's construction, so this has the last word on the base
        // mesh. It also comes before the derelict mesh is shown, since the hiding spreads to
        // attached components.
        BuildingMesh->SetVisibility(false, true);
        BuildingMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
    RebuildSiteShow(DerelictMesh, true);
    RebuildSiteShow(ScaffoldMesh, false);
    RebuildSiteShow(RestoredMesh, false);
    SetBoardLines(DestinationName.ToString().ToUpper(), TEXT("DERELICT - TO BE REBUILT"), FString(), PreviewColour);
}

void ARebuildSite::BeginPlay()
{
    // The buyer's begin-play registers this site with the production chain.
    Super::BeginPlay();
    // A dynamic instance belongs to this panel alone, so the tint does not spread to other users
    // of the cube's material.
    if (UMaterialInstanceDynamic* Material = BoardPanel ? BoardPanel->CreateDynamicMaterialInstance(0) : nullptr)
        Material->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(0.03f, 0.12f, 0.05f, 1.0f));
    // Forced, so that the construction preview gives way to the real stage even when that stage
    // equals the initial value of LastStage.
    RefreshSite(true);
}

void ARebuildSite::Tick(float DeltaSeconds)
{
    // The timer starts at zero, so the first tick refreshes at once. It is then set back to one
    // second, not reduced by it, so a long frame causes one refresh and no burst to catch up.
    Super::Tick(DeltaSeconds);
    RefreshTimer -= DeltaSeconds;
    if (RefreshTimer > 0.f)
        return;
    RefreshTimer = 1.f;
    RefreshSite(false);
}

bool ARebuildSite::BuysResource(FName ResourceId) const
{
    // Without the subsystem nothing is bought. The small threshold keeps a rounding remainder from
    // holding the order open: 0.00005 left counts as delivered.
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    return Production && Production->GetRebuildRemainingNeed(RebuildId, ResourceId) > 0.0001f;
}

void ARebuildSite::RefreshSite(bool bForce)
{
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FRebuildProjectDef* Project = GetDefault<UProductionSettings>()->FindRebuild(RebuildId);
    // Board, meshes and vacancy stay as they were until both the subsystem and the project can be
    // found.
    if (!Production || !Project)
        return;

    const ERebuildStage Stage = Production->GetRebuildStage(RebuildId);
    const bool bBuilt = Stage == ERebuildStage::Building || Stage == ERebuildStage::Complete;
    if (bForce || !bVisualsApplied || Stage != LastStage)
    {
        bVisualsApplied = true;
        LastStage = Stage;
        // A site without a restored mesh asset keeps its derelict one even when complete, so the
        // block never disappears. With an asset, the restored mesh already shows behind the
        // scaffold during Building.
        const bool bRestored = RestoredMesh && RestoredMesh->GetStaticMesh();
        RebuildSiteShow(DerelictMesh, !(bBuilt && bRestored));
        RebuildSiteShow(RestoredMesh, bRestored && bBuilt);
        RebuildSiteShow(ScaffoldMesh, Stage == ERebuildStage::Supplying || Stage == ERebuildStage::Building);
        const bool bBoard = Stage != ERebuildStage::Complete;
        if (BoardPanel)
            BoardPanel->SetVisibility(bBoard);
        for (UTextRenderComponent* Text : BoardText)
            if (Text)
                Text->SetVisibility(bBoard);
    }

    const FString Title = Project->DisplayName.ToString().ToUpper();
    switch (Stage)
    {
    case ERebuildStage::Derelict:
        SetBoardLines(Title, TEXT("TO BE REBUILT - HAUL GOODS HERE (F4 > SHIPPING)"),
                      FString::Printf(TEXT("Needs: %s"), *Production->DescribeRebuildNeeds(RebuildId)), WaitingColour);
        break;
    case ERebuildStage::Supplying:
        SetBoardLines(Title, TEXT("SUPPLIES ARRIVING"),
                      FString::Printf(TEXT("Needs: %s"), *Production->DescribeRebuildNeeds(RebuildId)), WaitingColour);
        break;
    case ERebuildStage::Building:
        // Progress is a fraction, so 0.456 reads as 46%.
        SetBoardLines(Title,
                      FString::Printf(TEXT("BUILDERS IN  %d%%"),
                                      FMath::RoundToInt(Production->GetRebuildBuildProgress(RebuildId) * 100.f)),
                      TEXT("Everything delivered"), BuildingColour);
        break;
    default:
        break; // restored: the board is hidden
    }

    const bool bVacant = Stage != ERebuildStage::Complete;
    if (bVacancyPushed && bVacant == bLastVacancy)
        return;
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    if (!Areas)
        return; // tried again at the next refresh
    for (FName PropertyId : BinPropertyIds)
        Areas->SetPropertyVacant(PropertyId, bVacant);
    // Set only after the ids have been pushed. A missing waste area subsystem therefore leaves it
    // false, and the push is tried again.
    bVacancyPushed = true;
    bLastVacancy = bVacant;
}

void ARebuildSite::SetBoardLines(const FString& Title, const FString& Status, const FString& Detail,
                                 const FColor& StatusColour)
{
    WriteSiteBoardLines(BoardText, Title, Status, 52, StatusColour, Detail, 64, FColor(210, 215, 205, 255));
}

FString ARebuildSite::DescribeBoard() const
{
    // RefreshSite switches all lines together, so the first front line's visibility stands for the
    // whole board.
    if (BoardText.Num() < 3 || !BoardText[0] || !BoardText[0]->IsVisible())
        return TEXT("(hidden)");
    return DescribeSiteBoardFront(BoardText);
}
