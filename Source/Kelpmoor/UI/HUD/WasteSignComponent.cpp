#include "Kelpmoor/UI/HUD/WasteSignComponent.h"

#include "Kelpmoor/Collection/WasteTypeStyle.h"

KP_BEGIN_CLASS(UWasteSignComponent)
KP_PROPERTY(SignWasteType, Plain)
KP_PROPERTY(SignStatus, Plain)
KP_PROPERTY(bSignHidden, Plain)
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
    SetHiddenInGame(bHidden);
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
