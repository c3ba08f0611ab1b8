// Presentation objects read back as data: materials, instanced meshes, sockets, cameras, parameter
// collections, particles and screenshots.
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/KismetMaterialLibrary.h"
#include "Engine/Render/LegacyCameraShake.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstanceConstant.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Render/NiagaraFunctionLibrary.h"
#include "Engine/Render/NiagaraSystem.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Render/SpringArmComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/Render/WidgetLayoutLibrary.h"
#include "Support/PlayTest.h"

#include "Engine/Render/SpotLightComponent.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

// The camera is the root component, so placing or moving the actor places the camera itself.
class ARenderTestCamera : public AActor
{
    // Pairs with the KP_IMPLEMENT_CLASS after the class; both must name the same class.
    KP_CLASS(ARenderTestCamera, AActor)

public:
    ARenderTestCamera()
    {
        Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
        SetRootComponent(Camera);
    }
    UCameraComponent* Camera = nullptr;
};
KP_IMPLEMENT_CLASS(ARenderTestCamera)

class ARenderTestBoom : public AActor
{
    KP_CLASS(ARenderTestBoom, AActor)

public:
    ARenderTestBoom()
    {
        Arm = CreateDefaultSubobject<USpringArmComponent>(TEXT("Arm"));
        SetRootComponent(Arm);
        // Keeps the arm at its full TargetArmLength whatever stands in the way, so the camera
        // position can be worked out by hand.
        Arm->bDoCollisionTest = false;
        Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
        // Attaching to the arm's socket puts the camera at the far end of the boom; without the
        // socket name it would sit at the arm's origin.
        Camera->SetupAttachment(Arm, USpringArmComponent::SocketName);
    }
    USpringArmComponent* Arm = nullptr;
    UCameraComponent* Camera = nullptr;
};
KP_IMPLEMENT_CLASS(ARenderTestBoom)

class URenderTestShake : public ULegacyCameraShake
{
    KP_CLASS(URenderTestShake, ULegacyCameraShake)

public:
    URenderTestShake()
    {
        // With no blend in or out the shake has its full strength for the whole half second, so
        // its limits depend on the amplitude alone.
        OscillationDuration = 0.5f;
        OscillationBlendInTime = 0.f;
        OscillationBlendOutTime = 0.f;
        // Just the Z axis oscillates, so the view can move by at most 20 units at scale 1. The
        // zero initial offset replaces a random phase and makes each run the same.
        LocOscillation.Z.Amplitude = 20.f;
        LocOscillation.Z.Frequency = 3.f;
        LocOscillation.Z.InitialOffset = EOO_OffsetZero;
    }
};
KP_IMPLEMENT_CLASS(URenderTestShake)

namespace
{
// Builds a base material with three parameters. Dirt defaults to 0 so that a value of 0.7 read
// through a child can only have come from an override.
UMaterial* MakeMaterial(UObject* Outer, const TCHAR* Name, float Roughness)
{
    UMaterial* M = NewObject<UMaterial>(Outer, FName(Name));
    M->ScalarParameterDefaults.Add(FName(TEXT("Roughness")), Roughness);
    M->ScalarParameterDefaults.Add(FName(TEXT("Dirt")), 0.f);
    M->VectorParameterDefaults.Add(FName(TEXT("Tint")), FLinearColor(1.f, 1.f, 1.f, 1.f));
    return M;
}

// Reads just the 24 bytes up to the end of the height: signature, IHDR length and type, width,
// height. On false the outputs are left as they were.
bool ReadPngSize(const std::filesystem::path& File, uint32& OutW, uint32& OutH)
{
    std::ifstream In(File, std::ios::binary);
    unsigned char B[24] = {};
    // A file that did not open fails here too, because reading from a failed stream also fails.
    if (!In.read(reinterpret_cast<char*>(B), 24))
        return false;
    const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(B, Signature, 8) != 0 || std::memcmp(B + 12, "IHDR", 4) != 0)
        return false;
    OutW = uint32(B[16]) << 24 | uint32(B[17]) << 16 | uint32(B[18]) << 8 | B[19];
    OutH = uint32(B[20]) << 24 | uint32(B[21]) << 16 | uint32(B[22]) << 8 | B[23];
    return true;
}
} // namespace

TEST(RenderMaterials, DynamicInstanceKeepsParametersOverItsParents)
{
    UObject* Root = NewObject<UStaticMesh>(nullptr, FName(TEXT("RenderTestRoot")));
    UMaterial* Paint = MakeMaterial(Root, TEXT("M_Paint"), 0.5f);
    UMaterial* Glass = MakeMaterial(Root, TEXT("M_Glass"), 0.1f);
    // Overrides Dirt and nothing else, so the chain has a middle link: dynamic instance, then
    // Worn, then Paint. Roughness has to be looked up through both parents.
    UMaterialInstanceConstant* Worn = NewObject<UMaterialInstanceConstant>(Root);
    Worn->Parent = Paint;
    Worn->ScalarParameterValues.Add(FName(TEXT("Dirt")), 0.7f);

    UStaticMesh* Mesh = NewObject<UStaticMesh>(Root);
    Mesh->AddMaterialSlot(FName(TEXT("Body")), Worn);
    Mesh->AddMaterialSlot(FName(TEXT("Windows")), Glass);
    UStaticMeshComponent* Comp = NewObject<UStaticMeshComponent>(Root);
    Comp->SetStaticMesh(Mesh);
    ASSERT_EQ(Comp->GetNumMaterials(), 2);

    UMaterialInstanceDynamic* MID = Comp->CreateDynamicMaterialInstance(Comp->GetMaterialIndex(FName(TEXT("Body"))));
    ASSERT_NE(MID, nullptr);
    // The direct parent is the material the slot held, while GetMaterial follows the chain down to
    // the base material.
    EXPECT_EQ(MID->GetParent(), Worn);
    EXPECT_EQ(MID->GetMaterial(), Paint);
    // Creating the instance also puts it into the component's slot; the other slot keeps the
    // mesh's material.
    EXPECT_EQ(Comp->GetMaterial(0), MID);
    EXPECT_EQ(Comp->GetMaterial(1), Glass);
    // Asking again hands back the same instance.
    EXPECT_EQ(Comp->CreateDynamicMaterialInstance(0), MID);

    MID->SetScalarParameterValue(FName(TEXT("Roughness")), 0.9f);
    MID->SetVectorParameterValue(FName(TEXT("Tint")), FLinearColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(MID->K2_GetScalarParameterValue(FName(TEXT("Roughness"))), 0.9f);
    EXPECT_EQ(MID->K2_GetVectorParameterValue(FName(TEXT("Tint"))), FLinearColor(1.f, 0.f, 0.f, 1.f));
    // Unset values come from the nearest parent that has them; unknown ones are reported missing.
    EXPECT_FLOAT_EQ(MID->K2_GetScalarParameterValue(FName(TEXT("Dirt"))), 0.7f);
    // The -1 shows that a failed lookup leaves the output untouched.
    float Missing = -1.f;
    EXPECT_FALSE(MID->GetScalarParameterValue(FName(TEXT("NoSuchParameter")), Missing));
    EXPECT_EQ(Missing, -1.f);
    // The parents are untouched.
    float PaintRoughness = 0.f;
    ASSERT_TRUE(Paint->GetScalarParameterValue(FName(TEXT("Roughness")), PaintRoughness));
    EXPECT_FLOAT_EQ(PaintRoughness, 0.5f);

    // Clearing drops the instance's own values, so Roughness goes from 0.9 back to the 0.5 that
    // Paint supplies.
    MID->ClearParameterValues();
    EXPECT_FLOAT_EQ(MID->K2_GetScalarParameterValue(FName(TEXT("Roughness"))), 0.5f);
    // A slot with no material at all gets no instance.
    EXPECT_EQ(Comp->CreateDynamicMaterialInstance(5), nullptr);
    // An instance needs a parent to inherit from, so a null parent gives null.
    EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, Root), nullptr);
    Root->MarkAsGarbage();
}

TEST(RenderInstancedMesh, CustomDataSurvivesUpdateAndRemovalInTheMiddle)
{
    UInstancedStaticMeshComponent* ISM = NewObject<UInstancedStaticMeshComponent>(nullptr, FName(TEXT("RenderTestISM")));
    // Set before any instance is added, so that each one gets room for two floats and slots 0 and
    // 1 are valid.
    ISM->SetNumCustomDataFloats(2);
    for (int32 I = 0; I < 4; ++I)
    {
        EXPECT_EQ(ISM->AddInstance(FTransform(FVector(100.0 * I, 0, 0))), I);
        EXPECT_TRUE(ISM->SetCustomDataValue(I, 0, float(I)));
        EXPECT_TRUE(ISM->SetCustomDataValue(I, 1, float(I) + 0.5f));
    }
    // The test only asks that the counter grows, not by how much, so an update may mark the render
    // state more than once.
    const int32 DirtyBefore = ISM->GetRenderStateDirtyCount();
    // Done before the removal so that the changed transform has to move from index 2 to index 1
    // together with its data.
    ASSERT_TRUE(ISM->UpdateInstanceTransform(2, FTransform(FVector(0, 250, 0)), false, true));
    EXPECT_GT(ISM->GetRenderStateDirtyCount(), DirtyBefore);
    ASSERT_TRUE(ISM->RemoveInstance(1));

    ASSERT_EQ(ISM->GetInstanceCount(), 3);
    // Custom data is one flat array of count times floats per instance: 3 * 2 = 6 after the
    // removal.
    ASSERT_EQ(ISM->PerInstanceSMCustomData.Num(), 6);
    // Later instances moved down by one, each keeping its transform and its custom data.
    const struct
    {
        double X, Y;
        float Data0;
    } Expected[] = {{0, 0, 0.f}, {0, 250, 2.f}, {300, 0, 3.f}};
    for (int32 I = 0; I < 3; ++I)
    {
        FTransform T;
        ASSERT_TRUE(ISM->GetInstanceTransform(I, T));
        EXPECT_TRUE(T.GetLocation().Equals(FVector(Expected[I].X, Expected[I].Y, 0))) << I;
        EXPECT_FLOAT_EQ(ISM->GetCustomDataValue(I, 0), Expected[I].Data0) << I;
        // Reads the flat array directly to pin its layout, index * 2 + slot. Instance 1, slot 1 is
        // element 3 and holds 2.5, the value that old instance 2 had.
        EXPECT_FLOAT_EQ(ISM->PerInstanceSMCustomData[I * 2 + 1], Expected[I].Data0 + 0.5f) << I;
    }

    // Out of range is refused without changing anything.
    FTransform Unused;
    // With three instances, 3 is the first index out of range.
    EXPECT_FALSE(ISM->RemoveInstance(3));
    EXPECT_FALSE(ISM->UpdateInstanceTransform(-1, FTransform::Identity));
    // Two floats per instance make slot 2 the first invalid slot.
    EXPECT_FALSE(ISM->SetCustomDataValue(0, 2, 1.f));
    EXPECT_FALSE(ISM->GetInstanceTransform(7, Unused));
    // Starting at 2, two transforms would reach index 3. The call is refused even though its first
    // transform would fit.
    EXPECT_FALSE(ISM->BatchUpdateInstancesTransforms(2, {FTransform::Identity, FTransform::Identity}));
    EXPECT_EQ(ISM->GetInstanceCount(), 3);

    // A batch update in range, and a new instance starting with zeroed custom data.
    ASSERT_TRUE(ISM->BatchUpdateInstancesTransforms(1, {FTransform(FVector(5, 5, 5)), FTransform(FVector(6, 6, 6))}));
    ISM->GetInstanceTransform(2, Unused);
    EXPECT_TRUE(Unused.GetLocation().Equals(FVector(6, 6, 6)));
    const int32 Fresh = ISM->AddInstance(FTransform::Identity);
    EXPECT_EQ(ISM->GetCustomDataValue(Fresh, 0), 0.f);
    // The repeated 0 counts once, so four instances become two. A plain one-by-one removal in list
    // order would take out the wrong ones, since indices shift after each removal.
    EXPECT_TRUE(ISM->RemoveInstances({0, 2, 0}));
    EXPECT_EQ(ISM->GetInstanceCount(), 2);
    // The survivors are old indices 1 and 3. The one with data 2 moves to index 0, followed by the
    // fresh one.
    EXPECT_FLOAT_EQ(ISM->GetCustomDataValue(0, 0), 2.f);
    ISM->ClearInstances();
    EXPECT_EQ(ISM->GetInstanceCount(), 0);
    EXPECT_EQ(ISM->PerInstanceSMCustomData.Num(), 0);
    ISM->MarkAsGarbage();
}

TEST(RenderInstancedMesh, WorldSpaceInstancesAndMeshSockets)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AActor* Holder = Play.Spawn<AActor>();
    UInstancedStaticMeshComponent* ISM = NewObject<UInstancedStaticMeshComponent>(Holder);
    Holder->AddOwnedComponent(ISM);
    Holder->SetRootComponent(ISM);
    // Registered once the actor owns the component and has it as root; the actor is then moved,
    // which carries the component along.
    ISM->RegisterComponent();
    Holder->SetActorLocationAndRotation(FVector(1000, 0, 0), FRotator(0, 90, 0));

    // A world-space instance is stored relative to the component and read back in either space.
    const int32 Index = ISM->AddInstance(FTransform(FVector(1000, 200, 0)), true);
    FTransform Local, World;
    ISM->GetInstanceTransform(Index, Local, false);
    ISM->GetInstanceTransform(Index, World, true);
    EXPECT_TRUE(Local.GetLocation().Equals(FVector(200, 0, 0), 1e-3)) << *Local.GetLocation().ToString();
    EXPECT_TRUE(World.GetLocation().Equals(FVector(1000, 200, 0), 1e-3));

    // Mesh sockets place attached children.
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Holder);
    Mesh->SetBounds(FBox(FVector(-50, -50, 0), FVector(50, 50, 100)));
    Mesh->AddSocket(FName(TEXT("Beacon")), FTransform(FVector(0, 0, 120)));
    UStaticMeshComponent* Body = NewObject<UStaticMeshComponent>(Holder);
    Holder->AddOwnedComponent(Body);
    Body->SetupAttachment(ISM);
    Body->SetStaticMesh(Mesh);
    Body->RegisterComponent();
    EXPECT_TRUE(Body->DoesSocketExist(FName(TEXT("Beacon"))));
    EXPECT_FALSE(Body->DoesSocketExist(FName(TEXT("Nope"))));
    // Body is attached without an offset, so it sits at (1000, 0, 0). Yaw does not affect a point
    // on the Z axis, which leaves the socket 120 above it.
    EXPECT_TRUE(Body->GetSocketLocation(FName(TEXT("Beacon"))).Equals(FVector(1000, 0, 120), 1e-3));
    FBox Bounds;
    ASSERT_TRUE(Body->GetLocalBounds(Bounds));
    // Local bounds ignore the actor's position and rotation, so they equal the box given to the
    // mesh.
    EXPECT_EQ(Bounds.Max, FVector(50, 50, 100));
}

TEST(RenderCamera, ProjectionThroughThePlayerCamera)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    // The viewport state is shared by the whole process, so the size and scale set here are put
    // back by Reset at the end.
    FViewportState::Get().Size = FIntPoint(1920, 1080);
    FViewportState::Get().DPIScale = 2.f;
    ARenderTestCamera* Cam = Play.Spawn<ARenderTestCamera>(FVector(0, 0, 100), FRotator(0, 0, 0));
    Cam->Camera->SetFieldOfView(90.f);
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    PC->SetViewTarget(Cam);
    // Run a frame after changing the view target, so that the projections use the new camera's
    // view.
    Play.Step(1);

    FVector2D Screen;
    ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(PC, FVector(1000, 500, 100), Screen));
    // 500 sideways at depth 1000 is half the 960 px half-width: 960 + 480 = 1440. The point is
    // level with the camera, so Y stays at 540.
    EXPECT_TRUE(Screen.Equals(FVector2D(1440, 540), 1e-3)) << *Screen.ToString();
    ASSERT_TRUE(PC->ProjectWorldLocationToScreen(FVector(1000, 0, 600), Screen));
    // The point is 500 above the camera at height 100, giving 540 - 480 = 60.
    EXPECT_TRUE(Screen.Equals(FVector2D(960, 60), 1e-3)) << *Screen.ToString();
    EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(PC, FVector(-1000, 0, 100), Screen));
    FVector2D Widget;
    // Widget positions are in unscaled units, so the pixel (1440, 540) is divided by the DPI scale
    // of 2.
    ASSERT_TRUE(UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(PC, FVector(1000, 500, 100), Widget, true));
    EXPECT_TRUE(Widget.Equals(FVector2D(720, 270), 1e-3));

    FVector Origin, Direction;
    ASSERT_TRUE(UGameplayStatics::DeprojectScreenToWorld(PC, FVector2D(960, 540), Origin, Direction));
    EXPECT_TRUE(Direction.Equals(FVector(1, 0, 0), 1e-6));
    // The ray starts on the near plane, 10 units ahead of the camera, and not at the camera
    // itself.
    EXPECT_TRUE(Origin.Equals(FVector(10, 0, 100), 1e-6));
    FViewportState::Reset();
}

TEST(RenderLights, ALightFadesOutOverTheEndOfItsDrawDistance)
{
    auto* Lamp = NewObject<USpotLightComponent>();
    EXPECT_FLOAT_EQ(Lamp->GetDistanceFade(1.0e9), 1.f); // no draw distance: always drawn
    Lamp->MaxDrawDistance = 15000.f;
    Lamp->MaxDistanceFadeRange = 2000.f;
    // The fade runs over the last 2000 units, from 13000 to 15000. At 14000 it is (15000 - 14000)
    // / 2000 = 0.5, and it is held at 1 before and 0 beyond.
    const std::pair<double, float> Rows[] = {{0.0, 1.f}, {13000.0, 1.f}, {14000.0, 0.5f}, {15000.0, 0.f}, {20000.0, 0.f}};
    for (const auto& [Distance, Fade] : Rows) EXPECT_FLOAT_EQ(Lamp->GetDistanceFade(Distance), Fade) << Distance;
    // A zero range cannot be divided by, so the fade becomes a step at MaxDrawDistance, with the
    // limit itself already hidden.
    Lamp->MaxDistanceFadeRange = 0.f; // no fade range: drawn right up to the limit
    EXPECT_FLOAT_EQ(Lamp->GetDistanceFade(14999.0), 1.f);
    EXPECT_FLOAT_EQ(Lamp->GetDistanceFade(15000.0), 0.f);
    Lamp->MarkAsGarbage();
}

TEST(RenderCamera, ViewTargetBlendsFollowTheirCurve)
{
    // Share of the new view halfway and a quarter of the way through.
    struct FRow { EViewTargetBlendFunction Function; float Exp; float AtQuarter; float AtHalf; };
    // Cubic is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625. Ease-in is t^Exp, 0.25^2 =
    // 0.0625, and ease-out is t^(1/Exp), 0.25^0.5 = 0.5.
    const FRow Rows[] = {{VTBlend_Linear, 0.f, 0.25f, 0.5f},
                         {VTBlend_Cubic, 2.f, 0.15625f, 0.5f},
                         {VTBlend_EaseIn, 2.f, 0.0625f, 0.25f},
                         {VTBlend_EaseOut, 2.f, 0.5f, 0.70710678f},
                         {VTBlend_EaseIn, 0.f, 0.25f, 0.5f}}; // no exponent: linear
    for (const FRow& Row : Rows)
    {
        FViewTargetTransitionParams Params;
        Params.BlendFunction = Row.Function;
        Params.BlendExp = Row.Exp;
        EXPECT_NEAR(Params.GetBlendAlpha(0.25f), Row.AtQuarter, 1e-5) << int(Row.Function);
        EXPECT_NEAR(Params.GetBlendAlpha(0.5f), Row.AtHalf, 1e-5) << int(Row.Function);
        // Times outside 0 to 1 are clamped, so a blend that overruns stays on the new view.
        EXPECT_FLOAT_EQ(Params.GetBlendAlpha(-1.f), 0.f);
        EXPECT_FLOAT_EQ(Params.GetBlendAlpha(2.f), 1.f);
    }

    // Through the camera manager: an ease-in blend a second long is a quarter of the way at half time;
    // locking the outgoing view keeps blending from where it was even when that target moves off.
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ARenderTestCamera* From = Play.Spawn<ARenderTestCamera>(FVector(0, 0, 100), FRotator(0, 0, 0));
    ARenderTestCamera* To = Play.Spawn<ARenderTestCamera>(FVector(1000, 0, 100), FRotator(0, 0, 0));
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    PC->SetViewTarget(From);
    Play.Step(1);
    // The last argument locks the outgoing view at its position when the blend starts.
    PC->SetViewTargetWithBlend(To, 1.f, VTBlend_EaseIn, 2.f, true);
    // Moves the old target far to the side. Without the lock, three quarters of this 5000 would
    // show up in the camera's Y at half time.
    From->SetActorLocation(FVector(0, 5000, 100));
    Play.StepSeconds(0.5);
    const FVector Halfway = PC->PlayerCameraManager->GetCameraLocation();
    // The share is 0.5^2 = 0.25 of 1000. The curve moves about 1000 units a second here, so a
    // tolerance of 20 allows some 0.02 seconds of frame timing.
    EXPECT_NEAR(Halfway.X, 250.0, 20.0) << *Halfway.ToString();
    EXPECT_NEAR(Halfway.Y, 0.0, 1e-3);
    // 1.1 seconds in total, past the end of the blend, so the view must be exactly the new
    // target's.
    Play.StepSeconds(0.6);
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(FVector(1000, 0, 100), 1e-3));
}

TEST(RenderCamera, SpringArmAndShakeMoveTheView)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ARenderTestBoom* Boom = Play.Spawn<ARenderTestBoom>(FVector(0, 0, 200), FRotator(-30, 90, 0));
    Boom->Arm->TargetArmLength = 400.f;
    Boom->Arm->SocketOffset = FVector(0, 0, 50);
    APlayerController* PC = Play.PlayerController();
    PC->SetViewTarget(Boom);
    Play.Step(2);
    const FRotator ArmRot(-30, 90, 0);
    // The arm goes backwards along its own direction, and the socket offset is turned by the arm's
    // rotation. The result is about (0, -321.4, 443.3): 346.4 back and 200 up from the arm, then
    // 25 and 43.3 from the offset.
    const FVector Expected = FVector(0, 0, 200) - ArmRot.Vector() * 400.0 + ArmRot.RotateVector(FVector(0, 0, 50));
    EXPECT_TRUE(Boom->Camera->GetComponentLocation().Equals(Expected, 1e-3)) << *Boom->Camera->GetComponentLocation().ToString();
    APlayerCameraManager* PCM = PC->PlayerCameraManager;
    ASSERT_NE(PCM, nullptr);
    EXPECT_TRUE(PCM->GetCameraLocation().Equals(Expected, 1e-3));

    // A shake offsets the view while it plays and is dropped when its time is up.
    UCameraShakeBase* Shake = PCM->StartCameraShake(URenderTestShake::StaticClass(), 1.f);
    ASSERT_NE(Shake, nullptr);
    double MaxOffset = 0.0;
    for (int32 Frame = 0; Frame < 20; ++Frame)
    {
        Play.Step(1);
        // The oscillation passes through zero, so a single frame could show no offset. The largest
        // over 20 frames is compared with the amplitude of 20.
        MaxOffset = FMath::Max(MaxOffset, (PCM->GetCameraLocation() - Expected).Size());
    }
    EXPECT_GT(MaxOffset, 5.0);
    EXPECT_LE(MaxOffset, 20.0 + 1e-3);
    // Takes the shake past its half second. The list must then be empty and the view back at the
    // exact boom position, with no offset left behind.
    Play.StepSeconds(0.5);
    EXPECT_EQ(PCM->GetActiveCameraShakes().Num(), 0);
    EXPECT_TRUE(PCM->GetCameraLocation().Equals(Expected, 1e-3));
    PCM->StartCameraShake(URenderTestShake::StaticClass(), 1.f);
    // No frame is run in between, so an immediate stop has to empty the list by itself.
    PCM->StopAllCameraShakes(true);
    EXPECT_EQ(PCM->GetActiveCameraShakes().Num(), 0);
}

TEST(RenderCamera, LegacyShakeDurationZeroEndsAndNegativeRunsUntilStopped)
{
    // The shake is driven by hand without a world or a camera manager, so its timing comes only
    // from the calls below.
    URenderTestShake* Shake = NewObject<URenderTestShake>();
    FMinimalViewInfo View;
    Shake->OscillationDuration = 0.f;
    Shake->StartShake(1.f, ECameraShakePlaySpace::CameraLocal, FRotator::ZeroRotator, 1);
    // A zero duration is finished as soon as it starts, before any update.
    EXPECT_TRUE(Shake->IsFinished());

    Shake->OscillationDuration = -1.f;
    Shake->StartShake(1.f, ECameraShakePlaySpace::CameraLocal, FRotator::ZeroRotator, 1);
    // 100 updates of 0.1 add up to 10 seconds, far longer than the class's normal half second.
    for (int32 Frame = 0; Frame < 100; ++Frame)
        Shake->UpdateAndApplyCameraShake(0.1f, 1.f, View);
    EXPECT_FALSE(Shake->IsFinished());
    // An immediate stop is the way to end a shake with a negative duration; IsFinished must turn
    // true without another update.
    Shake->StopShake(true);
    EXPECT_TRUE(Shake->IsFinished());
    Shake->MarkAsGarbage();
}

TEST(RenderMaterials, ParameterCollectionValuesBelongToTheirWorld)
{
    UMaterialParameterCollection* Collection = NewObject<UMaterialParameterCollection>(nullptr, FName(TEXT("MPC_RenderTest")));
    Collection->ScalarParameters.Add({FName(TEXT("Wetness")), 0.25f});
    Collection->VectorParameters.Add({FName(TEXT("SunColour")), FLinearColor(1.f, 0.9f, 0.8f, 1.f)});

    FPlayTest Play;
    UWorld* First = Play.OpenBuiltLevel([](UWorld&) {});
    ASSERT_NE(First, nullptr);
    EXPECT_FLOAT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(First, Collection, FName(TEXT("Wetness"))), 0.25f);
    UKismetMaterialLibrary::SetScalarParameterValue(First, Collection, FName(TEXT("Wetness")), 0.8f);
    UKismetMaterialLibrary::SetVectorParameterValue(First, Collection, FName(TEXT("SunColour")), FLinearColor(0.2f, 0.2f, 0.5f, 1.f));
    // Setting a name that the collection does not declare must not create it, so the read below
    // still gives 0.
    UKismetMaterialLibrary::SetScalarParameterValue(First, Collection, FName(TEXT("NotInCollection")), 3.f);
    EXPECT_FLOAT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(First, Collection, FName(TEXT("Wetness"))), 0.8f);
    EXPECT_EQ(UKismetMaterialLibrary::GetVectorParameterValue(First, Collection, FName(TEXT("SunColour"))), FLinearColor(0.2f, 0.2f, 0.5f, 1.f));
    EXPECT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(First, Collection, FName(TEXT("NotInCollection"))), 0.f);
    // Asking twice returns the same instance, which is how a value set through one call is seen by
    // the next.
    EXPECT_EQ(First->GetParameterCollectionInstance(Collection), First->GetParameterCollectionInstance(Collection));

    // A new world starts from the collection's defaults.
    UWorld* Second = Play.OpenBuiltLevel([](UWorld&) {});
    ASSERT_NE(Second, nullptr);
    // Back to 0.25 and not 0.8: the setters wrote to the first world's instance and left the
    // collection's defaults alone.
    EXPECT_FLOAT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(Second, Collection, FName(TEXT("Wetness"))), 0.25f);
    Collection->MarkAsGarbage();
}

TEST(RenderParticles, SpawnedSystemsKeepParametersAndDestroyThemselves)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UNiagaraSystem* Sparks = NewObject<UNiagaraSystem>(Play.World(), FName(TEXT("NS_Sparks")));
    // A finite duration lets the effect end by itself within the one second stepped below.
    Sparks->Duration = 0.5f;
    UNiagaraComponent* FX = UNiagaraFunctionLibrary::SpawnSystemAtLocation(Play.World(), Sparks, FVector(10, 20, 30));
    ASSERT_NE(FX, nullptr);
    EXPECT_TRUE(FX->IsActive());
    EXPECT_EQ(FX->GetAsset(), Sparks);
    EXPECT_TRUE(FX->GetComponentLocation().Equals(FVector(10, 20, 30)));
    FX->SetVariableFloat(FName(TEXT("SpawnRate")), 42.f);
    float Rate = 0.f;
    ASSERT_TRUE(FX->GetFloatParameter(FName(TEXT("SpawnRate")), Rate));
    EXPECT_EQ(Rate, 42.f);
    int32 Finished = 0;
    // Captures the counter by reference, so Finished must stay in scope for as long as the
    // component can fire this event.
    FX->OnSystemFinished.AddLambda([&](UFXSystemComponent*) { ++Finished; });
    // The component destroys itself when it finishes, after which FX must not be used. The weak
    // pointer can still be asked whether it is gone.
    TWeakObjectPtr<UNiagaraComponent> Weak(FX);
    Play.StepSeconds(1.0);
    // Exactly one, so the event must not fire again on destruction.
    EXPECT_EQ(Finished, 1);
    EXPECT_FALSE(Weak.IsValid());

    // Attached and looping: stays until deactivated, and follows its parent.
    AActor* Truck = Play.Spawn<AActor>(FVector(500, 0, 0));
    // The root is created by hand because the effect needs a scene component to attach to. It is
    // then owned and registered before use.
    Truck->SetRootComponent(NewObject<USceneComponent>(Truck));
    Truck->AddOwnedComponent(Truck->GetRootComponent());
    Truck->GetRootComponent()->RegisterComponent();
    // No duration is set here, and the effect is expected to be still running after two seconds.
    UNiagaraSystem* Exhaust = NewObject<UNiagaraSystem>(Play.World());
    // The offset is relative to the parent. The last argument turns off self-destruction, so the
    // component outlives its deactivation.
    UNiagaraComponent* Smoke = UNiagaraFunctionLibrary::SpawnSystemAttached(Exhaust, Truck->GetRootComponent(), NAME_None, FVector(-100, 0, 50),
                                                                          FRotator::ZeroRotator, EAttachLocation::KeepRelativeOffset, false);
    ASSERT_NE(Smoke, nullptr);
    Play.StepSeconds(2.0);
    EXPECT_TRUE(Smoke->IsActive());
    Truck->SetActorLocation(FVector(900, 0, 0));
    // The truck at 900 plus the relative offset of -100 gives 800, without a frame being run.
    EXPECT_TRUE(Smoke->GetComponentLocation().Equals(FVector(800, 0, 50), 1e-3));
    Smoke->Deactivate();
    EXPECT_FALSE(Smoke->IsActive());
    // Inactive but still valid, because it was spawned without self-destruction.
    EXPECT_TRUE(IsValid(Smoke));
}

TEST(RenderScreenshot, RequestsWriteNumberedPngsOfTheViewportSize)
{
    const std::filesystem::path Dir(*FScreenshotRequest::GetScreenshotDir());
    // Start with an empty folder: file numbers depend on what exists, and the first shot must get
    // 00000.
    std::filesystem::remove_all(Dir);
    FViewportState::Get().Size = FIntPoint(64, 36);

    FScreenshotRequest::RequestScreenshot(false);
    ASSERT_TRUE(FScreenshotRequest::IsScreenshotRequested());
    // The file name is settled at the time of the request, before anything is written.
    EXPECT_TRUE(FScreenshotRequest::GetFilename().EndsWith(TEXT("Screenshots/ScreenShot00000.png"))) << *FScreenshotRequest::GetFilename();
    // Writes the file at once and returns its path. The request is used up, so a second call
    // returns an empty string.
    const FString First = FScreenshotRequest::WritePendingScreenshot();
    ASSERT_FALSE(First.IsEmpty());
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    uint32 W = 0, H = 0;
    ASSERT_TRUE(ReadPngSize(std::filesystem::path(*First), W, H));
    EXPECT_EQ(W, 64u);
    EXPECT_EQ(H, 36u);
    // Nothing pending: nothing written.
    EXPECT_TRUE(FScreenshotRequest::WritePendingScreenshot().IsEmpty());

    // The next request takes the next number and is written as the frame ends.
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    // An empty name falls back to the default one, and the last argument asks for a number. 00000
    // is already on disk, so this shot gets 00001.
    FScreenshotRequest::RequestScreenshot(FString(), true, true);
    Play.Step(1);
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    EXPECT_TRUE(FScreenshotRequest::GetLastWrittenFilename().EndsWith(TEXT("ScreenShot00001.png")));
    EXPECT_TRUE(std::filesystem::exists(Dir / "ScreenShot00001.png"));

    // A named shot, with and without the number.
    FScreenshotRequest::RequestScreenshot(TEXT("Depot"), false, false);
    // From here on just the chosen names are checked; no frame runs, so neither Depot request is
    // written.
    EXPECT_TRUE(FScreenshotRequest::GetFilename().EndsWith(TEXT("Screenshots/Depot.png")));
    // The given extension is removed before the number is added, which gives Depot00000.png and
    // not Depot.png00000.png. Numbers are counted for each base name, so this one starts at 0
    // again.
    FScreenshotRequest::RequestScreenshot(TEXT("Depot.png"), false, true);
    EXPECT_TRUE(FScreenshotRequest::GetFilename().EndsWith(TEXT("Screenshots/Depot00000.png")));
    // Drops the pending Depot request, so that a later test's frame does not write it.
    FScreenshotRequest::Reset();
    FViewportState::Reset();
    std::filesystem::remove_all(Dir);
}
