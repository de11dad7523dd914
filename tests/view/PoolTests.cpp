// The object pools: how many objects a pool makes and when it grows, returning (twice, to the
// wrong pool), the pool host, and the game's registry of the five board pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "core/PackagedDataError.h"
#include "engine/Image.h"
#include "engine/ResourceLoader.h"
#include "view/ObjectPoolManager.h"
#include "view/Pool.h"
#include "view/PoolManager.h"

using namespace flasko;

namespace {

// Every test gets a hidden template node with one image child, and the pools built from it put
// their roots under the persistent root. The fixture owns the template and hands the pools a raw
// pointer. All pools of a test report recycled objects into the one recycled list, while log
// captures messages for the tests that expect a refusal.
class PoolTest : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        templ = Node::Create("fake");
        templ->SetActive(false);
        templ->AddChild("ImgTubeImg")->AddComponent<Image>("img_tube_4");
        registry = &SceneManager::Instance().PersistentRoot();
    }
    // The callback captures the fixture and stores only node addresses, so entries of several
    // pools mix in one list. A test that makes more than one pool passes its own names to tell the
    // objects apart.
    std::unique_ptr<Pool> MakePool(int size, PoolInflationType type, std::string name = "FAKE_POOL") {
        return std::make_unique<Pool>(std::move(name), templ.get(), *registry, size, type,
                                      [this](Node& n) { recycled.push_back(&n); });
    }
    // Taking and returning only move an object between the two counts, so their sum changes just
    // when the pool grows.
    static int Made(const Pool& p) { return p.AvailableCount() + p.ObjectsInUse(); }

    std::unique_ptr<Node> templ;
    Node* registry = nullptr;
    std::vector<Node*> recycled;
    test::CapturedLog log;
};

// A size below one is treated as one, and one object is added on top: 10 gives 11, while 1, 0 and
// -3 each give 2.
TEST_F(PoolTest, APoolStartsWithOneMoreObjectThanItsSizeAndAtLeastTwo) {
    struct Case {
        int size, objects;
    };
    for (const Case c : {Case{10, 11}, Case{20, 21}, Case{1, 2}, Case{0, 2}, Case{-3, 2}}) {
        SCOPED_TRACE(c.size);
        // The list is shared by the pools of the loop; without this the second case would count 11
        // + 21 = 32 entries.
        recycled.clear();
        // The last three cases all get the name P2. They do not mix, because the root is reached
        // through the pool itself and not looked up by name.
        auto pool = MakePool(c.size, PoolInflationType::INCREMENT, "P" + std::to_string(c.objects));
        EXPECT_EQ(pool->AvailableCount(), c.objects);
        EXPECT_EQ(pool->ObjectsInUse(), 0);
        EXPECT_EQ(recycled.size(), static_cast<size_t>(c.objects)) << "every object is recycled as it joins";
        Node* root = pool->RootObj();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), pool->PoolName() + "Pool");
        EXPECT_EQ(root->Parent(), registry);
        ASSERT_EQ(root->ChildCount(), static_cast<size_t>(c.objects));
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            const Node* n = root->Child(i);
            EXPECT_FALSE(n->ActiveSelf());
            EXPECT_EQ(n->Name(), pool->PoolName());
            ASSERT_NE(n->GetComponent<PoolObject>(), nullptr);
            EXPECT_TRUE(n->GetComponent<PoolObject>()->IsPooled());
            EXPECT_EQ(n->GetComponent<PoolObject>()->PoolName(), pool->PoolName());
            EXPECT_NE(n->FindChild("ImgTubeImg"), nullptr) << "a copy of the template";
        }
    }
}

// Growth comes before the pool runs dry. After take 10 there are 11 made, 10 in use and 1 free;
// take 11 finds a single free object, makes one more and leaves 1 free again, as does take 12.
TEST_F(PoolTest, IncrementGrowsByOneAtTheEleventhAndTwelfthTake) {
    auto pool = MakePool(10, PoolInflationType::INCREMENT);
    std::vector<int> made;
    for (int take = 1; take <= 12; ++take) {
        Node* n = pool->NextAvailableObject(true);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->ActiveSelf());
        EXPECT_FALSE(n->GetComponent<PoolObject>()->IsPooled());
        made.push_back(Made(*pool));
    }
    EXPECT_EQ(made, (std::vector<int>{11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 13}));
    EXPECT_EQ(pool->ObjectsInUse(), 12);
    EXPECT_EQ(pool->AvailableCount(), 1);
}

// Doubling adds as many objects as already exist. After 20 takes 1 of the 21 is free; take 21
// makes 21 more, which gives 42 made, 21 in use and 21 free.
TEST_F(PoolTest, DoubleGrowsByTwentyOneWhenOneIsLeftAndTwentyAreInUse) {
    auto pool = MakePool(20, PoolInflationType::DOUBLE);
    for (int take = 1; take <= 20; ++take)
        pool->NextAvailableObject(true);
    EXPECT_EQ(Made(*pool), 21);
    EXPECT_EQ(pool->AvailableCount(), 1);
    pool->NextAvailableObject(true);
    EXPECT_EQ(Made(*pool), 42);
    EXPECT_EQ(pool->AvailableCount(), 21);
}

// Being handed out and being visible are separate states: the pooled flag drops on every take, but
// the node is activated only when the caller asks for it.
TEST_F(PoolTest, TakingWithoutActivatingLeavesTheObjectHidden) {
    auto pool = MakePool(2, PoolInflationType::INCREMENT);
    Node* n = pool->NextAvailableObject(false);
    EXPECT_FALSE(n->ActiveSelf());
    EXPECT_FALSE(n->GetComponent<PoolObject>()->IsPooled());
}

// Size 3 makes 4 objects, and two takes leave 2 free. The first return brings that to 3 free and 1
// in use; the second finds the object already pooled and must change neither count.
TEST_F(PoolTest, ReturningTwiceKeepsOneEntryAndCountsTheObjectOutOfUseOnce) {
    auto pool = MakePool(3, PoolInflationType::DOUBLE);
    Node* a = pool->NextAvailableObject(true);
    pool->NextAvailableObject(true);
    Node& row = *CanvasRoot().AddChild("TubeLayoutTop");
    // The object is moved away from the pool's root first, so that the parent check below proves
    // the return brings it back.
    a->SetParent(&row, false);
    // Drops the entries made while the pool was filled, so that only recycling caused by the
    // returns is left to compare.
    recycled.clear();

    pool->ReturnObjectToPool(*a->GetComponent<PoolObject>());
    pool->ReturnObjectToPool(*a->GetComponent<PoolObject>());
    EXPECT_EQ(pool->AvailableCount(), 3);
    EXPECT_EQ(pool->ObjectsInUse(), 1);
    EXPECT_EQ(recycled, std::vector<Node*>{a});
    EXPECT_EQ(a->Parent(), pool->RootObj());
    EXPECT_FALSE(a->ActiveSelf());

    // The two takes that follow come back as different objects.
    Node* first = pool->NextAvailableObject(true);
    // Had the double return stored the object twice, both takes could give the same node to two
    // owners.
    Node* second = pool->NextAvailableObject(true);
    EXPECT_NE(first, second);
}

// The pool compares the object's own pool name with its own before it touches anything. The
// refused object keeps its parent, stays active and still counts as in use by the pool it came
// from.
TEST_F(PoolTest, AnObjectOfAnotherPoolIsRefusedAndLeftAlone) {
    auto tubes = MakePool(2, PoolInflationType::INCREMENT, "TUBE_OBJ_POOL");
    auto water = MakePool(2, PoolInflationType::INCREMENT, "WATER_ITEM_POOL");
    Node* band = water->NextAvailableObject(true);
    Node& row = *CanvasRoot().AddChild("Row");
    band->SetParent(&row, false);

    tubes->ReturnObjectToPool(*band->GetComponent<PoolObject>());
    // The message gives the object's pool first and the refusing pool second.
    EXPECT_EQ(log.With("Trying to add object to incorrect pool WATER_ITEM_POOL TUBE_OBJ_POOL").size(), 1u);
    EXPECT_EQ(band->Parent(), &row);
    EXPECT_TRUE(band->ActiveSelf());
    // Size 2 made 3 objects, and the refused one was not added as a fourth.
    EXPECT_EQ(tubes->AvailableCount(), 3);
    EXPECT_EQ(water->ObjectsInUse(), 1);
}

// With no template there is nothing to copy, so the size of 5 has no effect: no root is made and a
// take gives null. Callers have to check the result.
TEST_F(PoolTest, APoolWithoutATemplateHandsOutNothing) {
    Pool pool("EMPTY", nullptr, *registry, 5, PoolInflationType::INCREMENT, {});
    EXPECT_EQ(pool.NextAvailableObject(true), nullptr);
    EXPECT_EQ(pool.RootObj(), nullptr);
}

TEST_F(PoolTest, TheHostKeepsTheFirstPoolOfANameAndIgnoresWhatIsNotPooled) {
    ObjectPoolManager& host = ObjectPoolManager::Instance();
    EXPECT_EQ(&ObjectPoolManager::Instance(), &host);
    EXPECT_EQ(host.GetNode()->Parent(), &SceneManager::Instance().PersistentRoot());
    host.InitPool(templ.get(), "A", 2);
    // A second call under a known name is ignored. The pool keeps the 3 objects of size 2; size 9
    // would have given 10.
    host.InitPool(templ.get(), "A", 9);
    EXPECT_EQ(host.GetPool("A")->AvailableCount(), 3);
    EXPECT_EQ(host.GetPool("A")->RootObj()->Parent(), host.GetNode());

    // An unknown name gives null with or without the create flag. The flag adds the log line here,
    // since no pool B was ever set up from a template.
    EXPECT_EQ(host.GetObjectFromPool("B"), nullptr);
    EXPECT_TRUE(log.With("pool is not init").empty()) << "only logged when asked to create";
    EXPECT_EQ(host.GetObjectFromPool("B", true, 1), nullptr);
    EXPECT_EQ(log.With("[ResourceManager]:B pool is not init").size(), 1u);

    // A node that carries no PoolObject names no pool to go back to, so the host leaves it where
    // it is. Null is accepted and ignored as well.
    Node* stranger = CanvasRoot().AddChild("Stranger");
    host.ReturnObjectToPool(stranger);
    host.ReturnObjectToPool(nullptr);
    EXPECT_EQ(stranger->Parent(), &CanvasRoot());

    // The host finds the pool from the object alone, so the caller does not repeat the name when
    // returning it.
    Node* a = host.GetObjectFromPool("A");
    ASSERT_NE(a, nullptr);
    host.ReturnObjectToPool(a);
    EXPECT_EQ(host.GetPool("A")->AvailableCount(), 3);
}

// The registry over fake templates registered under the tube view's names.
class PoolManagerTest : public PoolTest {
protected:
    // All five templates have to be registered before a test calls Init, which fails if one is
    // missing. A bare image is enough here, as the tests look at counts and parents and not at the
    // look of the objects.
    void SetUp() override {
        PoolTest::SetUp();
        for (std::string_view name : {PoolManager::TubeObjTemplate, PoolManager::TubeHolderTemplate,
                                      PoolManager::TubeHolderShortTemplate,
                                      PoolManager::TubeHolderLongTemplate, PoolManager::WaterItemTemplate}) {
            ResourceLoader::Instance().Register(std::string(name),
                                                [](Node& root) { root.AddComponent<Image>(); });
        }
    }
    PoolManager& Pools() { return PoolManager::Instance(); }
    // Asks the host underneath, so that a test can compare the real pool counts with what
    // PoolManager has on record.
    Pool* PoolOf(std::string_view name) { return ObjectPoolManager::Instance().GetPool(name); }
};

// The callbacks already run while the pools are being filled, so their counts equal the objects
// made: 11 tubes, and 6 + 3 + 3 = 12 holders of the three lengths.
TEST_F(PoolManagerTest, InitMakesTheFiveBoardPoolsWithTheirRecycleCallbacks) {
    std::vector<std::string> tubeRecycles, holderRecycles;
    PoolRecycleCallbacks callbacks;
    callbacks.tubeObj = [&](Node& n) { tubeRecycles.push_back(n.Name()); };
    callbacks.tubeHolder = [&](Node& n) { holderRecycles.push_back(n.Name()); };
    Pools().Init(callbacks);
    EXPECT_TRUE(Pools().IsInited());

    struct Case {
        std::string_view name;
        int objects;
        PoolInflationType type;
    };
    for (const Case& c : {Case{ObjectPoolName::TUBE_OBJ_POOL, 11, PoolInflationType::INCREMENT},
                          Case{ObjectPoolName::TUBE_HOLDER_POOL, 6, PoolInflationType::INCREMENT},
                          Case{ObjectPoolName::TUBE_HOLDER_SHORT_POOL, 3, PoolInflationType::INCREMENT},
                          Case{ObjectPoolName::TUBE_HOLDER_LONG_POOL, 3, PoolInflationType::INCREMENT},
                          Case{ObjectPoolName::WATER_ITEM_POOL, 21, PoolInflationType::DOUBLE}}) {
        SCOPED_TRACE(std::string(c.name));
        Pool* pool = PoolOf(c.name);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->AvailableCount(), c.objects);
        EXPECT_EQ(pool->InflationType(), c.type);
    }
    EXPECT_EQ(tubeRecycles.size(), 11u);
    EXPECT_EQ(holderRecycles.size(), 12u);  // the three holder lengths share theirs
    // An object carries its pool's name by the time the callback sees it.
    EXPECT_EQ(tubeRecycles.front(), "TUBE_OBJ_POOL");
}

// Four of the five templates are registered and the long holder is left out. The tube pool, whose
// template is present, must not exist afterwards either, so a failed Init leaves no half-built set
// behind.
TEST_F(PoolManagerTest, InitNamesAMissingTemplateAndMakesNoPool) {
    ResourceLoader::Instance().Clear();
    for (std::string_view name : {PoolManager::TubeObjTemplate, PoolManager::TubeHolderTemplate,
                                  PoolManager::TubeHolderShortTemplate, PoolManager::WaterItemTemplate})
        ResourceLoader::Instance().Register(std::string(name), {});
    try {
        Pools().Init();
        FAIL() << "Init accepted a missing template";
    } catch (const PackagedDataError& e) {
        // The error has to name both the missing resource and the pool that needs it.
        EXPECT_EQ(e.Resource(), "imgtubeholderlong");
        EXPECT_NE(std::string(e.what()).find("TUBE_HOLDER_LONG_POOL"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Pools().IsInited());
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_OBJ_POOL), nullptr);
}

// PoolManager records what it hands out, and the level start returns objects from that record
// wherever they were put in the scene.
TEST_F(PoolManagerTest, ALevelStartTakesEveryHandedOutObjectBackOnce) {
    Pools().Init();
    Node& row = *CanvasRoot().AddChild("TubeLayoutTop");
    std::vector<Node*> tubes;
    for (int i = 0; i < 3; ++i) {
        Node* t = Pools().GetObjectFromPool(ObjectPoolName::TUBE_OBJ_POOL);
        t->SetParent(&row, false);
        tubes.push_back(t);
    }
    Node* band = Pools().GetObjectFromPool(ObjectPoolName::WATER_ITEM_POOL);
    // The band is a child of a tube that is returned in the same call. It still has to end up in
    // its own pool and not travel along with the tube.
    band->SetParent(tubes[0], false);
    EXPECT_EQ(Pools().RecordedCount(ObjectPoolName::TUBE_OBJ_POOL), 3u);
    EXPECT_EQ(Pools().GetObjectFromPool("NO_SUCH_POOL"), nullptr);

    Pools().ReturnAllObjectToPool();
    EXPECT_EQ(row.ChildCount(), 0u);
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_OBJ_POOL)->AvailableCount(), 11);
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_OBJ_POOL)->ObjectsInUse(), 0);
    EXPECT_EQ(PoolOf(ObjectPoolName::WATER_ITEM_POOL)->AvailableCount(), 21);
    EXPECT_EQ(Pools().RecordedCount(ObjectPoolName::TUBE_OBJ_POOL), 0u);

    // The record was emptied by the first call, so a second one finds nothing and the in-use count
    // stays at zero.
    Pools().ReturnAllObjectToPool();
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_OBJ_POOL)->AvailableCount(), 11);
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_OBJ_POOL)->ObjectsInUse(), 0);
}

// Covers the two stages of a destroyed object that is still on record: one already gone, and one
// that is marked but exists until the frame ends. Pooling the second would leave an entry for a
// node about to vanish.
TEST_F(PoolManagerTest, ObjectsDestroyedOutsideThePoolAreSkipped) {
    Pools().Init();
    Node& row = *CanvasRoot().AddChild("TubeLayoutTop");
    Node* kept = Pools().GetObjectFromPool(ObjectPoolName::TUBE_OBJ_POOL);
    Node* lost = Pools().GetObjectFromPool(ObjectPoolName::TUBE_OBJ_POOL);
    Node* dying = Pools().GetObjectFromPool(ObjectPoolName::TUBE_OBJ_POOL);
    for (Node* n : {kept, lost, dying})
        n->SetParent(&row, false);
    lost->Destroy();
    Run(kFrame);       // gone
    dying->Destroy();  // goes at the end of this frame
    Pools().ReturnAllObjectToPool();
    // Lets the marked node disappear before the counts are read, so that a wrongly pooled one
    // would show up in the takes below.
    Run(kFrame);
    EXPECT_EQ(kept->Parent(), PoolOf(ObjectPoolName::TUBE_OBJ_POOL)->RootObj());
    // Of 11 objects three were taken, which leaves 8, and only the kept one came back. The 12
    // takes that follow outnumber these 9, so they also run through growth.
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_OBJ_POOL)->AvailableCount(), 9);
    // Every pooled object is still there to be handed out.
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(Pools().GetObjectFromPool(ObjectPoolName::TUBE_OBJ_POOL), nullptr);
}

// Returning one object must clear its record too, or the later return of everything would handle
// it a second time.
TEST_F(PoolManagerTest, ReturningOneObjectTakesItOffTheRecord) {
    Pools().Init();
    Node* a = Pools().GetObjectFromPool(ObjectPoolName::TUBE_HOLDER_POOL);
    Node* b = Pools().GetObjectFromPool(ObjectPoolName::TUBE_HOLDER_POOL);
    Pools().ReturnObjectToPool(a);
    EXPECT_EQ(Pools().RecordedCount(ObjectPoolName::TUBE_HOLDER_POOL), 1u);
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_HOLDER_POOL)->ObjectsInUse(), 1);
    Pools().ReturnObjectToPool(a);  // no longer recorded: nothing happens
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_HOLDER_POOL)->ObjectsInUse(), 1);
    // Only b is still on record, so the in-use count goes from 1 to 0 and not below.
    Pools().ReturnAllObjectToPool();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(PoolOf(ObjectPoolName::TUBE_HOLDER_POOL)->ObjectsInUse(), 0);
}

}  // namespace
