/*
 * Looks through the tyre list afresh on each call, so the hint changes wheel as soon as the
 * checked flags change.
 */
#include "game/workshop/ActiveTyreHint.h"

#include "engine/core/Object.h"
#include "game/workshop/Tyre.h"

ENGINE_COMPONENT(ActiveTyreHint, engine::Behaviour)

void ActiveTyreHint::follow() {
  for (auto& ref : tyres) {
    engine::Object* o = ref.get();
    auto* tyre = o ? o->getComponent<Tyre>() : nullptr;
    if (!tyre || !tyre->check) continue;
    engine::Vec3 p = o->transform().position() + offset;
    transform().setPosition(p);
    // Stopping here lets list order decide when two tyres are checked.
    return;
  }
}
