// Scene parser fuzzing: any input must give a description or problems, never a crash or a hang.
// Every field of every component is also decoded into a fresh component, so that the field codecs
// (enums, numbers, bindings) see the same inputs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/scene/scene_file.h"

namespace {
void decode_fields(const rf::ObjectDesc& object) {
    static const rf::NoReferences no_references;
    for (const rf::ComponentDesc& c : object.components) {
        const rf::TypeInfo* type = rf::TypeRegistry::instance().find(c.type);
        if (!type || !type->factory || !c.fields.is_object()) continue;
        std::unique_ptr<rf::Component> component = type->factory();
        for (auto& [name, value] : c.fields.items()) {
            if (const rf::FieldInfo* field = type->field(name))
                if (auto r = field->set(*component, value, no_references); !r && r.error().message.empty())
                    __builtin_trap();  // a refusal must say why
        }
    }
    for (const rf::ObjectDesc& child : object.children) decode_fields(child);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<rf::SceneProblem> problems;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto scene = rf::parse_scene_text(RF_SOURCE_DIR, "fuzz.json", text, problems);
    if (!scene && problems.empty()) __builtin_trap();  // a failure must say why
    for (const auto& p : problems) (void)p.text();
    if (scene)
        for (const rf::ObjectDesc& o : scene->objects) decode_fields(o);
    return 0;
}
