/*
 * Builds a world sign out of a panel, a colour bar and three text lines, each a separate component
 * of the owning actor attached to this one. The public setters choose texts, colour and fill
 * status and all end in LayoutSign, which caches them before it touches a part. Content given
 * before registration or while the sign is hard hidden is therefore kept, and OnRegister or
 * SetSignHidden lays it out once parts can exist. The sign is known to the wayfinding subsystem
 * from BeginPlay to EndPlay.
 */
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"

#include <type_traits>

KP_BEGIN_CLASS(UWasteSignComponent)
KP_REFERENCE(Panel, Plain)
KP_REFERENCE(ColorBar, Plain)
KP_REFERENCE(TitleLine, Plain)
KP_REFERENCE(SecondLine, Plain)
KP_REFERENCE(ThirdLine, Plain)
KP_REFERENCE(PanelMaterial, Plain)
KP_REFERENCE(BarMaterial, Plain)
KP_PROPERTY(bHardHidden, Plain)
KP_END_CLASS()

namespace
{
// The sign's own name goes into the part's name, so two signs on one actor do not clash.
// Attachment and collision are set before RegisterComponent, so the part enters the world already
// set up.
template <typename T> T* MakeSignPart(UWasteSignComponent* Sign, AActor* Owner, const TCHAR* Name)
{
    T* Part = NewObject<T>(Owner, FName(*FString::Printf(TEXT("%s_%s"), *Sign->GetName(), Name)));
    Owner->AddOwnedComponent(Part);
    Part->SetupAttachment(Sign);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetGenerateOverlapEvents(false);
    if constexpr (std::is_base_of_v<UMeshComponent, T>)
    {
        Part->SetCastShadow(false);
        Part->SetCanEverAffectNavigation(false);
    }
    Part->RegisterComponent();
    return Part;
}

void SetUpTextPart(UTextRenderComponent* Text)
{
    Text->SetHorizontalAlignment(EHTA_Center);
    Text->SetVerticalAlignment(EVRTA_TextCenter);
    Text->SetTextRenderColor(FColor(255, 255, 255, 255));
}
} // namespace

UWasteSignComponent::UWasteSignComponent()
{
    // With absolute rotation and scale, a turned or scaled owner does not tilt or stretch the
    // sign, and the part offsets in LayoutSign keep their size.
    SetUsingAbsoluteRotation(true);
    SetUsingAbsoluteScale(true);
}

void UWasteSignComponent::SetSignForBin(EWasteType WasteType, const FText& InThirdLine, float TextSize, ESignFillStatus FillStatus)
{
    FString Title = FString::Printf(TEXT("[%s]"), *UWayfindingSettings::GetSignSymbol(WasteType));
    if (FillStatus == ESignFillStatus::Empty) Title += TEXT("  EMPTY");
    else if (FillStatus == ESignFillStatus::Full) Title += TEXT("  FULL");
    // The type's own colour is passed even for an empty bin; LayoutSign does the greying from the
    // status.
    LayoutSign(FText::FromString(Title), UWayfindingSettings::GetSignName(WasteType), InThirdLine, GetColorForWasteType(WasteType),
               TextSize, FillStatus);
}

void UWasteSignComponent::SetSignForDropOff(const TArray<EWasteType>& AcceptedTypes, const FText& SiteName,
                                            const FText& InThirdLine, float TextSize)
{
    if (AcceptedTypes.IsEmpty())
    {
        LayoutSign(NSLOCTEXT("Wayfinding", "NoTypeTitle", "NO WASTE TYPE SET"),
                   NSLOCTEXT("Wayfinding", "NoTypeLine", "set Accepted Waste Types"), InThirdLine,
                   FLinearColor(0.9f, 0.1f, 0.1f, 1.f), TextSize, ESignFillStatus::None);
    }
    else if (AcceptedTypes.Num() == 1)
    {
        const EWasteType Type = AcceptedTypes[0];
        LayoutSign(FText::FromString(FString::Printf(TEXT("%s  [%s]"), *SiteName.ToString(), *UWayfindingSettings::GetSignSymbol(Type))),
                   UWayfindingSettings::GetSignName(Type), InThirdLine, GetColorForWasteType(Type), TextSize, ESignFillStatus::None);
    }
    else
    {
        // Several types share one bar, which takes the colour of the first in the array, so the
        // array's order shows on the sign.
        LayoutSign(SiteName, UWayfindingSettings::ElideTypeNames(AcceptedTypes, 3), InThirdLine,
                   GetColorForWasteType(AcceptedTypes[0]), TextSize, ESignFillStatus::None);
    }
}

void UWasteSignComponent::SetSignLines(const FText& Title, const FText& InSecondLine, const FText& InThirdLine,
                                       const FLinearColor& Colour, float TextSize)
{
    LayoutSign(Title, InSecondLine, InThirdLine, Colour, TextSize, ESignFillStatus::None);
}

void UWasteSignComponent::SetSignHidden(bool bHidden)
{
    // Set before anything else because CreateSignParts checks it: while it is true, later layouts
    // only update the cache and bring no parts back.
    bHardHidden = bHidden;
    if (bHidden)
    {
        DropSignParts();
        return;
    }
    CreateSignParts();
    // The texts go in as copies because LayoutSign assigns to the cached members while it still
    // reads its reference arguments.
    if (bHasContent)
        LayoutSign(FText(CachedTitle), FText(CachedSecondLine), FText(CachedThirdLine), CachedColor, CachedTextSize, CachedFillStatus);
    // Freshly made parts do not know the visibility chosen earlier, so it is applied to them
    // again.
    ApplySignVisible(bSignVisible);
}

void UWasteSignComponent::ApplySignVisible(bool bVisible)
{
    bSignVisible = bVisible;
    SetVisibility(bVisible, true);
}

void UWasteSignComponent::DropSignParts()
{
    // The validity check covers parts already destroyed along with their actor.
    for (USceneComponent* Part : {static_cast<USceneComponent*>(Panel), static_cast<USceneComponent*>(ColorBar),
                                  static_cast<USceneComponent*>(TitleLine), static_cast<USceneComponent*>(SecondLine),
                                  static_cast<USceneComponent*>(ThirdLine)})
        if (IsValid(Part)) Part->DestroyComponent();
    // A null Panel is what lets CreateSignParts build again. The materials go too, or the next
    // layout would colour the old ones instead of making new ones for the new meshes.
    Panel = nullptr;
    ColorBar = nullptr;
    TitleLine = nullptr;
    SecondLine = nullptr;
    ThirdLine = nullptr;
    PanelMaterial = nullptr;
    BarMaterial = nullptr;
}

void UWasteSignComponent::CreateSignParts()
{
    AActor* Owner = GetOwner();
    // Panel stands for the whole set, so repeated calls do nothing once the parts exist.
    if (Panel || !Owner || !IsRegistered() || bHardHidden) return;
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
    Panel = MakeSignPart<UStaticMeshComponent>(this, Owner, TEXT("Panel"));
    Panel->SetStaticMesh(Cube);
    ColorBar = MakeSignPart<UStaticMeshComponent>(this, Owner, TEXT("ColorBar"));
    ColorBar->SetStaticMesh(Cube);
    TitleLine = MakeSignPart<UTextRenderComponent>(this, Owner, TEXT("TitleLine"));
    SecondLine = MakeSignPart<UTextRenderComponent>(this, Owner, TEXT("SecondLine"));
    ThirdLine = MakeSignPart<UTextRenderComponent>(this, Owner, TEXT("ThirdLine"));
    for (UTextRenderComponent* Text : {TitleLine, SecondLine, ThirdLine}) SetUpTextPart(Text);
}

void UWasteSignComponent::LayoutSign(const FText& Title, const FText& Second, const FText& Third, const FLinearColor& Colour,
                                     float TextSize, ESignFillStatus FillStatus)
{
    const float H = FMath::Max(TextSize, 1.f);
    const bool bGreyed = FillStatus == ESignFillStatus::Empty;
    const FLinearColor Bar = bGreyed ? FLinearColor(0.28f, 0.28f, 0.28f, 1.f) : Colour;
    bHasContent = true;
    CachedTitle = Title;
    CachedSecondLine = Second;
    CachedThirdLine = Third;
    // Caches the given colour, not the grey of an empty bin, so laying the sign out again from the
    // cache gives the same result.
    CachedColor = Colour;
    CachedTextSize = H;
    CachedFillStatus = FillStatus;

    CreateSignParts();
    // Before registration or while hard hidden there are no parts, and the call ends with the
    // content cached.
    if (!Panel || !ColorBar || !TitleLine || !SecondLine || !ThirdLine) return;
    const bool bHasThird = !Third.IsEmpty();
    // V is half the panel's height and W the title's centre above the middle. At H = 20 with a
    // third line, V is 46.5 and W 18.5, which puts the second line at -6.5 and the third at -31.5;
    // the panel's scale of 0.93 on a 100-unit cube gives the matching height of 93.
    const float V = bHasThird ? 2.325f * H : 1.7f * H;
    const float W = V - 1.4f * H;

    TitleLine->SetText(Title);
    TitleLine->SetWorldSize(H);
    TitleLine->SetTextRenderColor(bGreyed ? FColor(110, 110, 110, 255)
                                  : FillStatus == ESignFillStatus::Full ? FColor(255, 200, 50, 255)
                                                                         : FColor(255, 255, 255, 255));
    TitleLine->SetRelativeLocation(FVector(2.0, 0.0, W));

    SecondLine->SetText(Second);
    SecondLine->SetWorldSize(1.15f * H);
    SecondLine->SetTextRenderColor(Bar.ToFColor(true));
    SecondLine->SetRelativeLocation(FVector(2.0, 0.0, W - 1.25f * H));

    ThirdLine->SetText(Third);
    ThirdLine->SetWorldSize(0.7f * H);
    ThirdLine->SetTextRenderColor(bGreyed ? FColor(110, 110, 110, 255) : FColor(200, 200, 200, 255));
    ThirdLine->SetRelativeLocation(FVector(2.0, 0.0, W - 2.5f * H));
    ThirdLine->SetVisibility(bHasThird && bSignVisible);

    // Widths from character counts: 0.62 h a character.
    const float Chars = FMath::Max3(1.15f * Second.ToString().Len(), float(Title.ToString().Len()), 0.7f * Third.ToString().Len());
    const float Estimated = Chars * 0.62f * H;
    // The cube is 100 units wide, hence the 0.01; 0.012 x H adds a margin of 0.6 x H on each side.
    // At H = 20, a longest line of 12 characters in second place counts as 13.8, so about 171
    // units of text and a panel about 195 wide.
    const double WidthScale = 0.012 * H + 0.01 * FMath::Max(Estimated, 6.f * H);
    Panel->SetRelativeScale3D(FVector(0.02, WidthScale, bHasThird ? 0.0465 * H : 0.034 * H));
    Panel->SetRelativeLocation(FVector(-1.0, 0.0, 0.0));
    ColorBar->SetRelativeScale3D(FVector(0.03, WidthScale, 0.0035 * H));
    // The bar's top lies just inside the panel's. Its front face is at X = 1.5 and the panel's at
    // 0, so the texts at X = 2 stand clear of both.
    ColorBar->SetRelativeLocation(FVector(0.0, 0.0, V - 0.18f * H));

    // The offset is added in world axes, so the owner's rotation does not turn it.
    if (const AActor* Owner = GetOwner()) SetWorldLocation(Owner->GetActorLocation() + SignOffset);

    // The parts keep their colour materials between layouts (a drop-off lays its sign out as it fills).
    const FLinearColor PanelColour = bGreyed ? FLinearColor(0.01f, 0.01f, 0.012f, 1.f) : FLinearColor(0.02f, 0.02f, 0.03f, 1.f);
    if (PanelMaterial)
        PanelMaterial->SetVectorParameterValue(FName("Color"), PanelColour);
    else
        PanelMaterial = ApplyColorMaterial(Panel, PanelColour);
    if (BarMaterial)
        BarMaterial->SetVectorParameterValue(FName("Color"), Bar);
    else
        BarMaterial = ApplyColorMaterial(ColorBar, Bar);
}

void UWasteSignComponent::OnRegister()
{
    // The base class goes first because CreateSignParts does nothing until the component counts as
    // registered.
    Super::OnRegister();
    CreateSignParts();
    if (bHasContent)
        LayoutSign(FText(CachedTitle), FText(CachedSecondLine), FText(CachedThirdLine), CachedColor, CachedTextSize, CachedFillStatus);
}

void UWasteSignComponent::BeginPlay()
{
    Super::BeginPlay();
    if (UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(this)) Wayfinding->RegisterSign(this);
}

void UWasteSignComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(this)) Wayfinding->UnregisterSign(this);
    Super::EndPlay(EndPlayReason);
}

void UWasteSignComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    // The parts belong to the actor, so they would outlive a sign that is destroyed on its own.
    DropSignParts();
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}

bool UWasteSignComponent::GetPlateOnScreen(const APlayerController& Player, FBox2D& OutRect) const
{
    if (!Panel) return false;
    const FBox Box = Panel->GetComponentBounds();
    FVector2D Min(1e12, 1e12), Max(-1e12, -1e12);
    // The bits of Corner pick the box's corners: 5, binary 101, takes Max.X, Min.Y and Max.Z. If a
    // single corner cannot be projected the whole call fails and OutRect keeps its old value. The
    // box follows the world axes, so for a turned sign the rectangle can be larger than the plate
    // itself.
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        const FVector Point(Corner & 1 ? Box.Max.X : Box.Min.X, Corner & 2 ? Box.Max.Y : Box.Min.Y, Corner & 4 ? Box.Max.Z : Box.Min.Z);
        FVector2D Screen;
        if (!Player.ProjectWorldLocationToScreen(Point, Screen)) return false;
        Min = FVector2D(FMath::Min(Min.X, Screen.X), FMath::Min(Min.Y, Screen.Y));
        Max = FVector2D(FMath::Max(Max.X, Screen.X), FMath::Max(Max.Y, Screen.Y));
    }
    OutRect = FBox2D(Min, Max);
    return true;
}
