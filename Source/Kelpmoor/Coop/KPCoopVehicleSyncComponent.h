#pragma once
// Co-operative play's link of one truck. The driver's machine simulates the truck and sends its state to
// the host twenty times a second; the host checks every state against the speed and jump limits, accepts
// it (and replicates it to everyone else) or sends the driver back to the last good position; every other
// machine shows the truck by smoothing between the states it receives, and drives its suspension visuals
// and wheels from them. A recovery of the truck on the driver's own machine marks the next state sent.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/RemoteCall.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UPrimitiveComponent;
class UKPCoopSettings;

// A truck state travels with its location and velocity to a tenth of a centimetre.
template <>
struct TNetSerializer<FKPTruckSnapshot>
{
    static void Write(FNetWriter& Writer, const FKPTruckSnapshot& Value)
    {
        NetQuantize::WriteVector(Writer, Value.Location, 10.0);
        NetQuantize::WriteRotator(Writer, Value.Rotation);
        NetQuantize::WriteVector(Writer, Value.Velocity, 10.0);
        Writer.WriteFloat(Value.ServerTime);
        Writer.WriteInt(Value.Steer);
        TNetSerializer<TArray<uint8>>::Write(Writer, Value.Wheels);
    }
    static bool Read(FNetReader& Reader, FKPTruckSnapshot& Value)
    {
        int64 Steer = 0;
        if (!NetQuantize::ReadVector(Reader, Value.Location, 10.0) || !NetQuantize::ReadRotator(Reader, Value.Rotation) ||
            !NetQuantize::ReadVector(Reader, Value.Velocity, 10.0) || !Reader.ReadFloat(Value.ServerTime) ||
            !Reader.ReadInt(Steer) || Steer < -128 || Steer > 127)
            return Reader.SetError(), false;
        Value.Steer = static_cast<int8>(Steer);
        return TNetSerializer<TArray<uint8>>::Read(Reader, Value.Wheels);
    }
};

// What the host makes of a state a driver sent.
enum class EKPTruckStateVerdict : uint8
{
    Accept,
    AcceptRecovery,
    RejectTooFast,
    RejectTeleport,
    RejectTimeTravel
};

class UKPCoopVehicleSyncComponent : public UActorComponent
{
    KP_CLASS(UKPCoopVehicleSyncComponent, UActorComponent)

public:
    // States kept for smoothing, and the most wheels a state may carry.
    static constexpr int32 BufferCapacity = 8;
    static constexpr int32 MaxWheels = 12;
    // Longest extrapolation past the newest state, s.
    static constexpr float MaxExtrapolationSeconds = 0.25f;
    // Moves shorter than this do not count as the driver being active, cm.
    static constexpr double ActivityDistanceCm = 100.0;

    UKPCoopVehicleSyncComponent();

    // The truck's accepted state, replicated to everyone but its driver.
    FKPTruckSnapshot Replicated;
    void OnRep_Replicated();

    // Driver to host: the truck's state (unreliable; the next one supersedes a lost one).
    KP_RPC(ServerSendState)
    void ServerSendState_Implementation(FVector_NetQuantize10 Location, FRotator Rotation, FVector_NetQuantize10 Velocity,
                                        float ClientTime, bool bRecovery, int8 Steer, TArray<uint8> Wheels);
    // Host to driver after a refused state: back to the last good position.
    KP_RPC(ClientCorrect)
    void ClientCorrect_Implementation(FVector_NetQuantize10 Location, FRotator Rotation);
    // Host to driver after the host placed the truck.
    KP_RPC(ClientTeleport)
    void ClientTeleport_Implementation(FVector_NetQuantize10 Location, FRotator Rotation);
    // Host only: places the truck (spawn and respawn) and makes that its accepted state everywhere.
    void ServerTeleport(const FVector& Location, const FRotator& Rotation);

    // Set by the vehicle's recovery when it moves the truck itself: the next state sent carries it.
    void MarkTeleported() { bRecoveryPending = true; }
    bool IsTeleportMarked() const { return bRecoveryPending; }
    // Reads and clears the mark (the state that carries it).
    bool ConsumeTeleportMark();

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // The host's verdict on a state ClientTime that puts the truck at Location, given what it accepted
    // before. LastClientTime below 0: no client time recorded.
    struct FVerdictInput
    {
        bool bHasAccepted = false;
        FVector LastLocation = FVector(0.0, 0.0, 0.0);
        double LastServerTime = 0.0;
        double LastClientTime = -1.0;
        double LastRecoveryTime = -1000.0;
        FVector CurrentLocation = FVector(0.0, 0.0, 0.0);
    };
    static EKPTruckStateVerdict JudgeState(const FVerdictInput& Known, double Now, const FVector& Location, double ClientTime,
                                           bool bRecovery, const UKPCoopSettings& Settings);
    // The wire forms of the steering input (-1..1) and of one wheel's contact.
    static int8 EncodeSteer(float SteeringInput);
    static uint8 EncodeWheel(bool bGrounded, float CompressionCm);

    // Adds a state to the smoothing buffer (drops late ones; a much older one restarts the buffer).
    void PushSnapshot(const FKPTruckSnapshot& Snapshot);
    void ClearBuffer() { BufferCount = 0; }
    int32 GetBufferCount() const { return BufferCount; }
    const FKPTruckSnapshot& GetBufferEntry(int32 Index) const { return Buffer[Index]; }
    // The state to show at RenderTime from the buffer (false when it is empty).
    bool SampleBuffer(double RenderTime, FKPTruckSnapshot& Out) const;

    // "Coop.Trucks": one line per truck of the session as this machine has it.
    static void ConsoleListTrucks(UWorld* World);
    FString GetStatusLine() const;

    bool IsLocalMode() const { return bLocalMode; }
    bool IsModeKnown() const { return bModeKnown; }
    bool HasAcceptedState() const { return bHasAccepted; }
    const FKPTruckSnapshot& GetLastAccepted() const { return LastAccepted; }
    int32 GetAcceptedStates() const { return AcceptedStates; }
    int32 GetRejectedStates() const { return RejectedStates; }
    int32 GetCorrectionsReceived() const { return CorrectionsReceived; }

protected:
    // The truck is driven on this machine.
    bool IsDrivenHere() const;
    void ApplyLocalRemoteSetup(bool bLocal);
    void SendStep(float DeltaTime);
    void SmoothingStep(float DeltaTime);
    // Reads the truck's state as the driver's machine has it.
    FKPTruckSnapshot ReadOwnState() const;
    void MoveTruck(const FVector& Location, const FRotator& Rotation, bool bStopPhysics);
    // The host's clock as this machine knows it.
    double GetServerNow() const;
    // The driver counts as active when the truck moved more than ActivityDistanceCm since it last did.
    void NoteActivity(const FVector& Location, double Now);

    FKPTruckSnapshot LastAccepted;
    double LastAcceptedServerTime = 0.0;
    double LastAcceptedClientTime = -1.0;
    double LastRecoveryServerTime = -1000.0;
    bool bHasAccepted = false;
    // Host: a truck the host placed for a driver on another machine waits for that driver's first state
    // from the new place; states from before it are not judged (the driver did not jump, the host moved it).
    bool bAwaitingPlacement = false;
    double PlacedAtServerTime = 0.0;
    static constexpr double PlacementResendSeconds = 3.0;
    // Host: the newest accepted states (client time, server time, place), so that a driver whose states come
    // seldom or bunched (a low frame rate) is judged on the distance it covered over time, not per state.
    struct FAcceptedTrace
    {
        double ClientTime = 0.0;
        double ServerTime = 0.0;
        FVector Location = FVector(0.0, 0.0, 0.0);
    };
    static constexpr int32 TraceLength = 32;
    static constexpr double TraceWindowSeconds = 2.0;
    FAcceptedTrace Trace[TraceLength];
    int32 TraceCount = 0;
    int32 TraceNext = 0;
    void RememberAccepted(double ClientTime, double ServerTime, const FVector& Location);
    // Whether the move to Location at ClientTime keeps within the speed limit over the remembered window.
    bool IsWithinSpeedOverTime(const FVector& Location, double ClientTime, double Now, const UKPCoopSettings& Settings) const;

    int32 AcceptedStates = 0;
    int32 RejectedStates = 0;
    int32 CorrectionsReceived = 0;

    FKPTruckSnapshot Buffer[BufferCapacity];
    int32 BufferCount = 0;

    float SendTimer = 0.f;
    bool bRecoveryPending = false;
    bool bModeKnown = false;
    bool bLocalMode = false;
    FVector LastActivityPosition = FVector(0.0, 0.0, 0.0);
    // Colliders this component made query-only on a remote truck (restored when it turns local).
    TArray<TWeakObjectPtr<UPrimitiveComponent>> SoftenedColliders;
};
