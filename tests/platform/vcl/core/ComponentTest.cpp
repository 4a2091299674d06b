// Components: ownership, destruction order and notification; data-module events.
#include "platform/classes/Component.h"
#include "platform/classes/DataModule.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records its own destruction and every removal it hears of (by the component's name, which
// outlives the parts of a component already destroyed when the news arrives).
class TWatcher : public TComponent {
public:
    // The log is held by reference and written to from the destructor, so it must outlive the
    // watcher; the tests declare it before any owner.
    TWatcher(TComponent* owner, const char* name, std::vector<std::string>& log)
        : TComponent(owner), log_(log) {
        SetName(name);
    }
    // Runs before the TComponent destructor, so "free" is logged ahead of whatever the base class
    // does on destruction.
    ~TWatcher() override { log_.push_back("free " + Name()); }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == TOperation::opRemove)
            log_.push_back(Name() + " hears " + component->Name());
        // Passed on for both operations; only the logging is limited to removals.
        TComponent::Notification(component, operation);
    }
    void DoDestroy() override { log_.push_back("destroying " + Name()); }

private:
    std::vector<std::string>& log_;
};

} // namespace

TEST(ComponentTest, AnOwnerFreesWhatItOwnsLastFirst) {
    std::vector<std::string> log;
    auto* owner = new TWatcher(nullptr, "owner", log);
    new TWatcher(owner, "a", log);
    new TWatcher(owner, "b", log);
    TComponentDeleter()(owner);
    // No "hears" line appears: the owner's TWatcher part is gone before its children are freed, so
    // its override no longer runs, and a is not told of b either.
    const std::vector<std::string> expected = {"destroying owner", "free owner",   "destroying b",
                                               "free b",           "destroying a", "free a"};
    EXPECT_EQ(log, expected);
}

TEST(ComponentTest, AComponentFreedAloneIsHeardOfByItsOwnerAndSiblings) {
    std::vector<std::string> log;
    TComponentPtr<TWatcher> owner(new TWatcher(nullptr, "owner", log));
    new TWatcher(owner.get(), "a", log);
    auto* b = new TWatcher(owner.get(), "b", log);
    // The owner has to forget b here, or it would free b a second time at the end of the test.
    TComponentDeleter()(b);
    // The news goes out after "free b", first to the owner and then to the sibling.
    const std::vector<std::string> expected = {"destroying b", "free b", "owner hears b",
                                               "a hears b"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(owner->ComponentCount(), 1);
}

TEST(ComponentTest, FreeNotificationReachesComponentsOfOtherOwners) {
    std::vector<std::string> log;
    TComponentPtr<TWatcher> first(new TWatcher(nullptr, "first", log));
    TComponentPtr<TWatcher> second(new TWatcher(nullptr, "second", log));
    auto* child = new TWatcher(first.get(), "child", log);
    // second neither owns child nor shares its owner, so it has to be registered to hear of the
    // removal.
    child->FreeNotification(second.get());
    TComponentDeleter()(child);
    EXPECT_NE(std::find(log.begin(), log.end(), "second hears child"), log.end());
    // Emptied so that the search below sees just what freeing second logs. The registration tied
    // second to child, not to first, so first must hear nothing.
    log.clear();
    second.reset();
    EXPECT_EQ(std::find(log.begin(), log.end(), "first hears second"), log.end());
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("qryMain");
    // Names are compared without regard to case, so this clashes with "qryMain".
    EXPECT_THROW(b->SetName("QRYMAIN"), EComponentError);
    // An identifier cannot start with a digit.
    EXPECT_THROW(b->SetName("1st"), EComponentError);
    // Two refused names must leave b able to take a valid one.
    b->SetName("qryOther");
    EXPECT_EQ(owner.FindComponent("QryOther"), b);
    EXPECT_EQ(owner.FindComponent("missing"), nullptr);
}

TEST(ComponentTest, OwnedComponentsShareTheDesigningState) {
    TComponent owner(nullptr);
    owner.SetDesigning(true);
    // Created after the owner began designing, so it picks the state up on construction; the later
    // change has to reach it as an existing child.
    auto* child = new TComponent(&owner);
    EXPECT_TRUE(child->HasState(csDesigning));
    owner.SetDesigning(false);
    EXPECT_FALSE(child->HasState(csDesigning));
}

TEST(ComponentTest, DataModuleFiresCreateAndDestroyAroundItsLife) {
    std::vector<std::string> log;
    struct TModule : TDataModule {
        TModule(TComponent* owner, std::vector<std::string>& log) : TDataModule(owner) {
            // The base constructor has finished before this assignment, so "create" can be logged
            // only if the event fires after construction, which is what CreateComponent is tested
            // for.
            OnCreate = [&log](TObject*) { log.push_back("create"); };
            // Captures this to read the state at the moment the event fires, which shows that
            // csDestroying is set before the handler runs.
            OnDestroy = [&log, this](TObject*) {
                log.push_back(HasState(csDestroying) ? "destroy while destroying" : "destroy");
            };
        }
    };
    TComponent owner(nullptr);
    CreateComponent<TModule>(&owner, log);
    EXPECT_EQ(log, std::vector<std::string>{"create"});
    // Called directly, so the module stays alive and the second call can show that the event does
    // not repeat.
    owner.Components(0)->BeforeDestruction();
    owner.Components(0)->BeforeDestruction(); // runs once
    EXPECT_EQ(log, (std::vector<std::string>{"create", "destroy while destroying"}));
}
