/*
 * Takes named locks inside a scratch runtime folder and checks that a name has one holder at a
 * time, that the hold follows a moved lock object, and that a name leading out of the folder
 * counts as unavailable, not as held.
 */
#include "platform/sys/instance_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/runtime_dir.h"

namespace {

TEST(InstanceLock, OneHolderPerNameUntilReleased) {
    bdtest::ScopedRuntimeDir runtime;
    bd::sys::InstanceLock first;
    bd::sys::InstanceLock second;
    ASSERT_TRUE(first.TryAcquire("tarnwickkestrelroom"));
    EXPECT_EQ(bd::sys::InstanceLock::LockPath("tarnwickkestrelroom"),
              runtime.str() + "tarnwickkestrelroom.lock");
    EXPECT_TRUE(std::filesystem::exists(runtime.str() + "tarnwickkestrelroom.lock"));

    EXPECT_EQ(second.Acquire("tarnwickkestrelroom"), bd::sys::InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());

    bd::sys::InstanceLock other;
    EXPECT_TRUE(other.TryAcquire("Brightdesk"));

    // The hold passes to moved, so second must still fail here; releasing moved is what frees the
    // name.
    bd::sys::InstanceLock moved = std::move(first);
    EXPECT_FALSE(second.TryAcquire("tarnwickkestrelroom"));
    moved.Release();
    EXPECT_TRUE(second.TryAcquire("tarnwickkestrelroom"));
}

TEST(InstanceLock, ANameThatLeavesTheFolderIsNoOtherHolder) {
    bdtest::ScopedRuntimeDir runtime;
    bd::sys::InstanceLock lock;
    EXPECT_EQ(lock.Acquire("../escape"), bd::sys::InstanceLock::Result::Unavailable);
    EXPECT_FALSE(lock.held());
}

}  // namespace
