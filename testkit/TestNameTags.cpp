/*
 * Registers the test tag classes one by one; a class added with TEST_NAME_TAG needs its line here.
 */
#include "testkit/TestNameTags.h"

void RegisterTestNameTags() {
    TestFaceOnlyTag::register_type();
    TestFaceOnlyAttachedTag::register_type();
    TestSameKindTag::register_type();
    TestAllButVertexTag::register_type();
    TestEdgeOrVertexTag::register_type();
    TestEdgeOnlyTag::register_type();
    TestVertexOnlyTag::register_type();
}
