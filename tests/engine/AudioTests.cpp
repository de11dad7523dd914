#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "support/TestFolders.h"

using namespace flasko;
using flasko::test::CapturedLog;

// The test runner sets SDL_AUDIODRIVER=dummy; tests that need a device skip without one.
TEST(Audio, ClipsLoadByName) {
    auto audio = CreateSdlAudio();
    if (!audio->HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    CapturedLog log;
    EXPECT_TRUE(audio->LoadClip("btn_click3"));
    EXPECT_TRUE(audio->LoadClip("pour"));
    EXPECT_FALSE(audio->LoadClip("no_such_clip"));
    EXPECT_FALSE(audio->LoadClip("no_such_clip"));
    audio->PlayOnce("no_such_clip");
    EXPECT_EQ(log.With("no_such_clip").size(), 1u);  // once, however often it is asked for
    EXPECT_FALSE(audio->LoadClip("../fonts/DejaVuSans"));
    audio->PlayOnce("win");
    audio->PlayOnce("coin", 0.5f);
}

TEST(Audio, PoolHandsOutAndTakesBackSources) {
    auto audio = CreateSdlAudio();
    EXPECT_EQ(audio->SourceCount(), 2);  // made up front
    EXPECT_EQ(audio->FreeSourceCount(), 2);
    AudioSource* a = audio->AcquireSource();
    AudioSource* b = audio->AcquireSource();
    AudioSource* c = audio->AcquireSource();  // the pool grows when all are taken
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(audio->SourceCount(), 3);
    EXPECT_EQ(audio->FreeSourceCount(), 0);

    b->SetClip("pour");
    b->SetLoop(true);
    b->SetVolume(0.3f);
    audio->ReturnSource(b);
    EXPECT_EQ(audio->FreeSourceCount(), 1);
    EXPECT_FALSE(b->Enabled());  // a returned source is disabled...
    audio->ReturnSource(b);      // ...and returning it twice does not free it twice
    audio->ReturnSource(nullptr);
    EXPECT_EQ(audio->FreeSourceCount(), 1);

    AudioSource* again = audio->AcquireSource();
    EXPECT_EQ(again, b);  // reused, and reset for its new owner
    EXPECT_TRUE(again->Enabled());
    EXPECT_TRUE(again->Clip().empty());
    EXPECT_FALSE(again->Loop());
    EXPECT_FLOAT_EQ(again->Volume(), 1);
    EXPECT_EQ(audio->SourceCount(), 3);
}

TEST(Audio, OverlappingPoursPlayOnTheirOwnSources) {
    auto audio = CreateSdlAudio();
    if (!audio->HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    AudioSource* first = audio->AcquireSource();
    AudioSource* second = audio->AcquireSource();
    for (AudioSource* s : {first, second}) {
        s->SetClip("pour");
        s->SetLoop(true);  // looping, so the test does not race the clip's end
        s->Play();
    }
    audio->PlayOnce("tube_complete");  // a one-shot never takes a source's channel
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    audio->ReturnSource(second);
    EXPECT_FALSE(second->IsPlaying());
}

TEST(Audio, SwitchesSilenceSources) {
    auto audio = CreateSdlAudio();
    if (!audio->HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    AudioSource* s = audio->AcquireSource();
    s->SetClip("pour");
    s->SetLoop(true);
    s->Play();
    ASSERT_TRUE(s->IsPlaying());

    audio->SetEnabled(false);  // the master switch stops everything and keeps it silent
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    audio->PlayOnce("coin");
    EXPECT_FALSE(s->IsPlaying());
    audio->SetEnabled(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());

    s->SetEnabled(false);  // so does disabling the source itself
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->SetEnabled(true);
    s->SetClip("win");  // changing the clip stops the old one
    EXPECT_FALSE(s->IsPlaying());
    s->SetClip("no_such_clip");
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    audio->StopAll();
}

namespace {

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* before = std::getenv(name)) _before = before;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_before) {
            ::setenv(_name, _before->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _before;
};

}  // namespace

TEST(Audio, WithoutADeviceEverythingStillWorksSilently) {
    // No driver at all, and a driver whose device cannot open (the disk driver writing into a
    // folder that does not exist).
    struct Case {
        const char* driver;
        const char* diskFile;
    };
    for (const Case& c : {Case{"no-such-driver", ""}, Case{"disk", "/no/such/folder/flasko-audio.raw"}}) {
        SCOPED_TRACE(c.driver);
        std::unique_ptr<Audio> audio;
        CapturedLog log;
        {
            const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
            const ScopedEnv file("SDL_DISKAUDIOFILE", c.diskFile);
            audio = CreateSdlAudio();
        }
        EXPECT_FALSE(audio->HasDevice());
        EXPECT_EQ(log.With("sounds are off").size(), 1u);
        // Nothing can open later, so no driver is left running (with its device watch thread).
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(audio->LoadClip("pour"));  // the clip exists even though nothing can play it
        EXPECT_FALSE(audio->LoadClip("no_such_clip"));
        audio->PlayOnce("win");
        AudioSource* s = audio->AcquireSource();
        ASSERT_TRUE(s);
        s->SetClip("pour");
        s->Play();
        EXPECT_FALSE(s->IsPlaying());
        audio->ReturnSource(s);
        EXPECT_EQ(audio->FreeSourceCount(), 2);
        EXPECT_EQ(log.With("sounds are off").size(), 1u);  // said once, not on every play
    }
}

TEST(Audio, ASecondLiveInstanceStaysSilent) {
    auto first = CreateSdlAudio();
    if (!first->HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    CapturedLog log;
    auto second = CreateSdlAudio();
    EXPECT_FALSE(second->HasDevice());
    EXPECT_EQ(log.With("another audio device").size(), 1u);
    second.reset();
    EXPECT_TRUE(first->HasDevice());
    AudioSource* s = first->AcquireSource();
    s->SetClip("pour");
    s->SetLoop(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());  // the second one's end did not close the first one's device
}
