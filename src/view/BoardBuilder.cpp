/*
 * Takes a pooled tube while it is still inactive, resets its transform, and shows it after
 * InitTube() has applied the record.
 */
#include "view/BoardBuilder.h"

#include "control/GameManager.h"
#include "view/BoardPool.h"
#include "view/TubeObj.h"

namespace flasko {

TubeObj* BoardBuilder::CreateTube(const TubeDataPtr& data, Node& row) {
    Node* node = BoardPool::Take(BoardPool::TUBE_OBJ_POOL, false);
    node->SetParent(&row, false);
    node->SetLocalScale(1);
    node->SetLocalPosition({0, 0, 0});
    node->SetName("Tube" + std::to_string(data->Index));
    auto* tube = node->GetComponent<TubeObj>();
    // Without a controller the tube is still built, just not listed.
    if (GameManager* gm = GameManager::Instance()) gm->AddTubeToList(tube);
    tube->InitTube(data);
    node->SetActive(true);
    return tube;
}

}  // namespace flasko
