/*
 * Gives the workshop base a full-size building and a prompt, and makes the prompt show or hide on
 * request.
 */
#include "Kelpmoor/Economy/MechanicWorkshop.h"

KP_IMPLEMENT_CLASS(AMechanicWorkshop)

AMechanicWorkshop::AMechanicWorkshop()
{
    GarageName = TEXT("Mechanic Workshop");
    WorkshopMesh = CreateWorkshopMesh(this, 1.f);
    WorkshopPromptWidgetComponent = CreateWorkshopPrompt(this);
}

void AMechanicWorkshop::SetWorkshopPromptVisible(bool bVisible)
{
    ShowWorkshopPrompt(WorkshopPromptWidgetComponent, bVisible);
}
