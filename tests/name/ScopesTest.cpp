/*
 * Tests state that outlives a single call: the naming version stack, the preview flag, the active
 * partition, the attribute version and the library's debug output. Much of it is shared by the
 * whole process, so a test has to put back what it changes. The scope objects act when constructed
 * and destroyed, which is why the inner braces matter: they fix the moment each end is checked.
 * The attribute version tests write a small stream in memory and read it back through a
 * controller.
 */
#include <gtest/gtest.h>

#include "platform/kernel/KernelError.h"

#include <string>
#include <vector>

#include "name/Library.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/SaveStream.h"
#include "platform/system/DebugOutput.h"
#include "testkit/RecordingHost.h"

namespace {

// The hosts live on the test's stack, so the callback pointer is reset after each test, before a
// later one could reach a destroyed host.
class ScopesTest : public ::testing::Test {
protected:
    void TearDown() override { TagUtil::set_tag_callbacks(nullptr); }
};

} // namespace

// Pushes and pops must balance by the end, since the instance is shared with every other test in
// the process.
TEST(NamingVersion, TheTopIsCurrentAnd180WhenTheStackIsEmpty) {
    KRVTQxNamingVersionSingleton& stack = KRVTQxNamingVersionSingleton::GetInstance();
    EXPECT_EQ(&stack, &KRVTQxNamingVersionSingleton::GetInstance());
    EXPECT_EQ(stack.GetNamingVersion(), 180u);
    stack.Push(150);
    stack.Push(120);
    EXPECT_EQ(stack.GetNamingVersion(), 120u);

    // A copy has a stack of its own.
    KRVTQxNamingVersionSingleton copy = stack;
    copy.Pop();
    EXPECT_EQ(copy.GetNamingVersion(), 150u);
    EXPECT_EQ(stack.GetNamingVersion(), 120u);

    stack.Pop();
    EXPECT_EQ(stack.GetNamingVersion(), 150u);
    stack.Pop();
    EXPECT_EQ(stack.GetNamingVersion(), 180u);
    // The extra pop must leave no debt behind: the push of 7 after it is on top at once.
    stack.Pop(); // on an empty stack
    EXPECT_EQ(stack.GetNamingVersion(), 180u);
    stack.Push(7);
    EXPECT_EQ(stack.GetNamingVersion(), 7u);
    stack.Pop();
}

// The flag is not a nesting count. When inner ends it goes false although outer is still alive,
// and the end of outer leaves it false.
TEST(PreviewCompute, TheEndOfAnyScopeClearsTheFlag) {
    EXPECT_FALSE(KRVTQxPreviewCompute::PreviewCompute());
    {
        KRVTQxPreviewCompute outer;
        EXPECT_TRUE(KRVTQxPreviewCompute::PreviewCompute());
        {
            KRVTQxPreviewCompute inner;
        }
        EXPECT_FALSE(KRVTQxPreviewCompute::PreviewCompute());
    }
    EXPECT_FALSE(KRVTQxPreviewCompute::PreviewCompute());
}

TEST_F(ScopesTest, PartitionScopeGivesBackTheTokenItWasHanded) {
    VERTEX* vertex = KRV::make_vertex(KRV::position(0, 0, 0));
    TQxRecordingHost host;
    // Only the address of this variable is used, as a recognizable non-null token.
    int partition = 0;
    struct Case {
        const char* why;
        void* token;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a token", &partition, {"ActivateEntityPartition", "RestoreActivePartition"}},
        {"nothing to restore", nullptr, {"ActivateEntityPartition"}},
    };
    TagUtil::set_tag_callbacks(&host);
    for (const Case& c : cases) {
        // Drops the calls of the previous case, so the expected list and the indexes 0 and 1 below
        // refer to this scope alone.
        host.ClearCalls();
        host.SetPartitionToken(c.token);
        {
            // Activation is called with the vertex. The token the host returns decides the other
            // end: non-null is handed back to the restore call, null means no restore call at all.
            KRVTQxSetActivePartition scope(vertex);
            EXPECT_EQ(host.OpenPartitions(), c.token != nullptr ? 1 : 0) << c.why;
        }
        EXPECT_EQ(host.OpenPartitions(), 0) << c.why;
        std::vector<std::string> calls;
        for (const TQxCallRecorder::Call& call : host.Calls()) {
            calls.push_back(call.operation);
        }
        EXPECT_EQ(calls, c.calls) << c.why;
        EXPECT_EQ(host.Calls()[0].arguments, tqx_testkit::PointerText(vertex)) << c.why;
        if (c.token != nullptr) {
            EXPECT_EQ(host.Calls()[1].arguments, tqx_testkit::PointerText(c.token));
        }
    }
    vertex->lose();
}

TEST_F(ScopesTest, PartitionScopeMadeWithoutAServiceDoesNothingAtEitherEnd) {
    TQxRecordingHost host;
    int partition = 0;
    host.SetPartitionToken(&partition);
    {
        KRVTQxSetActivePartition scope(nullptr);
        // Installed after the scope was built but before it ends. The empty call list shows that
        // the destructor doesn't turn to a service that was missing at construction.
        TagUtil::set_tag_callbacks(&host);
    }
    EXPECT_TRUE(host.Calls().empty());
}

TEST(AttribVersion, EveryLevelOfARecordSeesTheVersionItsMasterLevelRestored) {
    ENTITY_LIST none;
    KRV::save_stream out(&none);
    {
        // write_int takes no stream argument, so it relies on this scope to direct it to out. The
        // block closes the scope before the bytes are read.
        KRV::stream_scope scope(out);
        KRVTQxAttribVersionController master;
        master.SaveVersion();
        EXPECT_EQ(master.GetVersion(), 38);
        write_int(25); // the master level of an older record
    }
    KRV::restore_stream in(out.bytes().data(), out.bytes().size());
    KRV::stream_scope scope(in);
    const int stored[] = {38, 25};
    // The stream holds 38 from SaveVersion, then the 25 written by hand. Each pass reads the next
    // integer, so the second restore must also replace the 38 left by the first.
    for (const int version : stored) {
        KRVTQxAttribVersionController master;
        master.RestoreVersion();
        EXPECT_EQ(master.GetVersion(), version);
        // The levels below make controllers of their own while the record is read.
        EXPECT_EQ(KRVTQxAttribVersionController().GetVersion(), version);
    }
}

TEST(Library, LoadWritesTheGreetingAndOnlyProcessEventsWrite) {
    // The greeting must already stand at position 0 before any entry point call here. The text
    // accumulates, so this test needs a process in which no detach message has been written yet.
    const std::wstring atLoad = dwtq_sys::DebugOutputText();
    EXPECT_EQ(atLoad.find(L"DwTq.DLL Initializing!\n"), 0u);
    EXPECT_EQ(atLoad.find(L"Terminating"), std::wstring::npos);

    EXPECT_TRUE(TQxLibraryEntryPoint(TQxEntryReason::eThreadAttach));
    EXPECT_TRUE(TQxLibraryEntryPoint(TQxEntryReason::eThreadDetach));
    // Thread events return true but leave the text unchanged; the process detach below appends
    // exactly one line.
    EXPECT_EQ(dwtq_sys::DebugOutputText(), atLoad);
    EXPECT_TRUE(TQxLibraryEntryPoint(TQxEntryReason::eProcessDetach));
    EXPECT_EQ(dwtq_sys::DebugOutputText(), atLoad + L"DwTq.DLL Terminating!\n");
}

TEST(AttribVersion, ANegativeStoredVersionIsRefused) {
    ENTITY_LIST none;
    KRV::save_stream out(&none);
    {
        KRV::stream_scope scope(out);
        // Written directly, in the place where RestoreVersion expects the version integer.
        write_int(-1);
    }
    KRV::restore_stream in(out.bytes().data(), out.bytes().size());
    KRV::stream_scope scope(in);
    KRVTQxAttribVersionController master;
    try {
        master.RestoreVersion();
        // Reached only if RestoreVersion returns normally; without it, accepting -1 would pass
        // unnoticed.
        ADD_FAILURE() << "a negative version was taken";
    } catch (const vorn_exception& e) {
        EXPECT_EQ(e.error_number(), KRV_ERR_STREAM_BAD_VALUE);
    }
}
