// A small aircraft part set: fuselage, wing, tail and propeller, nose towards +z, y up.
#include "content/mesh_builder.h"
#include "content/primitives.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

// About 4.4 units long, widest just behind the cockpit, tapering to a thin tail.
MeshData make_fuselage() {
    return make_lathe({{0.0f, -2.4f},
                       {0.12f, -2.3f},
                       {0.3f, -1.2f},
                       {0.5f, 0.0f},
                       {0.55f, 0.9f},
                       {0.45f, 1.6f},
                       {0.25f, 1.95f},
                       {0.0f, 2.05f}});
}

// Span 6 along x, chord 1.1, thin; the middle sits on the origin.
MeshData make_wing() {
    MeshBuilder b;
    b.box({-3.0f, -0.06f, -0.55f}, {3.0f, 0.06f, 0.55f});
    return b.take();
}

// Fin and stabiliser meeting at the origin, trailing edge at z = -0.4.
MeshData make_tail() {
    MeshBuilder b;
    b.box({-0.05f, 0.0f, -0.4f}, {0.05f, 1.0f, 0.4f});
    b.box({-1.5f, -0.04f, -0.4f}, {1.5f, 0.04f, 0.3f});
    return b.take();
}

// Spinner and two pitched blades turning about z, centred on the origin.
MeshData make_propeller() {
    MeshBuilder b;
    b.append(make_cone(16), MeshBuilder::place({0, 0, 0.1f}, {90, 0, 0}, {0.3f, 0.3f, 0.3f}));
    b.append(make_box(), MeshBuilder::place({0.55f, 0, 0}, {15, 0, 0}, {0.9f, 0.16f, 0.03f}));
    b.append(make_box(), MeshBuilder::place({-0.55f, 0, 0}, {-15, 0, 0}, {0.9f, 0.16f, 0.03f}));
    return b.take();
}

const AssetRegistration k_fuselage{"fuselage", [] { return make_fuselage(); }};
const AssetRegistration k_wing{"wing", [] { return make_wing(); }};
const AssetRegistration k_tail{"tail", [] { return make_tail(); }};
const AssetRegistration k_propeller{"propeller", [] { return make_propeller(); }};

}  // namespace

}  // namespace rf
