#include "Kelpmoor/Economy/MechanicWorkshop.h"

KP_IMPLEMENT_CLASS(AMechanicWorkshop)

AMechanicWorkshop::AMechanicWorkshop()
{
    GarageName = TEXT("Mechanic Workshop");
}
