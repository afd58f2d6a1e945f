#pragma once

#include "attributes/AttribRegistration.h"
#include "platform/kernel/History.h"
#include "testkit/ModelNames.h"
#include "tests/access/ViewsFixture.h"

// The block of ViewsTest made in a history of its own, with the library's types
// registered, so that changes can be undone and the table checked against the model.
class HistoryViewsTest : public ViewsTest {
protected:
    void SetUp() override {
        TQxRegisterAttributeTypes();
        ASSERT_TRUE(api_create_history(stream).ok());
        ASSERT_TRUE(api_set_default_history(stream).ok());
        ViewsTest::SetUp();
        api_note_state(stream);
        api_prune_history(stream, 0);
    }
    void TearDown() override {
        ViewsTest::TearDown();
        api_delete_history(stream);
    }
    // Closes the open state and rolls it back.
    void Undo() {
        api_note_state(stream);
        ASSERT_TRUE(api_undo(1, stream).ok());
    }
    void Redo() { ASSERT_TRUE(api_redo(1, stream).ok()); }
    std::string Mismatch() const { return TQxTableMismatch(*host, {body}); }

    HISTORY_STREAM* stream = nullptr;
};
