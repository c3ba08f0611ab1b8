#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"

KP_IMPLEMENT_CLASS(UKPSessionBrowserSubsystem)

void UKPSessionBrowserSubsystem::SetWatching(bool bWatching)
{
    if (bWatching)
    {
        if (++Watchers == 1)
        {
            RequestRefresh();
        }
    }
    else if (Watchers > 0)
    {
        --Watchers;
    }
}
