#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "name/TagUtil.h"
#include "testkit/CallText.h"

// A service for tests, benchmarks and examples in two layers.
//
// TQxCallRecorder answers every operation by recording the call (its name and the text of
// its arguments) and returning the answer a test scripted for the operation's name, or
// else what TagUtil returns with no service installed. It never looks behind a pointer,
// so any argument is safe to pass.
class TQxCallRecorder : public TagCallbacksBase {
public:
    struct Call {
        std::string operation;
        std::string arguments;
        bool operator==(const Call& o) const { return operation == o.operation && arguments == o.arguments; }
    };

    const std::vector<Call>& Calls() const { return m_calls; }
    std::size_t CallCount(const std::string& operation) const;
    void ClearCalls() { m_calls.clear(); }

    // What every overload of `operation` answers from now on; the type must be the
    // operation's result type exactly.
    template <class R>
    void SetAnswer(const std::string& operation, R answer) {
        m_answers[operation] = std::move(answer);
    }
    void ClearAnswer(const std::string& operation) { m_answers.erase(operation); }

#define TQX_RECORD(Result, Name, Params, Args, ...) \
    Result Name Params override { return Recording<Result>{*this, #Name} Args; }
#define TQX_RECORD_KEYED(Result, Name, Attrib, attrib)                            \
    Result Name(const KRVTQxQuickLookupIndex& key, Attrib* attrib) override {     \
        return Recording<Result>{*this, #Name}(key, attrib);                      \
    }
#define TQX_RECORD_RESERVED(Name) \
    void Name() override { Recording<void>{*this, #Name}(); }
    TQX_TAG_SERVICE_OPERATIONS(TQX_RECORD, TQX_RECORD, TQX_RECORD_KEYED, TQX_RECORD, TQX_RECORD, TQX_RECORD_RESERVED)
#undef TQX_RECORD
#undef TQX_RECORD_KEYED
#undef TQX_RECORD_RESERVED

protected:
    template <class... A>
    void Record(const char* operation, const A&... args) {
        m_calls.push_back({operation, tqx_testkit::ArgumentsText(args...)});
    }
    // Throws std::logic_error when the scripted answer has another type.
    template <class R>
    R Answer(const std::string& operation) const {
        if constexpr (!std::is_void_v<R>) {
            const auto found = m_answers.find(operation);
            if (found == m_answers.end()) {
                return TQxNoServiceResult<R>();
            }
            if (const R* answer = std::any_cast<R>(&found->second)) {
                return *answer;
            }
            WrongAnswerType(operation);
        }
    }

private:
    template <class R>
    struct Recording {
        TQxCallRecorder& host;
        const char* operation;
        template <class... A>
        R operator()(const A&... args) const {
            host.Record(operation, args...);
            return host.Answer<R>(operation);
        }
    };
    [[noreturn]] static void WrongAnswerType(const std::string& operation);

    std::vector<Call> m_calls;
    std::map<std::string, std::any> m_answers;
};

// The recording service with the application's behaviour that naming depends on:
// - a real quick-lookup table: keys ordered by KRVTQxQuickLookupIndex::operator<, any
//   number of attributes per key; additions and removals answer whether it changed;
// - partitions: ActivateEntityPartition hands out the scripted token and the host counts
//   the activations not yet given back;
// - feature order: a scripted order of features and the feature of each face, read by
//   ComputesPriorTo (both forms), GetOwnerFeature and the order operators it hands out;
// - topology: get_all_* answer from the kernel's topology of the entity; get_all_entities
//   lists the attributes on it too, as the interface asks.
// Merge mode, RollCallbackDisabled and every other answer are scripted as in
// TQxCallRecorder. Every call is recorded.
class TQxRecordingHost : public TQxCallRecorder {
public:
    using Entry = std::pair<KRVTQxQuickLookupIndex, const void*>;

    const std::multimap<KRVTQxQuickLookupIndex, const void*>& Table() const { return m_table; }
    // The attributes registered under a key, in the order they were added.
    std::vector<const void*> TableValues(const KRVTQxQuickLookupIndex& key) const;
    // Empty when the table holds exactly the expected entries (in any order); otherwise
    // says what is missing and what is there besides.
    std::string TableDifference(const std::vector<Entry>& expected) const;

    void SetFaceMergeMode(std::uint32_t mode) { SetAnswer("GetFaceMergeMode", mode); }
    void SetRollCallbackDisabled(bool disabled) { SetAnswer("RollCallbackDisabled", disabled); }

    // The token ActivateEntityPartition answers (null: nothing to restore).
    void SetPartitionToken(void* token) { m_partitionToken = token; }
    // Activations with a token that RestoreActivePartition has not yet had back.
    int OpenPartitions() const { return m_openPartitions; }

    // Features in the order they compute; a feature not listed computes after none.
    void SetFeatureOrder(std::vector<KRVTQxFeatureIdentifier> order) { m_featureOrder = std::move(order); }
    void SetFaceFeature(FACE* face, const KRVTQxFeatureIdentifier& feature) { m_faceFeatures[face] = feature; }
    TQxFaceOrderOperator* FaceOrderOperator() { return reinterpret_cast<TQxFaceOrderOperator*>(&m_faceOrder); }
    TQxFeatureOrderOperator* FeatureOrderOperator() {
        return reinterpret_cast<TQxFeatureOrderOperator*>(&m_featureOrderToken);
    }

    bool AddToQuickLookUpTable(TQxMatchedAttrib* mark, const KRVTQxFeatureIdentifier& id, std::int32_t datum,
                               const KRVTQxGUID& guid) override;
    bool AddToQuickLookUpTable(TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id, std::int32_t datum,
                               const KRVTQxGUID& guid) override;
    bool AddToQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxMatchedAttrib* mark) override;
    bool AddToQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxNameTagAttrib* tag) override;
    bool RemoveFromQuickLookUpTable(TQxMatchedAttrib* mark, const KRVTQxFeatureIdentifier& id, std::int32_t datum,
                                    const KRVTQxGUID& guid) override;
    bool RemoveFromQuickLookUpTable(TQxNameTagAttrib* tag, const KRVTQxFeatureIdentifier& id, std::int32_t datum,
                                    const KRVTQxGUID& guid) override;
    bool RemoveFromQuickLookUpTable(TQxDupAttrib* mark) override;
    bool RemoveFromQuickLookUpTable(const KRVTQxQuickLookupIndex& key, TQxNameTagAttrib* tag) override;

    void* ActivateEntityPartition(ENTITY* entity) override;
    void RestoreActivePartition(void* token) override;

    TQxFaceOrderOperator* GetFaceMergeFaceOrderOperator() override;
    TQxFeatureOrderOperator* GetFeatureOrderOperator(TQxFaceOrderOperator* order) override;
    bool ComputesPriorTo(const TQxFeatureOrderOperator* order, const KRVTQxFeatureTag& a,
                         const KRVTQxFeatureTag& b) override;
    bool ComputesPriorTo(const TQxFaceOrderOperator* order, FACE* a, FACE* b) override;
    KRVTQxFeatureIdentifier GetOwnerFeature(FACE* face) override;

    void get_all_entities(ENTITY* entity, std::vector<ENTITY*>& entities) override;
    void get_all_faces(ENTITY* entity, std::vector<FACE*>& faces) override;
    void get_all_edges(ENTITY* entity, std::vector<EDGE*>& edges) override;
    void get_all_coedges(ENTITY* entity, std::vector<COEDGE*>& coedges) override;
    void get_all_vertices(ENTITY* entity, std::vector<VERTEX*>& vertices) override;
    void get_all_loops(ENTITY* entity, std::vector<LOOP*>& loops) override;

private:
    bool Insert(const KRVTQxQuickLookupIndex& key, const void* attrib);
    bool Erase(const KRVTQxQuickLookupIndex& key, const void* attrib);
    bool PriorTo(const KRVTQxFeatureIdentifier& a, const KRVTQxFeatureIdentifier& b) const;

    using TableMap = std::multimap<KRVTQxQuickLookupIndex, const void*>;
    // Where each (key, attribute) pair stands in the table, so that entering and leaving
    // do not walk every entry under a key (a tool's many tags share one).
    struct PairLess {
        bool operator()(const std::pair<KRVTQxQuickLookupIndex, const void*>& a,
                        const std::pair<KRVTQxQuickLookupIndex, const void*>& b) const {
            if (a.first < b.first) return true;
            if (b.first < a.first) return false;
            return std::less<const void*>()(a.second, b.second);
        }
    };
    TableMap m_table;
    std::map<std::pair<KRVTQxQuickLookupIndex, const void*>, TableMap::iterator, PairLess> m_where;
    void* m_partitionToken = nullptr;
    int m_openPartitions = 0;
    std::vector<KRVTQxFeatureIdentifier> m_featureOrder;
    std::map<const FACE*, KRVTQxFeatureIdentifier> m_faceFeatures;
    // Stand for the order operators the host hands out; never read through.
    char m_faceOrder = 0;
    char m_featureOrderToken = 0;
};
