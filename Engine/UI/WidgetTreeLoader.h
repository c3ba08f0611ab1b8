#pragma once
// Builds a user widget's tree from the "WidgetTree" entry of its class file, and binds the widget's
// reflected widget fields to the widgets of the same name:
//   "WidgetTree": { "Name": "RootCanvas", "Class": "/Script/Kelpmoor.CanvasPanel",
//                   "Visibility": "HitTestInvisible", "RenderOpacity": 1,
//                   "Text": "Collecting", "Font": { "Size": 14, "Typeface": "Bold" }, "Color": [r, g, b, a],
//                   "ShadowOffset": [1, 1], "ShadowColor": [0, 0, 0, 0.8], "Justification": "Center",
//                   "Percent": 0, "FillColor": [..], "FillType": "BottomToTop",
//                   "WidthOverride": 26, "HeightOverride": 90, "WrapSize": 900, "Padding": [l, t, r, b],
//                   "Slot": { "Anchors": [minX, minY, maxX, maxY], "Alignment": [x, y], "Position": [x, y],
//                             "Size": [w, h], "AutoSize": true, "ZOrder": 0,
//                             "Padding": [l, t, r, b], "HAlign": "Center", "VAlign": "Bottom", "Fill": 1 },
//                   "Children": [ ... ] }
// Keys a widget or slot has no use for are skipped; a class that is not a widget skips that branch.
#include "Engine/Core/String.h"

#include <nlohmann/json_fwd.hpp>

class UUserWidget;
class UWidget;

class FWidgetTreeLoader
{
public:
    // Replaces Widget's tree with the one described; false when the description is not an object or
    // its root does not build.
    static bool BuildTree(UUserWidget* Widget, const nlohmann::ordered_json& Tree, const FString& Source);
    // Points every reflected widget field of Widget at the tree's widget of that name and class.
    static void BindWidgets(UUserWidget* Widget);
};
