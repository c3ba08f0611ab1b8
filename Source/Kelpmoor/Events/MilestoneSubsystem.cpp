#include "Kelpmoor/Events/MilestoneSubsystem.h"

KP_IMPLEMENT_CLASS(UMilestoneSubsystem)
