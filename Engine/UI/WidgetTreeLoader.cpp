/*
 * Turns a JSON description into a live widget tree. BuildTree hands the root entry to BuildWidget,
 * which creates the widget, applies its own keys through ApplyWidget, then recurses into Children
 * and applies each child's Slot once the panel has made one. Values are checked for presence
 * first, so a missing key leaves the setting it would change as it was. Once the root is in place,
 * BindWidgets points the user widget's reflected fields at the widgets with matching names.
 */
#include "Engine/UI/WidgetTreeLoader.h"

#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Object/Class.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/AlignedSlot.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/ContentWidget.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/RadialSlider.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/Border.h"

#include <nlohmann/json.hpp>

using FJson = FContentJson::FJson;

namespace
{
// Succeeds only for an array of exactly Count numbers. The elements are all checked before the
// first is written, so on false Out is untouched, which lets a caller try one length and then
// another.
bool ReadFloats(const FJson& Owner, const char* Key, int32 Count, float* Out)
{
    if (!Owner.contains(Key) || !Owner[Key].is_array() || int32(Owner[Key].size()) != Count) return false;
    for (int32 I = 0; I < Count; ++I)
        if (!Owner[Key][I].is_number()) return false;
    for (int32 I = 0; I < Count; ++I) Out[I] = Owner[Key][I].get<float>();
    return true;
}

bool ReadVector2D(const FJson& Owner, const char* Key, FVector2D& Out)
{
    float V[2];
    if (!ReadFloats(Owner, Key, 2, V)) return false;
    Out = FVector2D(V[0], V[1]);
    return true;
}

// Takes either four numbers or a single one: [1, 2, 3, 4] fills the margin in that order, and a
// plain 4 goes to the one-value constructor. An array of two fails both tests and Out keeps its
// value.
bool ReadMargin(const FJson& Owner, const char* Key, FMargin& Out)
{
    float V[4];
    if (ReadFloats(Owner, Key, 4, V))
    {
        Out = FMargin(V[0], V[1], V[2], V[3]);
        return true;
    }
    if (Owner.contains(Key) && Owner[Key].is_number())
    {
        Out = FMargin(Owner[Key].get<float>());
        return true;
    }
    return false;
}

// True means only that the key is there, not that its value was a good colour. Out goes in as the
// second argument of FContentJson::ReadColor, so callers that have a current colour load it into
// Out first.
bool ReadColor(const FJson& Owner, const char* Key, FLinearColor& Out)
{
    if (!Owner.contains(Key)) return false;
    Out = FContentJson::ReadColor(Owner[Key], Out);
    return true;
}

// A missing or unknown name gives Default; ApplyWidget passes the present visibility, so such an
// entry changes nothing.
ESlateVisibility ReadVisibility(const FString& Name, ESlateVisibility Default)
{
    if (Name == TEXT("Visible")) return ESlateVisibility::Visible;
    if (Name == TEXT("Collapsed")) return ESlateVisibility::Collapsed;
    if (Name == TEXT("Hidden")) return ESlateVisibility::Hidden;
    if (Name == TEXT("HitTestInvisible")) return ESlateVisibility::HitTestInvisible;
    if (Name == TEXT("SelfHitTestInvisible")) return ESlateVisibility::SelfHitTestInvisible;
    return Default;
}

// The type tests are separate ifs, not a chain, so a slot that passes more than one gets each
// group of keys.
void ApplySlot(UPanelSlot* Slot, const FJson& Entry)
{
    if (!Slot || !Entry.is_object()) return;
    if (UCanvasPanelSlot* Canvas = Cast<UCanvasPanelSlot>(Slot))
    {
        float A[4];
        if (ReadFloats(Entry, "Anchors", 4, A)) Canvas->SetAnchors(FAnchors(A[0], A[1], A[2], A[3]));
        else if (ReadFloats(Entry, "Anchors", 2, A)) Canvas->SetAnchors(FAnchors(A[0], A[1]));
        FVector2D V;
        if (ReadVector2D(Entry, "Alignment", V)) Canvas->SetAlignment(V);
        if (ReadVector2D(Entry, "Position", V)) Canvas->SetPosition(V);
        if (ReadVector2D(Entry, "Size", V)) Canvas->SetSize(V);
        if (Entry.contains("AutoSize") && Entry["AutoSize"].is_boolean()) Canvas->SetAutoSize(Entry["AutoSize"].get<bool>());
        if (Entry.contains("ZOrder") && Entry["ZOrder"].is_number_integer()) Canvas->SetZOrder(Entry["ZOrder"].get<int32>());
    }
    if (UAlignedSlot* Aligned = Cast<UAlignedSlot>(Slot))
    {
        FMargin Padding;
        if (ReadMargin(Entry, "Padding", Padding)) Aligned->SetPadding(Padding);
        const FString H = FContentJson::ReadString(Entry, "HAlign");
        if (H == TEXT("Left")) Aligned->SetHorizontalAlignment(HAlign_Left);
        else if (H == TEXT("Center")) Aligned->SetHorizontalAlignment(HAlign_Center);
        else if (H == TEXT("Right")) Aligned->SetHorizontalAlignment(HAlign_Right);
        else if (H == TEXT("Fill")) Aligned->SetHorizontalAlignment(HAlign_Fill);
        const FString Vt = FContentJson::ReadString(Entry, "VAlign");
        if (Vt == TEXT("Top")) Aligned->SetVerticalAlignment(VAlign_Top);
        else if (Vt == TEXT("Center")) Aligned->SetVerticalAlignment(VAlign_Center);
        else if (Vt == TEXT("Bottom")) Aligned->SetVerticalAlignment(VAlign_Bottom);
        else if (Vt == TEXT("Fill")) Aligned->SetVerticalAlignment(VAlign_Fill);
    }
    if (Entry.contains("Fill") && Entry["Fill"].is_number())
    {
        const FSlateChildSize Size(ESlateSizeRule::Fill, Entry["Fill"].get<float>());
        if (UHorizontalBoxSlot* H = Cast<UHorizontalBoxSlot>(Slot)) H->SetSize(Size);
        if (UVerticalBoxSlot* V = Cast<UVerticalBoxSlot>(Slot)) V->SetSize(Size);
    }
}

// Widget must not be null and Entry must be an object, both of which BuildWidget has checked by
// then. Some keys are read by what the widget is: Color serves text and images, and Padding here
// is a border's own, apart from the Padding inside Slot.
void ApplyWidget(UWidget* Widget, const FJson& Entry)
{
    Widget->SetVisibility(ReadVisibility(FContentJson::ReadString(Entry, "Visibility"), Widget->GetVisibility()));
    if (Entry.contains("RenderOpacity") && Entry["RenderOpacity"].is_number()) Widget->SetRenderOpacity(Entry["RenderOpacity"].get<float>());
    if (UTextBlock* Text = Cast<UTextBlock>(Widget))
    {
        if (Entry.contains("Text") && Entry["Text"].is_string()) Text->SetText(FText::FromString(FContentJson::ReadString(Entry, "Text")));
        if (Entry.contains("Font") && Entry["Font"].is_object())
        {
            // Works on a copy of the current font, so giving only Size keeps the typeface, and the
            // reverse.
            FSlateFontInfo Font = Text->GetFont();
            const FJson& F = Entry["Font"];
            if (F.contains("Size") && F["Size"].is_number()) Font.Size = F["Size"].get<float>();
            const FString Typeface = FContentJson::ReadString(F, "Typeface");
            if (!Typeface.IsEmpty()) Font.TypefaceFontName = FName(*Typeface);
            Text->SetFont(Font);
        }
        FLinearColor Color = Text->ColorAndOpacity.GetSpecifiedColor();
        if (ReadColor(Entry, "Color", Color)) Text->SetColorAndOpacity(FSlateColor(Color));
        FVector2D Offset;
        if (ReadVector2D(Entry, "ShadowOffset", Offset)) Text->SetShadowOffset(Offset);
        FLinearColor Shadow = Text->ShadowColorAndOpacity;
        if (ReadColor(Entry, "ShadowColor", Shadow)) Text->SetShadowColorAndOpacity(Shadow);
        const FString Justify = FContentJson::ReadString(Entry, "Justification");
        if (Justify == TEXT("Center")) Text->SetJustification(ETextJustify::Center);
        else if (Justify == TEXT("Right")) Text->SetJustification(ETextJustify::Right);
        else if (Justify == TEXT("Left")) Text->SetJustification(ETextJustify::Left);
    }
    if (UProgressBar* Bar = Cast<UProgressBar>(Widget))
    {
        if (Entry.contains("Percent") && Entry["Percent"].is_number()) Bar->SetPercent(Entry["Percent"].get<float>());
        FLinearColor Fill = Bar->FillColorAndOpacity;
        if (ReadColor(Entry, "FillColor", Fill)) Bar->SetFillColorAndOpacity(Fill);
        FLinearColor Background;
        if (ReadColor(Entry, "BackgroundColor", Background)) Bar->WidgetStyle.BackgroundImage.TintColor = FSlateColor(Background);
        const FString Type = FContentJson::ReadString(Entry, "FillType");
        if (Type == TEXT("BottomToTop")) Bar->SetBarFillType(EProgressBarFillType::BottomToTop);
        else if (Type == TEXT("TopToBottom")) Bar->SetBarFillType(EProgressBarFillType::TopToBottom);
        else if (Type == TEXT("RightToLeft")) Bar->SetBarFillType(EProgressBarFillType::RightToLeft);
        FVector2D Size;
        if (ReadVector2D(Entry, "BarSize", Size))
        {
            Bar->WidgetStyle.BackgroundImage.ImageSize = Size;
            Bar->WidgetStyle.FillImage.ImageSize = Size;
        }
    }
    if (URadialSlider* Dial = Cast<URadialSlider>(Widget))
    {
        if (Entry.contains("Value") && Entry["Value"].is_number()) Dial->SetValue(Entry["Value"].get<float>());
        // Set for each dial built here, with or without a Value key, and no key turns it off.
        Dial->Locked = true;
        FLinearColor Bar = Dial->SliderBarColor;
        if (ReadColor(Entry, "BarColor", Bar)) Dial->SliderBarColor = Bar;
    }
    if (USizeBox* Box = Cast<USizeBox>(Widget))
    {
        if (Entry.contains("WidthOverride") && Entry["WidthOverride"].is_number()) Box->SetWidthOverride(Entry["WidthOverride"].get<float>());
        if (Entry.contains("HeightOverride") && Entry["HeightOverride"].is_number()) Box->SetHeightOverride(Entry["HeightOverride"].get<float>());
    }
    if (UWrapBox* Wrap = Cast<UWrapBox>(Widget); Wrap && Entry.contains("WrapSize") && Entry["WrapSize"].is_number())
    {
        // The size alone would do nothing: UWrapBox reads WrapSize only while bExplicitWrapSize is
        // set, and otherwise wraps at its arranged width.
        Wrap->SetWrapSize(Entry["WrapSize"].get<float>());
        Wrap->SetExplicitWrapSize(true);
    }
    if (UBorder* Border = Cast<UBorder>(Widget))
    {
        FLinearColor Brush;
        if (ReadColor(Entry, "BrushColor", Brush)) Border->SetBrush(MakeColorBrush(Brush));
        FMargin Padding;
        if (ReadMargin(Entry, "Padding", Padding)) Border->SetPadding(Padding);
    }
    if (UImage* Image = Cast<UImage>(Widget))
    {
        FVector2D Size;
        if (ReadVector2D(Entry, "ImageSize", Size)) Image->SetDesiredSizeOverride(Size);
        FLinearColor Color = Image->ColorAndOpacity;
        if (ReadColor(Entry, "Color", Color)) Image->SetColorAndOpacity(Color);
    }
}

// Builds one entry and everything beneath it, depth first, so a child comes back with its own
// subtree complete before it is added to its parent. Null means the entry was left out; the loop
// below then goes on to its siblings, so one bad class costs only its branch. Source is used for
// nothing but the log lines.
UWidget* BuildWidget(UWidgetTree* Tree, const FJson& Entry, const FString& Source, int32 Depth)
{
    // The root is depth 0, so 65 levels can be built; anything deeper is dropped without a log
    // line.
    if (!Entry.is_object() || Depth > 64) return nullptr;
    const FString Name = FContentJson::ReadString(Entry, "Name");
    const FString ClassPath = FContentJson::ReadString(Entry, "Class");
    UClass* Class = ClassPath.IsEmpty() ? nullptr : StaticLoadClass(UWidget::StaticClass(), nullptr, *ClassPath);
    if (!Class || Class->IsAbstract())
    {
        UE_LOG(LogEngine, Warning, TEXT("%s: widget '%s' of class %s skipped"), *Source, *Name, *ClassPath);
        return nullptr;
    }
    UWidget* Widget = Tree->ConstructWidgetOfClass(Class, Name.IsEmpty() ? NAME_None : FName(*Name));
    if (!Widget) return nullptr;
    // Comes after construction, which for a user widget has already run Initialize, so the entry's
    // values override what that set.
    ApplyWidget(Widget, Entry);
    if (Entry.contains("Children") && Entry["Children"].is_array())
    {
        UPanelWidget* Panel = Cast<UPanelWidget>(Widget);
        for (const FJson& ChildEntry : Entry["Children"])
        {
            // Tested inside the loop so that an empty Children list gives no warning, and the
            // break keeps it to one for a full list.
            if (!Panel)
            {
                UE_LOG(LogEngine, Warning, TEXT("%s: '%s' holds no children"), *Source, *Name);
                break;
            }
            UWidget* Child = BuildWidget(Tree, ChildEntry, Source, Depth + 1);
            if (!Child) continue;
            UPanelSlot* Slot = Panel->AddChild(Child);
            // The slot exists only after AddChild, so it is set up here. The root never passes
            // through this loop, so a Slot key on it is not read.
            if (Slot && ChildEntry.contains("Slot")) ApplySlot(Slot, ChildEntry["Slot"]);
        }
    }
    return Widget;
}
} // namespace

bool FWidgetTreeLoader::BuildTree(UUserWidget* Widget, const FJson& Tree, const FString& Source)
{
    if (!Widget || !Tree.is_object()) return false;
    if (!Widget->WidgetTree) Widget->WidgetTree = NewObject<UWidgetTree>(Widget, FName(TEXT("WidgetTree")));
    UWidget* Root = BuildWidget(Widget->WidgetTree, Tree, Source, 0);
    if (!Root) return false;
    // Set only once the root has been built, so a failed build leaves the old root and bindings.
    // It must come before BindWidgets, whose name search starts from RootWidget.
    Widget->WidgetTree->RootWidget = Root;
    BindWidgets(Widget);
    return true;
}

void FWidgetTreeLoader::BindWidgets(UUserWidget* Widget)
{
    if (!Widget || !Widget->WidgetTree) return;
    for (const FProperty* Property : Widget->GetClass()->GetProperties())
    {
        const FPropType* Type = Property->GetType();
        if (Type->Type != EPropType::Object || !Type->SetObject || !Type->TargetClass) continue;
        UClass* Target = Type->TargetClass();
        if (!Target || !Target->IsChildOf(UWidget::StaticClass())) continue;
        // The field's own name is the key: a field named Title gets the widget named Title. With
        // no match the field keeps its value.
        UWidget* Found = Widget->WidgetTree->FindWidget(Property->GetFName());
        if (Found) Type->SetObject(Property->ContainerPtrToValuePtr(Widget), Found);
    }
}
