#pragma once
// An on/off switch: a tap flips it (with the button sound), shows ImgOn or ImgOff and tells the
// owner the new state. Setting On from code only updates the look.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Listeners.h"

namespace flasko {

class Button;

class BtnSwitch : public Clonable<BtnSwitch> {
public:
    // A switch under `parent` named `name`: a button with ImgOn ("bg_ic_menu") and ImgOff
    // ("bg_menu_close").
    static BtnSwitch* Build(Node& parent, std::string name, Vec2 size = {132, 132});

    BtnSwitch() = default;

    bool On() const { return _on; }
    void SetOn(bool on);

    Fresh<std::function<void(bool)>> OnSwitchClick;  // the owner's: not copied

    Button* Btn() const { return _btn; }
    Node* ImgOn() const { return _imgOn; }
    Node* ImgOff() const { return _imgOff; }

protected:
    void Awake() override;

private:
    void FindParts();
    void Refresh();
    void OnClick();

    bool _on = false;
    Part<Button> _btn{this};
    Part<Node> _imgOn{this};
    Part<Node> _imgOff{this};
};

}  // namespace flasko
