/*
 * Shows a production site's state on a board, a lamp and a floodlight. The constructor builds the
 * parts, OnConstruction writes a first text from the site definition alone, and from BeginPlay on
 * RefreshBoard polls the production subsystem on a timer. The state travels as one string:
 * BuildStatusText composes it, SetBoardLines splits it into status and detail, and
 * WriteSiteBoardLines spreads the lines over both sides. The board helpers take a plain array of
 * texts and rely on its order of title, status, detail, front side first.
 */
#include "Kelpmoor/Production/ProductionFactory.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_BEGIN_CLASS(AProductionFactory)
KP_PROPERTY(SiteId, Editable)
KP_END_CLASS()

const FLinearColor AProductionFactory::NotOwnedColour(1.0f, 0.25f, 0.18f, 1.0f);
const FLinearColor AProductionFactory::IdleColour(1.0f, 0.7f, 0.15f, 1.0f);
const FLinearColor AProductionFactory::BusyColour(0.3f, 1.0f, 0.4f, 1.0f);

namespace {
const TCHAR* const ProductionFactoryCubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
const TCHAR* const ProductionFactoryScreenHint = TEXT("Production screen: F4");
const float ProductionFactoryRefreshSeconds = 2.f;
const float ProductionFactoryFloodlightCandelas = 2500.f;

// Makes one box of the board. It creates a default subobject and attaches it to the root, so it
// may only be called from the constructor, after the root is set.
UStaticMeshComponent* ProductionFactoryBoardCube(AProductionFactory* Factory, const TCHAR* Name, const FVector& SizeCm,
                                                 const FVector& Location)
{
    UStaticMeshComponent* Mesh = Factory->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Mesh->SetupAttachment(Factory->GetRootComponent());
    Mesh->SetStaticMesh(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(ProductionFactoryCubePath)).LoadSynchronous());
    // The engine cube measures 100 cm a side, so a size of 900 cm becomes a scale of 9.
    Mesh->SetRelativeScale3D(SizeCm / 100.0);
    Mesh->SetRelativeLocation(Location);
    Mesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    Mesh->SetCanEverAffectNavigation(false);
    return Mesh;
}

// Colours the mesh through its own material instance, so other users of the shared material keep
// theirs. A null mesh, or one that yields no instance, is left alone.
void ProductionFactoryTint(UStaticMeshComponent* Mesh, const FLinearColor& Colour)
{
    if (UMaterialInstanceDynamic* Material = Mesh ? Mesh->CreateDynamicMaterialInstance(0) : nullptr)
        Material->SetVectorParameterValue(FName(TEXT("Color")), Colour);
}

} // namespace

AProductionFactory::AProductionFactory()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickInterval = 0.5f;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));

    BuildingMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BuildingMesh")));
    BuildingMesh->SetupAttachment(GetRootComponent());
    BuildingMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    // Camera traces pass through the building, so its walls do not push a following camera
    // inwards.
    BuildingMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);

    // The panel is 260 cm high around 390, so it spans 260 to 520 cm, and the 520 cm posts,
    // centred at 260, reach from the ground to its top edge.
    BoardPanel =
        ProductionFactoryBoardCube(this, TEXT("BoardPanel"), FVector(14.0, 900.0, 260.0), FVector(0.0, 0.0, 390.0));
    BoardPostL =
        ProductionFactoryBoardCube(this, TEXT("BoardPostL"), FVector(18.0, 18.0, 520.0), FVector(0.0, -378.0, 260.0));
    BoardPostR =
        ProductionFactoryBoardCube(this, TEXT("BoardPostR"), FVector(18.0, 18.0, 520.0), FVector(0.0, 378.0, 260.0));

    // Half the panel's 14 cm is 7, so an offset of 8.5 keeps the texts 1.5 cm clear of either
    // face. The lambda must capture nothing, or it would not convert to the plain function
    // pointer; it yields names such as TitleFront and DetailBack, which have to be unique on the
    // actor.
    BoardText =
        CreateSiteBoardTexts(this, {{62.f, 40.f, 30.f}, {460.0, 380.0, 315.0}, 8.5}, [](int32 Side, int32 Line) {
            const TCHAR* const Lines[3] = {TEXT("Title"), TEXT("Status"), TEXT("Detail")};
            return FString::Printf(TEXT("%s%s"), Lines[Line], Side == 0 ? TEXT("Front") : TEXT("Back"));
        });

    StatusLight = CreateDefaultSubobject<UPointLightComponent>(FName(TEXT("StatusLight")));
    StatusLight->SetupAttachment(GetRootComponent());
    StatusLight->SetRelativeLocation(FVector(40.0, 0.0, 560.0));
    StatusLight->SetIntensityUnits(ELightUnits::Candelas);
    StatusLight->SetIntensity(40.f);
    StatusLight->SetAttenuationRadius(500.f);
    StatusLight->SetCastShadows(false);

    YardLight = CreateDefaultSubobject<UPointLightComponent>(FName(TEXT("YardLight")));
    YardLight->SetupAttachment(GetRootComponent());
    YardLight->SetRelativeLocation(FVector(-1500.0, 0.0, 1200.0));
    YardLight->SetIntensityUnits(ELightUnits::Candelas);
    // Starts dark; RefreshBoard raises it once the site is owned and it is night.
    YardLight->SetIntensity(0.f);
    YardLight->SetAttenuationRadius(4500.f);
    YardLight->SetLightColor(FLinearColor(1.0f, 0.85f, 0.6f, 1.0f));
    YardLight->SetCastShadows(false);
}

// Reads only the settings, so the site's name shows without the production subsystem. An id with
// no definition is spelled out on the board, which makes a mistyped SiteId visible.
void AProductionFactory::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (const FProductionSiteDef* Site = GetDefault<UProductionSettings>()->FindSite(SiteId))
        SetBoardLines(Site->DisplayName.ToString().ToUpper(), ProductionFactoryScreenHint, IdleColour);
    else
        SetBoardLines(FString::Printf(TEXT("UNKNOWN SITE '%s'"), *SiteId.ToString()), ProductionFactoryScreenHint,
                      IdleColour);
}

void AProductionFactory::BeginPlay()
{
    Super::BeginPlay();
    ProductionFactoryTint(BoardPanel, FLinearColor(0.02f, 0.06f, 0.16f, 1.0f));
    ProductionFactoryTint(BoardPostL, FLinearColor(0.35f, 0.36f, 0.37f, 1.0f));
    ProductionFactoryTint(BoardPostR, FLinearColor(0.35f, 0.36f, 0.37f, 1.0f));
    // With the timer at zero the first tick refreshes again, which picks up state that was set
    // after this actor began play.
    BoardTimer = 0.f;
    RefreshBoard();
}

void AProductionFactory::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    BoardTimer -= DeltaSeconds;
    if (BoardTimer > 0.f)
        return;
    // Set back to the full interval instead of adding to what is left, so one long frame causes
    // one refresh and not a burst.
    BoardTimer = ProductionFactoryRefreshSeconds;
    RefreshBoard();
}

void AProductionFactory::RefreshBoard()
{
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FProductionSiteDef* Site = GetDefault<UProductionSettings>()->FindSite(SiteId);
    // Without the subsystem or a definition, the texts, the lights and both flags keep their last
    // values.
    if (!Production || !Site)
        return;

    bOwned = Production->IsSiteOwned(SiteId);
    // A site that is not owned never counts as busy, so the colour choice below can test bBusy
    // first.
    bBusy = bOwned && Production->GetActiveJobCount(SiteId) >= 1;
    const FLinearColor& Colour = bBusy ? BusyColour : (bOwned ? IdleColour : NotOwnedColour);
    SetBoardLines(Site->DisplayName.ToString().ToUpper(), BuildStatusText(), Colour);

    // Without a clock in the world it counts as day and the floodlight stays off.
    bool bNight = false;
    if (UWorld* World = GetWorld())
    {
        TActorIterator<ADayNightCycleManager> Clock(World);
        if (Clock)
        {
            const float Hour = (*Clock)->GetTimeOfDay();
            // Exactly 6:30 and 19:00 still count as day: an hour of 19.1 or 6.4 is night.
            bNight = Hour < 6.5f || Hour > 19.0f;
        }
    }
    if (YardLight)
        YardLight->SetIntensity(bOwned && bNight ? ProductionFactoryFloodlightCandelas : 0.f);
}

// Two spaces, a dash and two spaces part the status from the detail; SetBoardLines searches for
// exactly that, so the separator must be changed in both methods together.
FString AProductionFactory::BuildStatusText() const
{
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FProductionSiteDef* Site = GetDefault<UProductionSettings>()->FindSite(SiteId);
    if (!Production || !Site)
        return FString();

    if (!Production->IsSiteOwned(SiteId))
    {
        FString Reason;
        const FString Price = FormatMoney(Site->PurchaseCost, 0);
        // When the purchase is refused, the reason takes the place of the buying hint in the
        // detail line.
        if (Production->CanPurchaseSite(SiteId, Reason))
            return FString::Printf(TEXT("FOR SALE  %s  -  buy it on the Production screen (F4)"), *Price);
        return FString::Printf(TEXT("FOR SALE  %s  -  %s"), *Price, *Reason);
    }

    int32 Jobs = 0;
    TArray<FString> Labels;
    for (const FProductionJob& Job : Production->Data.Jobs)
    {
        if (Job.SiteId != SiteId)
            continue;
        ++Jobs;
        // Labels are listed once, ignoring case, but each job is counted. Jobs labelled Glass,
        // glass and Steel at a site with four lines read "3/4 LINES  Glass, Steel".
        if (!Labels.ContainsByPredicate(
                [&Job](const FString& L) { return L.Equals(Job.Label, ESearchCase::IgnoreCase); }))
            Labels.Add(Job.Label);
    }
    if (Jobs == 0)
        return TEXT("OWNED  -  IDLE: start a recipe on the Production screen (F4)");
    // No separator is written here, so the labels belong to the status line and share its limit of
    // 48 characters.
    return FString::Printf(TEXT("%d/%d LINES  %s"), Jobs, Production->GetSiteLineCount(SiteId),
                           *FString::Join(Labels, TEXT(", ")));
}

void WriteSiteBoardLines(const TArray<UTextRenderComponent*>& Board, const FString& Title, const FString& Status,
                         int32 StatusChars, const FColor& StatusColour, const FString& Detail, int32 DetailChars,
                         const FColor& DetailColour)
{
    for (int32 Index = 0; Index < Board.Num(); ++Index)
    {
        UTextRenderComponent* Text = Board[Index];
        if (!Text)
            continue;
        // The remainder picks the line whatever the side: index 4 gives 1, the back's status. Null
        // entries are skipped by position, so the lines after them do not shift.
        switch (Index % 3)
        {
        case 0:
            Text->SetText(FText::FromString(Title));
            Text->SetTextRenderColor(FColor(255, 255, 255, 255));
            break;
        case 1:
            Text->SetText(FText::FromString(Status.LeftChars(StatusChars)));
            Text->SetTextRenderColor(StatusColour);
            break;
        default:
            Text->SetText(FText::FromString(Detail.LeftChars(DetailChars)));
            Text->SetTextRenderColor(DetailColour);
            break;
        }
    }
}

TArray<UTextRenderComponent*> CreateSiteBoardTexts(AActor* Owner, const FSiteBoardLayout& Layout,
                                                   FString (*Name)(int32 Side, int32 Line))
{
    TArray<UTextRenderComponent*> Board;
    for (int32 Side = 0; Side < 2; ++Side)
    {
        for (int32 Line = 0; Line < 3; ++Line)
        {
            // Default subobjects can be created only while Owner is being constructed, and Owner
            // needs its root by then.
            UTextRenderComponent* Text = Owner->CreateDefaultSubobject<UTextRenderComponent>(FName(*Name(Side, Line)));
            Text->SetupAttachment(Owner->GetRootComponent());
            Text->SetWorldSize(Layout.Sizes[Line]);
            Text->SetHorizontalAlignment(EHTA_Center);
            Text->SetVerticalAlignment(EVRTA_TextCenter);
            Text->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Text->SetRelativeLocation(
                FVector(Side == 0 ? Layout.FaceOffsetCm : -Layout.FaceOffsetCm, 0.0, Layout.Heights[Line]));
            // The half turn makes the back's texts face away from the front, so they read the
            // right way round from behind.
            Text->SetRelativeRotation(FRotator(0.0, Side == 0 ? 0.0 : 180.0, 0.0));
            Board.Add(Text);
        }
    }
    return Board;
}

FString DescribeSiteBoardFront(const TArray<UTextRenderComponent*>& Board)
{
    TArray<FString> Lines;
    // A null text leaves an empty place between the separators; a shorter array gives fewer lines.
    for (int32 Index = 0; Index < 3 && Index < Board.Num(); ++Index)
        Lines.Add(Board[Index] ? Board[Index]->Text.ToString() : FString());
    return FString::Join(Lines, TEXT(" | "));
}

void AProductionFactory::SetBoardLines(const FString& Title, const FString& Status, const FLinearColor& Colour)
{
    // Preset to the whole text, because Split leaves its outputs untouched when the separator is
    // absent; the detail then stays empty.
    FString StatusLine = Status;
    FString DetailLine;
    Status.Split(TEXT("  -  "), &StatusLine, &DetailLine, ESearchCase::CaseSensitive);
    // The board's text needs an 8-bit sRGB colour, hence the conversion; the lamp below takes the
    // linear colour as it is.
    WriteSiteBoardLines(BoardText, Title, StatusLine, 48, Colour.ToFColor(true), DetailLine, 60,
                        FColor(200, 205, 215, 255));
    if (StatusLight)
        StatusLight->SetLightColor(Colour);
}

FString AProductionFactory::DescribeBoard() const
{
    return DescribeSiteBoardFront(BoardText);
}
