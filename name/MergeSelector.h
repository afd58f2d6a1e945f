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
};
