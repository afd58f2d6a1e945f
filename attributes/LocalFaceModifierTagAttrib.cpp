#include "attributes/LocalFaceModifierTagAttrib.h"

#include "name/ChangePolicy.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"

bool TQxLocalFaceModifierTagAttrib::CanProduceFaceName() const {
    // Asking is what moves the tag: the answer is the same either way.
    const_cast<TQxLocalFaceModifierTagAttrib*>(this)->MigrateOnTheFly();
    return false;
}

void TQxLocalFaceModifierTagAttrib::MigrateOnTheFly() {
    ENTITY* target = owner();
    if (GetFeatureIdentifier().empty() || target == nullptr) return;
    if (!TagUtil::entity_is_face(target))
        if (auto* carrier = dynamic_cast<ATTRIB*>(target); carrier != nullptr && TagUtil::entity_is_face(carrier->owner()))
            target = carrier->owner();
    KRVTQxSetActivePartition partition(target);
    const KRVTQxFeatureIdentifier id = GetFeatureIdentifier();
    // The tag is gone once the bracket has run; only the copy of its identifier is used.
    TQxRunChange<TQxOnError::eAnswerFalse>([this] { lose(); });
    TagUtil::AddFeatureDependencyInfo(target, id, false);
}

bool is_TQxLocalFaceModifierTagAttrib(const ENTITY* entity) { return TQxLocalFaceModifierTagAttrib::is_this(entity); }

TQxLocalFaceModifierForCornerTagAttrib::TQxLocalFaceModifierForCornerTagAttrib(ENTITY* owner,
                                                                               const KRVTQxFeatureIdentifier& id,
                                                                               std::uint32_t modifierFlag)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_modifierFlag = static_cast<std::int32_t>(modifierFlag);
    RegisterNewName();
}
