#pragma once
// The first-time explanation of a special mechanic (1 restricted tubes, 2 keys and locks,
// 3 tubes that turn over). For now a plain card with its caption and a button that closes it.
#include "engine/Panel.h"

namespace flasko {

struct PanelPopHowToPlayData : PanelData {
    int tutorialType = 0;
};

class PanelPopHowToPlay : public Clonable<PanelPopHowToPlay, PanelOf<PanelPopHowToPlayData>> {
public:
    Node* TextContent = nullptr;
    Node* BtnClose = nullptr;

    static void BuildTemplate(Node& root, PanelPopHowToPlay& panel);
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnOpen() override;
};

}  // namespace flasko
