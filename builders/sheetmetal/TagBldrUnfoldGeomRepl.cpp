/*
 * Tags faces with the unfold inputs they came from, so that a replaced face can be named again
 * from those inputs. The progenitor builder puts name carriers on entities;
 * ProcessAnnotatedEntities then reads the kernel's replacement records, gathers the names from the
 * carriers among their inputs and hands each set to TagFace. TagFaceWithProgenitors is the direct
 * way in for a caller that already knows the two inputs. Both ways end in TagFace, which writes
 * the attribute, and both report the names they used to the name builder.
 */
#include <array>
#include <utility>

#include "attributes/AttribTagCarriers.h"
#include "attributes/NameTagAttrib.h"
#include "attributes/UnfoldTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "builders/framework/UsedNames.h"
#include "builders/sheetmetal/TagBldrUnfold.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/ProgenitorRecords.h"

namespace {

KRVTQxEmbeddedName NameOf(KRVTQxEmbeddedNameBuilder* nameBuilder, ENTITY* entity) {
    // Without a name builder every entity is one it does not know.
    return nameBuilder != nullptr ? nameBuilder->GetEmbeddedName(entity) : KRVTQxEmbeddedName();
}

} // namespace

// Turns the scope into the progenitor type that the builder keeps for its whole life and writes
// into each record. Scope 27 gives 2 and scope 32 gives 4; a scope outside the table gives 0.
std::uint32_t TQxTagBldrUnfoldGeomRepl::ProgenitorTypeOfScope(KRVTQ::KRVHVxTaggingScope scope) {
    static const std::array<std::pair<KRVTQ::KRVHVxTaggingScope, std::uint32_t>, 4> c_types = {
        {{26, 1}, {27, 2}, {28, 3}, {32, 4}}};
    for (const auto& [s, type] : c_types)
        if (s == scope) return type;
    return 0;
}

TQxTagBldrUnfoldGeomRepl::TQxTagBldrUnfoldGeomRepl(const KRVTQ::KRVHVxTaggingScope& scope,
                                                   const KRVTQxFeatureIdentifier& feature,
                                                   KRVTQxEmbeddedNameBuilder* nameBuilder)
    : KRVTQxTagBuilder(scope, 0, feature, nameBuilder), m_progenitorType(ProgenitorTypeOfScope(scope)) {}

TQxTagBldrUnfoldGeomRepl::~TQxTagBldrUnfoldGeomRepl() = default;

TQxProgenitorBldrUnfoldGeomRepl* TQxTagBldrUnfoldGeomRepl::CreateProgenitorBldr(KRVTQxEmbeddedNameBuilder* nameBuilder) {
    return new TQxProgenitorBldrUnfoldGeomRepl(nameBuilder);
}

void TQxTagBldrUnfoldGeomRepl::TagFace(ENTITY* face, const TQxUnfoldNameSet& names) {
    TQxNameTagAttrib* current = TagUtil::GetNameTagAttrib(face);
    const KRVTQxUnfoldGeomReplProgenitorId record(
        static_cast<KRVTQxUnfoldGeomReplProgenitorId::EProgType>(m_progenitorType), names);
    // A tag with the same feature and an equal record is already there, so a repeated run must not
    // stack a second one. A different feature or another set of names still gets its own tag.
    if (current != nullptr)
        if (const TQxUnfoldGeomReplTagAttrib* earlier = TQxUnfoldGeomReplTagAttrib::FindOn(current))
            if (earlier->GetFeatureIdentifier() == get_featureIdentifier() && earlier->GetProgenitor() == record) return;
    TQxNameInPartition(face, [&] {
        auto* tag = new TQxUnfoldGeomReplTagAttrib(face, get_featureIdentifier(), record);
        // The old name was looked up before the new tag was attached, so it is the old one that is
        // combined with the new. A face without a name just keeps the new tag.
        if (current != nullptr) TagUtil::AttributeCombinerProcessAttributes(current, tag);
    });
}

void TQxTagBldrUnfoldGeomRepl::ProcessAnnotatedEntities(const void* context) {
    TQxUsedNames used;
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, TagUtil::entity_is_face,
                              [&](ENTITY* face, const std::vector<void*>& records) {
                                  // The name set belongs to one record, while the used names build
                                  // up over the whole pass. A face with two replacement records
                                  // therefore goes through TagFace twice, once with each set.
                                  TQxForEachRecordOf<GeomReplaceProgenitor>(records, [&](GeomReplaceProgenitor* r) {
                                      TQxUnfoldNameSet names;
                                      const ENTITY_LIST& inputs = r->get_progenitors();
                                      // The type test guards the cast below it. Inputs that are no
                                      // name carriers are skipped, and a record with none at all
                                      // still reaches TagFace with an empty set.
                                      for (int i = 0; i < inputs.count(); ++i)
                                          if (TQxAttribTagEmbeddedName::is_this(inputs[i])) {
                                              const KRVTQxEmbeddedName name =
                                                  static_cast<TQxAttribTagEmbeddedName*>(inputs[i])->fields().m_name;
                                              names.insert(name);
                                              used.Add(name);
                                          }
                                      TagFace(face, names);
                                  });
                              });
    used.Report(GetEmbeddedNameBuilder());
}

void TQxTagBldrUnfoldGeomRepl::TagFaceWithProgenitors(ENTITY* face, ENTITY* first, ENTITY* second) {
    if (face == nullptr) return;
    TQxNameInPartition(face, [&] {
        KRVTQxEmbeddedNameBuilder* nameBuilder = GetEmbeddedNameBuilder();
        // The names go in untested: a null name builder gives default names here, and the face is
        // tagged all the same.
        const TQxUnfoldNameSet names = {NameOf(nameBuilder, first), NameOf(nameBuilder, second)};
        TagFace(face, names);
        TQxUsedNames used;
        for (const KRVTQxEmbeddedName& name : names) used.Add(name);
        used.Report(nameBuilder);
    });
}

ATTRIB_TAG* TQxProgenitorBldrUnfoldGeomRepl::make_progenitor_tag(ENTITY* entity) {
    return TQxMakeEmbeddedNameCarrier(entity, m_nameBuilder, eCarrierFaces);
}

// Copies the same carrier type that ProcessAnnotatedEntities looks for among a record's inputs;
// the two have to stay in step.
ATTRIB_TAG* TQxProgenitorBldrUnfoldGeomRepl::copy_progenitor_tag(ENTITY* entity) {
    return TQxCopyOwnCarrier<TQxAttribTagEmbeddedName>(entity, eCarrierFaces);
}
