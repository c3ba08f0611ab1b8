#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/PremiumStoreProvider.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#define LOCTEXT_NAMESPACE "PremiumShop"

KP_BEGIN_CLASS(UPremiumShopWidget)
KP_PROPERTY(CurrentTab, Plain)
KP_PROPERTY(LastMessage, Plain)
KP_END_CLASS()

namespace
{
FString PremiumShopScreenCurrency()
{
    return GetDefault<UPremiumShopSettings>()->CurrencyName.ToString();
}
} // namespace

FText UPremiumShopWidget::GetScreenTitle() const
{
    return FText::Format(LOCTEXT("Title", "{0} SHOP"), FText::FromString(PremiumShopScreenCurrency().ToUpper()));
}

void UPremiumShopWidget::NativeOnActivated()
{
    if (UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this))
        Shop->OnShopChanged.AddUniqueDynamic(this, &UPremiumShopWidget::HandleShopChanged);
    if (UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this))
        Wallet->OnLidsChanged.AddUniqueDynamic(this, &UPremiumShopWidget::HandleLidsChanged);
    Super::NativeOnActivated();
}

void UPremiumShopWidget::HandleShopChanged()
{
    if (IsActivated())
        Refresh();
}

void UPremiumShopWidget::HandleLidsChanged(int32, int32, const FString&)
{
    HandleShopChanged();
}

void UPremiumShopWidget::SelectTab(EShopItemCategory Tab)
{
    CurrentTab = Tab;
    Refresh();
}

TArray<FName> UPremiumShopWidget::GetTabItems() const
{
    TArray<FName> Items;
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    if (!Shop)
        return Items;
    for (const FName& Id : Shop->GetCatalogItems())
    {
        const FShopItemRow* Row = Shop->FindItem(Id);
        if (Row && Row->Category == CurrentTab)
            Items.Add(Id);
    }
    return Items;
}

FText UPremiumShopWidget::GetPurchaseQuestion(FName ItemId) const
{
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Row)
        return FText::GetEmpty();
    return FText::FromString(FString::Printf(TEXT("Buy %s for %d %s?"), *Row->DisplayName.ToString(),
                                             Shop->GetPriceForItem(ItemId), *PremiumShopScreenCurrency()));
}

void UPremiumShopWidget::BuildRows()
{
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
    AddPair(FText::FromString(PremiumShopScreenCurrency()), FText::AsNumber(Wallet ? Wallet->GetBalance() : 0), HeadingColor);
    const IPremiumStoreProvider* Store = Shop ? Shop->GetStoreProvider() : nullptr;
    if (!Store || !Store->IsStoreAvailable())
        AddLine(FText::Format(LOCTEXT("EarnHint", "Earn {0} from day grades, golden bins, milestones and new regions."),
                              FText::FromString(PremiumShopScreenCurrency())),
                MutedColor);
    if (!LastMessage.IsEmpty())
        AddLine(FText::FromString(LastMessage), GoodColor);
    AddTabRow();
    const TArray<FName> Items = GetTabItems();
    if (Items.IsEmpty())
    {
        const bool bBroken = Shop && !Shop->CatalogIssues.IsEmpty();
        AddLine(bBroken ? LOCTEXT("DataMissing", "Shop data missing -- see the log.")
                        : LOCTEXT("Empty", "Nothing here yet."),
                MutedColor);
        return;
    }
    for (const FName& Id : Items)
        AddItemTile(Id);
}

void UPremiumShopWidget::AddTabRow()
{
    if (!WidgetTree)
        return;
    UHorizontalBox* Tabs = WidgetTree->ConstructWidget<UHorizontalBox>();
    const UEnum* Categories = StaticEnum<EShopItemCategory>();
    for (int32 Index = 0; Index < Categories->NumEnums(); ++Index)
    {
        const EShopItemCategory Tab = static_cast<EShopItemCategory>(Categories->GetValueByIndex(Index));
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(
            USorvoMenuButton::StaticClass(), FName(*FString::Printf(TEXT("Tab_%s"), *Categories->GetNameStringByIndex(Index))));
        // The tab's words, not the enumerator ("Card Pack", not "CardPack").
        const FString Label = FName::NameToDisplayString(Categories->GetNameStringByIndex(Index), false);
        Button->SetLabel(FText::FromString(Tab == CurrentTab ? FString::Printf(TEXT("[%s]"), *Label) : Label));
        Button->OnClicked().AddWeakLambda(this, [this, Tab] { SelectTab(Tab); });
        UHorizontalBoxSlot* Slot = Tabs->AddChildToHorizontalBox(Button);
        Slot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    }
    AddRowWidget(Tabs);
}

void UPremiumShopWidget::AddItemTile(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Row || !WidgetTree)
        return;
    FString StateText;
    const EShopItemState State = Shop->GetItemOwnership(ItemId, StateText);
    AddHeading(Row->DisplayName);
    const FString Price = FString::Printf(TEXT("%d %s"), Shop->GetPriceForItem(ItemId), *PremiumShopScreenCurrency());
    const FLinearColor StateColor = State == EShopItemState::Available ? GoodColor
                                    : State == EShopItemState::Owned   ? HeadingColor
                                    : State == EShopItemState::Reclaim ? GoodColor
                                                                       : WarnColor;
    AddPair(FText::FromString(Price), FText::FromString(StateText.IsEmpty() ? FString(TEXT("Available")) : StateText),
            StateColor);
    if (!Row->Description.IsEmpty())
        AddLine(Row->Description, MutedColor);
    for (const FText& Line : Shop->DescribeItem(ItemId))
        AddLine(Line);

    FText Action;
    if (State == EShopItemState::Available)
        Action = LOCTEXT("Buy", "Buy");
    else if (State == EShopItemState::Reclaim)
        Action = LOCTEXT("TakeOut", "Take out");
    else if (State == EShopItemState::Owned && Row->GrantType == EShopGrantType::Cosmetic)
    {
        const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
        const FPremiumCosmeticRow* Cosmetic =
            Shop->Cosmetics ? Shop->Cosmetics->FindRow<FPremiumCosmeticRow>(Row->GrantTargetId, TEXT("Premium shop"), false)
                            : nullptr;
        const bool bEquipped = Wallet && Cosmetic && Wallet->GetEquippedCosmetic(Cosmetic->VehicleType) == Row->GrantTargetId;
        Action = bEquipped ? LOCTEXT("Remove", "Remove livery") : LOCTEXT("Equip", "Equip");
    }
    if (Action.IsEmpty())
        return;
    AddButtonRow(FName(*FString::Printf(TEXT("Action_%s"), *ItemId.ToString())), Action,
                 [this, ItemId] { HandleItemAction(ItemId); });
}

void UPremiumShopWidget::HandleItemAction(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Row)
        return;
    FString Text;
    const EShopItemState State = Shop->GetItemOwnership(ItemId, Text);
    if (State == EShopItemState::Reclaim)
    {
        Shop->ReclaimVehicle(ItemId, LastMessage);
        Refresh();
        return;
    }
    if (State == EShopItemState::Owned && Row->GrantType == EShopGrantType::Cosmetic)
    {
        const FPremiumCosmeticRow* Cosmetic =
            Shop->Cosmetics ? Shop->Cosmetics->FindRow<FPremiumCosmeticRow>(Row->GrantTargetId, TEXT("Premium shop"), false)
                            : nullptr;
        const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
        if (Cosmetic && Wallet)
        {
            const bool bEquipped = Wallet->GetEquippedCosmetic(Cosmetic->VehicleType) == Row->GrantTargetId;
            Shop->EquipLivery(Cosmetic->VehicleType, bEquipped ? NAME_None : Row->GrantTargetId, LastMessage);
        }
        Refresh();
        return;
    }
    if (State != EShopItemState::Available)
    {
        LastMessage = Text;
        Refresh();
        return;
    }
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    if (!Modal)
    {
        ConfirmPurchase(ItemId);
        return;
    }
    Modal->Configure(GetPurchaseQuestion(ItemId),
                     FConfirmModalAction::CreateWeakLambda(this, [this, ItemId] { ConfirmPurchase(ItemId); }));
}

bool UPremiumShopWidget::ConfirmPurchase(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const bool bBought = Shop && Shop->PurchaseItem(ItemId, LastMessage);
    Refresh();
    return bBought;
}

#undef LOCTEXT_NAMESPACE
