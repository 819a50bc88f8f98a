#include "foundation/helpers/ReMapper.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace tolvane::ReMapper {
namespace {

float Clamp(float value, float first, float second) {
    return first == second ? first : std::clamp(value, std::min(first, second), std::max(first, second));
}

} // namespace

float ReMap(float value, float valueRangeMin, float valueRangeMax, float mappingRangeMin, float mappingRangeMax) {
    if (valueRangeMin > valueRangeMax) {
        Log::Error("ReMapper:: valueRangeMin > valueRangeMax");
        return mappingRangeMin;
    }
    if (std::isunordered(valueRangeMin, valueRangeMax) || std::isunordered(mappingRangeMin, mappingRangeMax)) {
        Log::Error("Error!");
        return -1.0f;
    }
    if (value <= valueRangeMin) {
        return mappingRangeMin;
    }
    if (value >= valueRangeMax) {
        return mappingRangeMax;
    }
    const float share = (value - valueRangeMin) / (valueRangeMax - valueRangeMin);
    return Clamp(share * (mappingRangeMax - mappingRangeMin) + mappingRangeMin, mappingRangeMin, mappingRangeMax);
}

} // namespace tolvane::ReMapper
