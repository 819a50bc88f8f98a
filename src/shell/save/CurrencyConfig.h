#pragma once

#include "engine/core/Json.h"

namespace tolvane {

struct CurrencyConfig {
    int defaultGold = 150; // the balance of a player who has never earned or spent any

    void Describe(Fields& field) { field("DefaultGold", defaultGold); }
};

} // namespace tolvane
