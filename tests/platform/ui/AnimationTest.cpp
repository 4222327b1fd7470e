/*
 * Checks that an animated change sets a view's property at once, while the presentation values
 * move from old to new over the duration. Time passes only as the tests advance the environment's
 * loop, so intermediate values can be compared exactly and nothing really waits.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIView.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

TEST(AnimationTest, PropertiesTakeTheirValueAtOnceAndTheCompletionWaitsForTheDuration) {
    testsupport::TestEnvironment test;
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    auto view = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    parent->AddSubview(view);
    bool completed = false;
    UIView::Animate(
        0.5, [&] { view->SetAlpha(0); },
        [&] {
            view->RemoveFromSuperview();
            completed = true;
        });
    EXPECT_EQ(view->Alpha(), 0);
    EXPECT_DOUBLE_EQ(view->PresentationAlpha(), 1);
    // Running pending work moves no time forward, so the completion must not fire yet.
    test.Loop().RunPending();
    EXPECT_FALSE(completed);

    // Half of the 500 ms has passed, so the shown alpha is halfway from 1 to 0.
    test.Loop().Advance(250ms);
    EXPECT_DOUBLE_EQ(view->PresentationAlpha(), 0.5);
    EXPECT_EQ(view->Superview(), parent);
    // This makes 499 ms in all, one short of the end; the next millisecond completes it.
    test.Loop().Advance(249ms);
    EXPECT_FALSE(completed);
    test.Loop().Advance(1ms);
    EXPECT_TRUE(completed);
    EXPECT_EQ(view->Superview(), nullptr);
    EXPECT_DOUBLE_EQ(view->PresentationAlpha(), 0);
}

TEST(AnimationTest, FrameReadRightAfterAnAnimatedChangeIsTheNewFrame) {
    testsupport::TestEnvironment test;
    auto view = std::make_shared<UIView>(CGRect(0, 100, 320, 480));
    // Y goes from 100 to 40 over 300 ms. After 150 ms half of the 60 points is done, so the view
    // is shown at 70.
    UIView::Animate(0.3, [&] {
        auto frame = view->Frame();
        frame.Origin.Y -= 60;
        view->SetFrame(frame);
    });
    EXPECT_EQ(view->Frame(), CGRect(0, 40, 320, 480));
    EXPECT_EQ(view->PresentationFrame(), CGRect(0, 100, 320, 480));
    test.Loop().Advance(150ms);
    EXPECT_EQ(view->PresentationFrame(), CGRect(0, 70, 320, 480));
    test.Loop().Advance(150ms);
    EXPECT_EQ(view->PresentationFrame(), view->Frame());
}

TEST(AnimationTest, BeginCommitBlocksUseTheDefaultDurationUnlessSet) {
    testsupport::TestEnvironment test;
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>();
    UIView::BeginAnimations();
    a->SetAlpha(0);
    UIView::CommitAnimations();
    UIView::BeginAnimations("slow");
    // Set inside the open block, the duration applies to b and leaves a, from the block before, at
    // the default.
    UIView::SetAnimationDuration(1.0);
    b->SetAlpha(0);
    UIView::CommitAnimations();
    test.Loop().Advance(100ms);
    // After 100 ms, a has done 100 of 200 ms and shows 0.5, while b has done 100 of 1000 ms and
    // shows 0.9.
    EXPECT_DOUBLE_EQ(a->PresentationAlpha(), 0.5);  // of 0.2 s
    EXPECT_DOUBLE_EQ(b->PresentationAlpha(), 0.9);
    test.Loop().Advance(100ms);
    EXPECT_DOUBLE_EQ(a->PresentationAlpha(), 0);
    // Outside any block a change shows at once.
    b->SetAlpha(1);
    test.Loop().Advance(1s);
    auto c = std::make_shared<UIView>();
    c->SetAlpha(0.25);
    // No time has passed since the change, so the value shown was not animated.
    EXPECT_DOUBLE_EQ(c->PresentationAlpha(), 0.25);
}

TEST(AnimationTest, ZeroDurationCompletesOnTheNextTurnOfTheLoop) {
    testsupport::TestEnvironment test;
    int completions = 0;
    // Even with no duration and no changes, the completion does not run inside Animate itself;
    // callers can rely on it coming later, from the loop.
    UIView::Animate(
        0, [] {}, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    test.Loop().RunPending();
    EXPECT_EQ(completions, 1);
}
