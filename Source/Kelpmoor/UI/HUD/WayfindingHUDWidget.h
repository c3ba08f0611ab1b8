#pragma once
// The guidance card on the right edge: a dark rounded panel with an accent bar, a dial whose arrow
// points to the current objective, an icon badge, and the objective's kind, title, detail, distance and
// a "NEARLY THERE" line. The wayfinding subsystem decides the objective; the card is hidden while there
// is none.
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class UBorder;
class UCanvasPanel;
class UCommonTextBlock;
class UImage;
class UTexture2D;
struct FWayfindingTarget;

// The objective as the card shows it.
struct FWayfindingArrowTarget
{
    // 3: a cleanup job.
    uint8 Kind = 0;
    // 1 waste icon, 2 container icon, 3 factory, 4 depot, 5 event, other: none.
    uint8 IconKind = 0;
    uint8 Place = 0;
    bool bHasWasteType = false;
    EWasteType WasteType = EWasteType::MixedWaste;
    FText Title;
    FText Detail;
    FLinearColor AccentColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    TWeakObjectPtr<UObject> Target;
};

class UWayfindingHUDWidget : public UUserWidget
{
    KP_CLASS(UWayfindingHUDWidget, UUserWidget)

public:
    UCanvasPanel* RootCanvas = nullptr;
    UBorder* ArrowPanel = nullptr;
    UBorder* AccentBar = nullptr;
    UCanvasPanel* ArrowCanvas = nullptr;
    UImage* DialRing = nullptr;
    UImage* ArrowBase = nullptr;
    UImage* ArrowGloss = nullptr;
    TArray<UImage*> ArrowBars;
    UBorder* IconBadge = nullptr;
    UImage* IconImage = nullptr;
    UCommonTextBlock* ArrowKind = nullptr;
    UCommonTextBlock* ArrowTitle = nullptr;
    UCommonTextBlock* ArrowDetail = nullptr;
    UCommonTextBlock* ArrowDistance = nullptr;
    UCommonTextBlock* ArrowNear = nullptr;
    UTexture2D* ArrowBaseTexture = nullptr;
    UTexture2D* ArrowGlossTexture = nullptr;
    TArray<TPair<UWidget*, UWidget*>> ScreenMarkers;
    FString TargetKey;
    FString LastDetailText;
    FString LastDistanceText;
    FLinearColor AccentColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float ArrowAngle = 0.f;
    bool bHasArrowAngle = false;
    int32 ArrowFrame = -1;
    float AnimTime = 0.f;
    float TimeSinceTargetChange = 10.f;

    // The textured arrow, or three plain bars when the textures are missing.
    void BuildArrowWidgets(UCanvasPanel* Canvas);
    // Colours, brushes, icon, kind and title for a new objective.
    void ApplyTarget(const FWayfindingArrowTarget& Target);
    void HideArrow();
    UImage* MakeArrowImage(UTexture2D* Texture, float Scale);
    UCommonTextBlock* MakeArrowText(int32 FontSize, const FLinearColor& Colour, bool bBold, bool bAutoWrap);
    // Cell Frame (0..63) of the 8 x 8 sprite sheets of the arrow and its gloss.
    void SetArrowFrame(int32 Frame);
    // "/Game/UI/Wayfinding/<Name>.<Name>", or null.
    static UTexture2D* LoadWayfindingTexture(const FString& Name);
    static FText GetKindLabel(const FWayfindingArrowTarget& Target);
    // A texture's size fitted into 36 px on its longer side (each side counted as at least 1 px).
    static FVector2D FitIconSize(int32 Width, int32 Height);
    // The card's view of a wayfinding target.
    static FWayfindingArrowTarget MakeArrowTarget(const FWayfindingTarget& Target);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    // The card for the first objective: identity, detail, distance, arrow angle and fade-in.
    void UpdateObjective(const FWayfindingTarget& Target, const FVector& GuideLocation, float DeltaTime);
};
