#pragma once
// The guidance on screen: on the right edge a dark rounded card with an accent bar, a dial whose arrow
// points to the current objective, an icon badge, and the objective's kind, title, detail, distance and
// a "NEARLY THERE" line; over the world a small diamond with a three-line label on every target (or on
// the screen's edge in its direction). The wayfinding subsystem decides the targets and its assistance
// level what shows: signs only, markers, the arrow card, or both.
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class APawn;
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
    // What tipping there costs and pays, under the detail; empty for other objectives.
    FText CostLine;
    bool bCostPaysItsWay = true;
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
    // The visit's fee and pay, green when it pays its way, amber when it does not.
    UCommonTextBlock* ArrowCost = nullptr;
    UCommonTextBlock* ArrowDistance = nullptr;
    UCommonTextBlock* ArrowNear = nullptr;
    UTexture2D* ArrowBaseTexture = nullptr;
    UTexture2D* ArrowGlossTexture = nullptr;
    // The marker pool: a diamond and its label for each of the first targets.
    TArray<TPair<UBorder*, UCommonTextBlock*>> ScreenMarkers;
    // The label each marker shows, so that it is only written when it changes.
    TArray<FString> MarkerLabels;
    FString TargetKey;
    FString LastDetailText;
    FString LastCostText;
    bool bLastCostPays = true;
    FString LastDistanceText;
    FLinearColor AccentColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float ArrowAngle = 0.f;
    bool bHasArrowAngle = false;
    int32 ArrowFrame = -1;
    float AnimTime = 0.f;
    float TimeSinceTargetChange = 10.f;
    // How far the card stands below the middle of the right edge (negative: above) to keep clear of the
    // vehicle HUD's readouts and the minimap, and the time since that was last worked out.
    double CardOffsetY = 0.0;
    float SincePlaced = 10.f;

    // The textured arrow, or three plain bars when the textures are missing.
    void BuildArrowWidgets(UCanvasPanel* Canvas);
    // Colours, brushes, icon, kind and title for a new objective.
    void ApplyTarget(const FWayfindingArrowTarget& Target);
    void HideArrow();
    UImage* MakeArrowImage(UTexture2D* Texture, float Scale);
    UCommonTextBlock* MakeArrowText(int32 FontSize, const FLinearColor& Colour, bool bBold, bool bAutoWrap);
    // Cell Frame (0..63) of the 8 x 8 sprite sheets of the arrow and its gloss.
    void SetArrowFrame(int32 Frame);
    // "/Game/UI/Wayfinding/<Name>.<Name>", or null (quietly).
    static UTexture2D* LoadWayfindingIcon(const FString& Name);
    // What the card calls the target ("CONTAINER HAUL · DELIVER", "CLEANUP JOB", ...); empty for an
    // unknown kind.
    static FText GetKindLabel(const FWayfindingTarget& Target);
    static FText GetKindLabel(const FWayfindingArrowTarget& Target);
    // How many markers a pool of MaxMarkers holds: 1 to 12.
    static int32 GetMarkerPoolSize(int32 MaxMarkers);
    // Where a marker of a target that is off screen (or within Inset of its edge) sits: on the edge of a
    // Size screen, Inset in, in the direction RelativeYaw (degrees from straight ahead, clockwise).
    static FVector2D GetEdgeMarkerPosition(float RelativeYaw, const FVector2D& Size, float Inset = 70.f);
    // The sprite sheet's cell for an arrow angle (degrees, 0 straight up, clockwise) and what is left to
    // turn the cell's picture by, within half a cell (5.625 degrees a cell).
    static int32 GetArrowFrameForAngle(float Angle, float& OutRemainingAngle);
    // A texture's size fitted into 36 px on its longer side (each side counted as at least 1 px).
    static FVector2D FitIconSize(int32 Width, int32 Height);
    // The title's font size: the largest of 16, 14 and 12 at which the title, wrapped at Width, leaves no
    // line holding a single word (12 when none does; 16 for a one-word title).
    static int32 GetTitleFontSize(const FString& Title, const FSlateFontInfo& Font, float Width);
    // The width the title and the lines under it wrap at.
    static constexpr float TextColumnWidth = 208.f;
    // The card's view of a wayfinding target.
    static FWayfindingArrowTarget MakeArrowTarget(const FWayfindingTarget& Target);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    // The card for the first objective: identity, detail, distance, arrow angle and fade-in.
    void UpdateObjective(const FWayfindingTarget& Target, const FVector& GuideLocation, float DeltaTime);
    // A marker over each of the first targets, in the pool's order.
    void UpdateMarkers(const TArray<FWayfindingTarget>& Targets, const APawn* Pawn);
    void CollapseMarkers();
    // The card without its markers.
    void CollapseCard();
    // The yaw the player looks along: the camera's, else the pawn's, else 0.
    double GetViewYaw(const APawn* Pawn) const;
    // A few times a second (and just after a new target) moves the card up or down the right edge by the
    // least that clears the vehicle HUD and the minimap.
    void PlaceCard(const FGeometry& MyGeometry, float DeltaTime);

public:
    // The least vertical shift of a card at Card (local space) that keeps it Gap clear of every obstacle
    // beside it and Gap inside a screen of height ScreenHeight; 0 when it is clear or nothing fits.
    static double FindCardShift(const FBox2D& Card, const TArray<FBox2D>& Obstacles, double ScreenHeight, double Gap = 8.0);
};
