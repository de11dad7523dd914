/*
 * Applies one sorting order to all emitters below a node; showInMask can only switch clipping on,
 * and false leaves each emitter's setting as it was.
 */
#include "view/ParticleManager.h"

#include "engine/Node.h"
#include "engine/ParticleEmitter.h"

namespace flasko {

void ParticleManager::ChangeSortingOrder(Node& object, int sortingOrder, bool showInMask) {
    for (ParticleEmitter* emitter : object.GetComponentsInChildren<ParticleEmitter>(true)) {
        emitter->SetSortingOrder(sortingOrder);
        if (showInMask) emitter->SetShowInMask(true);
    }
}

}  // namespace flasko
