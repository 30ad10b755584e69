#include "engine/physics/PoseSync.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BulletLayout.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PoseChange.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

using pose_change::AbsScale;
using pose_change::Moved;
using pose_change::Turned;

// A root's world pose is its own position and rotation, read without building its world matrix
// (a pass over every body would otherwise build each one, and the game builds it again later).
void WorldPose(const Transform& pTransform, glm::vec3& pPosition, glm::quat& pRotation) {
    if (pTransform.GetParent()) {
        pPosition = pTransform.GetPosition();
        pRotation = pTransform.GetRotation();
        return;
    }
    pPosition = pTransform.GetLocalPosition();
    pRotation = pTransform.GetLocalRotation();
}

}  // namespace

void PoseSync::Remove(const Rigidbody& pOwner) {
    std::erase_if(mBodies, [&](const BodyRecord& r) { return r.Owner == &pOwner; });
}

void PoseSync::Remove(const Collider& pOwner) {
    std::erase_if(mStandalone, [&](const StandaloneRecord& r) { return r.Owner == &pOwner; });
}

void PoseSync::Clear() {
    mBodies.clear();
    mStandalone.clear();
}

// A big battle's records do not stay in the cache from one step to the next: the sync asks for
// them some bodies ahead. Inlined by force: a call that only prefetches counts as doing nothing
// to the compiler, which drops it.
namespace {
[[gnu::always_inline]] inline void FetchAhead(const std::vector<PoseSync::BodyRecord>& pRecords, size_t pIndex) {
    if (pIndex + 8 >= pRecords.size()) return;
    const PoseSync::BodyRecord& ahead = pRecords[pIndex + 8];
    // The Bullet body's poses and its sleeping state.
    bullet_layout::Fetch(ahead.Body, bullet_layout::POSES);
    bullet_layout::Fetch(ahead.Body, bullet_layout::SLEEP_STATE);
    bullet_layout::Fetch(ahead.Body, bullet_layout::VELOCITIES);
    PrefetchLines(ahead.Slot, 2);
    // The object's layer and its transform.
    PrefetchLines(ahead.Object, 2);
    Transform::PrefetchPose(&ahead.Object->GetTransform());
}
// A moving standalone object (an arrow) is posed and given new bounds: its collider, object and
// Bullet object, then its shape and grid entry.
[[gnu::always_inline]] inline void FetchAhead(const std::vector<PoseSync::StandaloneRecord>& pRecords, size_t pIndex) {
    if (pIndex + 4 < pRecords.size()) {
        const PoseSync::StandaloneRecord& ahead = pRecords[pIndex + 4];
        PrefetchLines(ahead.Owner, 2);
        PrefetchLines(ahead.Slot, 2);
        PrefetchLines(ahead.Object, 2);
        Transform::PrefetchPose(&ahead.Object->GetTransform());
        bullet_layout::Fetch(ahead.Bullet, bullet_layout::WHOLE_OBJECT);
    }
    if (pIndex + 2 < pRecords.size()) {
        const btCollisionObject* ahead = pRecords[pIndex + 2].Bullet;
        PrefetchLines(ahead->getCollisionShape(), 2);
        PrefetchLines(ahead->getBroadphaseHandle(), 2);
    }
}
}  // namespace

// Only what changed is written: a world scale is read again only after some scale or parent
// was set, and a kinematic body that stayed put keeps the pose it has.
void PoseSync::SyncIn(BodyBuilder& pBuilder) {
    const bool scalesMayDiffer = Transform::ScaleEpoch() != mSyncedScaleEpoch;
    mSyncedScaleEpoch = Transform::ScaleEpoch();
    const size_t simulated = mBodies.size();
    for (size_t i = 0; i < simulated; ++i) {
        FetchAhead(mBodies, i);
        const BodyRecord& r = mBodies[i];
        BodySlot& slot = *r.Slot;
        btRigidBody* body = r.Body;
        if (slot.VelocityStaged) BodyBuilder::ApplyStagedVelocity(slot);
        const int layer = r.Object->GetLayer();
        if (layer != slot.Layer) {
            slot.Layer = layer;
            pBuilder.Refilter(*body, layer);
        }
        if (scalesMayDiffer)
            for (Collider* c : slot.Parts)
                if (Moved(AbsScale(c->GetTransform()), pBuilder.At(*c).ShapeScale)) pBuilder.QueueResize(*c);
        const Transform& t = r.Object->GetTransform();
        glm::vec3 pos;
        glm::quat rot;
        WorldPose(t, pos, rot);
        if (r.Kinematic) {
            if (pos == slot.LastPosition && rot == slot.LastRotation) continue;
            body->setWorldTransform(BodyBuilder::BodyPose(slot, pos, rot));
            pBuilder.WakeMoved(*body, true);
            slot.LastPosition = pos;
            slot.LastRotation = rot;
            continue;
        }
        const bool moved = Moved(pos, slot.LastPosition);
        const bool turned = Turned(rot, slot.LastRotation);
        if (!moved && !turned) continue;
        btTransform pose = body->getWorldTransform();
        const btTransform wanted = BodyBuilder::BodyPose(slot, pos, rot);
        if (moved) pose.setOrigin(wanted.getOrigin());
        pose.setRotation(wanted.getRotation());
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        pBuilder.WakeMoved(*body, moved);
        slot.LastPosition = pos;
        slot.LastRotation = rot;
    }
    for (size_t i = 0; i < mStandalone.size(); ++i) {
        FetchAhead(mStandalone, i);
        const StandaloneRecord& r = mStandalone[i];
        Collider* c = r.Owner;
        ColliderSlot& slot = *r.Slot;
        btCollisionObject* object = r.Bullet;
        const int layer = r.Object->GetLayer();
        if (layer != slot.Layer) {
            slot.Layer = layer;
            pBuilder.Refilter(*object, layer);
        }
        const Transform& t = c->GetTransform();
        if (scalesMayDiffer && Moved(AbsScale(t), slot.ShapeScale)) pBuilder.QueueResize(*c);
        const glm::vec3 pos = t.GetPosition();
        const glm::quat rot = t.GetRotation();
        if (!Moved(pos, slot.LastPosition) && !Turned(rot, slot.LastRotation)) continue;
        object->setWorldTransform(pBuilder.StandalonePose(*c));
        pBuilder.RefreshBounds(*object);
        slot.LastPosition = pos;
        slot.LastRotation = rot;
    }
    if (pBuilder.HasResized()) pBuilder.ProcessDirty();
}

void PoseSync::SyncOut() {
    const size_t simulated = mBodies.size();
    for (size_t i = 0; i < simulated; ++i) {
        FetchAhead(mBodies, i);
        const BodyRecord& r = mBodies[i];
        if (r.Kinematic) continue;
        BodySlot& slot = *r.Slot;
        btRigidBody* body = r.Body;
        if (!body->isActive()) continue;
        const btTransform& pose = body->getWorldTransform();
        Transform& t = r.Object->GetTransform();
        // A root's world pose is the one it is given, so it is not worked out again here; the
        // game's next read of it does that once.
        const bool root = t.GetParent() == nullptr;
        // A body kept upright never turns: its rotation is not read back.
        glm::quat rot;
        if (!r.FreezeRotation)
            rot = ToGlm(pose.getRotation()) * glm::conjugate(slot.PartRotation);
        else
            rot = root ? t.GetLocalRotation() : t.GetRotation();
        const glm::vec3 pos = ToGlm(pose.getOrigin()) - rot * slot.PartOffset;
        t.SetPosition(pos);
        if (!r.FreezeRotation) t.SetRotation(rot);
        if (root) {
            slot.LastPosition = t.GetLocalPosition();
            slot.LastRotation = t.GetLocalRotation();
        } else {
            slot.LastPosition = t.GetPosition();
            slot.LastRotation = t.GetRotation();
        }
    }
}

}  // namespace eng
