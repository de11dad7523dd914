// Renders the dialog frame offscreen into "dialog_pictures/" in the working folder, over the game's
// background, for a person to look at; and checks what a picture makes checkable: the card is
// opaque where its content sits, and the backdrop dims the screen without hiding it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/RenderDevice.h"
#include "support/HeadlessDevice.h"
#include "view/PanelPopBase.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"
#include "view/WidgetFixture.h"

namespace flasko::test {
namespace {

struct FrameDialogData : PanelData {};

class FrameDialog : public Clonable<FrameDialog, PanelOf<FrameDialogData, PanelPopBase>> {
public:
    static void Build(Node& root, FrameDialog& dialog) {
        BuildFrame(root, dialog, {.size = {900, 640}});
        Node* text = dialog.Content->AddChild("TextDes");
        text->SetSizeDelta({760, 300});
        text->SetAnchoredPosition({0, -60});
        auto* des = text->AddComponent<TextBase>("A dialog on the common frame.", TextBase::TextColor::Brown);
        des->SetFontSize(50);
        des->SetWrap(true);
    }

protected:
    void OnPopOpen() override { TextTitle->SetText("Dialog"); }
};

class DialogPictures : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        test::InitHeadlessApp();
        std::filesystem::create_directories("dialog_pictures");
        Node* bg = CanvasRoot().AddChild("Background");
        bg->SetStretch();
        bg->AddComponent<Image>("img_bg_2");
        bg->SetAsFirstSibling();
        PanelManager::Instance().Register<FrameDialog>(&FrameDialog::Build);
    }
    void TearDown() override {
        App::Instance().Shutdown();
        WidgetTest::TearDown();
    }
    std::optional<FrameImage> Shot(const std::string& name) {
        test::Screenshot("dialog_pictures/" + name + ".png", kFrame);
        return App::Instance().Device()->CaptureFrame();
    }
};

TEST_F(DialogPictures, TheFrameOverTheGame) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    PanelManager::Instance().Open<FrameDialog>(PanelLayer::PopUp);
    Run(PanelPopBase::PopInTime + 0.1f);
    const auto frame = Shot("frame");
    ASSERT_TRUE(frame);
    // The card's paper at the centre is light and opaque; the screen beside the card is dimmed
    // but still shows.
    const Color paper = frame->At(frame->width / 2, frame->height / 2 + 60);
    EXPECT_GT(paper.r + paper.g + paper.b, 2.4f);
    const Color side = frame->At(20, frame->height / 2);
    EXPECT_LT(side.r + side.g + side.b, 0.4f);
    EXPECT_GT(side.b, 0.01f);
}

}  // namespace
}  // namespace flasko::test
