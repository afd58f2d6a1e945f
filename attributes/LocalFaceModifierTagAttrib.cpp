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
    // Recording the feature on the target belongs here too, once the feature-dependency
    // attribute exists; until then the tag only goes.
    TQxRunChange<TQxOnError::eAnswerFalse>([this] { lose(); });
}

void TQxLocalFaceModifierTagAttrib::lose() {
    if (owner() != nullptr) LeaveTable(QuickLookupKeys());
    TQxNameTagAttrib::lose();
}

void TQxLocalFaceModifierTagAttrib::fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) {
    TQxNameTagAttrib::fix_common(array, reason);
    EnterTable(QuickLookupKeys());
}

bool is_TQxLocalFaceModifierTagAttrib(const ENTITY* entity) { return TQxLocalFaceModifierTagAttrib::is_this(entity); }

TQxLocalFaceModifierForCornerTagAttrib::TQxLocalFaceModifierForCornerTagAttrib(ENTITY* owner,
                                                                               const KRVTQxFeatureIdentifier& id,
                                                                               std::uint32_t modifierFlag)
    : TQxFaceModNameTag(owner, id) {
    InitFields().m_modifierFlag = static_cast<std::int32_t>(modifierFlag);
    RegisterNewName();
}
