#pragma once
// The text of a save slot: JSON {"SaveGameClass": "/Script/Kelpmoor.X", "Properties": {<reflected fields>}}.
// Two readers serve it and must agree: a one-pass reader for files as we write them, and the JSON tree,
// which decides whatever the first leaves open (a hand-edited file, a wrong-typed field).
#include "Engine/Core/String.h"
#include <string>
#include <string_view>

class USaveGame;

class FSaveGameText
{
public:
    static bool Write(USaveGame* SaveGameObject, std::string& OutText);
    // The saved object, or nullptr (with a warning naming Source) when the text is damaged, names an
    // unknown class or does not match it; never a half-filled object.
    static USaveGame* Read(std::string_view Text, const FString& Source);

    // The two readers on their own. ReadStreaming sets bOutRetry when it leaves the text to the tree.
    static USaveGame* ReadStreaming(std::string_view Text, const FString& Source, bool& bOutRetry);
    static USaveGame* ReadTree(std::string_view Text, const FString& Source);
};
