// Kelpmoor: the game executable. Everything it does lives in the engine loop.
#include "Engine/Core/CommandLine.h"
#include "Engine/Launch/EngineLoop.h"
#include "Kelpmoor/Coop/KPDedicatedServerSubsystem.h"
#if KP_WITH_WINDOW
#include "Engine/Window/SdlWindowBackend.h"
#endif

int main(int argc, char** argv)
{
#if KP_WITH_WINDOW
    FEngineLoop::SetWindowBackendFactory([]() -> TUniquePtr<IWindowBackend> { return MakeUnique<FSdlWindowBackend>(); });
#endif
    FEngineLoop::SetStartFailureHandler([](int32 ExitCode) { UKPDedicatedServerSubsystem::NoteFailedStart(FCommandLine::Get(), ExitCode); });
    FEngineLoop EngineLoop;
    return EngineLoop.Run(argc, argv);
}
