/*
 * Checks how generated names travel from the faces of one body to those of another when the faces
 * pair up by their spline face records. A pairing test builds two bodies, names faces of the
 * first, sets records on both, runs the builder and reads back which profile number each face of
 * the second body ended up with. The records are set and cleared through ZOV_QUERY and do not go
 * with the bodies, so the fixture drops them itself. Further tests make a kernel call fail within
 * one copy and look up names with and without an identifier.
 */
#include <cstdint>
#include <optional>
#include <vector>

#include "attributes/GenTagAttrib.h"
#include "builders/split/TagBldrTSpline.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/TSplineTracking.h"
#include "platform/kernel/Topology.h"
#include "testkit/BodyBench.h"
#include "testkit/ModelNames.h"
#include "tests/builders/BenchTest.h"

namespace {

using namespace bench_test;
using ZOV_QUERY::t_spline_face_map;

t_spline_face_map Record(std::uint32_t face, double firstLow = 0.0) {
    t_spline_face_map m;
    m.face_number = face;
    // The cases on tolerance move just this bound. Where the second body has 0 and 1.5e-11, the
    // first body's 0.8e-11 lies 0.8e-11 above one and 0.7e-11 below the other, so the lower match
    // wins and not the nearer one.
    m.first = {firstLow, 1.0};
    m.second = {0.0, 1.0};
    return m;
}

// Two bodies of three faces each; the first body's face i is named (i + 1, 0, 4) unless
// a case says otherwise.
class TSplineTest : public HostInHistory<> {
protected:
    void Release() override {
        ZOV_QUERY::clear_t_spline_face_maps();
        for (ENTITY* r : roots) r->lose();
        roots.clear();
    }
    struct Bodies {
        BODY* first;
        BODY* second;
        std::vector<FACE*> a, b;
    };
    Bodies Make(const std::vector<bool>& named = {true, true, true}) {
        Bodies out;
        for (int i = 0; i < 3; ++i) {
            out.a.push_back(TQxBoxedSquare(2.0 * i, 0, 1));
            out.b.push_back(TQxBoxedSquare(2.0 * i, 5, 1));
        }
        out.first = KRV::make_body(out.a);
        out.second = KRV::make_body(out.b);
        roots.push_back(out.first);
        roots.push_back(out.second);
        EXPECT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
            for (std::uint32_t i = 0; i < 3; ++i)
                if (named[i]) new TQxGenTagAttrib(out.a[i], Id(7), Tag(i + 1, 0, 4));
        }));
        api_note_state(stream);
        return out;
    }
    // Which of the first body's names each face of the second body carries (0: none).
    static std::vector<std::uint32_t> Copied(const Bodies& bodies) {
        std::vector<std::uint32_t> out;
        for (FACE* f : bodies.b) {
            const TQxGenTagAttrib* t = TQxGenTagAttrib::FindOn(f);
            // 0 can stand for "no name" because the profile numbers given by Make start at 1.
            out.push_back(t != nullptr ? t->GetGenTag().GetProfileNumber() : 0);
        }
        return out;
    }
    std::vector<ENTITY*> roots;
};

TEST_F(TSplineTest, PairsFacesByTheirRecords) {
    struct Case {
        const char* what;
        // Both outer lists are indexed by face and need three entries; an empty inner list is a
        // face without records.
        std::vector<std::vector<t_spline_face_map>> a, b; // records per face
        std::vector<bool> named;
        bool result;
        std::vector<std::uint32_t> copied;
    };
    // In "one to one" the second body's first face has record 3, which sits on the first body's
    // third face, hence the copied 3. A face without a counterpart leaves the result true; it
    // turns false when a set spans two faces and also has an unmatched record, or when the
    // counterpart has no name.
    const std::vector<Case> cases = {
        {"one to one", {{Record(1)}, {Record(2)}, {Record(3)}}, {{Record(3)}, {Record(1)}, {Record(2)}},
         {true, true, true}, true, {3, 1, 2}},
        {"no counterpart", {{Record(1)}, {}, {}}, {{Record(2)}, {Record(1)}, {}}, {true, true, true}, true, {0, 1, 0}},
        {"one face and a record without one", {{Record(1)}, {}, {}}, {{Record(1), Record(9)}, {}, {}},
         {true, true, true}, true, {1, 0, 0}},
        {"two faces and a record without one", {{Record(1)}, {Record(2)}, {}}, {{Record(1), Record(2), Record(9)}, {}, {}},
         {true, true, true}, false, {0, 0, 0}},
        {"several faces, none missing: left alone", {{Record(1)}, {Record(2)}, {}}, {{Record(1), Record(2)}, {}, {}},
         {true, true, true}, true, {0, 0, 0}},
        // Records 0 and 1.5e-11 apart are two; the first body's record between them finds
        // the lower one, so only that face is in its set.
        {"the counterpart's set lacks the face", {{Record(1, 0.8e-11)}, {}, {}},
         {{Record(1, 0.0)}, {Record(1, 1.5e-11)}, {}}, {true, true, true}, true, {1, 0, 0}},
        {"bounds 1e-12 apart pair, 1e-10 apart do not", {{Record(1, 0.5)}, {Record(2, 0.5)}, {}},
         {{Record(1, 0.5 + 1e-12)}, {Record(2, 0.5 + 1e-10)}, {}}, {true, true, true}, true, {1, 0, 0}},
        {"a counterpart without a name: false, the other copies made", {{Record(1)}, {Record(2)}, {Record(3)}},
         {{Record(1)}, {Record(2)}, {Record(3)}}, {true, false, true}, false, {1, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bodies of earlier cases stay in roots until Release. Their records are still set as
        // well, and because those faces are alive, no new face can have the address of an old one.
        const Bodies bodies = Make(c.named);
        for (std::size_t i = 0; i < 3; ++i) {
            ZOV_QUERY::set_t_spline_face_maps(bodies.a[i], c.a[i]);
            ZOV_QUERY::set_t_spline_face_maps(bodies.b[i], c.b[i]);
        }
        TQxTagBldrTSpline builder(0, Id(7), 0, false);
        EXPECT_EQ(TQxTagBldrTSpline::s_ProcessAnnotatedEntities(&builder, nullptr, bodies.first, nullptr,
                                                                 bodies.second, nullptr),
                  c.result);
        EXPECT_EQ(Copied(bodies), c.copied);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
    EXPECT_FALSE(TQxTagBldrTSpline::s_ProcessAnnotatedEntities(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// Each copy has a bracket of its own, so the k-th-failure sweep does not apply: a copy whose
// bracket fails makes the result false and leaves nothing, the copies made before it stay
// and the later ones are still made.
TEST_F(TSplineTest, AFailedCopyKeepsTheOthers) {
    struct Case {
        int failingCall; // a copy makes three kernel calls: 1 is the first copy's, 4 the second's
        std::vector<std::uint32_t> copied;
    };
    for (const Case& c : {Case{1, {0, 2, 3}}, Case{4, {1, 0, 3}}}) {
        SCOPED_TRACE(c.failingCall);
        const Bodies bodies = Make();
        for (std::uint32_t i = 0; i < 3; ++i) {
            ZOV_QUERY::set_t_spline_face_maps(bodies.a[i], {Record(i + 1)});
            ZOV_QUERY::set_t_spline_face_maps(bodies.b[i], {Record(i + 1)});
        }
        TQxTagBldrTSpline builder(0, Id(7), 0, false);
        // The argument is the number of calls to let through first: 4 becomes 3, so the first
        // copy's three calls succeed and the second copy's first one fails. It is set after the
        // set-up, so that nothing done there uses up the count.
        KRV::test_fail_next_call(KRV_ERR_BAD_ARGUMENT, c.failingCall - 1);
        EXPECT_FALSE(TQxTagBldrTSpline::s_ProcessAnnotatedEntities(&builder, nullptr, bodies.first, nullptr,
                                                                    bodies.second, nullptr));
        KRV::test_clear_hooks();
        EXPECT_EQ(Copied(bodies), c.copied);
        EXPECT_EQ(TQxTableMismatch(*host, roots), "");
    }
}

TEST_F(TSplineTest, GeneratedNameWithoutIdentifier) {
    const Bodies bodies = Make({false, false, false});
    ASSERT_TRUE(TQxRunChange<TQxOnError::eAnswerFalse>([&] {
        new TQxGenTagAttrib(bodies.a[0], Id({}), Tag(1, 0, 4));
        new TQxGenTagAttrib(bodies.a[1], Id(7), Tag(2, 0, 4));
    }));
    struct Case {
        FACE* face;
        KRVTQxFeatureIdentifier feature;
        bool exists;
    };
    // The identifiers have to be equal, and an empty one matches an empty one. The third face has
    // no name at all and answers false even for the empty identifier, so a missing name is not
    // taken for one without an identifier.
    const Case cases[] = {
        {bodies.a[0], Id({}), true},  {bodies.a[0], Id(7), false}, {bodies.a[1], Id({}), false},
        {bodies.a[2], Id({}), false}, {nullptr, Id({}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(TQxTagBldrTSpline::s_TSplineTagExist(c.face, c.feature), c.exists);
}

} // namespace
