#pragma once

#include "shell/remoteconfig/RecordReader.h"

namespace tolvane {

struct CurrencyConfig {
    int defaultGold = 150; // the balance of a player who has never earned or spent any

    void Read(const RecordReader& in) { in.Field("DefaultGold", defaultGold); }
};

} // namespace tolvane
