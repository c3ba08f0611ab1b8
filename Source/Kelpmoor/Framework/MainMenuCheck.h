#pragma once
// Whether a world is the main-menu level; saving and the clocks stand still there.
class UWorld;

// True when the world's map (without a play-in-editor prefix) is the front end's main-menu level,
// ignoring case; false for a null world.
bool IsInMainMenu(const UWorld* World);
