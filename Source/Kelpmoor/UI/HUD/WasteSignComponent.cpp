#include "Kelpmoor/UI/HUD/WasteSignComponent.h"

#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(UWasteSignComponent)
KP_PROPERTY(SignWasteType, Plain)
KP_PROPERTY(SignStatus, Plain)
KP_PROPERTY(bSignHidden, Plain)
KP_PROPERTY(bHardHidden, Plain)
KP_END_CLASS()

UWasteSignComponent::UWasteSignComponent()
{
    HorizontalAlignment = EHTA_Center;
    VerticalAlignment = EVRTA_TextBottom;
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
    SetHiddenInGame(true);
}

void UWasteSignComponent::SetSignHidden(bool bHidden)
{
    bSignHidden = bHidden;
    if (bHidden || bHardHidden)
    {
        DropSignParts();
        return;
    }
    SetHiddenInGame(false);
    if (bHasLines) LayOut();
}

void UWasteSignComponent::SetSignForBin(EWasteType WasteType, const FText& Title, float TextSize, int32 Status)
{
    SignWasteType = WasteType;
    TitleLine = Title;
    SignStatus = Status;
    WorldSize = TextSize;
    const FString TypeName = StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(WasteType)).ToString();
    const TCHAR* State = Status == 3 ? TEXT("Full") : Status == 2 ? TEXT("Ready") : TEXT("");
    FString Body = TypeName;
    if (*State)
    {
        Body += FString(TEXT("\n")) + State;
    }
    if (!Title.IsEmpty())
    {
        Body += FString(TEXT("\n")) + Title.ToString();
    }
    Text = FText::FromString(Body);
    TextRenderColor = GetColorForWasteType(WasteType).ToFColor(true);
}

void UWasteSignComponent::SetSignForDropOff(const TArray<EWasteType>& AcceptedTypes, const FText& Title,
                                            const FText& Line, float TextSize)
{
    FText Types;
    UWayfindingSettings::ElideTypeNames(Types, AcceptedTypes, 4);
    const FLinearColor Colour =
        AcceptedTypes.Num() == 1 ? GetColorForWasteType(AcceptedTypes[0]) : FLinearColor(1.f, 1.f, 1.f, 1.f);
    if (AcceptedTypes.Num() > 0) SignWasteType = AcceptedTypes[0];
    SetSignLines(Title, Types, Line, Colour, TextSize);
}

void UWasteSignComponent::SetSignLines(const FText& Title, const FText& SecondLine, const FText& ThirdLine,
                                       const FLinearColor& InBarColour, float TextSize)
{
    TitleLine = Title;
    SecondLineText = SecondLine;
    ThirdLineText = ThirdLine;
    BarColour = InBarColour;
    WorldSize = TextSize;
    bHasLines = true;
    if (!bSignHidden && !bHardHidden) LayOut();
}

void UWasteSignComponent::DropSignParts()
{
    Text = FText::GetEmpty();
    SetHiddenInGame(true);
}

void UWasteSignComponent::LayOut()
{
    FString Body = TitleLine.ToString();
    for (const FText* Part : {&SecondLineText, &ThirdLineText})
    {
        if (Part->IsEmpty()) continue;
        if (!Body.IsEmpty()) Body += TEXT("\n");
        Body += Part->ToString();
    }
    Text = FText::FromString(Body);
    TextRenderColor = BarColour.ToFColor(true);
    SetRelativeLocation(PlacementOffset);
    SetHiddenInGame(false);
}
