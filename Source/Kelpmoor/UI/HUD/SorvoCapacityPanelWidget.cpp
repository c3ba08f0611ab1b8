/*
 * Chooses which waste types get a cargo bar and keeps those bars in step with the vehicle's load
 * and capacities. SetActiveVehicle moves the two event bindings to the new vehicle's components
 * and calls Rebuild, which picks the types, reuses or creates their bars and lays them out. A
 * capacity change rebuilds everything, while an amount change updates a single bar unless the
 * choice of types may be affected. SeenTypes ranks loaded types across rebuilds, and
 * HiddenLoadedTypes tells the amount handler when an emptied bar's place is wanted.
 */
#include "Kelpmoor/UI/HUD/SorvoCapacityPanelWidget.h"

#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/WrapBoxSlot.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/UI/HUD/WasteCargoBarWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <algorithm>

KP_BEGIN_CLASS(USorvoCapacityPanelWidget)
KP_PROPERTY(MaxVisibleBars, Editable)
KP_REFERENCE(MoreTypesIndicator, Editable)
KP_PROPERTY(CargoBarWidgetClass, Editable)
KP_PROPERTY(HUDFont, Editable)
KP_PROPERTY(bHasHUDFont, Editable)
KP_PROPERTY(WrapWidth, Editable)
KP_REFERENCE(BarContainer, Editable)
KP_END_CLASS()

namespace
{
// Threshold for both capacity and load, so a tiny remainder left by float arithmetic counts as
// empty.
constexpr float LoadedKg = 0.0001f;

FText TypeName(EWasteType Type)
{
    return StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(Type));
}

TArray<EWasteType> AllTypes()
{
    TArray<EWasteType> Types;
    const UEnum* Enum = StaticEnum<EWasteType>();
    for (int32 I = 0; I < Enum->NumEnums(); ++I) Types.Add(EWasteType(Enum->GetValueByIndex(I)));
    return Types;
}
} // namespace

void USorvoCapacityPanelWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A container or indicator that is already set is kept; these are built for a panel without
    // them. WrapWidth is read just here, so later changes to it have no effect.
    if (!BarContainer)
    {
        auto* Box = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("SorvoCapacityBarBox")));
        if (WrapWidth > 0.f)
        {
            Box->SetExplicitWrapSize(true);
            Box->SetWrapSize(WrapWidth);
        }
        WidgetTree->RootWidget = Box;
        BarContainer = Box;
    }
    if (!MoreTypesIndicator)
    {
        // Created but not yet placed: Rebuild adds it to the container when some carried type has
        // no bar.
        MoreTypesIndicator = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("MoreTypesIndicator")));
        FSlateFontInfo Font = bHasHUDFont ? HUDFont : MoreTypesIndicator->GetFont();
        Font.Size = 18.f;
        MoreTypesIndicator->SetFont(Font);
        MoreTypesIndicator->SetText(FText::AsCultureInvariant(TEXT("+")));
        MoreTypesIndicator->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 1.f, 0.7f)));
        MoreTypesIndicator->SetShadowOffset(FVector2D(1, 1));
        MoreTypesIndicator->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.6f));
        MoreTypesIndicator->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
}

// Leaves SeenTypes alone, so the loading order survives when Rebuild clears the panel because a
// component is gone.
void USorvoCapacityPanelWidget::ClearBars()
{
    if (BarContainer) BarContainer->ClearChildren();
    ActiveCargoBars.Reset();
    HiddenLoadedTypes.Reset();
}

void USorvoCapacityPanelWidget::SetActiveVehicle(ASorvoVanPawn* NewVehicle)
{
    // Unbinding comes first, while the cached pointers still name the old components. It also
    // keeps a repeated call with the same vehicle from binding the handlers twice.
    if (UCollectionComponent* Old = CachedCollection.Get())
        Old->OnSorvoAmountChanged.RemoveDynamic(this, &USorvoCapacityPanelWidget::HandleSorvoAmountChanged);
    if (UTruckUpgradeComponent* Old = CachedUpgrades.Get())
        Old->OnSorvoCapacityChanged.RemoveDynamic(this, &USorvoCapacityPanelWidget::HandleSorvoCapacityChanged);
    // Setting the same vehicle again keeps its bars and loading order and just fetches the
    // components anew.
    if (NewVehicle != CachedVehicle.Get())
    {
        ClearBars();
        SeenTypes.Reset();
    }
    CachedVehicle = NewVehicle;
    CachedCollection = NewVehicle ? NewVehicle->GetCollectionComponent() : nullptr;
    CachedUpgrades = NewVehicle ? NewVehicle->GetUpgradeComponent() : nullptr;
    if (UCollectionComponent* Collection = CachedCollection.Get())
        Collection->OnSorvoAmountChanged.AddDynamic(this, &USorvoCapacityPanelWidget::HandleSorvoAmountChanged);
    if (UTruckUpgradeComponent* Upgrades = CachedUpgrades.Get())
        Upgrades->OnSorvoCapacityChanged.AddDynamic(this, &USorvoCapacityPanelWidget::HandleSorvoCapacityChanged);
    Rebuild();
}

void USorvoCapacityPanelWidget::HandleSorvoCapacityChanged()
{
    Rebuild();
}

void USorvoCapacityPanelWidget::Rebuild()
{
    UClass* BarClass = CargoBarWidgetClass.Get();
    if (!BarContainer || !BarClass) return;
    const UCollectionComponent* Collection = CachedCollection.Get();
    const UTruckUpgradeComponent* Upgrades = CachedUpgrades.Get();
    if (!Collection || !Upgrades)
    {
        ClearBars();
        return;
    }

    // Both lists follow the enum's order. Types first found loaded in the same pass therefore
    // enter SeenTypes in that order too.
    TArray<EWasteType> Carried, Loaded;
    for (const EWasteType Type : AllTypes())
    {
        if (Upgrades->GetWasteTypeCapacityKg(Type) <= LoadedKg) continue;
        Carried.Add(Type);
        if (Collection->GetCargoWeightForType(Type) > LoadedKg)
        {
            Loaded.Add(Type);
            SeenTypes.AddUnique(Type);
        }
    }

    // The places are filled in three passes: loaded types by when they were first loaded, then
    // types that already have a bar, so empty bars don't swap about needlessly, then the remaining
    // carried types. With 4 places, carried types A to F and F then C loaded, a fresh panel
    // chooses F, C, A and B.
    const int32 N = std::max(MaxVisibleBars, 1);
    TArray<EWasteType> Chosen;
    for (const EWasteType Type : SeenTypes)
        if (Chosen.Num() < N && Loaded.Contains(Type)) Chosen.AddUnique(Type);
    for (const EWasteType Type : Carried)
        if (Chosen.Num() < N && ActiveCargoBars.Contains(Type)) Chosen.AddUnique(Type);
    for (const EWasteType Type : Carried)
        if (Chosen.Num() < N) Chosen.AddUnique(Type);

    HiddenLoadedTypes.Reset();
    for (const EWasteType Type : Loaded)
        if (!Chosen.Contains(Type)) HiddenLoadedTypes.Add(Type);

    TArray<UWidget*> Wanted;
    TArray<EWasteType> Shown;
    // Walking Carried rather than Chosen shows the bars in enum order, so the choice F, C, A, B
    // appears as A, B, C, F. Bars then keep their relative order as loads change.
    for (const EWasteType Type : Carried)
    {
        if (!Chosen.Contains(Type)) continue;
        UWasteCargoBarWidget* Bar = nullptr;
        if (UWasteCargoBarWidget** Found = ActiveCargoBars.Find(Type)) Bar = *Found;
        if (!Bar)
        {
            Bar = Cast<UWasteCargoBarWidget>(CreateWidget<UUserWidget>(this, BarClass));
            // A type whose bar could not be created stays out of Shown, so it counts towards the
            // "+" below.
            if (!Bar) continue;
            if (bHasHUDFont) Bar->ApplySharedFont(HUDFont);
            ActiveCargoBars.Add(Type, Bar);
        }
        Bar->SetCargoInfo(Type, TypeName(Type), Collection->GetCargoWeightForType(Type), Upgrades->GetWasteTypeCapacityKg(Type));
        Wanted.Add(Bar);
        Shown.Add(Type);
    }
    // Collected first because removing entries from the map while iterating over it would break
    // the iteration.
    TArray<EWasteType> Stale;
    for (const auto& Pair : ActiveCargoBars)
        if (!Shown.Contains(Pair.Key)) Stale.Add(Pair.Key);
    for (const EWasteType Type : Stale)
    {
        if (UWasteCargoBarWidget* Bar = ActiveCargoBars.FindRef(Type)) Bar->RemoveFromParent();
        ActiveCargoBars.Remove(Type);
    }

    // Counts carried types without a bar whether they are loaded or empty.
    if (MoreTypesIndicator && Shown.Num() < Carried.Num()) Wanted.Add(MoreTypesIndicator);
    // The bars already have their new figures from SetCargoInfo, so an unchanged list needs no new
    // layout.
    if (BarContainer->GetAllChildren() == Wanted) return;
    BarContainer->ClearChildren();
    for (UWidget* Child : Wanted)
    {
        UPanelSlot* Slot = BarContainer->AddChild(Child);
        // Clearing the container discards the old slots, so the indicator's alignment and padding
        // are set again each time it is added. A container that isn't a wrap box keeps its default
        // slot settings.
        if (Child == MoreTypesIndicator)
            if (UWrapBoxSlot* Wrap = Cast<UWrapBoxSlot>(Slot))
            {
                Wrap->SetVerticalAlignment(VAlign_Center);
                Wrap->SetPadding(FMargin(4.f, 0.f, 0.f, 0.f));
            }
    }
}

void USorvoCapacityPanelWidget::HandleSorvoAmountChanged(EWasteType WasteType, float NewWeightKg)
{
    const UCollectionComponent* Collection = CachedCollection.Get();
    const UTruckUpgradeComponent* Upgrades = CachedUpgrades.Get();
    if (!Collection || !Upgrades) return;
    // The weight is read from the component, as in Rebuild, and the event's own figure is not
    // used.
    const float Weight = Collection->GetCargoWeightForType(WasteType);
    if (UWasteCargoBarWidget* Bar = ActiveCargoBars.FindRef(WasteType))
    {
        // Records the type's rank when its bar goes from empty to loaded, which needs no rebuild
        // because the bar is already there.
        if (Weight > LoadedKg)
            SeenTypes.AddUnique(WasteType);
        else if (!HiddenLoadedTypes.IsEmpty())
        {
            // A hidden loaded type can take the freed place.
            Rebuild();
            return;
        }
        Bar->SetCargoInfo(WasteType, TypeName(WasteType), Weight, Upgrades->GetWasteTypeCapacityKg(WasteType));
        return;
    }
    // A newly loaded type may replace an empty bar: with 4 bars of which 3 are loaded, Rebuild
    // keeps those 3 and gives the new type the fourth place. If all 4 are loaded, it goes into
    // HiddenLoadedTypes instead.
    if (Weight > LoadedKg)
        Rebuild();
    else
        HiddenLoadedTypes.Remove(WasteType);
}

TArray<EWasteType> USorvoCapacityPanelWidget::GetShownTypes() const
{
    TArray<EWasteType> Types;
    if (!BarContainer) return Types;
    // The cast skips the "+" indicator, which shares the container with the bars.
    for (UWidget* Child : BarContainer->GetAllChildren())
        if (const UWasteCargoBarWidget* Bar = Cast<UWasteCargoBarWidget>(Child)) Types.Add(Bar->GetWasteType());
    return Types;
}

bool USorvoCapacityPanelWidget::IsMoreIndicatorShown() const
{
    return BarContainer && MoreTypesIndicator && BarContainer->HasChild(MoreTypesIndicator);
}
