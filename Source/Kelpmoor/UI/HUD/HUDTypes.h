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
// How the minimap's capture camera projects, and whether it takes the lit picture or flat base colours.
KP_ENUM(EMinimapCameraProjection, uint8, Orthographic, Perspective)
KP_ENUM(EMinimapCameraLook, uint8, Flat, Lit)
// A minimap marker: a large rounded square with its glyph, a disc with its glyph in bold, or a small dot.
enum class EMinimapMarkerShape : int32
{
    Badge = 0,
    Disc = 1,
    Dot = 2,
};
// The minimap's pulse pings: a golden bin near the vehicle, a new contract or event, an overflowing bin.
enum class EMinimapPingKind : uint8
{
    GoldenNearby = 0,
    NewJob = 1,
    Overflow = 2,
};
// The preset angles of a Shift Highlight photo.
KP_ENUM(EShiftHighlightShot, uint8, Hero, Side, Low, High, Rear, Count)
KP_ENUM(ERadioHUDPosition, uint8, LeftSide, RightSide, BottomLeft, BottomRight)
// What kind of job a wayfinding target belongs to, and what kind of place it is.
KP_ENUM(EWayfindingTargetKind, uint8, Haulage, Event, Load, Cleanup, Contract, Route)
KP_ENUM(EWayfindingPlaceKind, uint8, None, Bin, DropOff, Factory, Depot, Event)
// How much wayfinding help the player gets: world signs only, signs and on-screen markers, the arrow
// card (the default), or the arrow along the road with markers.
KP_ENUM(EWayfindingAssistance, uint8, SignageOnly, SignageAndMarkers, DirectionalArrow, FullNavigation)
