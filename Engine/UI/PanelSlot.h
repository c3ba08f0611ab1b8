#pragma once
// UPanelSlot: what a panel keeps about one child (where and how it is laid out).
#include "Engine/Object/Object.h"

class UPanelWidget;
class UWidget;

class UPanelSlot : public UObject
{
    KP_CLASS(UPanelSlot, UObject)

public:
    UPanelWidget* Parent = nullptr;
    UWidget* Content = nullptr;

    UWidget* GetContent() const { return Content; }
    UPanelWidget* GetParent() const { return Parent; }
    virtual void SynchronizeProperties() {}
};
