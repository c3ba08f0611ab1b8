/*
 * Holds the class implementation macro for the socket; its transform getter is inline.
 */
#include "Engine/Render/StaticMeshSocket.h"

KP_IMPLEMENT_CLASS(UStaticMeshSocket)
