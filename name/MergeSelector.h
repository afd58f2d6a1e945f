#pragma once

class TQxNameTagAttrib;

// The answer of every Select between two names or records.
class KRVTQxMergeSelector {
public:
    enum ESelection {
        eUndecided = 0,  // a name tag's Select answers this when it cannot choose
        eSelectThis = 1, // keep this one
        eSelectOther = 2 // take the other
    };
    enum EScheme {
        eSchemeDefault = 1,
        eSchemeLateralOverBack = 2 // a lateral tag wins over a back tag
    };

    // Whether a merge keeps `a` over `b`: true when either is null, false exactly when
    // a's Select of b takes the other.
    static bool Select(TQxNameTagAttrib* a, TQxNameTagAttrib* b);
};
