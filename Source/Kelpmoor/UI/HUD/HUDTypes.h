#pragma once
// Enumerations shared by the HUD, its options and the map filters.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Reflection.h"

// Marker categories of the minimap; a category's bit in the user's hidden mask hides it.
KP_ENUM(EMinimapCategory, uint8, Objective, TruckYard, WasteCentre, Incinerator, Landfill, Ironworks, Factory, Export,
        Containers, Fuel, Services, Weighbridge, Restoration, CollectionPoints, Traffic, WasteArea, Buildings, Trees,
        Count)
// The settings file stores corners by name, so a saved corner keeps its meaning.
KP_ENUM(EMinimapCorner, uint8, TopRight, TopLeft, BottomLeft, BottomRight)
KP_ENUM(ERadioHUDPosition, uint8, LeftSide, RightSide, BottomLeft, BottomRight)
// What kind of job a wayfinding target belongs to, and what kind of place it is.
KP_ENUM(EWayfindingTargetKind, uint8, Haulage, Event, Load, Cleanup, Contract, Route)
KP_ENUM(EWayfindingPlaceKind, uint8, None, Bin, DropOff, Factory, Depot, Event)
// How much wayfinding help the player gets: world signs only, signs and on-screen markers, the arrow
// card (the default), or the arrow along the road with markers.
KP_ENUM(EWayfindingAssistance, uint8, SignageOnly, SignageAndMarkers, DirectionalArrow, FullNavigation)
