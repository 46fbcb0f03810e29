// Copies of object trees: components are copied through their registered fields, and references
// into the original tree are remapped onto the copy.
#include <cstdio>
#include <unordered_map>

#include "platform/core/codec.h"
#include "platform/core/engine.h"

namespace rf {
namespace {
// Field values travel through JSON; references travel as handle texts that only this context reads.
class SpawnContext final : public CodecContext {
  public:
    // Filled completely by copy_tree before the first field is read, because a reference may point
    // at an object copied later than the one holding it.
    std::unordered_map<const SceneObject*, SceneObject*> copies;
    // The same pairs in tree order, parents before children. The map above has no fixed order, so
    // the component pass walks this list.
    std::vector<std::pair<const SceneObject*, SceneObject*>> in_order;

    // Remapping happens while encoding: a reference to an object inside the copied tree is written
    // as its copy's handle, one to an object outside keeps its own. Null stays JSON null. A target
    // with index 7 and generation 2 becomes the byte 0x01 followed by "7:2".
    Json describe_object(const SceneObject* o) const override {
        if (!o) return nullptr;
        auto it = copies.find(o);
        const SceneObject* target = it != copies.end() ? it->second : o;
        return "\x01" + std::to_string(target->handle_index()) + ":" +
               std::to_string(target->handle_generation());
    }
    // Accepts only texts with the 0x01 mark and both numbers. Any other text, or a handle whose
    // lookup yields null, gives an error, which spawn logs as a warning for that field.
    Result<SceneObject*> resolve_object(const std::string& text) const override {
        uint32_t index = 0, generation = 0;
        if (text.size() > 1 && text[0] == '\x01' &&
            std::sscanf(text.c_str() + 1, "%u:%u", &index, &generation) == 2)
            if (auto* o = static_cast<SceneObject*>(detail::lookup_handle(index, generation))) return o;
        return bad("the referenced object is gone");
    }
};

// Copies objects and transforms only, depth first; components wait until the whole tree exists.
// The child copies hang under the new copy, not under the caller's parent.
SceneObject* copy_tree(Engine& engine, const SceneObject& original, SceneObject* parent, SpawnContext& ctx) {
    SceneObject* copy = engine.create_object(original.name(), parent);
    copy->set_tag(original.tag());
    copy->set_active(original.active_self());
    copy->transform().set_local_position(original.transform().local_position());
    copy->transform().set_local_rotation(original.transform().local_rotation());
    copy->transform().set_local_scale(original.transform().local_scale());
    ctx.copies[&original] = copy;
    ctx.in_order.emplace_back(&original, copy);
    for (auto& child : original.children()) copy_tree(engine, *child, copy, ctx);
    return copy;
}
}  // namespace

SceneObject* Engine::spawn(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    SpawnContext ctx;
    begin_batch();
    SceneObject* root = copy_tree(*this, original, parent, ctx);
    // Components first on every copy, so that references to copied components resolve.
    std::vector<std::pair<const Component*, Component*>> pairs;
    // A component that add_component does not make is left out of the pairs, so no fields are set
    // for it.
    for (auto& [from, to] : ctx.in_order)
        for (auto& c : from->components())
            if (Component* made = to->add_component(c->type())) {
                made->set_enabled(c->enabled());
                pairs.emplace_back(c.get(), made);
            }
    for (auto& [from, to] : pairs) {
        ctx.self = &to->object();
        for (const FieldInfo& f : from->type().fields) {
            // One field's round trip: get encodes it with the references already remapped, set
            // decodes it into the copy. A failure costs only that field, and the loop goes on with
            // the rest.
            if (auto r = f.set(*to, f.get(*from, ctx), ctx); !r)
                log_warning(str("scenes: copy of \"", original.name(), "\": ", from->type().name, ".", f.name,
                                ": ", r.error().message));
        }
    }
    // Replaces the placement that copy_tree took from the original root; the copied local scale
    // stays. This still happens inside the batch, which closes only once objects, components and
    // fields are complete.
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    end_batch();
    return root;
}

}  // namespace rf
